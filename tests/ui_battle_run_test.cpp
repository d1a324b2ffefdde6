// The battle view's running frames: the world and the HUD each frame, the
// pause that freezes them, the battle music by zone, and a whole headless run
// of the first stage through the executable's developer start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CXMusic.h"
#include "platform/services/GlTextureCache.h"
#include "ui/CXRenderUI.h"
#include "ui_battle_fixtures.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXStageManager.h"

namespace {

using battletest::RunBattle;
using battletest::Systems;
using battletest::View;

// What moves in a battle frame, sampled after each frame.
struct Beat {
    unsigned tick = 0;
    int stageTick = 0;
    unsigned hudFrame = 0;
    int worldTick = 0;  // age of the first background picture, updated every frame
    unsigned fadeStart = 0;
    int changeView = 0;
};

Beat Sample() {
    Beat b;
    b.tick = View().m_nTick;
    b.stageTick = Systems().m_pXStageManager->m_nStageTick;
    b.hudFrame = Systems().m_pXRenderUI->m_nFrame;
    b.worldTick = Systems().m_pXObjManager->m_listXObj[CXObjManager::ID_LIST_BACKGND].front()->m_nCurTick;
    b.fadeStart = View().m_nFadeStart;
    b.changeView = View().m_bChangeView;
    return b;
}

TEST(BattleRunning, WhilePausedOnlyTheTickAdvancesAndNoViewSwitchHappens) {
    constexpr unsigned kPause = 30, kResume = 80;
    std::map<unsigned, Beat> beats;
    int lastView = 0;
    RunBattle({0}, 140, [&](unsigned frame) {
        lastView = View().m_iViewID;
        if (lastView != CXViewEntry::ID_VIEW_BATTLE || View().m_iState != CXViewEntry::ID_STATE_RUNNING) return;
        beats[frame] = Sample();
        CXRenderUI& hud = *Systems().m_pXRenderUI;
        if (frame == kPause) {
            hud.m_bPause = 1;
            View().m_iNextViewID = CXViewEntry::ID_VIEW_SHOP;  // asked for while paused
        }
        if (frame == kResume) hud.m_bPause = 0;
    });
    ASSERT_TRUE(beats.count(kPause) && beats.count(kResume + 1));
    for (unsigned f = kPause + 1; f <= kResume; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(beats[f].tick, beats[f - 1].tick + 1);
        EXPECT_EQ(beats[f].stageTick, beats[kPause].stageTick);
        EXPECT_EQ(beats[f].hudFrame, beats[kPause].hudFrame);
        EXPECT_EQ(beats[f].worldTick, beats[kPause].worldTick);
        EXPECT_EQ(beats[f].fadeStart, 0u);
        EXPECT_EQ(beats[f].changeView, 0);
    }
    // Resumed: the world moves again and the requested fade-out leads to the shop.
    EXPECT_EQ(beats[kResume + 1].worldTick, beats[kPause].worldTick + 1);
    EXPECT_GT(beats[kResume + 1].fadeStart, 0u);
    EXPECT_EQ(lastView, CXViewEntry::ID_VIEW_SHOP);
}

TEST(BattleRunning, TheBattleMusicFollowsTheZoneFromTheFirstRunningFrame) {
    struct Case {
        int stage;
        const char* music;
    };
    for (const Case& c : {Case{0, "music03.mp3"}, Case{9, "music03.mp3"}, Case{10, "music04.mp3"}, Case{25, "music04.mp3"}}) {
        SCOPED_TRACE(c.stage);
        std::vector<std::string> music;
        RunBattle({c.stage}, 4, [&](unsigned) { music.push_back(Systems().m_pXMusic->CurrentMusic()); });
        ASSERT_EQ(music.size(), 4u);
        // The two loading frames play nothing; frame 2 is the first running one.
        EXPECT_EQ(music[0], "");
        EXPECT_EQ(music[1], "");
        EXPECT_EQ(music[2], c.music);
        EXPECT_EQ(music[3], c.music);
    }
}

// Mean colour of a band of rows (y down) of an RGBA picture.
struct Colour {
    double r = 0, g = 0, b = 0;
};
Colour MeanColour(const pf::Bitmap& picture, int y0, int y1) {
    Colour c;
    int n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = 0; x < picture.width; x += 4, ++n) {
            const unsigned char* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            c.r += p[0], c.g += p[1], c.b += p[2];
        }
    c.r /= n, c.g /= n, c.b /= n;
    return c;
}

using pftest::ReadFile;

// The game as a developer runs it: the executable with the battle flags,
// its status file and a screenshot. The child's exit-time leak check is
// left to the in-process battle tests: the leak checker's thread stop at
// exit is not reliable next to the GL driver's worker threads.
TEST(BattleRunning, TheExecutableRunsTheFirstStageWithItsWorldInItsLists) {
    pftest::TempDir out;
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RUMBOLAX_EXECUTABLE +
                                " --headless --battle 0 --frames 600 --data " + RUMBOLAX_TEST_DATA_DIR +
                                " --save-dir " + out.path() + "saves --status " + out.file("status.json") +
                                " --screenshot 599:" + out.file("battle.png") + " > " + out.file("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out.file("log.txt"));

    const nlohmann::json status = nlohmann::json::parse(ReadFile(out.file("status.json")), nullptr, false);
    ASSERT_FALSE(status.is_discarded());
    EXPECT_EQ(status["frames"], 600);
    EXPECT_EQ(status["view"], CXViewEntry::ID_VIEW_BATTLE);
    EXPECT_EQ(status["state"], CXViewEntry::ID_STATE_RUNNING);
    EXPECT_EQ(status["stage"]["index"], 0);
    const auto& lists = status["lists"];
    ASSERT_EQ(lists.size(), 16u);
    EXPECT_EQ(lists[CXObjManager::ID_LIST_BACKGND], 40);
    EXPECT_GT(lists[CXObjManager::ID_LIST_SPAWNER], 0);      // enemy spawners wait for the hero
    EXPECT_GT(lists[CXObjManager::ID_LIST_TILE0], 1000);     // ground and walls
    EXPECT_GT(lists[CXObjManager::ID_LIST_TILE12], 0);       // goal line, checkpoint, pits
    EXPECT_GT(lists[CXObjManager::ID_LIST_ITEM], 20);        // coins and power-ups
    EXPECT_GT(lists[CXObjManager::ID_LIST_BOX3], 0);         // the crate and the moving platform
    EXPECT_GE(lists[CXObjManager::ID_LIST_ENEMY], 1);        // the ambusher next to the start
    EXPECT_EQ(lists[CXObjManager::ID_LIST_HERO], 2);         // the hero and its pet
    // The camera settled on the hero, 75 rows down the map.
    EXPECT_GT(status["camera"]["pos"][1].get<double>(), 3400.0);

    const std::string bytes = ReadFile(out.file("battle.png"));
    const std::vector<unsigned char> png(bytes.begin(), bytes.end());
    pf::Bitmap picture;
    ASSERT_TRUE(pf::GlTextureCache::decode(png, "battle.png", picture));
    ASSERT_EQ(picture.width, 1280);
    // Daylight above, the brown earth of the first zone below.
    const Colour sky = MeanColour(picture, 0, 120), ground = MeanColour(picture, 600, 720);
    EXPECT_GT(sky.b, sky.r + 40);
    EXPECT_GT(ground.r, ground.b + 40);
}

}  // namespace
