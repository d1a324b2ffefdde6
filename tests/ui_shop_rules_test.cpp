// The shop's rules without drawing: where a run starts, the boosts against
// the live gold, where the popups lead, starting without hearts, rewards
// credited while boosts are on, a damaged save, the ranking's spring and
// its rows from the online layer, the wait on the online layer, and the
// mission cards.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/CXViewEntry.h"
#include "net/CXLayerNetWork.h"
#include "render/CXSystemInitial.h"
#include "save/CXGameReward.h"
#include "platform_testing.h"
#include "save_testing.h"
#include "ui/CXRenderRanking.h"
#include "ui/CXRenderShopUI.h"
#include "ui_shop_input.h"

namespace {

using savetest::get32;
using UI = CXRenderShopUI;

using ShopRules = shoptest::ShopInputFixture;

TEST_F(ShopRules, TheRunStartsInTheChosenZoneOrWithBoostSixWhereTheHighestStageIs) {
    struct Case {
        int highest, zone, boost6;
        int stage;
    };
    const Case cases[] = {
        {25, 0, 1, 25}, {30, 0, 1, 25},  // 31 would lie past the last stage
        {24, 0, 1, 24}, {20, 0, 1, 21}, {0, 0, 1, 1}, {25, 2, 0, 20}, {25, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highest << " " << c.zone << " " << c.boost6);
        live().m_iHistage = c.highest;
        live().m_iHeart = 3;
        server().m_bBoostItem[5] = c.boost6;
        m_view.m_iNextViewID = 0;
        shop().m_iMissionZone = c.zone;
        shop().OnSendData();
        EXPECT_EQ(server().m_iStage, c.stage);
        EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_BATTLE);
        EXPECT_EQ(get32(progressBytes(), 80), 2);
    }
}

TEST_F(ShopRules, WithoutHeartsTheStartOpensTheHeartPopupAndChangesNothing) {
    live().m_iHeart = 0;
    live().m_iGold = 900;
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 3, 0);
    const auto before = progressBytes();
    for (bool boost6 : {false, true}) {
        SCOPED_TRACE(boost6);
        shop().m_iPopUpType = UI::ID_SHOP_POPUP_NONE;
        shop().m_iShopState = UI::ID_SHOP_MAIN;
        server().m_bBoostItem[5] = boost6;
        if (boost6) {
            Tap(1070, 645);  // start
            Step();
        } else {
            shop().m_iShopState = UI::ID_SHOP_MISSION;
            shop().m_pScroll[6] = -65.0f;
            Tap(300, 360);  // the zone already chosen
            Step();
        }
        EXPECT_EQ(shop().m_iPopUpType, UI::ID_SHOP_POPUP_NO_HEARTS);
        EXPECT_EQ(m_view.m_iNextViewID, 0);
        EXPECT_EQ(progressBytes(), before);
        EXPECT_EQ(live().m_iGold, 900);
    }
    // OK leads to the heart page; cancel only closes.
    Tap(745, 472);
    Step();
    EXPECT_EQ(shop().m_iPopUpType, UI::ID_SHOP_POPUP_NONE);
    EXPECT_EQ(shop().m_iShopState, UI::ID_SHOP_HEARTS);
}

