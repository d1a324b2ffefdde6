// The battle HUD: the continue offer and its price, the popups, the pause
// menu, what each end of a stage leads to, the interstitial, the combo and
// item banners and the control record's one-frame flags; then whole battles
// on the headless GL: the pause freezing the world, leaving from the pause,
// a stage clear and a game over.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CXMusic.h"
#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/Recording.h"
#include "platform_testing.h"
#include "render_support.h"
#include "ui/CXRenderUI.h"
#include "ui_battle_fixtures.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXPlayer.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

using Stage = CXStageManager;
using HudUI = CXRenderUI;

// Design-pixel points inside the HUD's buttons.
const PVRTVec2 kPauseButton(1230.0f, 50.0f);
const PVRTVec2 kResumeButton(535.0f, 480.0f);
const PVRTVec2 kLeaveButton(745.0f, 480.0f);
const PVRTVec2 kPopUpCancel(540.0f, 470.0f);
const PVRTVec2 kPopUpOk(745.0f, 470.0f);
const PVRTVec2 kContinueButton(648.0f, 525.0f);
const PVRTVec2 kCloseButton(916.0f, 188.0f);
const PVRTVec2 kGameOverOk(648.0f, 525.0f);

// A touch that begins and ends in this frame: a click (engine y points up).
void TapAt(CXSystemDevice& device, PVRTVec2 at) {
    const PVRTVec2 engine(at.x, 720.0f - at.y);
    device.Set(XTouchControl::ID_TOUCH_BEGAN, engine, engine);
    device.Set(XTouchControl::ID_TOUCH_ENDED, engine, engine);
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Packaged files: none; save files in a folder of the test's own.
class SaveFolderFiles : public rtest::MemoryFiles {
public:
    explicit SaveFolderFiles(std::string dir) : m_dir(std::move(dir)) {}
    std::string writablePath() override { return m_dir; }

private:
    std::string m_dir;
};

// The HUD in a battle registry without a world: the stage manager's fields
// are set by hand, touches are put into the device before each step.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<SaveFolderFiles>(m_saves.path());
        auto audio = std::make_unique<pf::RecordingAudio>();
        m_audio = audio.get();
        services.audio = std::move(audio);
        auto host = std::make_unique<pf::RecordingHostRuntime>();
        m_host = host.get();
        services.host = std::move(host);
        m_buy = new CXGameInBuy();
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::FileIO);  // the options switch the sounds on
        m_systems = new CXSystems();
        using enum SystemsSlot;
        for (SystemsSlot slot : {Device, Sprite, Music, Camera, StageManager, BattleUI}) m_systems->Create(slot);
        m_view = CXViewEntry();
        m_view.m_iViewID = CXViewEntry::ID_VIEW_BATTLE;
        m_view.m_iState = CXViewEntry::ID_STATE_RUNNING;
        m_view.m_bFade = 0;
        m_view.m_nTick = 100;
        hud().SetView(&m_view);
    }

    void TearDown() override {
        delete m_systems;
        delete m_games;
        delete m_buy;
        pf::Director::get().reset();
        pf::setLogSink(nullptr);
    }

    // One battle frame of the HUD: the end timer counts once a game-over type
    // is set (the stage manager's count), the HUD's step and drawing, and the
    // frame's touches are dropped.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (stage().m_iGameOverType != Stage::ID_GAMEOVER_NONE) ++stage().m_nResultFrame;
            hud().OnTransform();
            hud().OnRender2D();
            device().Release();
            ++m_view.m_nTick;
        }
    }
    // A frame with a click at `at`.
    void TapFrame(PVRTVec2 at) {
        TapAt(device(), at);
        Frame();
    }
    // A paused frame: only the pause menu runs.
    void PausedFrame(PVRTVec2 at) {
        TapAt(device(), at);
        hud().OnMovePopUpPause();
        hud().OnDrawPopUpPause();
        device().Release();
    }
    // The stage ended `frames` ago with `type`, past the reaction delay.
    void EndStage(int type, int frames = Stage::kResultDelayStart + 1) {
        stage().m_iGameOverType = type;
        stage().m_bPlaying = 0;
        stage().m_nResultFrame = frames;
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const pf::AudioCall& call : m_audio->callsOf(pf::AudioCall::PlayEffect))
            names.push_back(FileName(call.path));
        return names;
    }
    int HostCalls(const std::string& method) const {
        int n = 0;
        for (const auto& call : m_host->calls) n += call.method == method;
        return n;
    }

    HudUI& hud() { return *m_systems->m_pXRenderUI; }
    Stage& stage() { return *m_systems->m_pXStageManager; }
    CXSystemDevice& device() { return *m_systems->m_pXSystemDevice; }
    CXRenderCamera& camera() { return *m_systems->m_pXRenderCamera; }
    CXGameServer& server() { return *m_games->m_pXGameServer; }

    pftest::TempDir m_saves;
    std::vector<std::string> m_log;
    pf::RecordingAudio* m_audio = nullptr;
    pf::RecordingHostRuntime* m_host = nullptr;
    CXGameInBuy* m_buy = nullptr;
    CXSystemsGames* m_games = nullptr;
    CXSystems* m_systems = nullptr;
    CXViewEntry m_view;
};

