#pragma once

// The benchmark program's own operator new and delete (bench_heap.cpp):
// they count every allocation and the live bytes, with their peak.
namespace benchheap {

long Allocations();
long long LiveBytes();
long long PeakBytes();
// Starts a new peak from the bytes live now.
void ResetPeak();

}  // namespace benchheap
