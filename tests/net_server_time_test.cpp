/*
 * Checks how the game server object answers its time messages: hearts that refill with elapsed
 * time, the start of the heart timer, and the gem for a new calendar day. The tests run on a fake
 * clock, download the progress, put it into a known state with the server's own update messages
 * and then send the time message under test. Results are read from the live values and, for hearts
 * and shop visits, also as 32-bit fields of the saved progress file.
 */
#include <climits>

#include "save/XServerInfoString.h"
#include "save_testing.h"

namespace {

using savetest::get32;

// The bonus cases rely on this lying one to two hours before midnight UTC: 3600 s later is still
// day 317, 7200 s later is day 318.
constexpr std::int64_t kNow = savetest::GameFixture::kStartTime;  // day 317 of year 123
constexpr std::int64_t kDay = 86400;
// 0 cannot mark a missing timer here, as it is a valid age: a timer started this very second.
constexpr int kNoTimer = INT_MIN;  // heart time 0

int heartTimeFor(int since) { return since == kNoTimer ? 0 : static_cast<int>(kNow - since); }

class ServerClock : public savetest::GameFixture {
protected:
    // Loads the progress, sets hearts and heart time, and marks the file's
    // reserved bytes so that a later rewrite shows.
    void startWith(int hearts, int heartTime) {
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEART, hearts);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEARTTIME, heartTime);
        // The mark has to come last. The updates above write the file too (the unsaved refill
        // cases find their values in it), and that write would clear the mark.
        markFile();
    }
    // Needs a progress file of at least 8 bytes, since memset does not check the size.
    void markFile() {
        std::vector<unsigned char> bytes = progressBytes();
        std::memset(bytes.data(), 0x5A, 8);
        writeBytes("xfile_gamedata.xpp", bytes);
    }
    // A save by the server puts 0 where markFile left 0x5A.
    bool fileRewritten() { return progressBytes()[0] == 0; }
};

// Whole intervals become hearts and the remainder stays on the timer: 1500 s is 2 x 600 + 300, so
// 2 hearts become 4 and the heart time moves to now - 300. Reaching 5 sets the heart time to 0 and
// drops the remainder.
TEST_F(ServerClock, HeartRefillGivesOneHeartPer600SecondsUpTo5) {
    struct Case {
        const char* name;
        int hearts;
        int since;  // heart time = now - since
        int heartsAfter;
        int sinceAfter;
        bool saved;
    };
    const Case cases[] = {
        {"two hearts back, 300 s carried", 2, 1500, 4, 300, true},
        {"capped at 5, timer stops", 4, 1300, 5, kNoTimer, true},
        {"exactly one interval", 4, 600, 5, kNoTimer, true},
        {"empty to full", 0, 3000, 5, kNoTimer, true},
        {"one heart, nothing carried", 1, 1200, 3, 0, true},
        {"full already", 5, 5000, 5, 5000, false},
        {"above full", 9, 5000, 9, 5000, false},
        {"interval not yet over", 3, 599, 3, 599, false},
        {"clock set back", 3, -100, 3, -100, false},
        {"no timer running", 3, kNoTimer, 3, kNoTimer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_clock->set(kNow);
        startWith(c.hearts, heartTimeFor(c.since));
        server().OnSendMessage(CXGameServer::ID_GET_UNIXTIME, 0, 0);
        const int heartTime = heartTimeFor(c.sinceAfter);
        EXPECT_EQ(live().m_iHeart, c.heartsAfter);
        EXPECT_EQ(live().m_iHeartTime, heartTime);
        EXPECT_EQ(fileRewritten(), c.saved);
        EXPECT_EQ(get32(progressBytes(), 80), c.heartsAfter);
        EXPECT_EQ(get32(progressBytes(), 84), heartTime);
    }
}

// A running timer keeps its start, yet the message saves the file in both cases.
TEST_F(ServerClock, HeartTimerStartsOnlyWhenNoneRuns) {
    struct Case {
        int heartTime;
        int after;
    };
    const Case cases[] = {{0, static_cast<int>(kNow)}, {12345, 12345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heartTime);
        m_clock->set(kNow);
        startWith(2, c.heartTime);
        server().OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
        EXPECT_EQ(live().m_iHeartTime, c.after);
        EXPECT_TRUE(fileRewritten());
        EXPECT_EQ(get32(progressBytes(), 84), c.after);
    }
}

TEST_F(ServerClock, DailyBonusOncePerNewCalendarDay) {
    openShop();
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    struct Visit {
        const char* name;
        std::int64_t time;
        int gems;  // after the visit; 5 at the start
        // (1900 + year) * 1000 + day of the year, so 123 and 317 give 2023317. Stamps therefore
        // compare as plain numbers across a year end: 2024000 is above 2023364.
        int stamp;
        bool popup;
    };
    // Each visit sends 9 (the bonus) and then 8 (the stamp), as the shop does.
    const Visit visits[] = {
        {"first visit ever only stamps", kNow, 5, 2023317, false},
        {"same day, later", kNow + 3600, 5, 2023317, false},
        {"next day (UTC midnight passed)", kNow + 7200, 6, 2023318, true},
        {"same new day again", kNow + kDay, 6, 2023318, false},
        {"clock set back a day", kNow, 6, 2023318, false},
        {"year end", 1704024000, 7, 2023364, true},
        {"new year, day 0", 1704110400, 8, 2024000, true},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        m_clock->set(v.time);
        // Cleared so that a popup from the visit before cannot count for this one.
        server().m_XShopNotice = {};
        server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
        server().OnSendMessage(CXGameServer::ID_SEND_POINTTIME, 0, 0);
        EXPECT_EQ(live().m_iDiamond, v.gems);
        EXPECT_EQ(live().m_iPointTime, v.stamp);
        EXPECT_EQ(server().m_XShopNotice.m_bShowDailyBonus, v.popup ? 1 : 0);
        EXPECT_EQ(get32(progressBytes(), 72), v.gems);
        EXPECT_EQ(get32(progressBytes(), 92), v.stamp);
    }
}

TEST_F(ServerClock, DailyBonusAwayFromTheShopGivesTheGemWithoutAPopup) {
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_POINTTIME, 2023100);
    m_clock->set(kNow);
    server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    EXPECT_EQ(live().m_iDiamond, 6);
    EXPECT_EQ(server().m_XShopNotice.m_bShowDailyBonus, 0);
}

TEST_F(ServerClock, UnknownLocalTimeStampsTheBaseDay) {
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    pf::Director::get().services().clock = std::make_unique<savetest::NoCalendarClock>(kNow);
    int yday = -1, year = -1;
    CXGameServer::GetYDay(&yday, &year);
    EXPECT_EQ(yday, -1);
    EXPECT_EQ(year, -1);
    server().OnSendMessage(CXGameServer::ID_SEND_POINTTIME, 0, 0);
    // 1900 * 1000 + 0: year and day count as 0 here, not as the -1 that GetYDay reports. The stamp
    // is not 0, so the next real day earns a gem, unlike a first visit.
    EXPECT_EQ(live().m_iPointTime, 1900000);
    // Once the calendar is back, any real day is a new day.
    pf::Director::get().services().clock = std::make_unique<pf::TestClock>(kNow);
    server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    EXPECT_EQ(live().m_iPointTime, 2023317);
    EXPECT_EQ(live().m_iDiamond, 6);
}

}  // namespace
