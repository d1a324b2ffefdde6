// The shop's currency pages: gold and hearts exchanged for gems with their
// shortages and limits, gem packs requested from the host and credited when
// it reports them, the heart timer on the test clock, the daily bonus, the
// sale flag and the window's tabs and close button.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "data/CXSystemFiles.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderDownload.h"
#include "ui_shop_testing.h"

namespace {

using shoptest::Shop;
using shoptest::ShopFixture;

// Calls the shop's input handlers one frame at a time on a prepared save, then compares the live
// user info with the bytes of the progress file. A test picks its page by writing m_iShopState,
// taps a point from the helpers below through TapFrame, and reads the resulting page, popup,
// message and log. Store purchases take a longer path: a host request, a reported sale, delivery,
// then a notice the shop has to pick up. Timer and bonus tests move the test clock by hand, so
// elapsed time is exact.
PVRTVec2 packAt(int pack) { return PVRTVec2(207.5f + 215.0f * static_cast<float>(pack), 435.0f); }
// A question has two buttons in one row, at x 540 and 745, while a notice has a single OK between
// them at 640. The points aren't interchangeable: the daily bonus test taps this one to show that
// it misses the notice's OK.
const PVRTVec2 kQuestionOk(745.0f, 472.0f);
const PVRTVec2 kQuestionCancel(540.0f, 472.0f);
const PVRTVec2 kNoticeOk(640.0f, 472.0f);
const PVRTVec2 kClose(1240.0f, 60.0f);
// Tabs are 296 apart, giving x 353, 649 and 945 for gems, gold and hearts, at the same height as
// the close button.
PVRTVec2 tabAt(int tab) { return PVRTVec2(353.0f + 296.0f * static_cast<float>(tab), 60.0f); }

// Adds the two-step exchange and a whole-record comparison to the shop fixture. Several tests call
// TearDown and SetUp inside their loops so that each row begins on a new fixture.
class ShopMoneyTest : public ShopFixture {
protected:
    // Compares the whole record byte for byte, so a stray change to any field fails, not just one
    // to gems, gold or hearts. Take the snapshot after SetSave, or the prepared values themselves
    // count as a change.
    bool LiveUnchanged(const XUserInfo& before) { return std::memcmp(&before, &live(), sizeof before) == 0; }
    // A pack on the gold or heart page, then the question's button.
    void Exchange(int page, int pack, PVRTVec2 answer) {
        // The page is set directly, without going through the main page. The first tap needs the
        // page's own handler and the second the question's handler, because each handler is called
        // by itself here.
        shop().m_iShopState = page;
        TapFrame(page == Shop::ID_SHOP_GOLD ? &Shop::MoveGameMoneyGold : &Shop::MoveGameMoneyHeart, packAt(pack));
        TapFrame(page == Shop::ID_SHOP_GOLD ? &Shop::MovePopUpExchangeGold : &Shop::MovePopUpExchangeHeart, answer);
    }
};

// --- Exchanges -----------------------------------------------------------------

TEST_F(ShopMoneyTest, GoldIsExchangedForGemsOnlyWhenTheGemsAreThere) {
    // An empty `shown` goes with a refused exchange, where no message is expected and the text
    // isn't looked at.
    struct Case {
        int pack, gems, gold;
        bool exchanged;
        int gemsAfter, goldAfter;
        const char* shown;
    };
    // Pack 2 costs 110 gems, so 109 is one short and 110 leaves exactly 0. Pack 4 costs 480 and
    // adds 720,000: starting from INT_MAX - 720000 it lands on INT_MAX and is accepted, while one
    // more gold is refused with all 500 gems kept.
    const Case cases[] = {
        {2, 109, 5, false, 109, 5, ""},
        {2, 110, 5, true, 0, 132005, "Gold +132,000"},
        {0, 10, 0, true, 0, 10000, "Gold +10,000"},
        {4, 500, INT_MAX - 720000, true, 20, INT_MAX, "Gold +720,000"},
        {4, 500, INT_MAX - 719999, false, 500, INT_MAX - 719999, ""},  // would overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " gems " << c.gems << " gold " << c.gold);
        TearDown();
        SetUp();
        SetSave([&](XUserInfo& u) {
            u.m_iDiamond = c.gems;
            u.m_iGold = c.gold;
        });
        // Both copies are needed: a refused exchange must leave the record in memory and the file
        // on disk as they were.
        const XUserInfo before = live();
        const auto bytes = progressBytes();
        Exchange(Shop::ID_SHOP_GOLD, c.pack, kQuestionOk);
        EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_GOLD);
        EXPECT_EQ(live().m_iDiamond, c.gemsAfter);
        EXPECT_EQ(live().m_iGold, c.goldAfter);
        if (!c.exchanged) {
            EXPECT_TRUE(LiveUnchanged(before));
            EXPECT_EQ(progressBytes(), bytes);
            EXPECT_EQ(shop().m_bShowMessage, 0);
            continue;
        }
        EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NONE);
        EXPECT_EQ(shop().m_bShowMessage, 1);
        EXPECT_NE(shop().m_strMessage.find(c.shown), std::string::npos) << shop().m_strMessage;
        // Read again after the exchange with no explicit save in between, so the exchange itself
        // must have written both balances.
        const auto after = progressBytes();
        EXPECT_EQ(savetest::get32(after, shoptest::kGemsAt), c.gemsAfter);
        EXPECT_EQ(savetest::get32(after, shoptest::kGoldAt), c.goldAfter);
    }
    // Only a gem shortage has a popup of its own; the overflow is logged.
    EXPECT_EQ(LogCount("would overflow"), 1);
}

