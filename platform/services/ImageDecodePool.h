#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Services.h"

namespace pf {

// A packaged image read, decoded and premultiplied by alpha; the lines it
// logged on the way (a file that cannot be read or decoded), not yet written.
struct DecodedImage {
    bool ok = false;
    Bitmap bitmap;
    std::vector<std::string> log;
    size_t fileBytes = 0;  // the file as read, to tell a later read of it
    size_t fileHash = 0;   // whether it changed
};

// Reads and decodes one packaged image; called on the worker threads.
using ImageFileDecoder = std::function<void(const std::string& file, DecodedImage& out)>;

// Packaged images decoded ahead of their upload on a few worker threads.
// The frame thread queues the files a screen will load, then takes each one
// when its turn comes: take() waits for a worker that has started it, or
// decodes it on the calling thread when none has, so the order of the takes
// never depends on the workers and a take never waits for a file queued
// behind it. Workers pause while a few decoded images (by count and by
// bytes) wait to be taken, which bounds the memory they hold.
class ImageDecodePool {
public:
    // `threads` 0: one a hardware thread, at least one and at most eight.
    // Threads start with the first queued file; those the system refuses
    // are gone without, and their files decoded by the takes.
    ImageDecodePool(ImageFileDecoder decoder, unsigned threads);
    ~ImageDecodePool();
    ImageDecodePool(const ImageDecodePool&) = delete;
    ImageDecodePool& operator=(const ImageDecodePool&) = delete;

    // Adds a file unless it is queued already.
    void queue(const std::string& file);
    // The queued file's image, removed from the pool; false when it was not queued.
    bool take(const std::string& file, DecodedImage& out);
    // Forgets every file not taken (waiting for those being decoded).
    void clear();

    unsigned threads() const { return m_nThreads; }

private:
    struct XJob {
        std::string file;
        bool started = false;
        bool done = false;
        DecodedImage image;
    };

    void start();
    void work();

    ImageFileDecoder m_decoder;
    unsigned m_nThreads;
    size_t m_nReadyMax;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, std::shared_ptr<XJob>> m_jobs;  // queued, not taken
    std::deque<std::shared_ptr<XJob>> m_waiting;          // not started, in queue order
    size_t m_nReady = 0;                                  // done, not taken
    size_t m_nReadyBytes = 0;                             // their pixels
    bool m_bStopping = false;
    bool m_bStarted = false;
    std::vector<std::thread> m_workers;
};

}  // namespace pf
