#include <gtest/gtest.h>

#include <vector>

#include "app/CXAppDelegate.h"
#include "app/CXMainScene.h"
#include "app/CXRenderEngine.h"
#include "app/CXSystemDevice.h"
#include "app/CXSystems.h"
#include "app/CXViewEntry.h"
#include "platform/Backend.h"
#include "render/CXRenderDevice.h"
#include "platform_testing.h"

namespace {

using Kind = pf::ScriptEvent::Kind;

// What the game showed after each frame.
struct FrameRecord {
    int view = 0;
    int state = -1;
    unsigned tick = 0;
    int nextView = 0;
    int backKey = 0;
};

// Runs the whole game headless for `frames` frames with a script.
std::vector<FrameRecord> runGame(unsigned frames, std::vector<pf::ScriptEvent> script = {}) {
    pftest::TempDir saves;
    std::vector<FrameRecord> records;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.maxFrames = frames;
    options.clock = 1700000000;
    options.script = std::move(script);
    options.afterFrame = [&records](unsigned) {
        FrameRecord r;
        if (const CXViewEntry* v = CXRenderEngine::m_pView) {
            r = {v->m_iViewID, v->m_iState, v->m_nTick, v->m_iNextViewID, v->m_bBackKey};
        }
        records.push_back(r);
    };
    CXAppDelegate app;
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    return records;
}

// A tap (began, then ended a frame later) at design coordinates.
std::vector<pf::ScriptEvent> tap(unsigned frame, float x, float y) {
    pf::ScriptEvent began{frame, Kind::Began, x, y};
    pf::ScriptEvent ended{frame + 1, Kind::Ended, x, y};
    return {began, ended};
}

// The first frame drawn by a view of that id. (After the fade-out's last
// frame the old view already carries the id it asked for.)
int firstFrameOf(const std::vector<FrameRecord>& records, int view) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].view == view && records[i].nextView == 0) return static_cast<int>(i);
    return -1;
}

int firstFrameAsking(const std::vector<FrameRecord>& records, int view) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].nextView == view) return static_cast<int>(i);
    return -1;
}

TEST(GameFlow, LogoLeadsToTheTitleAfterThreeSecondsAndAFadeOut) {
    const auto records = runGame(200);
    ASSERT_EQ(records.size(), 200u);
    // Frame 0 loads the logo; it runs from frame 1 and asks at tick 91.
    EXPECT_EQ(records[0].view, CXViewEntry::ID_VIEW_LOGO);
    EXPECT_EQ(records[0].state, CXViewEntry::ID_STATE_RUNNING);
    EXPECT_EQ(firstFrameAsking(records, CXViewEntry::ID_VIEW_TITLE), 91);
    // A 15-frame fade-out reports done on its 17th frame; the switch follows.
    EXPECT_EQ(firstFrameOf(records, CXViewEntry::ID_VIEW_TITLE), 108);
    EXPECT_EQ(records.back().view, CXViewEntry::ID_VIEW_TITLE);
}

struct LogoTapCase {
    unsigned endFrame;  // the frame whose logic sees the ended touch
    int expectedAsk;
};

TEST(GameFlow, LogoAdvancesOnTheFirstTapThatEndsAfterFrameTwenty) {
    const LogoTapCase cases[] = {{10, 91}, {20, 91}, {21, 21}, {40, 40}};
    for (const LogoTapCase& c : cases) {
        SCOPED_TRACE(c.endFrame);
        const auto records = runGame(95, tap(c.endFrame - 1, 640, 360));
        EXPECT_EQ(firstFrameAsking(records, CXViewEntry::ID_VIEW_TITLE), c.expectedAsk);
    }
}

TEST(GameFlow, TitleStartButtonLeadsToTheShopOnlyAfterTheHoldOff) {
    // The title loads on frame 108; its logic sees tick t on frame 108 + t.
    constexpr unsigned kTitleLoad = 108;
    const float x = 640, y = 475;  // the start button's centre
    {
        // Tick 14: input is still held off, the tap is dropped.
        const auto records = runGame(200, tap(kTitleLoad + 13, x, y));
        EXPECT_EQ(records.back().view, CXViewEntry::ID_VIEW_TITLE);
    }
    {
        // From the 16th frame on (tick 15 enabled the buttons) the tap counts.
        const auto records = runGame(200, tap(kTitleLoad + 16, x, y));
        EXPECT_EQ(firstFrameAsking(records, CXViewEntry::ID_VIEW_SHOP), static_cast<int>(kTitleLoad + 17));
        EXPECT_EQ(records.back().view, CXViewEntry::ID_VIEW_SHOP);
    }
    {
        // A tap beside the button does nothing.
        const auto records = runGame(200, tap(kTitleLoad + 20, 100, 100));
        EXPECT_EQ(records.back().view, CXViewEntry::ID_VIEW_TITLE);
    }
}