TEST_F(ShopMoneyTest, ExchangeMessagesAreKoreanForTheCountryCodeKr) {
    // The bridge takes the language when it is made.
    delete m_buy;
    CXGameInBilling::SetCountryCode("kr");
    m_buy = new CXGameInBuy();
    // The country code is static and would carry over into later tests. Clearing it before the
    // exchanges also shows that the bridge keeps the language it was made with.
    CXGameInBilling::SetCountryCode("");
    SetSave([](XUserInfo& u) { u.m_iDiamond = 200; });
    Exchange(Shop::ID_SHOP_GOLD, 2, kQuestionOk);
    EXPECT_EQ(shop().m_strMessage, "축하합니다! \n구매 성공. \n골드 +132,000");
    // The gold notice is still open here. Comparing the full text shows that the heart message
    // replaces it and isn't appended.
    Exchange(Shop::ID_SHOP_HEARTS, 1, kQuestionOk);
    EXPECT_EQ(shop().m_strMessage, "축하합니다! \n구매 성공. \n하트 +11");
}

TEST_F(ShopMoneyTest, AGemShortageForAnExchangeOpensTheGemPopup) {
    for (int page : {Shop::ID_SHOP_GOLD, Shop::ID_SHOP_HEARTS}) {
        SCOPED_TRACE(page);
        // Four gems is one short of the cheapest heart pack, at 5, and also below the cheapest
        // gold pack, at 10.
        SetSave([](XUserInfo& u) { u.m_iDiamond = 4; });
        const XUserInfo before = live();
        // Both pages share one fixture, so the popup left by the gold round must be cleared or the
        // heart round could pass on it. The log isn't cleared, hence the count of 2 at the end.
        shop().m_iPopUpType = Shop::ID_SHOP_POPUP_NONE;
        Exchange(page, 0, kQuestionOk);
        EXPECT_EQ(shop().m_iPopUpType, Shop::ID_SHOP_POPUP_NO_GEMS);
        EXPECT_EQ(shop().m_iShopState, page);
        EXPECT_TRUE(LiveUnchanged(before));
    }
    EXPECT_EQ(LogCount("Diamond needed"), 2);
}