// --- The continue offer -------------------------------------------------

TEST_F(HudTest, AContinueCostsOneGemMoreForEachContinueUsedAndIsRefusedWhenShort) {
    struct Case {
        int continues, gems;
        bool bought;
        int gemsAfter;
    };
    const Case cases[] = {
        {3, 5, true, 4},  {3, 1, true, 0},  {3, 0, false, 0},  // 1 gem with 3 continues left
        {2, 2, true, 0},  {2, 1, false, 1},                    // 2 gems
        {1, 3, true, 0},  {1, 2, false, 2},                    // 3 gems
        {1, 40, true, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.continues << " continues, " << c.gems << " gems");
        TearDown();
        SetUp();
        server().m_XUserInfo.m_iDiamond = c.gems;
        server().m_iGameContinue = c.continues;
        server().m_fSaveHP = 7.0f;  // saved by the hero's death
        server().m_bBoostItem[4] = 1;
        EndStage(Stage::ID_GAMEOVER_CONTINUE);

        TapFrame(kContinueButton);
        EXPECT_EQ(server().m_XUserInfo.m_iDiamond, c.gemsAfter);
        if (c.bought) {
            EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_BATTLE);
            EXPECT_EQ(server().m_iGameContinue, c.continues - 1);
            EXPECT_EQ(server().m_fSaveHP, 0.0f);  // full hit points next time
            EXPECT_EQ(server().m_bBoostItem[4], 0);
            EXPECT_EQ(server().m_XRegen.m_bRegen, 1);
            EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NONE);
            EXPECT_EQ(Sounds().back(), "wave53.wav");
        } else {
            EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_NONE);
            EXPECT_EQ(server().m_iGameContinue, c.continues);
            EXPECT_EQ(server().m_fSaveHP, 7.0f);
            EXPECT_EQ(server().m_XRegen.m_bRegen, 0);
            EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NO_GEMS);
            EXPECT_EQ(Sounds().back(), "wave51.wav");
        }
        EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_CONTINUE);
    }
}

TEST_F(HudTest, APaidContinueIsSavedInTheProgressFile) {
    server().m_XUserInfo.m_iDiamond = 9;
    server().m_iGameContinue = 2;
    EndStage(Stage::ID_GAMEOVER_CONTINUE);
    TapFrame(kContinueButton);
    // What the next start reads back.
    server().m_XUserInfo.m_iDiamond = 0;
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    EXPECT_EQ(server().m_XUserInfo.m_iDiamond, 7);
}

TEST_F(HudTest, NoContinueLeftIsNeverSoldAndGivesNoGems) {
    for (int continues : {0, -1, 4}) {
        SCOPED_TRACE(continues);
        server().m_XUserInfo.m_iDiamond = 5;
        server().m_iGameContinue = continues;
        EndStage(Stage::ID_GAMEOVER_CONTINUE);
        TapFrame(kContinueButton);
        EXPECT_EQ(server().m_XUserInfo.m_iDiamond, 5);
        EXPECT_EQ(server().m_iGameContinue, continues);
        EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_NONE);
    }
}

