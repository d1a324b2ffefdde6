// A whole lobby session from a prepared save, headless: the lobby shows the
// saved player, the music switch is saved at once, a boost and a heart pay
// for a start into the battle, a cleared stage and the run's results come
// back booked into the progress file, and the third visit asks for the
// review and pays its reward.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/services/Recording.h"
#include "save/CXGameReward.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderShopLayout.h"
#include "ui_shop_fixtures.h"
#include "world/CXStageManager.h"

namespace {

using namespace shoptest;
using UI = CXRenderShopUI;
using V = CXViewEntry;

// Design points inside the shop's buttons: the main page's where the page draws them.
const PVRTVec2 kOptions = shoplayout::kOptions.Centre();
constexpr float kMusicX = 800, kMusicY = 230;
constexpr float kOptionsCloseX = 934, kOptionsCloseY = 135;
const PVRTVec2 kBoost1 = shoplayout::BoostSlot(1).Centre();  // slot 1 holds boost item 1
const PVRTVec2 kStartButton = shoplayout::kStart.Centre();
const PVRTVec2 kBackButton = shoplayout::kBack.Centre();
constexpr float kPopUpOkX = 745, kPopUpOkY = 472;

TEST(ShopSession, FromASavedPlayerThroughABoostedRunAndBackToTheReviewReward) {
    XSave save;
    save.Set(kGems, 7).Set(kGold, 5000).Set(kHearts, 3).Set(kHeartTime, static_cast<std::int32_t>(kClock - 100));
    save.Set(kMyHero, 0).Set(kMyPet, 8).Set(HeroAP(0), 2).Set(HeroHP(0), 1).Set(PetAP(8), 3);
    std::memcpy(save.bytes.data() + kNickName, "Tester", 6);
    ShopRun run(save);
    std::vector<unsigned char> before;
    const CXViewEntry* firstBattle = nullptr;

    std::vector<Step> steps = {
        // The lobby opens on the saved player.
        {[] { return ShopPage(UI::ID_SHOP_MAIN); },
         [&] {
             const XUserInfo& live = Server().m_XUserInfo;
             EXPECT_EQ(live.m_iDiamond, 7);
             EXPECT_EQ(live.m_iGold, 5000);
             EXPECT_EQ(live.m_iHeart, 3);
             EXPECT_EQ(live.m_iMyCharacter, 0);
             EXPECT_EQ(live.m_iMyPet, 8);
             EXPECT_EQ(live.m_XCharactorLevel[0].iAPLV, 2);
             EXPECT_STREQ(live.m_szMyNickName, "Tester");
             // The saved hero's name (dark on the panel) stands under its picture, the
             // player's row in the ranking.
             const Picture shot = Picture::Grab();
             const PVRTVec2 name(shoplayout::kHeroPanel.Centre().x, shoplayout::kHeroNameY);
             EXPECT_LT(shot.DarkestIn(static_cast<int>(name.x) - 30, static_cast<int>(name.y) - 8,
                                      static_cast<int>(name.x) + 30, static_cast<int>(name.y) + 8), 250);
             EXPECT_GT(shot.BrightestIn(60, 185, 600, 260), 300);
             const UI& shop = *doors::ShopUI();
             ASSERT_EQ(shop.m_listRanking.size(), 1u);
             before = run.Progress();
             Tap(kOptions.x, kOptions.y);
         }},
        {[] { return ShopPage(UI::ID_SHOP_OPTIONS); }, [] { Tap(kMusicX, kMusicY); }},
        // Music off: the option file changes on the frame of the tap.
        {[] { return true; },
         [&] {
             const auto option = run.File("xfile_option.xpp");
             ASSERT_EQ(option.size(), 16u);
             EXPECT_EQ(Get32(option, 8), 0);
             EXPECT_EQ(Get32(option, 12), 1);
             EXPECT_EQ(pf::Director::get().audio().backgroundMusicVolume(), 0.0f);
             Tap(kOptionsCloseX, kOptionsCloseY);
         }},
        {[] { return ShopPage(UI::ID_SHOP_MAIN); }, [] { Tap(kBoost1.x, kBoost1.y); }},
        // The boost takes its price from the live gold only; the save waits for the start.
        {[] { return Server().m_bBoostItem[0] == 1; },
         [&] {
             EXPECT_EQ(Server().m_XUserInfo.m_iGold, 4200);
             EXPECT_EQ(Get32(run.Progress(), kGold), 5000);
             Tap(kStartButton.x, kStartButton.y);
         }},
        {[] { return ShopPage(UI::ID_SHOP_MISSION) && doors::ShopUI()->m_pScroll[6] == kSettledMissionScroll; },
         [] { Tap(kCard0X, kCard0Y); }},
        // The start books the heart, the choices and the boost's gold, and asks for the battle.
        {[] { return shoptest::View() && shoptest::View()->m_iNextViewID == V::ID_VIEW_BATTLE; },
         [&] {
             const auto progress = run.Progress();
             EXPECT_EQ(Get32(progress, kHearts), 2);
             EXPECT_EQ(Get32(progress, kGold), 4200);
             EXPECT_EQ(Get32(progress, kMyHero), 0);
             EXPECT_EQ(Get32(progress, kMyPet), 8);
             EXPECT_EQ(Get32(progress, kHeartTime), static_cast<std::int32_t>(kClock - 100));
             EXPECT_EQ(Server().m_iStage, 0);
         }},
        // The battle plays stage 1 with the boost; the stage is cleared.
        {[] { return Running(V::ID_VIEW_BATTLE, 5) && doors::StageManager(); },
         [&] {
             EXPECT_EQ(Server().m_bBoostItem[0], 1);
             firstBattle = shoptest::View();
             doors::StageManager()->m_iGameOverType = CXStageManager::ID_GAMEOVER_CLEAR;
         }},
        // The next stage loads; this run is left with a score and gold.
        {[&] { return Running(V::ID_VIEW_BATTLE, 5) && shoptest::View() != firstBattle && doors::StageManager(); },
         [] {
             EXPECT_EQ(Server().m_iStage, 1);
             Server().m_pResultValue[0] = 1234.0f;
             Server().m_pResultValue[1] = 321.0f;
             doors::StageManager()->m_iGameOverType = CXStageManager::ID_GAMEOVER_LEAVE;
         }},
        // Back in the lobby: best score, gold and highest stage are booked byte for byte.
        {[] { return ShopPage(UI::ID_SHOP_MAIN); },
         [&] {
             const auto progress = run.Progress();
             EXPECT_EQ(Get32(progress, kHiscore), 1234);
             EXPECT_EQ(Get32(progress, kGold), 4521);
             EXPECT_EQ(Get32(progress, kHistage), 1);
             EXPECT_EQ(Server().m_XUserInfo.m_iGold, 4521);
             EXPECT_EQ(Server().m_bBoostItem[0], 0);  // a new visit, no boost bought
             EXPECT_EQ(doors::ShopUI()->m_bShowReview, 0);
             Tap(kBackButton.x, kBackButton.y);
         }},
        {[] { return Running(V::ID_VIEW_TITLE); }, [] { Tap(kTitleStartX, kTitleStartY); }},
        // The third visit asks for a review; OK opens the store page and grants the bonus.
        {[] { return Running(V::ID_VIEW_SHOP) && doors::ShopUI()->m_bShowReview == 1; },
         [] { Tap(kPopUpOkX, kPopUpOkY); }},
        {[] { return doors::ShopUI()->m_bShowReview == 0; },
         [&] {
             auto* urls = dynamic_cast<pf::RecordingUrlOpener*>(pf::Director::get().services().urls.get());
             ASSERT_NE(urls, nullptr);
             ASSERT_FALSE(urls->opened.empty());
             EXPECT_EQ(urls->opened.back(), "market://details?id=com.torvelsoft.rumbolax");
             EXPECT_EQ(Get32(run.Progress(), kGameReward), 1000);
             EXPECT_EQ(doors::SystemInitial()->m_pGameReward->m_iReviewCount, -1000);
         }},
        // The next frame credits the 3000 gold.
        {[] { return true; },
         [&] {
             EXPECT_EQ(Server().m_XUserInfo.m_iGold, 7521);
             EXPECT_EQ(Get32(run.Progress(), kGold), 7521);
         }},
    };
    EXPECT_TRUE(run.Run(std::move(steps), 2000));
    // Nothing else of the save moved: gems and the levels are those of the prepared file.
    const auto after = run.Progress();
    EXPECT_EQ(Get32(after, kGems), 7);
    EXPECT_EQ(Get32(after, HeroAP(0)), 2);
    EXPECT_EQ(Get32(after, PetAP(8)), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data() + kNickName)), "Tester");
}

}  // namespace
