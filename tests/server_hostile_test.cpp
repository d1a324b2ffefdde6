#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_testing.h"

namespace {

using servertest::RunningServer;

// Queries no game sends: missing, malformed, huge and SQL-looking values.
// Each gets a defined answer, the server stays up, the players stay as they
// were, and text that looks like SQL is kept as plain text.
TEST(ServerHostileTest, BadQueriesLeaveThePlayersIntactAndTheServerAlive) {
    RunningServer s;
    s.Script("createUserID.php?UserID=keeper");
    s.Script("updateUserInfo.php?UserID=keeper&Info=2&Value=321");
    const std::string huge(20000, '9');

    struct Case {
        std::string query;
        int status;
    };
    const Case cases[] = {
        {"createUserID.php?", 400},
        {"createUserID.php?UserID=", 400},
        {"createUserID.php?UserID=" + std::string(64, 'a'), 400},  // past the game's 63 bytes
        {"createUserID.php?UserID=a%0Ab", 400},
        {"createUserID.php?UserID=%FF", 400},
        {"downloadUserInfo.php?userid=keeper", 400},
        {"updateUserInfo.php?UserID=keeper", 400},
        {"updateUserInfo.php?UserID=keeper&Info=0&Value=5", 400},   // the id itself
        {"updateUserInfo.php?UserID=keeper&Info=50&Value=5", 400},
        {"updateUserInfo.php?UserID=keeper&Info=-1&Value=5", 400},
        {"updateUserInfo.php?UserID=keeper&Info=2", 400},
        {"updateUserInfo.php?UserID=keeper&Info=2&Value=1%3B%20DROP%20TABLE%20users", 400},
        {"updateUserInfo.php?UserID=keeper&Info=2%20OR%201%3D1&Value=5", 400},
        {"updateUserInfo.php?UserID=keeper&Info=2&Value=" + huge.substr(0, 5000), 400},
        {"RankingDownload.php?", 400},
        {"RankingDownload.php?Value=ten", 400},
        {"RankingDownload.php?Value=" + huge, 414},  // longer than any request line the server reads
        {"MyRankingDownload.php?UserID=%27%20OR%20%271%27%3D%271", 200},
        {"createUserID.php?UserID=x%27%3B%20DROP%20TABLE%20users%3B--", 200},
        {"updateUserInfo.php?UserID=x%27%3B%20DROP%20TABLE%20users%3B--&Info=2&Value=5&Value=6", 200},
        {"updateUserInfoString.php?UserID=x%27%3B%20DROP%20TABLE%20users%3B--&Info=12&Value=%22%5D%7D%3B--", 200},
        {"GetUnixTime.php?UserID=%00%00&&&==&", 200},
    };
    for (const Case& c : cases) {
        const servertest::Answer answer = s.Script(c.query);
        EXPECT_EQ(answer.status, c.status) << c.query.substr(0, 120);
        ASSERT_TRUE(s.Script("GetUnixTime.php?").Json().contains("unixtime")) << "server down after " << c.query;
    }

    const nlohmann::json keeper = s.Script("downloadUserInfo.php?UserID=keeper").Json();
    EXPECT_EQ(keeper.value("Gold", ""), "321");
    EXPECT_EQ(keeper.value("UserID", ""), "keeper");
    EXPECT_EQ(s.Server().Store().Count(), 2);
    // The SQL-looking player exists under its literal id; the first Value won.
    const nlohmann::json odd = s.Script("downloadUserInfo.php?UserID=x%27%3B%20DROP%20TABLE%20users%3B--").Json();
    EXPECT_EQ(odd.value("UserID", ""), "x'; DROP TABLE users;--");
    EXPECT_EQ(odd.value("Gold", ""), "5");
    EXPECT_EQ(odd.value("MyNickName", ""), "\"]};--");
}

// Many requests at once from several clients: every answer comes and the
// store counts each player once.
TEST(ServerHostileTest, ParallelClientsAreAllAnswered) {
    RunningServer s;
    constexpr int kClients = 8;
    constexpr int kEach = 10;
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            for (int i = 0; i < kEach; ++i)
                if (s.Script("createUserID.php?UserID=p" + std::to_string(c) + "-" + std::to_string(i % 5)).status == 200)
                    ++answered;
        });
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(answered, kClients * kEach);
    EXPECT_EQ(s.Server().Store().Count(), kClients * 5);
}

// A database file that is not one fails the start with a log line.
TEST(ServerHostileTest, AnUnusableDatabaseFailsTheStart) {
    pftest::TempDir dir;
    dir.write("junk.db", std::string(4096, '\x5a'));
    servertest::LogLines log;
    RunningServer s({}, dir.file("junk.db"));
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(log.Matching("UserStore").empty());
}

}  // namespace
