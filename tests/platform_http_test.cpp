/*
 * Runs pf::CurlHttp against a small HTTP server that lives on its own thread in the test process.
 * Requests start with get() and progress through poll(), while callbacks append to a vector local
 * to the test; that vector has no lock, so callbacks must run on the polling thread. Where a
 * server is used it is declared before the client, so the client is destroyed first and its closed
 * sockets release the server thread before that thread is joined.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/CurlHttp.h"
#include "platform_testing.h"

namespace {

constexpr int kServerWaitMs = 5000;  // bound on every wait of the test server

// A one-thread HTTP server on 127.0.0.1 taking one connection per canned
// reply and answering each with the reply for its request target (path and
// query): concurrent transfers may connect in any order. An empty reply
// accepts and never answers; an unknown target gets a 500.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, std::string> replies) : m_replies(std::move(replies)) {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port stays 0 from addr{}, so the system picks a free one and getsockname reads it
        // back for url(). If any step fails no thread starts, which is why the destructor tests
        // joinable().
        socklen_t len = sizeof addr;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_socket, 4) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // Must come before join(): serve() notices it only between the 50 ms slices of
        // waitReadable.
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        close(m_socket);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    std::vector<std::string> requestLines;  // read after the client is done

private:
    bool waitReadable(int fd) {
        // 5000 ms in slices of 50 gives at most 100 polls, so a stop is seen within about one
        // slice. A peer that closes also counts as readable, and recv then returns 0.
        for (int waited = 0; waited < kServerWaitMs && !m_stop; waited += 50) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) return true;
        }
        return false;
    }
    void serve() {
        // One turn per map entry, whatever target is asked for: a request for an unknown target
        // uses up a turn too, and connections after the last turn are not accepted.
        for (size_t served = 0; served < m_replies.size(); ++served) {
            if (!waitReadable(m_socket)) return;
            int client = accept(m_socket, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers, or until the client closes or the wait runs out.
            while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
                ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            std::string line = request.substr(0, request.find("\r\n"));
            // Stored before the reply goes out, so a client that has its answer has its line in
            // here.
            requestLines.push_back(line);
            const std::string& reply = replyFor(line);
            if (reply.empty()) {
                waitReadable(client);  // hold the connection until the client gives up
            } else {
                // send may take only part of a large reply. MSG_NOSIGNAL matters because a client
                // may hang up midway, and SIGPIPE would end the whole test process.
                for (size_t sent = 0; sent < reply.size();) {
                    ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            close(client);
        }
    }

    // "GET <target> HTTP/1.1" -> the reply for <target>
    const std::string& replyFor(const std::string& line) const {
        // Static because a reference to it is returned.
        static const std::string unknown = "HTTP/1.1 500 X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // In "GET /missing HTTP/1.1" the target starts at 4 and the last space is at 12, so 8
        // characters are taken. With no space at all, npos + 1 wraps to 0 and the whole line is
        // looked up.
        size_t from = line.find(' ') + 1;
        auto found = m_replies.find(line.substr(from, line.rfind(' ') - from));
        return found == m_replies.end() ? unknown : found->second;
    }

    std::map<std::string, std::string> m_replies;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The length is taken from the body, so reply(404, "gone") announces 4 bytes.
std::string reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

struct HttpAnswer {
    std::string tag;
    pf::HttpResponse response;
};

// Polls until `count` answers arrived or the bound passed.
std::vector<HttpAnswer> collect(pf::CurlHttp& http, std::vector<HttpAnswer>& answers, size_t count) {
    // Twice the server's own bound, 10 seconds. On a timeout fewer answers come back, so callers
    // check the size before indexing. The count is a total for the vector, not a number of new
    // answers.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerWaitMs * 2);
    while (answers.size() < count && std::chrono::steady_clock::now() < deadline) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answers;
}

TEST(CurlHttpTest, GetsAnswersFromALoopbackServerOnPoll) {
    // One byte past the cap, the smallest body that must fail.
    std::string big(pf::CurlHttp::kMaxBodyBytes + 1, 'x');
    LoopbackServer server(
        {{"/torvel/x.php?UserID=1", reply(200, "{\"ok\":1}")}, {"/missing", reply(404, "gone")}, {"/big", reply(200, big)}});
    pf::CurlHttp http;
    std::vector<HttpAnswer> answers;
    auto keep = [&](const std::string& tag, const pf::HttpResponse& r) { answers.push_back({tag, r}); };
    http.get(server.url("/torvel/x.php?UserID=1"), "first", keep);
    http.get(server.url("/missing"), "second", keep);
    http.get(server.url("/big"), "third", keep);
    collect(http, answers, 3);
    ASSERT_EQ(answers.size(), 3u);
    // the three transfers run side by side: answers come in the order they end
    std::map<std::string, pf::HttpResponse> byTag;
    for (const HttpAnswer& a : answers) byTag[a.tag] = a.response;
    // Three answers under a repeated tag would pass the size check above but leave fewer entries
    // here.
    ASSERT_EQ(byTag.size(), 3u);
    EXPECT_TRUE(byTag["first"].success);
    EXPECT_EQ(byTag["first"].status, 200);
    EXPECT_EQ(byTag["first"].body, "{\"ok\":1}");
    EXPECT_FALSE(byTag["second"].success);
    // An HTTP error still carries its status; a refused request reports 0.
    EXPECT_EQ(byTag["second"].status, 404);
    EXPECT_FALSE(byTag["third"].success);  // over the body cap
    EXPECT_TRUE(byTag["third"].body.empty());
    EXPECT_NE(std::find(server.requestLines.begin(), server.requestLines.end(), "GET /torvel/x.php?UserID=1 HTTP/1.1"),
              server.requestLines.end());
}

TEST(CurlHttpTest, OtherSchemesAreRefusedAndStillAnsweredOnPoll) {
    pftest::LogCapture log;
    pf::CurlHttp http;
    std::vector<HttpAnswer> answers;
    http.get("file:///etc/passwd", "file", [&](const std::string& tag, const pf::HttpResponse& r) {
        answers.push_back({tag, r});
    });
    // Even a refusal known at once has to wait for poll(), so callers need not expect a callback
    // while still inside get().
    EXPECT_TRUE(answers.empty());  // never from inside get()
    collect(http, answers, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].response.success);
    EXPECT_EQ(answers[0].response.status, 0);
    EXPECT_TRUE(answers[0].response.body.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(CurlHttpTest, ASilentServerTimesOutAndATenMegabyteBodyFails) {
    pftest::LogCapture log;
    LoopbackServer server({{"/silent", ""}, {"/huge", reply(200, std::string(10u << 20, 'x'))}});
    pf::CurlHttp http(pf::CurlHttp::Options{"", 1});
    std::vector<HttpAnswer> answers;
    auto keep = [&](const std::string& tag, const pf::HttpResponse& r) { answers.push_back({tag, r}); };
    http.get(server.url("/silent"), "silent", keep);
    // The silent request must end before the next starts: the server has one thread, held by that
    // connection until the client closes it.
    collect(http, answers, 1);
    http.get(server.url("/huge"), "huge", keep);
    collect(http, answers, 2);
    ASSERT_EQ(answers.size(), 2u);
    for (const HttpAnswer& a : answers) {
        SCOPED_TRACE(a.tag);
        EXPECT_FALSE(a.response.success);
        EXPECT_TRUE(a.response.body.empty());
    }
    EXPECT_EQ(http.pending(), 0u);
}

TEST(CurlHttpTest, PlainHttpToAnotherMachineIsRefusedWithoutConnecting) {
    pftest::LogCapture log;
    pf::CurlHttp http;
    std::vector<HttpAnswer> answers;
    // 192.0.2.0/24 is reserved for documentation: nothing would answer, and nothing is tried.
    http.get("http://192.0.2.1/torvel/x.php", "far", [&](const std::string& tag, const pf::HttpResponse& r) {
        answers.push_back({tag, r});
    });
    // A single poll() with no waiting is enough, since the refusal needs no network traffic.
    http.poll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].response.success);
    EXPECT_EQ(answers[0].response.status, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("plain http only to this machine"), std::string::npos);
}

TEST(CurlHttpTest, DestroyingWithARequestInFlightDropsIt) {
    LoopbackServer server({{"/slow", std::string()}});  // accepts and never answers
    // Declared outside the inner scope because the callback refers to it; checking after the scope
    // also catches a call made by the client's destructor.
    bool called = false;
    {
        pf::CurlHttp http;
        http.get(server.url("/slow"), "slow", [&](const std::string&, const pf::HttpResponse&) { called = true; });
        // Gives the transfer time to get under way, so the client is destroyed with it still
        // unanswered.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        http.poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