TEST_F(HudTest, TheNoGemsPopupCancelsBackToTheOfferOrLeavesForTheShop) {
    server().m_XUserInfo.m_iDiamond = 0;
    EndStage(Stage::ID_GAMEOVER_CONTINUE);
    TapFrame(kContinueButton);
    ASSERT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NO_GEMS);

    // While the popup asks, the continue button does nothing and the countdown stands.
    const int counted = hud().m_nResultTick;
    TapFrame(kContinueButton);
    Frame(5);
    EXPECT_EQ(hud().m_nResultTick, counted);
    EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NO_GEMS);

    TapFrame(kPopUpCancel);
    EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NONE);
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_CONTINUE);
    EXPECT_EQ(Sounds().back(), "wave52.wav");
    EXPECT_EQ(hud().m_nResultTick, counted + 1);  // counting again from the cancelling frame

    // The close button asks whether to leave; OK goes to the shop.
    TapFrame(kCloseButton);
    ASSERT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_LEAVE_CONTINUE);
    TapFrame(kPopUpOk);
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_LEAVE);
    EXPECT_EQ(stage().m_nResultDelay, 0);
    EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_NONE);
    Frame();  // the end timer counts again
    EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_SHOP);
    EXPECT_EQ(server().m_XUserInfo.m_iDiamond, 0);
}

TEST_F(HudTest, TheOfferLapsesOnceSixHundredAndOneFramesAreCounted) {
    EndStage(Stage::ID_GAMEOVER_CONTINUE, 599);
    hud().m_nResultTick = 599;
    Frame();  // 600 counted: the bar is empty, the offer still stands
    EXPECT_EQ(hud().m_nResultTick, 600);
    Frame();  // 601 counted
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_CONTINUE);
    Frame();
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_LEAVE);
    EXPECT_EQ(stage().m_nResultFrame, 0);  // the stage manager counts again
    Frame();
    EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_SHOP);
}

TEST_F(HudTest, AContinueOrARestartResumesAtTheHighestReachedCheckpoint) {
    struct Case {
        const char* name;
        int type;
        std::vector<int> reached;
        std::vector<int> atOrigin;  // checkpoints whose tile lies at (0, 0, 0)
        float x;                    // resume x; 5 is the position before
    };
    const Case cases[] = {
        {"continue, none reached", Stage::ID_GAMEOVER_CONTINUE, {}, {}, 5.0f},
        {"continue, 1 and 3", Stage::ID_GAMEOVER_CONTINUE, {1, 3}, {}, 300.0f},
        {"restart, 0 to 4", Stage::ID_GAMEOVER_LIFE, {0, 1, 2, 3, 4}, {}, 400.0f},
        {"restart, 4 at the origin", Stage::ID_GAMEOVER_LIFE, {2, 4}, {4}, 200.0f},
        {"restart, only one at the origin", Stage::ID_GAMEOVER_LIFE, {0}, {0}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server().m_XUserInfo.m_iDiamond = 10;
        server().m_XRegen.m_vPos = PVRTVec3(5.0f, 6.0f, 0.0f);
        for (int i = 0; i < Stage::ID_CHECKPOINT_MAX; ++i)
            stage().m_XCheckPoint[i].m_vPos = PVRTVec3(100.0f * i, 50.0f, 0.0f);
        for (int i : c.reached) stage().m_XCheckPoint[i].m_bReached = 1;
        for (int i : c.atOrigin) stage().m_XCheckPoint[i].m_vPos = PVRTVec3();
        EndStage(c.type);
        if (c.type == Stage::ID_GAMEOVER_CONTINUE) TapFrame(kContinueButton);
        else Frame();
        EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_BATTLE);
        EXPECT_EQ(server().m_XRegen.m_bRegen, 1);
        EXPECT_EQ(server().m_XRegen.m_vPos.x, c.x);
    }
}

// --- What each end leads to ---------------------------------------------

