// Random touches on every stage that has a map, and a run from the logo
// through the title and the shop into a battle the bot plays: the
// executable must run the whole time without a crash or a sanitizer report
// (the sanitizer build runs this suite too) and still answer with its
// status at the end. scripts/soak.sh makes the long version of the second.
//
// RUMBOLAX_SOAK_FRAMES sets the frames per stage (default a short run that
// fits the test command; long soaks set it to 20000).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CXViewEntry.h"
#include "platform_testing.h"

namespace {

constexpr int kDefaultFrames = 900;
// Stages with a map (0-based): one per zone and the second zone's fourth.
constexpr int kStages[] = {0, 10, 13, 20};

int soakFrames() {
    const char* text = std::getenv("RUMBOLAX_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : kDefaultFrames;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Up to three fingers that go down, wander and lift at random, mostly where
// the controls are (the bottom corners) and now and then anywhere; a rare
// back key and a trip to the background and back.
std::string randomScript(unsigned seed, int frames, int from = 1) {
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    auto coordinate = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo)); };
    struct Finger {
        bool down = false;
        int x = 0, y = 0;
    } fingers[3];
    std::ostringstream script;
    for (int frame = from; frame < frames; ++frame) {
        for (int id = 0; id < 3; ++id) {
            Finger& f = fingers[id];
            if (!f.down && chance(8)) {
                const bool controls = chance(80);
                f.x = controls ? (chance(60) ? coordinate(0, 400) : coordinate(880, 1280)) : coordinate(0, 1280);
                f.y = controls ? coordinate(480, 720) : coordinate(0, 720);
                f.down = true;
                script << frame << " began " << f.x << ' ' << f.y << ' ' << id << '\n';
            } else if (f.down && chance(15)) {
                f.down = false;
                script << frame << (chance(90) ? " ended " : " cancelled ") << f.x << ' ' << f.y << ' ' << id << '\n';
            } else if (f.down && chance(30)) {
                f.x = std::clamp(f.x + coordinate(-120, 120), 0, 1279);
                f.y = std::clamp(f.y + coordinate(-120, 120), 0, 719);
                script << frame << " moved " << f.x << ' ' << f.y << ' ' << id << '\n';
            }
        }
        if (chance(1) && chance(20)) script << frame << " back\n";
        if (frame == frames / 2) script << frame << " background\n" << frame + 3 << " foreground\n";
    }
    return script.str();
}

TEST(BattleSoak, RandomTouchesOnEveryMappedStageEndWithAStatus) {
    const int frames = soakFrames();
    for (const int stage : kStages) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        pftest::TempDir out;
        out.write("touches.txt", randomScript(static_cast<unsigned>(stage) + 1u, frames));
        // A small frame: the game plays the same at any size (script touches
        // are design points), and the sanitizer build draws it far cheaper.
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") + RUMBOLAX_EXECUTABLE +
                                    " --headless --size 320x180 --battle " + std::to_string(stage) +
                                    " --frames " + std::to_string(frames) + " --seed 7 --clock 1700000000" +
                                    " --data " + RUMBOLAX_TEST_DATA_DIR + " --save-dir " + out.path() + "saves" +
                                    " --script " + out.file("touches.txt") + " --status " + out.file("status.json") +
                                    " > " + out.file("log.txt") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readAll(out.file("log.txt")).substr(0, 4000);
        const nlohmann::json status = nlohmann::json::parse(readAll(out.file("status.json")), nullptr, false);
        ASSERT_FALSE(status.is_discarded());
        EXPECT_EQ(status["frames"], frames);
        // A run either still plays its battle or has left it through the game's own flow.
        EXPECT_NE(status["view"], CXViewEntry::ID_VIEW_NONE);
    }
}

TEST(BattleSoak, FromTheLogoThroughTitleAndShopIntoABattleWithTheBotAndRandomTouches) {
    constexpr int kFrames = 700;
    constexpr int kNoiseFrom = 240;  // after the taps into the battle
    pftest::TempDir out;
    // The title's start after its fade-in, the shop's play button, the first
    // zone of the mission page; then touches, a back key and a trip to the
    // background while the bot plays.
    const std::string way = "137 began 640 475\n138 ended 640 475\n200 began 1100 620\n201 ended 1100 620\n"
                            "215 began 300 360\n216 ended 300 360\n";
    out.write("touches.txt", way + randomScript(99u, kFrames, kNoiseFrom));
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ") + RUMBOLAX_EXECUTABLE +
                                " --headless --bot --bot-endless --size 320x180 --frames " + std::to_string(kFrames) +
                                " --seed 3 --clock 1700000000 --data " + RUMBOLAX_TEST_DATA_DIR + " --save-dir " +
                                out.path() + "saves --script " + out.file("touches.txt") + " --trace " +
                                out.file("trace.jsonl") + " --status " + out.file("status.json") + " > " +
                                out.file("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(out.file("log.txt")).substr(0, 4000);
    const nlohmann::json status = nlohmann::json::parse(readAll(out.file("status.json")), nullptr, false);
    ASSERT_FALSE(status.is_discarded());
    EXPECT_EQ(status["frames"], kFrames);
    std::set<int> views;
    std::istringstream trace(readAll(out.file("trace.jsonl")));
    for (std::string line; std::getline(trace, line);) {
        const nlohmann::json frame = nlohmann::json::parse(line, nullptr, false);
        if (!frame.is_discarded()) views.insert(frame["view"].get<int>());
    }
    EXPECT_EQ(views, (std::set<int>{CXViewEntry::ID_VIEW_LOGO, CXViewEntry::ID_VIEW_TITLE, CXViewEntry::ID_VIEW_SHOP,
                                    CXViewEntry::ID_VIEW_BATTLE}));
}

}  // namespace