// A tap that begins and ends on the same frame, as a quick finger does.
std::vector<pf::ScriptEvent> tapWithin(unsigned frame, float x, float y) {
    return {{frame, Kind::Began, x, y}, {frame, Kind::Ended, x, y}};
}

TEST(GameFlow, ATapOnAViewsFirstRunningFrameIsHeldOffLikeTheRestOfItsFirstFifteen) {
    constexpr unsigned kTitleLoad = 108;
    const auto toShop = tap(kTitleLoad + 16, 640, 475);
    const int shopLoad = firstFrameOf(runGame(200, toShop), CXViewEntry::ID_VIEW_SHOP);
    ASSERT_GT(shopLoad, 0);
    struct Case {
        const char* name;
        std::vector<pf::ScriptEvent> before;  // what leads to the view
        unsigned firstRunning;                // the view's first running frame
        float x, y;                           // its start button
        int view, nextView;                   // the view, and where its button leads
    };
    const Case cases[] = {
        {"title", {}, kTitleLoad + 1, 640, 475, CXViewEntry::ID_VIEW_TITLE, CXViewEntry::ID_VIEW_SHOP},
        {"shop", toShop, static_cast<unsigned>(shopLoad) + 1, 1100, 620, CXViewEntry::ID_VIEW_SHOP,
         CXViewEntry::ID_VIEW_BATTLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (unsigned frame : {c.firstRunning, c.firstRunning + 14}) {
            SCOPED_TRACE(frame);
            auto script = c.before;
            const auto taps = tapWithin(frame, c.x, c.y);
            script.insert(script.end(), taps.begin(), taps.end());
            const auto records = runGame(frame + 30, script);
            ASSERT_EQ(records[frame].view, c.view);
            EXPECT_EQ(records[frame].state, CXViewEntry::ID_STATE_RUNNING);
            EXPECT_EQ(firstFrameAsking(records, c.nextView), -1);
            EXPECT_EQ(records.back().view, c.view);
        }
    }
}

TEST(GameFlow, ShopShowsItsLoadingScreenFirstAndStartLeadsToTheBattle) {
    constexpr unsigned kTitleLoad = 108;
    auto script = tap(kTitleLoad + 16, 640, 475);
    const auto toShop = runGame(200, script);
    const int shopFrame = firstFrameOf(toShop, CXViewEntry::ID_VIEW_SHOP);
    ASSERT_GT(shopFrame, 0);
    // First frame: only the loading screen, the tick does not count it.
    EXPECT_EQ(toShop[shopFrame].state, CXViewEntry::ID_STATE_LOADING);
    EXPECT_EQ(toShop[shopFrame].tick, 0u);
    EXPECT_EQ(toShop[shopFrame + 1].state, CXViewEntry::ID_STATE_RUNNING);
    EXPECT_EQ(toShop[shopFrame + 1].tick, 1u);

    // Start opens the mission page; a tap on the zone already chosen starts it.
    const auto more = tap(shopFrame + 30, 1100, 620);
    script.insert(script.end(), more.begin(), more.end());
    const auto zone = tap(shopFrame + 45, 300, 360);
    script.insert(script.end(), zone.begin(), zone.end());
    const auto toBattle = runGame(shopFrame + 95, script);
    EXPECT_EQ(toBattle.back().view, CXViewEntry::ID_VIEW_BATTLE);
}

TEST(GameFlow, BackKeyOpensTheExitQuestionOnlyOnTitleAndShop) {
    std::vector<pf::ScriptEvent> script = {{50, Kind::Back}, {150, Kind::Back}};
    const auto records = runGame(160, script);
    EXPECT_EQ(records[50].backKey, 0);  // logo: nothing
    EXPECT_EQ(records[150].backKey, 1);  // title, no popup open
}

TEST(GameFlow, TheExitQuestionEndsTheProgramOnOkAndClosesOnCancel) {
    std::vector<pf::ScriptEvent> script = {{150, Kind::Back}};
    auto cancel = tap(160, 540, 470);
    auto withCancel = script;
    withCancel.insert(withCancel.end(), cancel.begin(), cancel.end());
    const auto cancelled = runGame(200, withCancel);
    EXPECT_EQ(cancelled[158].backKey, 1);
    EXPECT_EQ(cancelled[165].backKey, 0);
    EXPECT_EQ(cancelled.size(), 200u);

    auto ok = tap(160, 745, 470);
    script.insert(script.end(), ok.begin(), ok.end());
    const auto exited = runGame(200, script);
    // OK sets the exit flag; the next frame ends the program.
    EXPECT_EQ(exited.size(), 163u);
    EXPECT_EQ(exited.back().view, 0);
}

TEST(GameFlow, ContentScaleFollowsTheFrameHeight) {
    const std::pair<int, int> frames[] = {{1920, 1080}, {2560, 1080}, {1280, 720}};
    const float scales[] = {1.5f, 1.5f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        pf::RunOptions options;
        options.dataDir = RUMBOLAX_TEST_DATA_DIR;
        options.frameWidth = frames[i].first;
        options.frameHeight = frames[i].second;
        options.maxFrames = 1;
        float seen = 0.0f;
        options.afterFrame = [&seen](unsigned) { seen = pf::Director::get().contentScaleFactor(); };
        CXAppDelegate app;
        ASSERT_EQ(pf::runHeadless(app, options), 0);
        EXPECT_FLOAT_EQ(seen, scales[i]);
        EXPECT_FLOAT_EQ(CXRenderDevice::m_fScale, scales[i]);
    }
}

TEST(GameFlow, TheSameRunGivesTheSameFrames) {
    const auto script = tap(130, 640, 475);
    const auto a = runGame(180, script);
    const auto b = runGame(180, script);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].view, b[i].view) << i;
        EXPECT_EQ(a[i].tick, b[i].tick) << i;
    }
}

