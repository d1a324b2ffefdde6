// The first stage played from its first step to the next stage through
// touches only: the bot plays it once with the keyboard and its input is
// recorded; the keys are turned into the touches they stand for (a held key
// is a finger held on its control, reported moved every frame) and that
// touch script is replayed. The replays must clear the stage, advance the
// stage once, walk out and load the next stage, give the keyboard run's
// trace (the bot's run stops soon after the clear: its trace is the start of
// the replay's), and give the same bytes twice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CXViewEntry.h"
#include "data/CXStateGlobalLoader.h"
#include "desktop/CXKeyControls.h"
#include "platform/Director.h"
#include "platform/KeyTouches.h"
#include "platform/services/DirFileSystem.h"
#include "platform_testing.h"
#include "world/CXStageManager.h"

namespace {

constexpr int kRunFrames = 1100;  // the bot clears the first stage in under 1,000 and the next one loads
const std::string kRunFlags = " --headless --battle 0 --size 320x180 --seed 1 --clock 1700000000 --frames " +
                              std::to_string(kRunFrames);

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One headless run; returns its trace.
std::string PlayStage(const pftest::TempDir& dir, const std::string& name, const std::string& flags) {
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RUMBOLAX_EXECUTABLE + kRunFlags +
                                " --save-dir " + dir.file(name + "-saves") + " --trace " + dir.file(name + ".jsonl") +
                                " " + flags + " > " + dir.file(name + ".log") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.file(name + ".log")).substr(0, 4000);
    return ReadAll(dir.file(name + ".jsonl"));
}

// Where the keys touch the battle screen, from the packaged control rectangles.
pf::KeyTouchMap PackagedKeyTouches(const pftest::TempDir& dir) {
    pf::Services& services = pf::Director::get().services();
    services.files = std::make_unique<pf::DirFileSystem>(RUMBOLAX_TEST_DATA_DIR, dir.path());
    CXStateGlobalLoader settings;
    const pf::KeyTouchMap map = KeyTouchesOf(settings.GetControl(), 1280.0f);
    services.files.reset();
    return map;
}

// The touch script a key script stands for: a key going down puts a finger
// on its control, held keys are reported moved on every later frame, a key
// going up lifts it. Other lines (the bot's taps on result buttons) stay.
std::string ToTouches(const std::string& keys, const pf::KeyTouchMap& map) {
    struct Line {
        std::string kind, rest;
    };
    std::map<int, std::vector<Line>> frames;
    std::istringstream in(keys);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int frame = 0;
        std::string kind, rest;
        words >> frame >> kind;
        std::getline(words, rest);
        frames[frame].push_back({kind, rest});
    }
    std::ostringstream out;
    std::map<int, int> held;  // control -> frame its finger went down
    const int last = frames.empty() ? 0 : frames.rbegin()->first;
    auto touch = [&](int frame, const char* phase, pf::HeldControl control) {
        const pf::Point at = *map.points[static_cast<int>(control)];
        out << frame << ' ' << phase << ' ' << at.x << ' ' << at.y << ' ' << pf::KeyTouches::touchId(control) << '\n';
    };
    for (int frame = 0; frame <= last; ++frame) {
        for (const auto& [control, since] : held)
            if (since < frame) touch(frame, "moved", static_cast<pf::HeldControl>(control));
        for (const Line& line : frames[frame]) {
            std::istringstream name(line.rest);
            std::string key;
            name >> key;
            const auto hostKey = pf::hostKeyByName(key);
            if ((line.kind != "keydown" && line.kind != "keyup") || !hostKey) {
                out << frame << ' ' << line.kind << line.rest << '\n';
                continue;
            }
            const pf::HeldControl control = pf::controlOf(*hostKey);
            EXPECT_TRUE(map.points[static_cast<int>(control)].has_value()) << key;
            if (line.kind == "keydown" && !held.count(static_cast<int>(control))) {
                held[static_cast<int>(control)] = frame;
                touch(frame, "began", control);
            } else if (line.kind == "keyup" && held.erase(static_cast<int>(control))) {
                touch(frame, "ended", control);
            }
        }
    }
    return out.str();
}

