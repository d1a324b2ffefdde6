/*
 * Sets up the HTTP or HTTPS server around the shared store, clock and fault switch, and controls
 * its life. Start opens the database, registers the routes and binds the port, Run then blocks in
 * the serving loop, and Stop ends that loop from another thread. Two atomic flags settle the race
 * between a starting Run and an early Stop. Request times travel from the pre-routing handler to
 * the logger in a thread-local variable.
 */
#include "server/GameServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/Log.h"
#include "server/Admin.h"

namespace server {

namespace {

constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr size_t kMaxRequestBody = 64 * 1024;  // the game only sends GETs
constexpr size_t kMaxLoggedTarget = 300;
constexpr int kStopWaitMs = 5000;

using Clock = std::chrono::steady_clock;
thread_local Clock::time_point t_requestStart;  // one request runs on one worker thread

// The request target as it may go into a log line: control bytes escaped, cut.
std::string loggable(const std::string& text) {
    std::string out;
    // Unsigned matters here: as a signed char, a byte from 0x80 up would be negative. A line feed
    // becomes the four characters \x0a, so a target cannot break the log line.
    for (unsigned char c : text) {
        // Tested before each byte, so an escape is never split; the text may pass the limit by up
        // to three characters before the dots.
        if (out.size() >= kMaxLoggedTarget) return out + "...";
        if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void logRequest(const httplib::Request& req, const httplib::Response& res) {
    // This has to come before the time is computed, because such a request may not have passed the
    // handler that sets t_requestStart.
    if (req.method.empty()) {
        // Refused before it was read (a request line too long, a broken header).
        pf::log("rumbolax-server: unreadable request %d", res.status);
        return;
    }
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t_requestStart).count();
    const std::string fault = res.get_header_value(kFaultHeader);
    // A body sent by a content provider leaves res.body empty, so its announced length is logged
    // instead.
    pf::log("rumbolax-server: %s %s %s %d %zu bytes %lld ms%s%s", req.remote_addr.c_str(), req.method.c_str(),
            loggable(req.target).c_str(), res.status, res.body.empty() ? res.content_length_ : res.body.size(), ms,
            fault.empty() ? "" : " fault ", fault.c_str());
}

}  // namespace

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

GameServer::GameServer(const Options& options)
    : m_options(options), m_context{m_store, m_clock, m_faults, options.files} {
    // Both are starting values only; the admin routes can replace them while the server runs.
    m_clock.Set(options.clock);
    m_faults.Set(options.fault);
}

// Stop() does not wait for Run() to return, so a thread still in Run() must be joined before the
// object is destroyed.
GameServer::~GameServer() { Stop(); }

bool GameServer::Start() {
    if (!m_store.Open(m_options.db)) return false;
    if (!m_options.cert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(m_options.cert.c_str(), m_options.key.c_str());
        if (!tls->is_valid()) {
            pf::log("rumbolax-server: cannot use the certificate %s with the key %s", m_options.cert.c_str(),
                    m_options.key.c_str());
            return false;
        }
        // Held through the base class from here on, so the setup below is the same with and
        // without TLS.
        m_http = std::move(tls);
    } else {
        m_http = std::make_unique<httplib::Server>();
    }
    m_http->set_read_timeout(kReadTimeoutSeconds);
    m_http->set_write_timeout(kWriteTimeoutSeconds);
    m_http->set_payload_max_length(kMaxRequestBody);
    // Unhandled lets normal routing go on; the handler only notes the start time.
    m_http->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->set_logger(logRequest);
    AddGameRoutes(*m_http, m_context);
    if (m_options.admin) AddAdminRoutes(*m_http, m_clock, m_faults);

    // Binding here, not in Run(), lets the caller read the real port before serving begins. Port 0
    // takes whichever port the system gives; a failed bind gives -1 either way.
    m_port = m_options.port == 0 ? m_http->bind_to_any_port(m_options.bind)
                                 : (m_http->bind_to_port(m_options.bind, m_options.port) ? m_options.port : -1);
    if (m_port <= 0) {
        pf::log("rumbolax-server: cannot listen on %s port %d", m_options.bind.c_str(), m_options.port);
        return false;
    }
    pf::log("rumbolax-server: serving %s://%s:%d/ (database %s, files %s)", m_options.cert.empty() ? "http" : "https",
            m_options.bind.c_str(), m_port, m_options.db.c_str(),
            m_options.files.empty() ? "none" : m_options.files.c_str());
    return true;
}

void GameServer::Run() {
    // m_running is set before m_stopping is read, and Stop() does the reverse. Whichever comes
    // second sees the other's flag: either the loop is skipped here, or Stop() waits for it to
    // begin.
    m_running = true;
    if (m_http && !m_stopping) m_http->listen_after_bind();
    m_running = false;
}

void GameServer::Stop() {
    if (!m_http) return;
    // Nothing sets this back to false, so a later Run() returns at once.
    m_stopping = true;
    // A stop that comes before the serving loop has begun would be lost:
    // wait (bounded) for the loop, if it is about to start.
    for (int waited = 0; m_running && !m_http->is_running() && waited < kStopWaitMs; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_http->stop();
}

bool GameServer::IsRunning() const { return m_http && m_http->is_running(); }

}  // namespace server
