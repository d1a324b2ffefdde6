// The whole game headless in online mode against the reference server on
// loopback: a fresh player is created on the server from the title, plays
// the first stage (the bot steers), and the server keeps the run; the shop's
// ranking shows another player the server knows, and hearts and the daily
// gem follow the server's clock, which runs days behind the device's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/CXKeyControls.h"
#include "host/CXGameInBilling.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "platform/services/Clocks.h"
#include "registry/CXDoors.h"
#include "save/XServerInfoString.h"
#include "server/UserStore.h"
#include "server_testing.h"
#include "tools/bot/CXBotBrain.h"
#include "tools/bot/CXBotView.h"
#include "ui/CXRenderRanking.h"
#include "ui/CXRenderTitleUI.h"
#include "ui_shop_fixtures.h"
#include "world/CXStageManager.h"

namespace {

using namespace shoptest;
using UI = CXRenderShopUI;
using V = CXViewEntry;

const std::string kDeviceId = "a1b2c3d4e5f60718293a4b5c6d7e8f90";  // the device id
const std::string kRival = "rival-device";
constexpr int kRivalScore = 90000, kRivalStage = 12;
// The device starts more than two days ahead of the server, so a refill or a
// day taken from the device's clock would show. Noon UTC: the minutes the
// test adds stay on the server's day in any time zone.
constexpr std::int64_t kDeviceClock = shoptest::kClock;
constexpr std::int64_t kServerClock = 1699790400;
constexpr int kDaySeconds = 86400;

// Design points of the buttons pressed.
constexpr float kShopStartX = 1070, kShopStartY = 645;
constexpr float kShopBackX = 816, kShopBackY = 648;
constexpr unsigned kBotFrames = 4000;  // the bot clears the first stage in about 2,000

class TitleApp : public CXAppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        if (!CXAppDelegate::applicationDidFinishLaunching()) return false;
        CXRenderEngine::NewView(V::ID_VIEW_TITLE);
        return true;
    }
};

// A tap at a design point on the smaller frame of this run (touches come in frame pixels).
void TapAt(float x, float y) {
    const pf::Director& director = pf::Director::get();
    Tap(x * static_cast<float>(director.frameWidth()) / 1280.0f, y * static_cast<float>(director.frameHeight()) / 720.0f);
}

CXLayerNetWork* Net() {
    return CXGameServer::GetNetWork();
}
bool Idle() {
    const CXLayerNetWork* net = Net();
    return net && net->m_iLoading == 0;
}
const CXRenderRanking* RowOf(const std::string& id) {
    for (const CXRenderRanking* row : doors::ShopUI()->m_listRanking)
        if (row->m_strUserID == id) return row;
    return nullptr;
}