std::vector<nlohmann::json> JsonLines(const std::string& trace) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST(StageRun, TheFirstStageIsClearedThroughTouchesAloneAsByTheKeyboard) {
    pftest::TempDir dir;
    const std::string keyboard = PlayStage(dir, "bot", "--bot --record " + dir.file("keys.txt"));
    const std::string keys = ReadAll(dir.file("keys.txt"));
    ASSERT_NE(keys.find("keydown"), std::string::npos);

    const std::string touches = ToTouches(keys, PackagedKeyTouches(dir));
    ASSERT_EQ(touches.find("key"), std::string::npos);  // touches only
    dir.write("touches.txt", touches);
    const std::string first = PlayStage(dir, "touches", "--script " + dir.file("touches.txt"));
    const std::string second = PlayStage(dir, "again", "--script " + dir.file("touches.txt"));
    EXPECT_TRUE(first == second);  // the same script, the same bytes
    // The keyboard's run, which the bot ends a little after the clear, is the start of it.
    ASSERT_FALSE(keyboard.empty());
    EXPECT_TRUE(first.compare(0, keyboard.size(), keyboard) == 0);

    // The stage is cleared, its index advances once, the hero walks out and
    // the next stage loads and is played.
    int cleared = -1, advanced = -1, loaded = -1;
    std::set<int> indices;
    float clearX = 0.0f, walkedX = 0.0f;
    for (const nlohmann::json& line : JsonLines(first)) {
        ASSERT_FALSE(line.is_discarded());
        if (line["view"] != CXViewEntry::ID_VIEW_BATTLE || !line.contains("stage")) continue;
        const nlohmann::json& stage = line["stage"];
        const int frame = line["frame"], index = stage["index"], type = stage["gameover"];
        indices.insert(index);
        if (cleared < 0 && type == CXStageManager::ID_GAMEOVER_CLEAR) {
            cleared = frame;
            clearX = line["hero"]["pos"][0];
        }
        if (cleared >= 0 && advanced < 0 && index == 1) advanced = frame;
        if (advanced >= 0 && type == CXStageManager::ID_GAMEOVER_CLEAR && line.contains("hero"))
            walkedX = line["hero"]["pos"][0];
        if (advanced >= 0 && loaded < 0 && type == CXStageManager::ID_GAMEOVER_NONE && stage["tick"] == 0) loaded = frame;
    }
    EXPECT_GT(cleared, 0);
    EXPECT_GT(advanced, cleared - 1);
    EXPECT_EQ(indices, (std::set<int>{0, 1}));  // advanced exactly once
    EXPECT_GT(walkedX, clearX);                   // the walk-out
    EXPECT_GT(loaded, advanced);                  // the next stage's battle
}


// The first frame of a trace whose game-over type is `type`, or -1.
int FirstFrameOf(const std::vector<nlohmann::json>& lines, int type) {
    for (const nlohmann::json& line : lines)
        if (line.contains("stage") && line["stage"]["gameover"] == type) return line["frame"];
    return -1;
}

// A hero that keeps walking right on the third zone's first stage dies
// without an extra life: the continue offer comes. Paid with gems, the run
// goes on from the restart point with the price taken; left alone, the offer
// lapses and the run ends in the shop.
TEST(StageRun, ADeathOffersAContinueForGemsAndAnUnansweredOfferEndsInTheShop) {
    pftest::TempDir dir;
    const std::string flags = " --battle 20 --status ";
    dir.write("walk.txt", "2 keydown right\n");
    const auto walk = [&](const std::string& name, const std::string& script) {
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RUMBOLAX_EXECUTABLE +
                                    " --headless --size 320x180 --seed 1 --clock 1700000000 --frames 1500" + flags +
                                    dir.file(name + ".json") + " --save-dir " + dir.file(name + "-saves") +
                                    " --trace " + dir.file(name + ".jsonl") + " --script " + dir.file(script) +
                                    " > " + dir.file(name + ".log") + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.file(name + ".log")).substr(0, 4000);
        return std::make_pair(JsonLines(ReadAll(dir.file(name + ".jsonl"))),
                              nlohmann::json::parse(ReadAll(dir.file(name + ".json")), nullptr, false));
    };

    // Left alone: the death, the offer, its lapse (the run is left), the shop.
    const auto [alone, aloneStatus] = walk("alone", "walk.txt");
    const int death = FirstFrameOf(alone, CXStageManager::ID_GAMEOVER_CONTINUE);
    ASSERT_GT(death, 0) << "the walking hero never died";
    EXPECT_GT(FirstFrameOf(alone, CXStageManager::ID_GAMEOVER_LEAVE), death);
    EXPECT_EQ(aloneStatus["view"], CXViewEntry::ID_VIEW_SHOP);
    const int gems = aloneStatus["gems"];  // a new player's, untouched

    // Paid: the continue button once the offer shows; one gem for the first continue.
    const int tap = death + 60;
    dir.write("paid.txt", "2 keydown right\n" + std::to_string(tap) + " began 647 524\n" + std::to_string(tap + 1) +
                              " ended 647 524\n");
    const auto [paid, paidStatus] = walk("paid", "paid.txt");
    EXPECT_EQ(paidStatus["gems"], gems - 1);
    int resumed = -1;
    for (const nlohmann::json& line : paid)
        if (line["frame"] > tap && line.contains("hero") && line["stage"]["tick"] == 0) {
            resumed = line["frame"];
            EXPECT_FLOAT_EQ(line["hero"]["hp"].get<float>(), line["hero"]["maxhp"].get<float>());
            break;
        }
    EXPECT_GT(resumed, tap) << "the battle did not start again";
}

}  // namespace
