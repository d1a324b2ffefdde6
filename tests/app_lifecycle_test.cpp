// The whole game headless around the application's life: going to the
// background and back in the middle of the title and of a battle, and the
// back key on the shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "desktop/HostApp.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform/services/Recording.h"
#include "platform_testing.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTitleUI.h"
#include "ui/CXRenderUI.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXStageManager.h"

namespace {

using Kind = pf::ScriptEvent::Kind;
using pf::AudioCall;

// What the game is after a drawn frame: the view, its UI's and the world's
// counters, where the hero and the camera stand, the music.
struct Moment {
    int view = 0, state = -1, nextView = 0, backKey = 0, exit = 0;
    unsigned tick = 0, uiFrame = 0;
    int stageTick = -1, worldTick = -1;
    PVRTVec3 hero, camera;
    std::string music;
    bool musicPlaying = false, musicPaused = false;
    size_t audioCalls = 0;  // calls the audio service had seen by then

    bool operator==(const Moment& o) const {
        auto same = [](PVRTVec3 a, PVRTVec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        return view == o.view && state == o.state && nextView == o.nextView && backKey == o.backKey &&
               tick == o.tick && uiFrame == o.uiFrame && stageTick == o.stageTick && worldTick == o.worldTick &&
               same(hero, o.hero) && same(camera, o.camera) && music == o.music && musicPlaying == o.musicPlaying &&
               musicPaused == o.musicPaused;
    }
};

std::ostream& operator<<(std::ostream& out, const Moment& m) {
    return out << "view " << m.view << " tick " << m.tick << " ui " << m.uiFrame << " stage " << m.stageTick
               << " world " << m.worldTick << " hero (" << m.hero.x << ", " << m.hero.y << ") music " << m.music
               << (m.musicPaused ? " paused" : "");
}

pf::RecordingAudio* recordingAudio() {
    return dynamic_cast<pf::RecordingAudio*>(&pf::Director::get().audio());
}

Moment sample() {
    Moment m;
    if (const CXViewEntry* v = CXRenderEngine::m_pView) {
        m.view = v->m_iViewID;
        m.state = v->m_iState;
        m.nextView = v->m_iNextViewID;
        m.backKey = v->m_bBackKey;
        m.exit = v->m_bExit;
        m.tick = v->m_nTick;
    }
    if (const CXRenderTitleUI* title = doors::TitleUI()) m.uiFrame = title->m_nFrame;
    if (const CXRenderShopUI* shop = doors::ShopUI()) m.uiFrame = shop->m_nFrame;
    if (const CXRenderUI* hud = doors::BattleUI()) m.uiFrame = hud->m_nFrame;
    if (const CXStageManager* stage = doors::StageManager()) m.stageTick = stage->m_nStageTick;
    if (const CXObjManager* world = doors::ObjManager()) {
        const auto& bands = world->m_listXObj[CXObjManager::ID_LIST_BACKGND];
        if (!bands.empty()) m.worldTick = bands.front()->m_nCurTick;
    }
    if (const CXRenderCamera* camera = doors::Camera()) {
        m.camera = camera->m_vPos;
        if (camera->m_pXTarget) m.hero = camera->m_pXTarget->m_vPos;
    }
    if (const pf::RecordingAudio* audio = recordingAudio()) {
        m.music = audio->currentMusic();
        m.musicPlaying = audio->musicPlaying();
        m.musicPaused = audio->musicPaused();
        m.audioCalls = audio->calls.size();
    }
    return m;
}

struct Played {
    std::map<unsigned, Moment> drawn;  // by frame number; frames in the background are missing
    std::vector<AudioCall> audio;      // every call, as of the last drawn frame
};

// The game from the logo, or from the developer start into a battle.
Played play(std::optional<XBattleStart> battle, unsigned frames, std::vector<pf::ScriptEvent> script,
         const std::function<void(unsigned)>& hook = {}) {
    Played run;
    pftest::TempDir saves;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.maxFrames = frames;
    options.clock = 1700000000;
    options.script = std::move(script);
    options.afterFrame = [&](unsigned frame) {
        run.drawn[frame] = sample();
        if (const pf::RecordingAudio* audio = recordingAudio()) run.audio = audio->calls;
        if (hook) hook(frame);
    };
    HostApp app(battle);
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    return run;
}

bool isMusicCall(AudioCall::Kind kind) {
    return kind == AudioCall::PreloadMusic || kind == AudioCall::PlayMusic || kind == AudioCall::StopMusic ||
           kind == AudioCall::PauseMusic || kind == AudioCall::ResumeMusic;
}

// The kinds of the audio calls made from after frame `from` to after frame `to`.
std::vector<AudioCall::Kind> callsBetween(const Played& run, unsigned from, unsigned to, bool music) {
    std::vector<AudioCall::Kind> kinds;
    for (size_t i = run.drawn.at(from).audioCalls; i < run.drawn.at(to).audioCalls; ++i)
        if (isMusicCall(run.audio[i].kind) == music) kinds.push_back(run.audio[i].kind);
    return kinds;
}

struct BackgroundCase {
    const char* name;
    std::optional<XBattleStart> battle;
    unsigned away, back;  // the frames the game leaves and comes back before
    int view;
    const char* music;
    std::vector<pf::ScriptEvent> input;  // the same input, at frames counted from the return
};

TEST(AppLifecycle, InTheBackgroundNothingMovesTheMusicPausesAndTheGameGoesOnWhereItWas) {
    constexpr unsigned kAwayFrames = 60, kAfter = 50;
    const BackgroundCase cases[] = {
        // The title after its fade-in; the start button pressed after the return still leads to the shop.
        {"title", std::nullopt, 150, 150 + kAwayFrames, CXViewEntry::ID_VIEW_TITLE, "music01.mp3",
         {{20, Kind::Began, 640, 475}, {21, Kind::Ended, 640, 475}}},
        // A battle well into its first stage: the world, the hero and the HUD run every frame.
        {"battle", XBattleStart{0}, 100, 100 + kAwayFrames, CXViewEntry::ID_VIEW_BATTLE, "music03.mp3", {}},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same game without leaving, with the same input at the same frames of its own.
        auto shifted = [&c](unsigned start) {
            std::vector<pf::ScriptEvent> script;
            for (pf::ScriptEvent e : c.input) {
                e.frame += start;
                script.push_back(e);
            }
            return script;
        };
        const Played stayed = play(c.battle, c.away + kAfter, shifted(c.away));
        auto script = shifted(c.back);
        script.push_back({c.away, Kind::Background});
        script.push_back({c.back, Kind::Foreground});
        const Played left = play(c.battle, c.back + kAfter, script);

        const Moment& before = left.drawn.at(c.away - 1);
        ASSERT_EQ(before.view, c.view);
        ASSERT_EQ(before.state, CXViewEntry::ID_STATE_RUNNING);
        EXPECT_EQ(before.music, c.music);
        EXPECT_FALSE(before.musicPaused);
        // No frame is drawn, so nothing steps, while the game is away.
        for (unsigned f = c.away; f < c.back; ++f) EXPECT_EQ(left.drawn.count(f), 0u) << f;
        // Back, it takes up exactly where it left: each frame after the
        // return is the frame the game that stayed drew at the same step.
        for (unsigned k = 0; k < kAfter; ++k) {
            ASSERT_TRUE(left.drawn.count(c.back + k) && stayed.drawn.count(c.away + k)) << k;
            EXPECT_EQ(left.drawn.at(c.back + k), stayed.drawn.at(c.away + k)) << "frame " << k << " after the return";
        }
        // The music was paused on the way out and resumed on the way back,
        // never stopped or started again; the effects stopped and resumed with it.
        EXPECT_EQ(callsBetween(left, c.away - 1, c.back, true),
                  (std::vector<AudioCall::Kind>{AudioCall::PauseMusic, AudioCall::ResumeMusic}));
        const auto effects = callsBetween(left, c.away - 1, c.back, false);
        EXPECT_NE(std::find(effects.begin(), effects.end(), AudioCall::StopAllEffects), effects.end());
        EXPECT_NE(std::find(effects.begin(), effects.end(), AudioCall::ResumeAllEffects), effects.end());
        EXPECT_EQ(left.drawn.at(c.back).music, c.music);
        EXPECT_TRUE(left.drawn.at(c.back).musicPlaying);
        EXPECT_FALSE(left.drawn.at(c.back).musicPaused);
    }
}

// The shop's back key: taken on the main page with no popup open, where it
// raises the view's exit flag the title's question reads; ignored on
// another page or with a popup open. The shop opens no popup or page yet:
// the test sets its page and popup fields as the shop would.
TEST(AppLifecycle, TheShopTakesTheBackKeyOnlyOnItsMainPageWithNoPopup) {
    const std::vector<pf::ScriptEvent> toShop = {{124, Kind::Began, 640, 475}, {125, Kind::Ended, 640, 475}};
    const Played found = play(std::nullopt, 200, toShop);
    unsigned shopRunning = 0;
    for (const auto& [frame, m] : found.drawn)
        if (m.view == CXViewEntry::ID_VIEW_SHOP && m.state == CXViewEntry::ID_STATE_RUNNING && m.nextView == 0) {
            shopRunning = frame;
            break;
        }
    ASSERT_GT(shopRunning, 0u);
    const unsigned backAt = shopRunning + 20;  // past the shop's input hold-off

    struct Case {
        const char* name;
        int page, popup;
        int backKey;
    };
    const Case cases[] = {
        {"main page, no popup", 0, 0, 1},
        {"a popup open", 0, 1, 0},
        {"another page", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = toShop;
        script.push_back({backAt, Kind::Back});
        const Played run = play(std::nullopt, backAt + 10, script, [&](unsigned frame) {
            if (frame != backAt - 1) return;
            CXRenderShopUI* shop = doors::ShopUI();
            ASSERT_NE(shop, nullptr);
            shop->m_iShopState = c.page;
            shop->m_iPopUpType = c.popup;
        });
        ASSERT_EQ(run.drawn.at(backAt - 1).backKey, 0);
        for (unsigned f = backAt; f < backAt + 10; ++f) {
            SCOPED_TRACE(f);
            const Moment& m = run.drawn.at(f);
            EXPECT_EQ(m.backKey, c.backKey);
            // Either way the shop stays: no exit, no view switch.
            EXPECT_EQ(m.view, CXViewEntry::ID_VIEW_SHOP);
            EXPECT_EQ(m.nextView, 0);
            EXPECT_EQ(m.exit, 0);
        }
    }
}

}  // namespace