TEST(OnlinePlay, AFreshPlayerIsCreatedPlaysTheFirstStageAndMeetsTheServersRankingAndClock) {
    servertest::RunningServer server;
    ASSERT_TRUE(server.started);
    auto setServerClock = [&](std::int64_t t) {
        ASSERT_EQ(server.Get("/admin/clock?Value=" + std::to_string(t)).status, 200);
    };
    // Both clocks run on together, as real ones do: the server's by its
    // switch, the device's test clock by the same span.
    std::int64_t serverClock = kServerClock;
    auto passTime = [&](std::int64_t seconds) {
        serverClock += seconds;
        setServerClock(serverClock);
        auto* device = dynamic_cast<pf::TestClock*>(&pf::Director::get().clock());
        ASSERT_NE(device, nullptr);
        device->advance(static_cast<double>(seconds));
    };
    auto serverDay = [&] { return std::stoi(server.Script("GetPointTime.php?").Json().value("unixtime", "0")); };
    setServerClock(kServerClock);
    const int firstDay = serverDay();
    // Another player, made through the server's own scripts.
    ASSERT_EQ(server.Script("createUserID.php?UserID=" + kRival).status, 200);
    ASSERT_EQ(server.Script("updateUserInfo.php?UserID=" + kRival + "&Info=7&Value=" + std::to_string(kRivalScore)).status, 200);
    ASSERT_EQ(server.Script("updateUserInfo.php?UserID=" + kRival + "&Info=8&Value=" + std::to_string(kRivalStage)).status, 200);
    ASSERT_EQ(server.Script("updateUserInfoString.php?UserID=" + kRival + "&Info=12&Value=Rival").status, 200);

    CXNetSettings::SetServerOverride("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    CXNetSettings::SetOnlineStart(true);
    pftest::TempDir saves;
    // RUMBOLAX_TEST_SHOTS=DIR keeps the picture of the ranking there for a look.
    const char* shotsDir = std::getenv("RUMBOLAX_TEST_SHOTS");
    const std::string shot = shotsDir ? std::string(shotsDir) + "/online-ranking.png" : saves.file("ranking.png");

    XBotView botView;
    CXBotBrain bot;
    bool botPlays = false;
    const CXViewEntry* firstBattle = nullptr;
    float runScore = 0.0f;
    int firstVisitRankings = 0;  // rankings and own places the first visit took

    std::vector<Step> steps = {
        // The title asked for the player, the server did not know it, the
        // title created it and sent the start of the device id as nickname.
        {[] { return Running(V::ID_VIEW_TITLE) && Idle() && doors::TitleUI()->m_bUserIDRequested; },
         [&] {
             EXPECT_TRUE(Server().IsMode(CXGameServer::ID_MODE_ONLINE));
             TapAt(kTitleStartX, kTitleStartY);
         }},
        // The first visit: the server's fresh player, the rival above it, the day stamped by the server.
        {[] { return ShopPage(UI::ID_SHOP_MAIN) && Idle() && doors::ShopUI()->m_listRanking.size() == 2; },
         [&] {
             const XUserInfo& live = Server().m_XUserInfo;
             EXPECT_EQ(live.m_szUserID, kDeviceId);
             EXPECT_EQ(live.m_szMyNickName, kDeviceId.substr(0, 8));
             EXPECT_EQ(live.m_iDiamond, 5);
             EXPECT_EQ(live.m_iHeart, 5);
             EXPECT_EQ(live.m_iPointTime, firstDay);
             EXPECT_EQ(live.m_iMyRanking, 2);
             const CXRenderRanking* rival = RowOf(kRival);
             ASSERT_NE(rival, nullptr);
             EXPECT_EQ(rival->m_iRank, 1);
             EXPECT_EQ(rival->m_iScore, kRivalScore);
             EXPECT_EQ(rival->m_strNickName, "Rival");
             EXPECT_EQ(rival->m_bMe, 0);
             ASSERT_NE(RowOf(kDeviceId), nullptr);
             EXPECT_EQ(RowOf(kDeviceId)->m_bMe, 1);
             firstVisitRankings = doors::ShopUI()->m_iRankingSeen;
             TapAt(kShopStartX, kShopStartY);
         }},
        {[] { return ShopPage(UI::ID_SHOP_MISSION) && doors::ShopUI()->m_pScroll[6] == kSettledMissionScroll; },
         [] { TapAt(kCard0X, kCard0Y); }},
        {[] { return Running(V::ID_VIEW_BATTLE, 5) && doors::StageManager(); },
         [&] {
             firstBattle = View();
             botPlays = true;
         }},
        // Cleared: the next stage loads; the player leaves it for the lobby.
        {[&] { return Running(V::ID_VIEW_BATTLE, 5) && View() != firstBattle && doors::StageManager(); },
         [&] {
             botPlays = false;
             EXPECT_EQ(Server().m_iStage, 1);
             runScore = Server().m_pResultValue[0];
             EXPECT_GT(runScore, 0.0f);
             passTime(300);
             doors::StageManager()->m_iGameOverType = CXStageManager::ID_GAMEOVER_LEAVE;
         }},
        // The second visit: the run's score is in the ranking; the heart
        // timer started at the server's time when the run began, and neither
        // a refill nor the daily gem comes although the device's clock is days later.
        {[&] {
             const UI* shop = doors::ShopUI();
             return ShopPage(UI::ID_SHOP_MAIN) && Idle() && shop->m_iRankingSeen >= firstVisitRankings + 2;
         },
         [&] {
             const XUserInfo& live = Server().m_XUserInfo;
             EXPECT_EQ(live.m_iHeart, 4);
             EXPECT_EQ(live.m_iHeartTime, kServerClock);
             EXPECT_EQ(live.m_iDiamond, 5);
             EXPECT_EQ(live.m_iHiscore, static_cast<int>(runScore));
             const CXRenderRanking* mine = RowOf(kDeviceId);
             ASSERT_NE(mine, nullptr);
             EXPECT_EQ(mine->m_iScore, static_cast<int>(runScore));
             EXPECT_EQ(mine->m_iStage, 1);
             ASSERT_NE(RowOf(kRival), nullptr);
             EXPECT_EQ(RowOf(kRival)->m_iScore, kRivalScore);
             EXPECT_TRUE(pf::saveFramebufferPng(shot, pf::Director::get().frameWidth(), pf::Director::get().frameHeight()));
             passTime(300);
         }},
        // Ten minutes on the server's clock bring the heart back.
        {[] { return Server().m_XUserInfo.m_iHeart == 5 && Idle(); },
         [&] {
             EXPECT_EQ(Server().m_XUserInfo.m_iHeartTime, 0);
             passTime(kDaySeconds - 600);
             TapAt(kShopBackX, kShopBackY);
         }},
        {[] { return Running(V::ID_VIEW_TITLE) && Idle(); }, [] { TapAt(kTitleStartX, kTitleStartY); }},
        // The third visit falls on the server's next day: one gem and the daily popup.
        {[] { return ShopPage(UI::ID_SHOP_MAIN) && doors::ShopUI()->m_bShowDailyBonus; },
         [&] {
             EXPECT_EQ(Server().m_XUserInfo.m_iDiamond, 6);
             EXPECT_EQ(Server().m_XUserInfo.m_iPointTime, serverDay());
         }},
    };

    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.maxFrames = kBotFrames;
    options.clock = kDeviceClock;
    // A quarter of the pixels: the same game, a cheaper long run.
    options.frameWidth = 640;
    options.frameHeight = 360;
    options.keyTouches = BattleKeyTouches;
    options.configure = [](pf::Services&) { CXGameInBilling::SetUUID(kDeviceId); };
    options.liveInput = [&](unsigned frame) {
        if (!botPlays || !Running(V::ID_VIEW_BATTLE, 0)) return std::vector<pf::ScriptEvent>{};
        FillBotView(botView, static_cast<int>(frame));
        return bot.Decide(botView);
    };
    std::size_t next = 0;
    options.afterFrame = [&](unsigned) {
        if (next < steps.size() && steps[next].ready()) steps[next++].act();
        if (next == steps.size()) pf::Director::get().end();
    };
    TitleApp app;
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    CXNetSettings::SetServerOverride(std::nullopt);
    CXNetSettings::SetOnlineStart(false);
    CXGameInBilling::SetUUID("");
    EXPECT_EQ(next, steps.size()) << "step " << next << " never became ready";

    // The server's database keeps the run: best score, highest stage, the gem and the heart.
    const std::string db = server.dir.file("players.db");
    server.Stop();
    server::UserStore store;
    ASSERT_TRUE(store.Open(db));
    const std::optional<server::UserStore::Values> player = store.Load(kDeviceId);
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ((*player)[XServerInfoString::ID_HISCORE], std::to_string(static_cast<int>(runScore)));
    EXPECT_EQ((*player)[XServerInfoString::ID_HISTAGE], "1");
    EXPECT_EQ((*player)[XServerInfoString::ID_MYNICKNAME], kDeviceId.substr(0, 8));
    EXPECT_EQ((*player)[XServerInfoString::ID_DIAMOND], "6");
    EXPECT_EQ(store.Count(), 2);
}

}  // namespace
