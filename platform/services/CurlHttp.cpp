/*
 * Runs GET requests side by side on one curl multi handle. get() sets up a Transfer and puts it in
 * m_active, or in m_refused if it could not start; poll() lets curl work, moves what is over into
 * Answers and runs their callbacks last. The Transfer's owner changes along the way but its heap
 * address does not, and that matters because curl holds raw pointers into it.
 */
#include "platform/services/CurlHttp.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/Log.h"
#include "platform/services/UrlPolicy.h"

namespace pf {

struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::string tag;
    Callback done;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};

    // The easy handle must have left the multi handle by now, so poll() and ~CurlHttp remove it
    // before the Transfer goes.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

// Keeps the Transfer alive until its callback has returned, since the callback and its tag live in
// there.
struct CurlHttp::Answer {
    std::unique_ptr<Transfer> transfer;
    HttpResponse response;
};

namespace {

// Curl calls this for each piece of the body as it arrives. The limit is checked before appending,
// so body never grows past it: with 4194300 bytes held, 4 more are accepted and 5 fail the
// transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlHttp::Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > CurlHttp::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : m_options(std::move(options)) {
    // Curl's global setup runs once per process, however many CurlHttp objects are made.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    if (!m_multi) pf::log("CurlHttp: curl_multi_init failed; every request will fail");
}

CurlHttp::~CurlHttp() {
    for (const auto& transfer : m_active)
        if (m_multi) curl_multi_remove_handle(m_multi, transfer->easy);
    m_active.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

void CurlHttp::get(const std::string& url, const std::string& tag, Callback done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->tag = tag;
    transfer->done = std::move(done);
    // Refused or unstartable requests are answered on the next poll, never from inside get().
    if (!isFetchableUrl(url) || !m_multi || !(transfer->easy = curl_easy_init())) {
        m_refused.push_back(std::move(transfer));
        return;
    }
    CURL* curl = transfer->easy;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The peer check covers the certificate chain; 2 here also demands that the certificate names
    // the host asked for.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_options.totalTimeoutSeconds);
    // Stops an answer whose announced length is too large before its body is read; onBody catches
    // those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    // Keeps curl from using signals for its timeouts, which do not mix well with other threads in
    // the process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->error);
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(curl, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(m_multi, curl) != CURLM_OK) {
        pf::log("CurlHttp: cannot start GET %.200s", url.c_str());
        m_refused.push_back(std::move(transfer));
        return;
    }
    m_active.push_back(std::move(transfer));
}

void CurlHttp::poll() {
    std::vector<Answer> answers;
    for (auto& transfer : m_refused) answers.push_back({std::move(transfer), HttpResponse{}});
    m_refused.clear();

    if (m_multi && !m_active.empty()) {
        int running = 0;
        curl_multi_perform(m_multi, &running);  // never waits
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out first, because removing the handle invalidates msg.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(m_multi, easy);
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            for (auto it = m_active.begin(); it != m_active.end(); ++it) {
                if (it->get() != raw) continue;
                Answer answer{std::move(*it), HttpResponse{}};
                m_active.erase(it);
                // The status is passed on even when the transfer broke later: a 200 cut off by the
                // timeout still reports 200, but without success set here and without the partial
                // body.
                answer.response.status = static_cast<int>(status);
                if (code == CURLE_OK) {
                    // Only 2xx counts as success; error pages keep their body for the log.
                    answer.response.success = status >= 200 && status < 300;
                    answer.response.body = std::move(answer.transfer->body);
                } else {
                    const Transfer& t = *answer.transfer;
                    pf::log("CurlHttp: GET %.200s failed: %s", t.url.c_str(),
                            t.tooLarge || code == CURLE_FILESIZE_EXCEEDED ? "answer larger than 4 MiB"
                            : t.error[0]                                  ? t.error
                                                                          : curl_easy_strerror(code));
                }
                answers.push_back(std::move(answer));
                // The erase above invalidated the iterator, so the search has to end here.
                break;
            }
        }
    }
    // After the bookkeeping: a callback may send the next request.
    for (Answer& answer : answers)
        if (answer.transfer->done) answer.transfer->done(answer.transfer->tag, answer.response);
}

}  // namespace pf