TEST_F(ShopMoneyTest, HeartsBoughtForGemsStopTheTimerOnceTheyAreFull) {
    struct Case {
        int pack, hearts, heartTime;
        int heartsAfter, heartTimeAfter;
    };
    // Started 100 seconds ago, well inside the ten-minute refill, so a timer that goes on must
    // keep exactly this value.
    const int running = static_cast<int>(kStartTime) - 100;
    // Full means 5 hearts. Pack 0 adds 5 for 5 gems and pack 1 adds 11 for 10 gems, so 2 hearts
    // become 7 and stop the timer, while -1 becomes 4 and leaves it running. INT_MAX - 4 plus 5
    // would pass INT_MAX, so hearts and gems both stay.
    const Case cases[] = {
        {0, 2, running, 7, 0},   // past full: the timer stops
        {0, 0, running, 5, 0},   // exactly full
        {0, -1, running, 4, running},  // a damaged count stays below full: the timer runs on
        {1, 0, 0, 11, 0},
        {0, 40, 0, 45, 0},       // no upper limit
        {0, INT_MAX - 4, 0, INT_MAX - 4, 0},  // would overflow: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pack " << c.pack << " hearts " << c.hearts);
        TearDown();
        SetUp();
        SetSave([&](XUserInfo& u) {
            u.m_iDiamond = 100;
            u.m_iHeart = c.hearts;
            u.m_iHeartTime = c.heartTime;
        });
        Exchange(Shop::ID_SHOP_HEARTS, c.pack, kQuestionOk);
        EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_HEARTS);
        EXPECT_EQ(live().m_iHeart, c.heartsAfter);
        EXPECT_EQ(live().m_iHeartTime, c.heartTimeAfter);
        // Every pack adds hearts, so an unchanged count identifies the refused row. The gems left
        // are then 95 for pack 0, 90 for pack 1, or the full 100 when refused.
        const bool exchanged = c.heartsAfter != c.hearts;
        EXPECT_EQ(live().m_iDiamond, exchanged ? 100 - (c.pack == 0 ? 5 : 10) : 100);
        const auto bytes = progressBytes();
        EXPECT_EQ(savetest::get32(bytes, shoptest::kHeartsAt), c.heartsAfter);
        EXPECT_EQ(savetest::get32(bytes, shoptest::kHeartTimeAt), c.heartTimeAfter);
        EXPECT_EQ(savetest::get32(bytes, shoptest::kGemsAt), live().m_iDiamond);
        if (exchanged) {
            EXPECT_NE(shop().m_strMessage.find("Heart +" + std::to_string(c.heartsAfter - c.hearts)),
                      std::string::npos);
        }
    }
}

TEST_F(ShopMoneyTest, CancellingAnExchangeGoesBackToItsPageWithNothingChanged) {
    SetSave([](XUserInfo& u) { u.m_iDiamond = 500; });
    const XUserInfo before = live();
    Exchange(Shop::ID_SHOP_GOLD, 3, kQuestionCancel);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_GOLD);
    Exchange(Shop::ID_SHOP_HEARTS, 3, kQuestionCancel);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_HEARTS);
    EXPECT_TRUE(LiveUnchanged(before));
    EXPECT_EQ(shop().m_bShowMessage, 0);
}

// --- Gem packs from the store ----------------------------------------------------