TEST_F(HudTest, EachEndOfTheStageLeadsToItsViewOnceTheDelayHasPassed) {
    struct Case {
        const char* name;
        int type;
        int endFrames;  // end timer before the frame (the frame counts one more)
        int delay;
        int next;
    };
    const Case cases[] = {
        {"leave, delay 0", Stage::ID_GAMEOVER_LEAVE, 0, 0, CXViewEntry::ID_VIEW_SHOP},
        {"leave, within the delay", Stage::ID_GAMEOVER_LEAVE, 39, 40, CXViewEntry::ID_VIEW_NONE},
        {"leave, past the delay", Stage::ID_GAMEOVER_LEAVE, 40, 40, CXViewEntry::ID_VIEW_SHOP},
        {"restart", Stage::ID_GAMEOVER_LIFE, 40, 40, CXViewEntry::ID_VIEW_BATTLE},
        {"restart, within the delay", Stage::ID_GAMEOVER_LIFE, 39, 40, CXViewEntry::ID_VIEW_NONE},
        {"clear at 90", Stage::ID_GAMEOVER_CLEAR, 89, 40, CXViewEntry::ID_VIEW_NONE},
        {"clear at 91", Stage::ID_GAMEOVER_CLEAR, 90, 40, CXViewEntry::ID_VIEW_BATTLE},
        {"type 6 like a clear", Stage::ID_GAMEOVER_CLEAR2, 90, 40, CXViewEntry::ID_VIEW_BATTLE},
        {"continue offer waits", Stage::ID_GAMEOVER_CONTINUE, 200, 40, CXViewEntry::ID_VIEW_NONE},
        {"game over waits for OK", Stage::ID_GAMEOVER_OVER, 200, 40, CXViewEntry::ID_VIEW_NONE},
        {"stage running", Stage::ID_GAMEOVER_NONE, 0, 40, CXViewEntry::ID_VIEW_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EndStage(c.type, c.endFrames);
        stage().m_nResultDelay = c.delay;
        Frame();
        EXPECT_EQ(m_view.m_iNextViewID, c.next);
    }
}

TEST_F(HudTest, TheGameOverPanelsOkGoesToTheShop) {
    EndStage(Stage::ID_GAMEOVER_OVER);
    TapFrame(kPopUpCancel);  // outside the OK button
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_OVER);
    TapFrame(kGameOverOk);
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_LEAVE);
    Frame();
    EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_SHOP);
}

TEST_F(HudTest, OnlyARunLeftForTheShopEndsWithOneInterstitial) {
    struct Case {
        int type;
        int ads;
    };
    for (const Case& c : {Case{Stage::ID_GAMEOVER_LEAVE, 1}, Case{Stage::ID_GAMEOVER_CONTINUE, 0},
                          Case{Stage::ID_GAMEOVER_OVER, 0}, Case{Stage::ID_GAMEOVER_LIFE, 0},
                          Case{Stage::ID_GAMEOVER_CLEAR, 0}}) {
        SCOPED_TRACE(c.type);
        TearDown();
        SetUp();
        EndStage(c.type);
        m_view.m_iNextViewID = CXViewEntry::ID_VIEW_SHOP;
        // The fade-out began 12 frames ago; the default fade lasts 15.
        m_view.m_bFade = 1;
        m_view.m_nFadeStart = m_view.m_nTick - 12;
        Frame();  // 13 frames into the fade: not yet
        EXPECT_EQ(HostCalls("OnInterstitial"), 0);
        Frame(5);
        EXPECT_EQ(HostCalls("OnInterstitial"), c.ads);
        EXPECT_EQ(hud().m_bAdShown, 1);
    }
}

// --- Pause ----------------------------------------------------------------

