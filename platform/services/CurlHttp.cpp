#include "platform/services/CurlHttp.h"

#include <curl/curl.h>

#include "platform/Log.h"

namespace pf {

namespace {

constexpr long kMaxRedirects = 5;

bool isHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

struct Transfer {
    std::string body;
    bool tooLarge = false;
    const bool* stopping = nullptr;  // the owner's stop flag, guarded by `mutex`
    std::mutex* mutex = nullptr;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > CurlHttp::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    std::lock_guard<std::mutex> lock(*transfer->mutex);
    return *transfer->stopping ? 1 : 0;  // non-zero aborts
}

}  // namespace

CurlHttp::CurlHttp() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_worker = std::thread([this] { run(); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void CurlHttp::get(const std::string& url, const std::string& tag, Callback done) {
    Job job{url, tag, std::move(done), {}};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!isHttpUrl(url)) {
        pf::log("CurlHttp: rejected \"%.200s\" (only http:// and https:// are fetched)", url.c_str());
        m_done.push_back(std::move(job));  // answered as a failure on the next poll
        return;
    }
    m_todo.push_back(std::move(job));
    m_wake.notify_one();
}

void CurlHttp::poll() {
    std::vector<Job> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done.swap(m_done);
    }
    // Without the lock: a callback may send the next request.
    for (const Job& job : done)
        if (job.done) job.done(job.tag, job.response);
}

void CurlHttp::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_todo.empty(); });
        if (m_stopping) return;
        Job job = std::move(m_todo.front());
        m_todo.pop_front();
        lock.unlock();
        job.response = fetch(job.url);
        lock.lock();
        m_done.push_back(std::move(job));
    }
}

HttpResponse CurlHttp::fetch(const std::string& url) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        pf::log("CurlHttp: curl_easy_init failed for %.200s", url.c_str());
        return response;
    }
    Transfer transfer;
    transfer.stopping = &m_stopping;
    transfer.mutex = &m_mutex;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we are not the main thread
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    response.status = static_cast<int>(status);
    if (code != CURLE_OK) {
        if (code != CURLE_ABORTED_BY_CALLBACK)
            pf::log("CurlHttp: GET %.200s failed: %s", url.c_str(),
                    transfer.tooLarge ? "answer larger than 4 MiB" : (error[0] ? error : curl_easy_strerror(code)));
        return response;
    }
    // Error pages keep their body for the log; only 2xx counts as success.
    response.success = status >= 200 && status < 300;
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace pf