TEST_F(ShopMoneyTest, AGemPackGoesToTheHostOneFrameLaterAndItsCompletionIsCreditedAndSavedAtOnce) {
    struct Case {
        int sale, pack, item, gems;
    };
    // Sale flag 1 moves the item number up by 5 but keeps the gems: pack 3 becomes item 8, still
    // worth 400. Flag 7 is not a valid sale, so pack 3 stays item 3.
    const Case cases[] = {{0, 0, 0, 10}, {0, 4, 4, 750}, {1, 3, 8, 400}, {7, 3, 3, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sale " << c.sale << " pack " << c.pack);
        TearDown();
        SetUp();
        // The online layer keeps the sale file's flag in the cross-promotion
        // list; the shop takes it on its frames (two here: a bad one is logged once).
        m_games->Create(GamesSlot::SystemInitial);
        m_games->m_pXSystemInitial->m_pRenderDownload->m_iOffSale = c.sale;
        // Initialize is called directly, so the frame counter has to be advanced by hand.
        for (int frame = 0; frame < 2; ++frame, ++shop().m_nFrame) shop().Initialize();
        shop().m_iShopState = Shop::ID_SHOP_GEMS;
        TapFrame(&Shop::MoveGameMoneyDiamond, packAt(c.pack));
        // The tap's own frame only notes the pack; the request leaves on the following one.
        EXPECT_TRUE(HostRequests().empty());
        Frame(&Shop::MoveGameMoneyDiamond);
        EXPECT_EQ(HostRequests(), std::vector<int>{c.item});
        Frame(&Shop::MoveGameMoneyDiamond);
        EXPECT_EQ(HostRequests().size(), 1u);  // asked once
        EXPECT_EQ(live().m_iDiamond, 5);       // nothing before the store reports

        // The store sold it (the desktop host does so at once with --complete-purchases).
        CXGameInBilling::OnPurchased(c.item);
        m_buy->DeliverPurchases();
        EXPECT_EQ(live().m_iDiamond, 5 + c.gems);
        EXPECT_EQ(savetest::get32(progressBytes(), shoptest::kGemsAt), 5 + c.gems);
        // Crediting and announcing are separate steps: the balance is already saved, and the shop
        // shows its message once it takes the server's notice.
        shop().TakeServerNotice();
        EXPECT_EQ(shop().m_bShowMessage, 1);
        EXPECT_NE(shop().m_strMessage.find("Gem +" + CXSystemFiles::GetComma(c.gems)), std::string::npos);
        TapFrame(&Shop::MovePopUpLayer, kNoticeOk);
        EXPECT_EQ(shop().m_bShowMessage, 0);
    }
    EXPECT_EQ(LogCount("sale flag 7"), 1);
}

TEST_F(ShopMoneyTest, AStoreThatRefusesTheRequestChangesNothing) {
    m_host->allMissing = true;
    shop().m_iShopState = Shop::ID_SHOP_GEMS;
    const XUserInfo before = live();
    TapFrame(&Shop::MoveGameMoneyDiamond, packAt(2));
    Frame(&Shop::MoveGameMoneyDiamond);
    // A further frame after the refusal shows that the request isn't repeated: the log entry still
    // counts one.
    Frame(&Shop::MoveGameMoneyDiamond);
    EXPECT_TRUE(LiveUnchanged(before));
    EXPECT_EQ(LogCount("GetStatic(CXGameInBuy)->OnRequest"), 0);
    EXPECT_EQ(LogCount("MoveGameMoneyDiamond (2)"), 1);
}

// --- The window --------------------------------------------------------------------

TEST_F(ShopMoneyTest, TheTabsSwitchPagesAndCloseReturnsWhereTheWindowWasOpenedFrom) {
    shop().m_iShopState = Shop::ID_SHOP_GEMS;
    shop().m_iReturnState = Shop::ID_SHOP_SELECT_HERO;  // opened by the hero page's gold popup
    const int pages[] = {Shop::ID_SHOP_GEMS, Shop::ID_SHOP_GOLD, Shop::ID_SHOP_HEARTS};
    // Starting on gems, this order makes each tap land on a page other than the current one, so a
    // tab that does nothing fails.
    for (int tab : {1, 2, 0}) {
        TapFrame(&Shop::MoveBuyWindowLabel, tabAt(tab));
        EXPECT_EQ(shop().m_iShopState, pages[tab]);
    }
    TapFrame(&Shop::MoveBuyWindowLabel, kClose);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_SELECT_HERO);
    // Closing uses up the return page and puts it back to main, which is why the second close
    // below ends on the main page.
    EXPECT_EQ(shop().m_iReturnState, Shop::ID_SHOP_MAIN);

    shop().m_iShopState = Shop::ID_SHOP_HEARTS;
    TapFrame(&Shop::MoveBuyWindowLabel, kClose);
    EXPECT_EQ(shop().m_iShopState, Shop::ID_SHOP_MAIN);
}

// --- The heart timer and the daily bonus ----------------------------------------------

TEST_F(ShopMoneyTest, TheHeartTimerCountsDownAndAHeartComesBackAfterTenMinutes) {
    SetSave([](XUserInfo& u) { u.m_iHeart = 3; });
    auto now = [this] { return m_clock->now(); };
    // OnCheckHeart starts a missing timer and OnCheckTimer asks for a due refill. m_iNow is set by
    // hand before the latter, since both it and the timer text work from that reading.
    auto frame = [&] {
        shop().OnCheckHeart();
        shop().m_iNow = now();
        shop().OnCheckTimer();
    };
    frame();
    EXPECT_EQ(live().m_iHeartTime, kStartTime);
    EXPECT_EQ(savetest::get32(progressBytes(), shoptest::kHeartTimeAt), kStartTime);
    EXPECT_EQ(shop().GetHeartTimerText(), "10:00");

    m_clock->advance(100);
    frame();
    // 600 - 100 leaves 500 seconds, or 08:20. At 599 seconds one is left and the count is still 3;
    // the next second brings the heart.
    EXPECT_EQ(shop().GetHeartTimerText(), "08:20");
    m_clock->advance(499);
    frame();
    EXPECT_EQ(shop().GetHeartTimerText(), "00:01");
    EXPECT_EQ(live().m_iHeart, 3);

    m_clock->advance(1);
    frame();
    EXPECT_EQ(live().m_iHeart, 4);
    // With 4 hearts it still isn't full, so the timer starts again from the moment of the refill.
    EXPECT_EQ(live().m_iHeartTime, now());
    EXPECT_EQ(savetest::get32(progressBytes(), shoptest::kHeartsAt), 4);
    EXPECT_EQ(LogCount("하트 증가 하자."), 1);

    // One refill per visit.
    m_clock->advance(600);
    frame();
    EXPECT_EQ(live().m_iHeart, 4);
    EXPECT_EQ(shop().GetHeartTimerText(), "00:00");
}