TEST_F(ShopRules, BoostsTakeTheirPriceFromTheLiveGoldAndGiveItBack) {
    // Slots left to right hold items 6, 1, 4, 2, 5, 3.
    struct Case {
        int slot, item, price;
    };
    const Case cases[] = {{0, 6, 500}, {1, 1, 800}, {2, 4, 1500}, {3, 2, 500}, {4, 5, 2000}, {5, 3, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        live().m_iGold = 3000;
        const float x = 661.0f + 99.0f * static_cast<float>(c.slot) + 45.0f;
        Tap(x, 520);
        Step();
        EXPECT_EQ(server().m_bBoostItem[c.item - 1], 1);
        EXPECT_EQ(live().m_iGold, 3000 - c.price);
        EXPECT_EQ(shop().m_iSelectItem, c.item - 1);
        Tap(x, 520);
        Step();
        EXPECT_EQ(server().m_bBoostItem[c.item - 1], 0);
        EXPECT_EQ(live().m_iGold, 3000);
    }
    // Short of gold: the buy-gold question, nothing taken.
    live().m_iGold = 2999;
    shop().OnSelectItem(3);
    EXPECT_EQ(shop().m_iPopUpType, UI::ID_SHOP_POPUP_BUY_GOLD);
    EXPECT_EQ(server().m_bBoostItem[2], 0);
    EXPECT_EQ(live().m_iGold, 2999);
    // Giving back a price that would overflow the gold is refused.
    server().m_bBoostItem[2] = 1;
    live().m_iGold = INT_MAX - 10;
    shop().OnSelectItem(3);
    EXPECT_EQ(server().m_bBoostItem[2], 1);
    EXPECT_EQ(live().m_iGold, INT_MAX - 10);
}

TEST_F(ShopRules, ShortageNoticesLeadToTheirPageExceptFromTheMainPage) {
    struct Case {
        int type, page;
        int pageAfter, returnAfter;
    };
    const Case cases[] = {
        {UI::ID_SHOP_POPUP_NO_GEMS, UI::ID_SHOP_MAIN, UI::ID_SHOP_MAIN, 0},
        {UI::ID_SHOP_POPUP_NO_GOLD, UI::ID_SHOP_MAIN, UI::ID_SHOP_MAIN, 0},
        {UI::ID_SHOP_POPUP_NO_GEMS, UI::ID_SHOP_SELECT_HERO, UI::ID_SHOP_GEMS, UI::ID_SHOP_SELECT_HERO},
        {UI::ID_SHOP_POPUP_NO_GOLD, UI::ID_SHOP_SELECT_PET, UI::ID_SHOP_GOLD, UI::ID_SHOP_SELECT_PET},
        {UI::ID_SHOP_POPUP_NO_GEMS, UI::ID_SHOP_EXCHANGE_GOLD, UI::ID_SHOP_GEMS, 0},
        {UI::ID_SHOP_POPUP_NO_GOLD, UI::ID_SHOP_HEARTS, UI::ID_SHOP_GOLD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " on " << c.page);
        shop().m_iShopState = c.page;
        shop().m_iReturnState = 0;
        shop().m_iPopUpType = c.type;
        Step();  // no press: stays open
        EXPECT_EQ(shop().m_iPopUpType, c.type);
        Tap(640, 472);  // the notice's only button
        Step();
        EXPECT_EQ(shop().m_iPopUpType, UI::ID_SHOP_POPUP_NONE);
        EXPECT_EQ(shop().m_iShopState, c.pageAfter);
        EXPECT_EQ(shop().m_iReturnState, c.returnAfter);
    }
}

TEST_F(ShopRules, ARewardCreditedWhileBoostsAreOnKeepsTheirPriceTaken) {
    m_games->Create(GamesSlot::SystemInitial);
    live().m_iGold = 5000;
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 2, 5000);
    shop().OnSelectItem(3);  // 3000
    ASSERT_EQ(live().m_iGold, 2000);
    m_games->m_pXSystemInitial->m_pGameReward->SetReward(0);
    shop().SetCost();
    EXPECT_EQ(get32(progressBytes(), 76), 8000);  // booked: the save's gold and the reward
    EXPECT_EQ(live().m_iGold, 5000);              // the boost still paid from it
    // Leaving for the title gives the boost back, and saves that.
    shop().RefundBoostItems();
    EXPECT_EQ(live().m_iGold, 8000);
    EXPECT_EQ(server().m_bBoostItem[2], 0);
    EXPECT_EQ(get32(progressBytes(), 76), 8000);
}

