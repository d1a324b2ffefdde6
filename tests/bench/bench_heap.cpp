#include "bench_heap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Usable sizes, so that a free takes away exactly what its allocation added.
    const auto bytes = static_cast<long long>(malloc_usable_size(p));
    const long long live = g_live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void release(void* p) {
    if (!p) return;
    g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace benchheap {

long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
long long LiveBytes() { return g_live.load(std::memory_order_relaxed); }
long long PeakBytes() { return g_peak.load(std::memory_order_relaxed); }
void ResetPeak() { g_peak.store(LiveBytes(), std::memory_order_relaxed); }

}  // namespace benchheap

// Replacements of the plain allocation functions for the whole benchmark
// program. Kept out of line: inlined, the compiler pairs the library's new
// with this free and warns.
__attribute__((noinline)) void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
__attribute__((noinline)) void* operator new[](std::size_t size) { return ::operator new(size); }
__attribute__((noinline)) void operator delete(void* p) noexcept { release(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { release(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { release(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { release(p); }