TEST_F(HudTest, ThePauseButtonPausesOnlyWhileTheStageRuns) {
    struct Case {
        const char* name;
        int type;
        int endFrames;
        int zoneEnd;
        int paused;
    };
    const Case cases[] = {
        {"running", Stage::ID_GAMEOVER_NONE, 0, 0, 1},
        {"end timer running", Stage::ID_GAMEOVER_NONE, 1, 0, 0},
        {"boss zone over", Stage::ID_GAMEOVER_NONE, 0, 1, 0},
        {"leaving", Stage::ID_GAMEOVER_LEAVE, 0, 0, 0},
        {"cleared", Stage::ID_GAMEOVER_CLEAR, 0, 0, 0},
        {"type 6", Stage::ID_GAMEOVER_CLEAR2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        stage().m_iGameOverType = c.type;
        stage().m_nResultFrame = c.endFrames;
        stage().m_bZoneEnd = c.zoneEnd;
        stage().m_nResultDelay = 1000;  // no end step in the way
        hud().m_XControlState.m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress = 1;
        TapAt(device(), kPauseButton);
        hud().OnTransform();
        EXPECT_EQ(hud().m_bPause, c.paused);
        EXPECT_EQ(m_audio->musicPaused(), c.paused == 1);
        // Paused, no control stays held.
        EXPECT_EQ(hud().m_XControlState.m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress, 1 - c.paused);
    }
}

TEST_F(HudTest, ThePauseMenuResumesOrAsksBeforeLeaving) {
    TapFrame(kPauseButton);
    ASSERT_EQ(hud().m_bPause, 1);
    EXPECT_EQ(Sounds().back(), "wave51.wav");

    PausedFrame(kResumeButton);
    EXPECT_EQ(hud().m_bPause, 0);
    EXPECT_FALSE(m_audio->musicPaused());

    TapFrame(kPauseButton);
    PausedFrame(kLeaveButton);
    ASSERT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_LEAVE_PAUSE);
    PausedFrame(kPopUpCancel);
    EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NONE);
    EXPECT_EQ(hud().m_bPause, 1);  // back in the menu
    EXPECT_EQ(Sounds().back(), "wave52.wav");

    PausedFrame(kLeaveButton);
    PausedFrame(kPopUpOk);
    EXPECT_EQ(hud().m_bPause, 0);
    EXPECT_EQ(hud().m_iPopUp, HudUI::ID_POPUP_NONE);
    EXPECT_FALSE(m_audio->musicPaused());
    EXPECT_EQ(stage().m_iGameOverType, Stage::ID_GAMEOVER_LEAVE);
    EXPECT_EQ(stage().m_nResultDelay, 0);
    Frame();
    EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_SHOP);
}

// --- Banners and the control record ---------------------------------------

TEST_F(HudTest, AComboEndsInTheStepThatFindsItsTickAt45) {
    hud().m_iCombo = 3;
    hud().m_nComboTick = 0;  // a defeat just now
    Frame(45);
    EXPECT_EQ(hud().m_iCombo, 3);
    EXPECT_EQ(hud().m_nComboTick, 45);
    Frame();
    EXPECT_EQ(hud().m_iCombo, 0);
    EXPECT_EQ(hud().m_nComboTick, 0);
    // Another defeat inside the window starts the count again.
    hud().m_iCombo = 1;
    Frame(30);
    hud().m_iCombo = 2;
    hud().m_nComboTick = 0;
    Frame(45);
    EXPECT_EQ(hud().m_iCombo, 2);
}

TEST_F(HudTest, AnItemBannerRisesThirtyUnitsStopsAndEndsAfterSixtyFrames) {
    hud().m_iItemFont = 3;
    hud().m_nItemFontTick = 0;
    std::vector<float> heights;
    int shownFrames = 0;
    for (int f = 0; f < 70; ++f) {
        Frame();
        if (hud().m_iItemFont == 0) break;
        ++shownFrames;
        if (heights.size() < 6) heights.push_back(hud().m_fItemFontY);
    }
    EXPECT_EQ(heights, (std::vector<float>{130.0f, 115.0f, 105.0f, 100.0f, 100.0f, 100.0f}));
    EXPECT_EQ(shownFrames, 60);  // ages 1 to 60
    // A new banner over a running one starts low again.
    hud().m_iItemFont = 6;
    hud().m_nItemFontTick = 0;
    Frame();
    EXPECT_EQ(hud().m_fItemFontY, 130.0f);
}

