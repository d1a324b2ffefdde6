/*
 * Checks the server's scripts over HTTP, with the game's own tables (XServerInfoString, XUserInfo)
 * as the reference for keys and start values. A player has to be created before an update or a
 * download finds it, so the tests create, update, then read back. Info= in a query is the key's
 * index in that table, and values come back as JSON strings even when they are numbers. Tests
 * start their own server with an empty database, so ids and counts do not carry over. The store is
 * used directly only to count players or to create many quickly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "save/XServerInfoString.h"
#include "save/XUserInfo.h"
#include "server/ServerClock.h"
#include "server_testing.h"

namespace {

using servertest::RunningServer;

// The fallback "missing" tells an absent key from a stored "0" or empty text. For an unknown
// player Json() is null, and value() on null throws, which fails the test.
std::string gold(RunningServer& s, const std::string& id) {
    return s.Script("downloadUserInfo.php?UserID=" + id).Json().value("Gold", "missing");
}

// What the game reads from a new player's download is what it would start
// with offline: every key of the game's table, with the game's defaults.
TEST(ServerScriptsTest, ANewPlayersInfoHoldsEveryKeyWithTheGamesStartValues) {
    RunningServer s;
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.Script("createUserID.php?UserID=dev-1").Json(), (nlohmann::json{{"UserID", "dev-1"}, {"Created", "1"}}));

    const nlohmann::json info = s.Script("downloadUserInfo.php?UserID=dev-1").Json();
    // The equal size together with the contains check for each key below means the download has no
    // key beyond the game's table.
    ASSERT_EQ(info.size(), static_cast<size_t>(XServerInfoString::ID_STRING_MAX));
    XUserInfo start;
    for (int key = 0; key < XServerInfoString::ID_STRING_MAX; ++key) {
        const std::string& name = XServerInfoString::Key(key);
        ASSERT_TRUE(info.contains(name) && info[name].is_string()) << name;
        // GetKeyValue is null for a key without an integer field. Such a key is expected as empty
        // text, apart from the id, which is the player's own.
        const std::int32_t* field = start.GetKeyValue(key);
        const std::string expected = key == XServerInfoString::ID_USERID ? "dev-1" : field ? std::to_string(*field) : "";
        EXPECT_EQ(info[name], expected) << name;
    }
}

// The game creates a player when its download answer is not JSON; creating
// again keeps what the player has.
TEST(ServerScriptsTest, AnUnknownPlayerIsNotJsonUntilCreatedAndCreatingAgainKeepsTheData) {
    RunningServer s;
    const servertest::Answer unknown = s.Script("downloadUserInfo.php?UserID=dev-2");
    EXPECT_EQ(unknown.status, 200);
    EXPECT_TRUE(unknown.Json().is_null()) << unknown.body;
    // The ranking script treats an unknown player the same way as the download does: an answer
    // that is no JSON object.
    EXPECT_TRUE(s.Script("MyRankingDownload.php?UserID=dev-2").Json().is_null());

    ASSERT_EQ(s.Script("createUserID.php?UserID=dev-2").Json().value("Created", ""), "1");
    ASSERT_EQ(s.Script("updateUserInfo.php?UserID=dev-2&Info=2&Value=250").Json().value("Result", ""), "1");
    // Created is "1" for a new player and "0" for one that already exists. Setting 250 between the
    // two calls is what shows that the second call did not reset the row.
    EXPECT_EQ(s.Script("createUserID.php?UserID=dev-2").Json().value("Created", ""), "0");
    EXPECT_EQ(gold(s, "dev-2"), "250");
    EXPECT_EQ(s.Server().Store().Count(), 1);
}

// An update for a player the server does not know creates nobody.
TEST(ServerScriptsTest, AnUpdateForAnUnknownPlayerStoresNothing) {
    RunningServer s;
    // The refusal lies in the body, not in the status: the script answers 200 with something that
    // is not a JSON object.
    const servertest::Answer answer = s.Script("updateUserInfo.php?UserID=ghost&Info=2&Value=99");
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.Json().is_null());
    EXPECT_EQ(s.Server().Store().Count(), 0);
}

// Every integer key is stored under its own name: each key gets a value of
// its own and the download gives each back.
TEST(ServerScriptsTest, EveryIntegerKeyRoundTripsUnderItsName) {
    RunningServer s;
    s.Script("createUserID.php?UserID=dev-3");
    // Starts at 1 because key 0 is the id, and skips the nickname because it is text. The values
    // 1000 + key differ from key to key, so two swapped columns would show.
    for (int key = 1; key < XServerInfoString::ID_STRING_MAX; ++key) {
        if (key == XServerInfoString::ID_MYNICKNAME) continue;
        const std::string query = "UserID=dev-3&Info=" + std::to_string(key) + "&Value=" + std::to_string(1000 + key);
        ASSERT_EQ(s.Script("updateUserInfo.php?" + query).status, 200) << key;
    }
    const nlohmann::json info = s.Script("downloadUserInfo.php?UserID=dev-3").Json();
    // Read back only after all updates are done, so an update that overwrote another key would be
    // noticed here.
    for (int key = 1; key < XServerInfoString::ID_STRING_MAX; ++key) {
        if (key == XServerInfoString::ID_MYNICKNAME) continue;
        EXPECT_EQ(info.value(XServerInfoString::Key(key), ""), std::to_string(1000 + key)) << key;
    }
    EXPECT_EQ(info.value("UserID", ""), "dev-3");
}

// value is in URL form, so "%2B5" reaches the server as "+5" and "%205" as a 5 after a space.
struct ValueCase {
    const char* value;
    const char* stored;  // nullptr: refused, the old value stays
};
// Both 32-bit limits appear with their nearest neighbour outside: 2147483647 is kept and
// 2147483648 refused, -2147483648 kept and -2147483649 refused. A plus sign, a leading space,
// trailing letters, an exponent and empty text are refused too, not read as far as they go.
const ValueCase kValueCases[] = {
    {"2147483647", "2147483647"}, {"2147483648", nullptr}, {"-2147483648", "-2147483648"},
    {"-2147483649", nullptr},     {"0", "0"},               {"12abc", nullptr},
    {"", nullptr},                {"%2B5", nullptr},        {"%205", nullptr},
    {"1e3", nullptr},
};

TEST(ServerScriptsTest, NumbersAreStoredOnlyWhenTheyFit32Bits) {
    RunningServer s;
    s.Script("createUserID.php?UserID=dev-4");
    for (const ValueCase& c : kValueCases) {
        // Sets a known value before each row, so a refused one shows up as 77 and not as whatever
        // the previous row stored.
        s.Script("updateUserInfo.php?UserID=dev-4&Info=2&Value=77");
        const servertest::Answer answer = s.Script(std::string("updateUserInfo.php?UserID=dev-4&Info=2&Value=") + c.value);
        EXPECT_EQ(answer.status, c.stored ? 200 : 400) << c.value;
        EXPECT_EQ(gold(s, "dev-4"), c.stored ? c.stored : "77") << c.value;
    }
}

// The nickname keeps its UTF-8, is cut to the game's 63 bytes at a character
// boundary, and broken or control text is refused.
TEST(ServerScriptsTest, TheNicknameKeepsUtf8AndIsCutAtACharacterBoundary) {
    RunningServer s;
    s.Script("createUserID.php?UserID=dev-5");
    const std::string han = "%ED%95%9C";  // one 3-byte character
    // 22 characters of 3 bytes make 66 bytes, over the limit of 63, so 21 whole ones remain. The
    // sent text is percent-coded for the URL, while the expected text holds the raw bytes that the
    // download returns.
    std::string long22;
    for (int i = 0; i < 22; ++i) long22 += han;
    std::string cut21;
    for (int i = 0; i < 21; ++i) cut21 += "\xED\x95\x9C";

    struct Case {
        std::string script, value;
        const char* stored;  // nullptr: refused, the nickname stays "before"
    };
    // The third row sends text through updateUserInfo.php, which must accept it for key 12 as
    // well. cut21 has to stay unchanged after this point, since its row keeps a pointer into it.
    const Case cases[] = {
        {"updateUserInfoString.php", han + "%EA%B8%80 x", "\xED\x95\x9C\xEA\xB8\x80 x"},
        {"updateUserInfoString.php", long22, cut21.c_str()},
        {"updateUserInfo.php", "Ace", "Ace"},
        {"updateUserInfoString.php", "%FF%FE", nullptr},
        {"updateUserInfoString.php", "%ED%95", nullptr},      // a cut character
        {"updateUserInfoString.php", "%C0%AF", nullptr},      // overlong "/"
        {"updateUserInfoString.php", "a%0Ab", nullptr},
        {"updateUserInfoString.php", "a%00b", nullptr},
    };
    for (const Case& c : cases) {
        s.Script("updateUserInfoString.php?UserID=dev-5&Info=12&Value=before");
        const servertest::Answer answer = s.Script(c.script + "?UserID=dev-5&Info=12&Value=" + c.value);
        EXPECT_EQ(answer.status, c.stored ? 200 : 400) << c.value;
        EXPECT_EQ(s.Script("downloadUserInfo.php?UserID=dev-5").Json().value("MyNickName", ""),
                  c.stored ? c.stored : "before")
            << c.value;
    }
}

// Places follow the higher score, then the higher stage, then the earlier creation. cat and dan
// tie on 500 and 5, so cat, created first, comes ahead, and dan still gets a place of its own. amy
// has the same score but only stage 3 and follows both.
TEST(ServerScriptsTest, TheRankingListsBestScoreThenStageThenEarlierPlayerWithOwnPlaces) {
    RunningServer s;
    struct Player {
        const char* id;
        int score, stage;
    };
    // In order of creation; the ranking below is the expected order.
    const Player players[] = {{"amy", 500, 3}, {"bob", 900, 1}, {"cat", 500, 5}, {"dan", 500, 5}, {"eve", 0, 0}};
    for (const Player& p : players) {
        const std::string id = p.id;
        s.Script("createUserID.php?UserID=" + id);
        s.Script("updateUserInfo.php?UserID=" + id + "&Info=7&Value=" + std::to_string(p.score));
        s.Script("updateUserInfo.php?UserID=" + id + "&Info=8&Value=" + std::to_string(p.stage));
        s.Script("updateUserInfoString.php?UserID=" + id + "&Info=12&Value=N" + id);
    }
    // Only cat gets values for keys 9 and 10, which gives its row six different columns to
    // compare, so a mixed-up column order cannot pass.
    s.Script("updateUserInfo.php?UserID=cat&Info=9&Value=3");
    s.Script("updateUserInfo.php?UserID=cat&Info=10&Value=7");
    const std::vector<std::string> order = {"bob", "cat", "dan", "amy", "eve"};

    // The raw answer is kept next to the parsed one because nlohmann::json sorts object keys as
    // text, with "a10" before "a9". The order of the items can be seen only in the body.
    const servertest::Answer answer = s.Script("RankingDownload.php?Value=500");
    const nlohmann::json ranking = answer.Json();
    // The ranking is one flat object with six items per row, where column c of row r has the key
    // a(6 * r + c). Row 2, dan, starts at a12 and has its nickname in a15.
    ASSERT_EQ(ranking.size(), 6 * order.size());
    for (size_t row = 0; row < order.size(); ++row) {
        EXPECT_EQ(ranking.value("a" + std::to_string(6 * row), ""), order[row]) << row;
        EXPECT_EQ(ranking.value("a" + std::to_string(6 * row + 3), ""), "N" + order[row]) << row;
    }
    // cat's row: id, hero, pet, nickname, stage, score.
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(ranking.value("a" + std::to_string(6 + column), ""),
                  (std::vector<std::string>{"cat", "3", "7", "Ncat", "5", "500"})[column]);
    // Items come in their numeric order, as a reader walking the text sees them.
    EXPECT_LT(answer.body.find("\"a9\""), answer.body.find("\"a10\""));

    // Places count from 0, so bob, the best, gets "0".
    for (size_t place = 0; place < order.size(); ++place)
        EXPECT_EQ(s.Script("MyRankingDownload.php?UserID=" + order[place]).Json(),
                  (nlohmann::json{{"MyRanking", std::to_string(place)}}));

    struct RowsCase {
        const char* value;
        size_t items;
    };
    // A count of 2 gives 2 * 6 = 12 items. Zero and negative counts give none without an error,
    // and the largest 32-bit number simply gives all five players, 30 items.
    for (const RowsCase& c : {RowsCase{"2", 12}, RowsCase{"0", 0}, RowsCase{"-3", 0}, RowsCase{"2147483647", 30}}) {
        const servertest::Answer rows = s.Script(std::string("RankingDownload.php?Value=") + c.value);
        EXPECT_EQ(rows.status, 200) << c.value;
        EXPECT_EQ(rows.Json().size(), c.items) << c.value;
    }
}

TEST(ServerScriptsTest, TheRankingNeverSendsMoreThan500Rows) {
    RunningServer s;
    // The <= creates one player more than the limit. With 500 rows these are p0 to p500, all tied,
    // so creation order decides and p500 gets place 500: its place is reported even though its row
    // is not sent. Going through the store spares hundreds of requests.
    for (int i = 0; i <= server::kMaxRankingRows; ++i) ASSERT_TRUE(s.Server().Store().Create("p" + std::to_string(i)));
    EXPECT_EQ(s.Script("RankingDownload.php?Value=100000").Json().size(), 6u * server::kMaxRankingRows);
    EXPECT_EQ(s.Script("MyRankingDownload.php?UserID=p500").Json().value("MyRanking", ""), "500");
}

// The day stamps of the daily bonus, in a fixed zone so the days are known.
TEST(ServerScriptsTest, TheClockAnswersTheFixedTimeAndItsDayStamp) {
    const char* oldZone = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. Later oldZone
    // only tells whether TZ was set at all.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct DayCase {
        std::int64_t unix;
        const char* stamp;
    };
    // A stamp is the year followed by the day of the year, counted from 0 and padded to three
    // digits. The last two times are one second apart, yet both the year and the day change.
    const DayCase days[] = {
        {1704067200, "2024000"},  // 2024-01-01 00:00:00
        {1735689599, "2024365"},  // 2024-12-31 23:59:59, a leap year's last day
        {1735689600, "2025000"},  // 2025-01-01 00:00:00
    };
    {
        // The server runs in this process and so sees the zone set above. The inner block stops it
        // before the old zone is put back.
        server::Options options;
        options.clock = days[0].unix;
        RunningServer s(options);
        EXPECT_EQ(s.Script("GetUnixTime.php?").Json(), (nlohmann::json{{"unixtime", "1704067200"}}));
        for (const DayCase& day : days) {
            s.Get("/admin/clock?Value=" + std::to_string(day.unix));
            EXPECT_EQ(s.Script("GetUnixTime.php?").Json().value("unixtime", ""), std::to_string(day.unix));
            EXPECT_EQ(s.Script("GetPointTime.php?").Json().value("unixtime", ""), day.stamp) << day.unix;
        }
        // 0 goes back to the system clock.
        const std::int64_t before = std::time(nullptr);
        s.Get("/admin/clock?Value=0");
        // The answer must lie between one reading of the system clock taken before the switch and
        // another taken after the answer.
        const std::int64_t now = std::stoll(s.Script("GetUnixTime.php?").Json().value("unixtime", "0"));
        EXPECT_GE(now, before);
        EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)));
    }
    // TZ is removed again if it was not set before, since an empty TZ is not the same as none. The
    // checks above are EXPECTs, as an ASSERT would return before this point and leave UTC to later
    // tests.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ServerScriptsTest, DataFilesAreServedByteForByteAndNothingElse) {
    RunningServer s;
    // Mixes \r\n, plain \n and UTF-8, so any conversion of line ends or text would change the
    // bytes.
    const std::string adv = "ios.game\r\ncometdash\n\xED\x95\x9C line 1\nline 2\nline 3\n#end\n";
    // The lengths are given because the second part begins with zero bytes, where a string built
    // from the pointer alone would end.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);
    s.dir.write("adv_96.txt", adv);
    s.dir.write("cometdash.png", png);
    s.dir.write("notes.db", "secret");
    s.dir.write(".hidden.txt", "secret");

    EXPECT_EQ(s.Get(servertest::kFiles + "adv_96.txt").body, adv);
    EXPECT_EQ(s.Get(servertest::kFiles + "cometdash.png").body, png);
    // notes.db, .hidden.txt and the server's own players.db do lie in the served folder, so their
    // 404 is a refusal. game_update.txt was not written in this test and is simply absent. The
    // coded names decode to "../players.db" and "..".
    for (const char* name : {"game_update.txt", "notes.db", ".hidden.txt", "..%2Fplayers.db", "%2E%2E", "players.db"})
        EXPECT_EQ(s.Get(servertest::kFiles + name).status, 404) << name;
    EXPECT_EQ(s.Script("noSuchScript.php?").status, 404);
}

}  // namespace