// The touch callbacks' drop rules, on a view and a device made by hand.
class TouchDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* systems = new CXSystems();
        systems->Create(SystemsSlot::Device);
        view = new CXViewEntry();
        CXRenderEngine::m_pView = view;
        scene = new CXMainScene();  // not initialised: only its touch callbacks run
        view->m_bEnableButtons = 1;  // past its hold-off
    }
    void TearDown() override {
        scene->release();
        CXRenderEngine::m_pView = nullptr;
        delete view;
        delete CXSystems::ms_pSingleton;
    }
    size_t deliver() {
        // Engine coordinates: y up.
        std::vector<pf::Touch> touches(1);
        touches[0].location = {100, 620};
        scene->onTouchesBegan(touches);
        scene->onTouchesCancelled(touches);
        return CXSystems::ms_pSingleton->m_pXSystemDevice->Touches().size();
    }

    CXViewEntry* view = nullptr;
    CXMainScene* scene = nullptr;
};

TEST_F(TouchDropTest, TouchesAreDroppedWhileTheViewDoesNotAcceptInput) {
    EXPECT_EQ(deliver(), 2u);
    const auto& touches = CXSystems::ms_pSingleton->m_pXSystemDevice->Touches();
    EXPECT_EQ(touches[1]->m_iPhase, XTouchControl::ID_TOUCH_ENDED);  // cancelled is ended
    EXPECT_FLOAT_EQ(touches[0]->m_vPos.y, 100.0f);
    CXSystems::ms_pSingleton->m_pXSystemDevice->Release();

    struct Case {
        const char* name;
        void (*set)(CXViewEntry&);
    };
    const Case cases[] = {
        {"buttons held off", [](CXViewEntry& v) { v.m_bEnableButtons = 0; }},
        {"a new view", [](CXViewEntry& v) { v = CXViewEntry(); }},
        {"next view asked", [](CXViewEntry& v) { v.m_iNextViewID = 2; }},
        {"switch pending", [](CXViewEntry& v) { v.m_bChangeView = 1; }},
        {"exit set", [](CXViewEntry& v) { v.m_bExit = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *view = CXViewEntry();
        view->m_bEnableButtons = 1;
        c.set(*view);
        EXPECT_EQ(deliver(), 0u);
    }
}

TEST(Registry, SlotsOutsideTheTableCreateNothingAndLog) {
    pftest::LogCapture log;
    auto* systems = new CXSystems();
    systems->Create(SystemsSlot::Count);
    systems->Create(static_cast<SystemsSlot>(-1));
    delete systems;
    EXPECT_EQ(CXSystems::ms_pSingleton, nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "Error CXSingleton<CXSystems> ");
}

}  // namespace