TEST_F(ShopMoneyTest, TheHeartTimerShowsOnlyWhileARefillCounts) {
    struct Case {
        int hearts;
        long long heartTime;  // seconds before now; "none" for 0
        bool running;
        const char* text;
    };
    // The text stays within 00:00 and 10:00: a start 5000 seconds ago shows 00:00 and one 50
    // seconds ahead shows 10:00. At 5 hearts or more it is empty even with a start time set.
    const Case cases[] = {
        {3, 100, true, "08:20"},   {4, 0, true, "10:00"},   {4, -50, true, "10:00"},  // a clock set back
        {0, 5000, true, "00:00"},  {5, 100, true, ""},      {7, 100, true, ""},
        {3, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.heartTime << " s ago");
        live().m_iHeart = c.hearts;
        // `running` separates a timer started this very second, stored as kStartTime, from no
        // timer, stored as 0. Both rows have heartTime 0, yet one shows 10:00 and the other
        // nothing.
        live().m_iHeartTime = c.running ? static_cast<int>(kStartTime - c.heartTime) : 0;
        shop().m_iNow = kStartTime;
        EXPECT_EQ(shop().GetHeartTimerText(), c.text);
    }
    shop().m_iNow = 0;  // before the frame's first clock reading
    live().m_iHeart = 1;
    EXPECT_EQ(shop().GetHeartTimerText(), "");
}

TEST_F(ShopMoneyTest, NoTimerIsStartedOrRefillAskedWhileTheViewIsChanging) {
    SetSave([](XUserInfo& u) {
        u.m_iHeart = 2;
        u.m_iHeartTime = 0;
    });
    // A pending next view is what marks the change; both checks must then leave the hearts and the
    // timer alone.
    m_view.m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
    shop().OnCheckHeart();
    EXPECT_EQ(live().m_iHeartTime, 0);
    // 700 seconds is past the 600 a refill takes, so the pending view is what holds it back.
    live().m_iHeartTime = static_cast<int>(kStartTime) - 700;
    shop().m_iNow = kStartTime;
    shop().OnCheckTimer();
    EXPECT_EQ(live().m_iHeart, 2);
    EXPECT_EQ(shop().m_bHeartRequested, 0);
}

TEST_F(ShopMoneyTest, TheDailyBonusShowsOnTheFirstVisitOfANewDayAndClosesWithOk) {
    // The first visit ever only stamps the day.
    server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    server().OnSendMessage(CXGameServer::ID_SEND_POINTTIME, 0, 0);
    shop().TakeServerNotice();
    EXPECT_EQ(shop().m_bShowDailyBonus, 0);
    const int stamp = live().m_iPointTime;
    ASSERT_NE(stamp, 0);

    // Exactly one day on, the saved stamp grows by 1, so it counts days and not seconds. The bonus
    // itself is one gem, 5 to 6.
    m_clock->advance(24 * 3600);
    server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    shop().TakeServerNotice();
    EXPECT_EQ(shop().m_bShowDailyBonus, 1);
    EXPECT_EQ(live().m_iDiamond, 6);
    EXPECT_EQ(savetest::get32(progressBytes(), shoptest::kPointTimeAt), stamp + 1);
    Draw();
    TapFrame(&Shop::MovePopUpReward, kQuestionOk);  // not the OK button
    EXPECT_EQ(shop().m_bShowDailyBonus, 1);
    TapFrame(&Shop::MovePopUpReward, kNoticeOk);
    EXPECT_EQ(shop().m_bShowDailyBonus, 0);

    // A second visit that day gives nothing.
    server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    // The clock hasn't moved since the bonus, so the day matches the stamp and the gems stay at 6.
    shop().TakeServerNotice();
    EXPECT_EQ(shop().m_bShowDailyBonus, 0);
    EXPECT_EQ(live().m_iDiamond, 6);
}

}  // namespace