TEST_F(ShopRules, ADamagedSaveIsSetRightWhenTheShopLoadsIt) {
    std::vector<unsigned char> bytes = progressBytes();
    savetest::put32(bytes, 76, -5);        // gold
    savetest::put32(bytes, 104, 9);        // hero past the eighth
    savetest::put32(bytes, 108, -1);       // pet
    savetest::put32(bytes, 116, 12);       // hero 0's power level
    savetest::put32(bytes, 180 + 8 * 20, 11);  // pet 20's level
    writeBytes("xfile_gamedata.xpp", bytes);
    pftest::LogCapture log;
    shop().OnTransform();
    EXPECT_EQ(live().m_iGold, 0);
    EXPECT_EQ(live().m_iMyCharacter, 1);
    EXPECT_EQ(live().m_iMyPet, 13);
    EXPECT_EQ(live().m_XCharactorLevel[0].iAPLV, 10);
    EXPECT_EQ(live().m_XPetLevel[20].iAPLV, 10);
    const auto fixed = progressBytes();
    EXPECT_EQ(get32(fixed, 76), 0);
    EXPECT_EQ(get32(fixed, 104), 1);
    EXPECT_EQ(get32(fixed, 108), 13);
    EXPECT_EQ(get32(fixed, 116), 10);
    EXPECT_EQ(get32(fixed, 340), 10);
    int warnings = 0;
    for (const std::string& line : log.lines) warnings += line.find("is outside") != std::string::npos;
    EXPECT_EQ(warnings, 5);
}

TEST_F(ShopRules, AShortRankingSpringsBackToTheTopInBothDirections) {
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    for (int i = 0; i < 3; ++i) shop().CreateRanking()->m_iRank = i + 1;
    shop().SetRanking();
    shop().m_bRankingFollow = 0;
    for (float push : {150.0f, -150.0f}) {
        SCOPED_TRACE(push);
        shop().m_pScroll[5] = 5.0f;
        Drag(300, 400 - push, 0, push);
        shop().MoveSelectRanking();
        device().Release();
        EXPECT_NE(shop().m_pScroll[5], 5.0f);
        for (int frame = 0; frame < 60; ++frame) shop().MoveSelectRanking();
        EXPECT_FLOAT_EQ(shop().m_pScroll[5], 5.0f);
    }
    // Single-player: the list never moves.
    server().m_iMode = CXGameServer::ID_MODE_SINGLE;
    Drag(300, 300, 0, 150);
    shop().MoveSelectRanking();
    EXPECT_FLOAT_EQ(shop().m_pScroll[5], 5.0f);
}

TEST_F(ShopRules, OnlineTheListIsTheOnlineLayersLastRankingWithThePlayersRowMarkedOrAdded) {
    CXLayerNetWork* net = attachNetWork();
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    std::strcpy(live().m_szUserID, "me");
    live().m_iHiscore = 77;
    auto row = [](int rank, const std::string& id, int score) {
        XRankingRow r;
        r.m_iRank = rank;
        r.m_strUserID = id;
        r.m_iScore = score;
        r.m_iStage = rank + 10;
        r.m_strNickName = "n" + id;
        return r;
    };
    net->m_vecRanking = {row(1, "u1", 900), row(2, "me", 800), row(3, "u3", 700)};
    ++net->m_iRankingVersion;
    shop().m_nFrame = 1;  // the answers come on later frames of the visit
    shop().Initialize();
    ASSERT_EQ(shop().m_listRanking.size(), 3u);
    int i = 0;
    for (const CXRenderRanking* r : shop().m_listRanking) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r->m_iRank, i + 1);
        EXPECT_EQ(r->m_strUserID, net->m_vecRanking[i].m_strUserID);
        EXPECT_EQ(r->m_iScore, net->m_vecRanking[i].m_iScore);
        EXPECT_EQ(r->m_iStage, i + 11);
        EXPECT_EQ(r->m_bMe, i == 1 ? 1 : 0);
        EXPECT_FLOAT_EQ(r->m_vPos.y, 170.0f + 103.0f * i);
        ++i;
    }
    EXPECT_EQ(shop().m_iMyRankRow, 2);
    // The same ranking again leaves the rows as they are.
    const CXRenderRanking* first = shop().m_listRanking.front();
    shop().Initialize();
    EXPECT_EQ(shop().m_listRanking.front(), first);

    // A full ranking without the player: the own row is added at the downloaded place.
    net->m_vecRanking.clear();
    for (int r = 1; r <= CXLayerNetWork::ID_RANKING_COUNT; ++r) net->m_vecRanking.push_back(row(r, "u" + std::to_string(r), 1000 - r));
    live().m_iMyRanking = 612;
    ++net->m_iRankingVersion;
    shop().Initialize();
    ASSERT_EQ(shop().m_listRanking.size(), 501u);
    const CXRenderRanking* mine = shop().m_listRanking.back();
    EXPECT_EQ(mine->m_bMe, 1);
    EXPECT_EQ(mine->m_iRank, 612);
    EXPECT_EQ(mine->m_iScore, 77);

    // Single-player keeps its own list.
    server().m_iMode = CXGameServer::ID_MODE_SINGLE;
    net->m_vecRanking.resize(1);
    ++net->m_iRankingVersion;
    shop().Initialize();
    EXPECT_EQ(shop().m_listRanking.size(), 501u);
}

