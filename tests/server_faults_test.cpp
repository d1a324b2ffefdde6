/*
 * Drives an in-process server through its /admin/fault switch and checks what then changes for a
 * plain HTTP client and for pf::CurlHttp. A test sets a fault with one admin request, sends game
 * requests and compares status, body or fault header. The switch is server state that stays on
 * until another request changes it, so its order with the game requests matters. The tests that
 * need a server start their own, so a fault left on cannot reach the next test. Fault parsing and
 * the loopback check are called directly, without HTTP.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/services/CurlHttp.h"
#include "server/Faults.h"
#include "server/GameServer.h"
#include "server_testing.h"

namespace {

using servertest::Answer;
using servertest::RunningServer;

constexpr int kCurlWaitMs = 10000;  // bound on waiting for the game's client

// Each switch as an HTTP client sees it, on a script and on a data file;
// switching back to none gives the normal answer again.
TEST(ServerFaultsTest, EachSwitchChangesEveryGamePathUntilSwitchedOff) {
    RunningServer s;
    s.dir.write("game_update.txt", "1.0.8\n#end\n");
    struct Case {
        const char* fault;
        int status;          // 0: no answer
        const char* body;    // nullptr: not checked here
        size_t bodyBytes;    // checked when not 0
    };
    const Case cases[] = {
        {"500", 500, nullptr, 0},
        {"notjson", 200, nullptr, 0},
        {"emptyjson", 200, "{}", 0},
        {"drop", 0, nullptr, 0},
        {"oversized:5000000", 200, nullptr, 5000000},
    };
    // No Path is given, so the fault must hit the script and the data file alike. The admin
    // request itself must still answer 200 while the previous row's fault is on, for example when
    // notjson replaces 500; otherwise no row after the first could be set.
    for (const Case& c : cases) {
        ASSERT_EQ(s.Get(std::string("/admin/fault?Value=") + c.fault).status, 200) << c.fault;
        for (const std::string& target : {servertest::kScripts + "GetUnixTime.php?", servertest::kFiles + "game_update.txt"}) {
            const Answer answer = s.Get(target);
            EXPECT_EQ(answer.status, c.status) << c.fault << " " << target;
            if (c.body) {
                EXPECT_EQ(answer.body, c.body) << c.fault;
            }
            // The oversized body has to be exactly as long as asked and still parse as an object
            // with the key a0, so a client that rejects it does so for its size and not for broken
            // syntax.
            if (c.bodyBytes) {
                EXPECT_EQ(answer.body.size(), c.bodyBytes) << c.fault;
                EXPECT_TRUE(answer.Json().contains("a0")) << c.fault;
            }
            // Converted to std::string because == on two char pointers would compare addresses.
            if (std::string(c.fault) == "notjson") {
                EXPECT_TRUE(answer.Json().is_null());
            }
        }
    }
    ASSERT_EQ(s.Get("/admin/fault?Value=none").status, 200);
    EXPECT_TRUE(s.Script("GetUnixTime.php?").Json().contains("unixtime"));
    EXPECT_EQ(s.Get(servertest::kFiles + "game_update.txt").body, "1.0.8\n#end\n");
}

// A slow answer still comes, later than a short timeout; a fault for one
// path leaves the others alone, and they answer meanwhile.
TEST(ServerFaultsTest, ASlowAnswerComesLateAndAFaultForOnePathSparesTheOthers) {
    RunningServer s;
    ASSERT_EQ(s.Get("/admin/fault?Value=slow:1500&Path=GetUnixTime.php").status, 200);
    // The delayed request needs its own thread so that this one can ask for the other path during
    // the 1500 ms. The delay stays below the 5 second read timeout of Get, so the late answer
    // still arrives. The thread uses s by reference and must be joined before s goes.
    std::thread slow([&] {
        const Answer late = s.Script("GetUnixTime.php?");
        EXPECT_EQ(late.fault, "slow");
        EXPECT_TRUE(late.Json().contains("unixtime"));
    });
    EXPECT_EQ(s.Script("GetPointTime.php?").fault, "");
    EXPECT_TRUE(s.Script("GetPointTime.php?").Json().contains("unixtime"));
    slow.join();

    // The fault is still on here. A read timeout of 200 * 1000 microseconds, 0.2 s, ends long
    // before the 1500 ms delay, and a result without a response converts to false.
    httplib::Client impatient("127.0.0.1", s.Port());
    impatient.set_read_timeout(0, 200 * 1000);
    EXPECT_FALSE(impatient.Get(servertest::kScripts + "GetUnixTime.php?"));
}

// The game's own client sees a dropped connection, a 500 and an answer over
// its size limit as failures.
TEST(ServerFaultsTest, TheGamesClientSeesDropsErrorsAndOversizedAnswersAsFailures) {
    RunningServer s;
    struct Case {
        std::string fault;
        bool success;
        int status;
    };
    // The drop row expects status 200 with success false, so a caller has to test success and not
    // only the status. The two oversized rows pin the limit as inclusive: kMaxBodyBytes passes,
    // one byte more fails.
    const Case cases[] = {
        {"none", true, 200},
        {"drop", false, 200},
        {"500", false, 500},
        {"oversized:" + std::to_string(pf::CurlHttp::kMaxBodyBytes + 1), false, 200},
        {"oversized:" + std::to_string(pf::CurlHttp::kMaxBodyBytes), true, 200},
    };
    // One client serves all rows, so a failed transfer must not spoil the next one: the last row
    // succeeds right after an oversized failure.
    pf::CurlHttp http;
    const std::string url = "http://127.0.0.1:" + std::to_string(s.Port()) + servertest::kScripts + "GetUnixTime.php?";
    for (const Case& c : cases) {
        ASSERT_EQ(s.Get("/admin/fault?Value=" + c.fault).status, 200) << c.fault;
        bool done = false;
        pf::HttpResponse seen;
        http.get(url, "db response", [&](const std::string&, const pf::HttpResponse& response) {
            done = true;
            seen = response;
        });
        // The request advances by calling poll() about every 10 ms, at most 1000 times. done is a
        // plain bool, which works only while the callback runs on this thread, inside get() or
        // poll().
        for (int waited = 0; !done && waited < kCurlWaitMs; waited += 10) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(done) << c.fault;
        EXPECT_EQ(seen.success, c.success) << c.fault;
        EXPECT_EQ(seen.status, c.status) << c.fault;
    }
}

// Pins the accepted amounts: slow takes 1 to 60000 and defaults to 2000, oversized goes up to
// 268435456 and defaults to 8 << 20, which is 8388608. Names are case-sensitive, and 500 refuses
// an amount.
TEST(ServerFaultsTest, FaultNamesAndTheirLimits) {
    struct Case {
        const char* text;
        bool valid;
        server::Fault::Kind kind;
        std::int64_t amount;
    };
    using K = server::Fault::Kind;
    const Case cases[] = {
        {"none", true, K::None, 0},
        {"slow", true, K::Slow, 2000},
        {"slow:1", true, K::Slow, 1},
        {"slow:60000", true, K::Slow, 60000},
        {"slow:60001", false, K::None, 0},
        {"slow:0", false, K::None, 0},
        {"slow:-5", false, K::None, 0},
        {"slow:5ms", false, K::None, 0},
        {"oversized", true, K::Oversized, 8 << 20},
        {"oversized:268435456", true, K::Oversized, 268435456},
        {"oversized:268435457", false, K::None, 0},
        {"500", true, K::Status500, 0},
        {"500:3", false, K::None, 0},
        {"drop", true, K::Drop, 0},
        {"DROP", false, K::None, 0},
        {"", false, K::None, 0},
    };
    for (const Case& c : cases) {
        const std::optional<server::Fault> fault = server::Fault::Parse(c.text);
        ASSERT_EQ(fault.has_value(), c.valid) << c.text;
        // Refused rows carry only filler in kind and amount, so they stop here.
        if (!fault) continue;
        EXPECT_EQ(fault->kind, c.kind) << c.text;
        EXPECT_EQ(fault->amount, c.amount) << c.text;
    }
}

TEST(ServerFaultsTest, TheSwitchesAnswerLoopbackOnlyAndOnlyWhenEnabled) {
    struct Case {
        const char* address;
        bool loopback;
    };
    // All of 127.x.x.x counts as loopback, and an IPv4-mapped address is judged by the IPv4 part.
    // "1127.0.0.1" would slip through a check that merely searched for "127.".
    const Case cases[] = {{"127.0.0.1", true},     {"127.255.0.9", true}, {"::1", true},          {"::ffff:127.0.0.1", true},
                          {"128.0.0.1", false},    {"10.0.0.1", false},   {"::2", false},         {"::ffff:10.0.0.1", false},
                          {"1127.0.0.1", false},   {"", false}};
    for (const Case& c : cases) EXPECT_EQ(server::IsLoopback(c.address), c.loopback) << c.address;

    RunningServer s;
    EXPECT_EQ(s.Get("/admin/fault?Value=bogus").status, 400);
    EXPECT_EQ(s.Get("/admin/clock?Value=soon").status, 400);
    EXPECT_EQ(s.Get("/admin/clock").status, 400);

    // Built by hand because RunningServer forces admin on. Here admin keeps its default, and the
    // 404 below shows that the switches are then absent. The database lies in the folder of s, so
    // s has to outlive this server.
    server::GameServer closed([&] {
        server::Options options;
        options.port = 0;
        options.db = s.dir.file("closed.db");
        return options;
    }());
    ASSERT_TRUE(closed.Start());
    std::thread serving([&] { closed.Run(); });
    httplib::Client client("127.0.0.1", closed.Port());
    client.set_read_timeout(servertest::kClientTimeoutSeconds);
    const httplib::Result result = client.Get("/admin/fault?Value=500");
    // EXPECT rather than ASSERT, since returning here would destroy a joinable std::thread and end
    // the whole test program. Stop() comes before join() so that Run() can return.
    EXPECT_TRUE(result && result->status == 404);
    closed.Stop();
    serving.join();
}

// One line per request, naming the fault that changed it.
TEST(ServerFaultsTest, EveryRequestMakesOneLogLine) {
    // Declared outside the block so that the sink outlives the server and its threads.
    servertest::LogLines log;
    {
        RunningServer s;
        s.Script("GetUnixTime.php?");
        s.Get("/admin/fault?Value=emptyjson");
        s.Script("GetUnixTime.php?");
        s.Get("/nowhere");
        s.Stop();
    }
    // A request's line is written after its answer went out, by the thread
    // that served it, so the next request's line may come first: count, not order.
    const std::vector<std::string> lines = log.Matching("rumbolax-server: 127.0.0.1 GET ");
    ASSERT_EQ(lines.size(), 4u);
    auto count = [&](const std::string& a, const std::string& b) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && (b.empty() || line.find(b) != std::string::npos);
        });
    };
    EXPECT_EQ(count("GetUnixTime.php", ""), 2);
    // Only the request sent after the switch names the fault. The admin request has a line of its
    // own, and /nowhere still gives 404 with emptyjson on, as the fault changes game paths only.
    EXPECT_EQ(count("GetUnixTime.php", "fault emptyjson"), 1);
    EXPECT_EQ(count("/admin/fault", ""), 1);
    EXPECT_EQ(count("/nowhere 404", ""), 1);
}

}  // namespace