TEST_F(HudTest, TheThirdButtonAndTheTapLastOneDrawnFrame) {
    auto* hero = new CXPlayer();
    hero->m_iID = CXIDObject::ID_PLAYER01;
    hero->m_fMaxHP = 10.0f;
    hero->m_fHP = 4.5f;
    hero->m_nTimer = 15;
    for (CXObj* target : {static_cast<CXObj*>(hero), static_cast<CXObj*>(nullptr)}) {
        SCOPED_TRACE(target ? "hero" : "no target");
        camera().m_pXTarget = target;
        XControlState& control = hud().m_XControlState;
        control.m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress = 1;
        control.m_XButton[XControlState::ID_BUTTON_THIRD].m_bPress = 1;
        control.m_XButton[XControlState::ID_BUTTON_THIRD].m_fX = 900.0f;
        control.m_bTap = 1;
        hud().OnTransform();
        EXPECT_EQ(control.m_XButton[XControlState::ID_BUTTON_THIRD].m_bPress, 1);  // the step leaves them
        EXPECT_EQ(control.m_bTap, 1);
        hud().OnRender2D();
        EXPECT_EQ(control.m_XButton[XControlState::ID_BUTTON_THIRD].m_bPress, 0);
        EXPECT_EQ(control.m_bTap, 0);
        EXPECT_EQ(control.m_XButton[XControlState::ID_BUTTON_THIRD].m_fX, 900.0f);
        EXPECT_EQ(control.m_XButton[XControlState::ID_BUTTON_LEFT].m_bPress, 1);  // held buttons stay
    }
    camera().m_pXTarget = nullptr;
    delete hero;
}

TEST_F(HudTest, MissingSheetsDrawNothingAndAreReportedOncePerSlot) {
    auto* hero = new CXPlayer();
    hero->m_iID = CXIDObject::ID_PLAYER01;
    hero->m_fMaxHP = 0.0f;  // a broken state record: no bar, no division
    camera().m_pXTarget = hero;
    hud().m_iCombo = 4;
    hud().m_iItemFont = 2;
    m_log.clear();
    Frame(3);
    EndStage(Stage::ID_GAMEOVER_CONTINUE, 30);
    hud().m_iPopUp = HudUI::ID_POPUP_NO_GEMS;
    Frame(3);
    EndStage(Stage::ID_GAMEOVER_CLEAR, 60);
    Frame(3);
    hud().m_bPause = 1;
    hud().OnDrawPopUpPause();
    std::map<std::string, int> lines;
    for (const std::string& line : m_log)
        if (line.find("CXRenderUI") != std::string::npos) ++lines[line];
    EXPECT_EQ(lines.size(), 9u);  // sheets 1, 205, 207 to 210, 215 to 217
    for (const auto& [line, count] : lines) EXPECT_EQ(count, 1) << line;
    camera().m_pXTarget = nullptr;
    delete hero;
}

// --- Whole battles ----------------------------------------------------------

using battletest::RunBattle;
using battletest::Systems;
using battletest::View;

// The running battle's stage manager, HUD and world, and a click for the next frame.
struct Battle {
    static bool Running() {
        return View().m_iViewID == CXViewEntry::ID_VIEW_BATTLE && View().m_iState == CXViewEntry::ID_STATE_RUNNING &&
               CXSystems::ms_pSingleton && Systems().m_pXRenderUI;
    }
    static Stage& StageManager() { return *Systems().m_pXStageManager; }
    static HudUI& Hud() { return *Systems().m_pXRenderUI; }
    static int WorldTick() {
        return Systems().m_pXObjManager->m_listXObj[CXObjManager::ID_LIST_BACKGND].front()->m_nCurTick;
    }
    static void Click(PVRTVec2 at) { TapAt(*Systems().m_pXSystemDevice, at); }
};

// The end timer is the stage manager's: it counts every frame once a
// game-over type is set. A stage manager that leaves it standing is helped,
// so these runs show the HUD's side alone.
class EndTimer {
public:
    void Follow() {
        Stage& stage = Battle::StageManager();
        if (stage.m_iGameOverType != Stage::ID_GAMEOVER_NONE && stage.m_nResultFrame == m_last)
            ++stage.m_nResultFrame;
        m_last = stage.m_nResultFrame;
    }

private:
    int m_last = -1;
};