TEST_F(ShopRules, OnlineThePagesWaitWhileTheOnlineLayerLoadsUntilItsAlertEndsTheWait) {
    CXLayerNetWork* net = attachNetWork();
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    net->m_iLoading = 2;
    for (int frame = 0; frame < 3; ++frame) {
        Tap(1070, 645);  // start
        Step();
    }
    EXPECT_EQ(shop().m_iShopState, UI::ID_SHOP_MAIN);
    EXPECT_EQ(net->m_iLoading, 2);  // only answers and failures end the wait
    net->m_bNetAlert = 1;
    Tap(1070, 645);
    Step();
    EXPECT_EQ(net->m_iLoading, 0);
    EXPECT_EQ(net->m_bNetAlert, 1);  // shown once for the whole visit
    EXPECT_EQ(shop().m_iShopState, UI::ID_SHOP_MISSION);
}

TEST_F(ShopRules, MissionCardsUpToTheHighestZoneChooseOnTheFirstTapAndStartOnTheSecond) {
    live().m_iHistage = 25;  // zones 0 to 2 reached
    live().m_iHeart = 2;
    shop().m_iShopState = UI::ID_SHOP_MISSION;
    const auto card = [](int i) { return 420.0f * static_cast<float>(i) + 100.0f - 65.0f + 200.0f; };
    struct Case {
        int card;
        int zoneAfter;
        bool started;
    };
    const Case cases[] = {
        {2, 2, false},  // out of the visible area is still a card: the list is wider than the screen
        {1, 1, false}, {3, 1, false},  // locked
        {1, 1, true},
    };
    shop().m_iMissionZone = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        shop().m_pScroll[6] = -65.0f;
        Tap(card(c.card), 360);
        Step();
        EXPECT_EQ(shop().m_iMissionZone, c.zoneAfter);
        EXPECT_EQ(m_view.m_iNextViewID == CXViewEntry::ID_VIEW_BATTLE, c.started);
    }
    EXPECT_EQ(server().m_iStage, 10);
    // A drag of more than 2 pixels is no tap.
    m_view.m_iNextViewID = 0;
    shop().m_pScroll[6] = -65.0f;
    const PVRTVec2 at(card(1), 720.0f - 360.0f), moved(card(1) + 3.0f, 720.0f - 360.0f);
    device().Set(XTouchControl::ID_TOUCH_BEGAN, at, at);
    device().Set(XTouchControl::ID_TOUCH_MOVED, moved, at);
    device().Set(XTouchControl::ID_TOUCH_ENDED, moved, moved);
    Step();
    EXPECT_EQ(m_view.m_iNextViewID, 0);
}

}  // namespace
