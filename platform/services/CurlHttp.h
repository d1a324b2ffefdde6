#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Services.h"

namespace pf {

// GET requests run one after another by libcurl on a worker thread; the
// answers wait in a queue until poll() hands them to their callbacks on the
// main thread. Only http:// and https:// addresses are fetched.
class CurlHttp : public Http {
public:
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTotalTimeoutSeconds = 20;
    static constexpr size_t kMaxBodyBytes = 4u << 20;  // 4 MiB; larger answers fail

    CurlHttp();
    // Stops the worker (aborting a transfer in progress) and drops the
    // answers not yet delivered.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(const std::string& url, const std::string& tag, Callback done) override;
    void poll() override;

private:
    struct Job {
        std::string url;
        std::string tag;
        Callback done;
        HttpResponse response;
    };
    void run();
    HttpResponse fetch(const std::string& url);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_todo;
    std::vector<Job> m_done;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace pf