TEST(BattleHud, ThePauseButtonFreezesTheWorldAndTheMenuResumesOrLeavesForTheShop) {
    constexpr unsigned kPause = 40, kResume = 70, kPauseAgain = 90, kLeave = 100, kCancel = 105, kLeave2 = 110,
                       kOk = 115;
    std::map<unsigned, int> world, paused;
    std::vector<int> views;
    EndTimer timer;
    RunBattle({0}, 200, [&](unsigned frame) {
        views.push_back(View().m_iViewID);
        if (!Battle::Running()) return;
        world[frame] = Battle::WorldTick();
        paused[frame] = Battle::Hud().m_bPause;
        timer.Follow();
        const std::map<unsigned, PVRTVec2> clicks = {
            {kPause, kPauseButton}, {kResume, kResumeButton}, {kPauseAgain, kPauseButton}, {kLeave, kLeaveButton},
            {kCancel, kPopUpCancel}, {kLeave2, kLeaveButton}, {kOk, kPopUpOk}};
        if (auto click = clicks.find(frame); click != clicks.end()) Battle::Click(click->second);
    });
    // The click after frame 40 pauses in frame 41: the world stands from frame 42 on.
    ASSERT_TRUE(world.count(kPause + 2) && world.count(kResume + 1));
    EXPECT_EQ(paused[kPause + 1], 1);
    for (unsigned f = kPause + 2; f <= kResume; ++f) EXPECT_EQ(world[f], world[kPause + 1]) << f;
    // The click after frame 70 resumes in frame 71, whose world moves on.
    EXPECT_EQ(paused[kResume + 1], 0);
    EXPECT_EQ(world[kResume + 1], world[kPause + 1] + 1);
    // Cancelling the question keeps the game paused; OK leaves the run.
    EXPECT_EQ(paused[kCancel + 1], 1);
    EXPECT_EQ(paused[kLeave2 + 1], 1);
    EXPECT_EQ(paused[kOk + 1], 0);
    EXPECT_EQ(views.back(), CXViewEntry::ID_VIEW_SHOP);
}

TEST(BattleHud, AClearedStageReloadsTheBattleOnTheNextStage) {
    // Stage 9 is the first zone's last: the next one plays the second zone's music.
    constexpr unsigned kClear = 30;
    std::string musicAtClear, lastMusic;
    int views = 0, lastView = 0, lastStage = -1;
    unsigned lastTick = 0;
    EndTimer timer;
    RunBattle({9}, 240, [&](unsigned frame) {
        lastView = View().m_iViewID;
        if (!Battle::Running()) return;
        if (View().m_nTick < lastTick || views == 0) ++views;  // a new view counts its frames from 0
        lastTick = View().m_nTick;
        lastMusic = Systems().m_pXMusic->CurrentMusic();
        lastStage = battletest::Server().m_iStage;
        timer.Follow();
        if (frame == kClear) {
            musicAtClear = lastMusic;
            // The goal reached: the stage manager's part of a clear.
            Stage& stage = Battle::StageManager();
            stage.m_iGameOverType = Stage::ID_GAMEOVER_CLEAR;
            stage.m_bResultSent = 1;
            battletest::Server().m_iStage = 10;
        }
    });
    EXPECT_EQ(musicAtClear, "music03.mp3");
    EXPECT_EQ(views, 2);
    EXPECT_EQ(lastView, CXViewEntry::ID_VIEW_BATTLE);
    EXPECT_EQ(lastStage, 10);
    EXPECT_EQ(lastMusic, "music04.mp3");
}

TEST(BattleHud, AGameOverWaitsForOkAndThenLeavesForTheShop) {
    constexpr unsigned kOver = 30, kOk = 120;
    int lastView = 0;
    int typeBeforeOk = -1;
    EndTimer timer;
    RunBattle({0}, 200, [&](unsigned frame) {
        lastView = View().m_iViewID;
        if (!Battle::Running()) return;
        timer.Follow();
        if (frame == kOver) Battle::StageManager().m_iGameOverType = Stage::ID_GAMEOVER_OVER;
        if (frame == kOk) {
            typeBeforeOk = Battle::StageManager().m_iGameOverType;
            Battle::Click(kGameOverOk);
        }
    });
    EXPECT_EQ(typeBeforeOk, Stage::ID_GAMEOVER_OVER);  // 90 frames and no view change without OK
    EXPECT_EQ(lastView, CXViewEntry::ID_VIEW_SHOP);
}

}  // namespace
