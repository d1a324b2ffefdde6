#include "platform/services/ImageDecodePool.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pf {

namespace {

// Pictures are allocated on the workers and freed on the frame thread
// after their upload. glibc raises its mapping threshold to the size of
// each large block freed, so later pictures would come from the workers'
// own arenas, which keep the freed pages: the resident memory then grows by
// a few pictures a worker over the screens. Large blocks stay mapped and
// go back to the system whole.
constexpr int kMapFromBytes = 256 * 1024;

// Decoded images that may wait for their upload, per worker: enough that a
// worker rarely idles while the frame thread uploads, few enough that the
// memory they hold stays a handful of sheets.
constexpr size_t kReadyPerThread = 2;
// And at most this many bytes of them, whatever the thread count; a worker
// may always start when nothing waits, so one image larger than this passes.
constexpr size_t kReadyBytesMax = 32u << 20;

// A screen's few dozen files gain nothing from more workers than this, and
// on a machine of many cores running many games at once (a test run) one
// thread a core each would run into the system's limit on threads.
constexpr unsigned kDefaultThreadsMax = 8;

unsigned threadCount(unsigned asked) {
    if (asked > 0) return asked;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kDefaultThreadsMax);
}

}  // namespace

ImageDecodePool::ImageDecodePool(ImageFileDecoder decoder, unsigned threads)
    : m_decoder(std::move(decoder)), m_nThreads(threadCount(threads)), m_nReadyMax(m_nThreads * kReadyPerThread) {}

ImageDecodePool::~ImageDecodePool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopping = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers) worker.join();
}

void ImageDecodePool::start() {
    m_bStarted = true;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMapFromBytes);
#endif
    m_workers.reserve(m_nThreads);
    // The system may refuse threads (its limit reached): the pool goes on
    // with those it got, and with none every take decodes on its own thread.
    try {
        for (unsigned i = 0; i < m_nThreads; ++i) m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error& error) {
        pf::log("ImageDecodePool: %zu of %u decode threads started (%s)", m_workers.size(), m_nThreads, error.what());
    }
}

void ImageDecodePool::queue(const std::string& file) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_jobs.count(file)) return;
        auto job = std::make_shared<XJob>();
        job->file = file;
        m_jobs.emplace(file, job);
        m_waiting.push_back(std::move(job));
        if (!m_bStarted) start();
    }
    m_changed.notify_one();
}

bool ImageDecodePool::take(const std::string& file, DecodedImage& out) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(file);
    if (found == m_jobs.end()) return false;
    std::shared_ptr<XJob> job = found->second;
    m_jobs.erase(found);
    if (!job->started) {
        // No worker has it: decoding it here is quicker than waiting for the
        // workers to reach it, and it keeps the take from waiting on files queued before it.
        job->started = true;
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), job));
        lock.unlock();
        m_decoder(file, out);
        return true;
    }
    m_changed.wait(lock, [&] { return job->done; });
    --m_nReady;
    m_nReadyBytes -= job->image.bitmap.rgba.size();
    out = std::move(job->image);
    lock.unlock();
    m_changed.notify_all();  // room for another decoded image
    return true;
}

void ImageDecodePool::clear() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting.clear();
    std::vector<std::shared_ptr<XJob>> running;
    for (auto& [file, job] : m_jobs)
        if (job->started) running.push_back(job);
    m_jobs.clear();
    m_changed.wait(lock, [&] { return std::all_of(running.begin(), running.end(), [](const auto& j) { return j->done; }); });
    m_nReady -= running.size();
    for (const auto& job : running) m_nReadyBytes -= job->image.bitmap.rgba.size();
    lock.unlock();
    m_changed.notify_all();
}

void ImageDecodePool::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_bStopping || (!m_waiting.empty() && m_nReady < m_nReadyMax &&
                                   (m_nReady == 0 || m_nReadyBytes < kReadyBytesMax));
        });
        if (m_bStopping) return;
        std::shared_ptr<XJob> job = std::move(m_waiting.front());
        m_waiting.pop_front();
        job->started = true;
        lock.unlock();
        m_decoder(job->file, job->image);
        lock.lock();
        job->done = true;
        ++m_nReady;
        m_nReadyBytes += job->image.bitmap.rgba.size();
        m_changed.notify_all();
    }
}

}  // namespace pf
