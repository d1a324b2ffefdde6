// The bot plays through the executable as a player would: on small maps
// written for it alone (compiled with the stage compiler and loaded through
// the normal map path, from a data folder of their own), on the first stage,
// and with its input recorded and replayed as a plain script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform_testing.h"
#include "tools/stagec/Stage.h"

namespace {

namespace fs = std::filesystem;

using pftest::ReadFile;

// A data folder: the build's packaged files, with the first stage's map
// replaced by `stage` compiled against the meadow's legend and tile sheet.
std::string PrepareData(const pftest::TempDir& dir, const std::string& stage) {
    const fs::path stages = fs::path(dir.path()) / "stages";
    fs::create_directories(stages);
    fs::copy_file(fs::path(RUMBOLAX_ASSET_SOURCE_DIR) / "stages" / "zone1.legend", stages / "zone1.legend");
    dir.write("stages/stage01.txt", stage);
    std::string map;
    stagec::Diagnostics diags;
    EXPECT_TRUE(stagec::CompileStageFile((stages / "stage01.txt").string(),
                                         (fs::path(RUMBOLAX_ASSET_SOURCE_DIR) / "images").string(), map, diags));
    for (const stagec::Diagnostic& d : diags.list()) ADD_FAILURE() << d.text();
    const fs::path data = fs::path(dir.path()) / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(RUMBOLAX_TEST_DATA_DIR))
        if (entry.path().filename() != "tile_stage01.txt") fs::create_symlink(entry.path(), data / entry.path().filename());
    dir.write("data/tile_stage01.txt", map);
    return data.string();
}

struct RunResult {
    nlohmann::json status;
    std::string trace;
    std::string log;
};

// One headless run of stage 0 with a fixed seed and clock; `name` keeps the files apart.
RunResult Play(const pftest::TempDir& dir, const std::string& name, const std::string& flags) {
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RUMBOLAX_EXECUTABLE +
                                " --headless --battle 0 --seed 3 --clock 1700000000 --save-dir " +
                                dir.file(name + "-saves") + " --status " + dir.file(name + ".json") + " --trace " +
                                dir.file(name + ".jsonl") + " " + flags + " > " + dir.file(name + ".log") + " 2>&1";
    RunResult run;
    const int code = std::system(command.c_str());
    run.log = ReadFile(dir.file(name + ".log"));
    EXPECT_EQ(code, 0) << run.log;
    run.status = nlohmann::json::parse(ReadFile(dir.file(name + ".json")), nullptr, false);
    run.trace = ReadFile(dir.file(name + ".jsonl"));
    return run;
}

// The lowest the hero's feet came (the smallest y) over a trace.
float HighestFeet(const std::string& trace) {
    float best = 1e9f;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.contains("hero")) best = std::min(best, j["hero"]["pos"][1].get<float>());
    }
    return best;
}

// Three small meadows, each with the goal on the right: a pit to jump, a
// two-cell step and an enemy standing in the way, and a wall seven cells
// high (above any jump) with a spring in front of it.
const char* const kPitMap =
    "legend zone1.legend\n"
    "height 16\n"
    "grid\n"
    "B..............................B\n"
    "B.........................!....B\n"
    "B..@......................!....B\n"
    "GGGGGGGGGG>...<GGGGGGGGGGGGGGGGG\n"
    "DDDDDDDDDD]...[DDDDDDDDDDDDDDDDD\n"
    "DDDDDDDDDD]~~~[DDDDDDDDDDDDDDDDD\n"
    "end\n"
    "grid\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "................................\n"
    "..........PPP...................\n"
    "..........PPP...................\n"
    "end\n";

const char* const kStepMap =
    "legend zone1.legend\n"
    "height 16\n"
    "grid\n"
    "B..............................B\n"
    "B..........................!...B\n"
    "B.........BBBB.............!...B\n"
    "B..@......BBBB......e......!...B\n"
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\n"
    "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\n"
    "end\n";

// The wall's top is row 8: seven cells above the ground's top at row 15.
const char* const kSpringMap =
    "legend zone1.legend\n"
    "height 17\n"
    "grid\n"
    "B..............BBBBBBBB.........B\n"
    "B..............BBBBBBBB.........B\n"
    "B..............BBBBBBBB.........B\n"
    "B..............BBBBBBBB.....!...B\n"
    "B..............BBBBBBBB.....!...B\n"
    "B..............BBBBBBBB.....!...B\n"
    "B..@...........BBBBBBBB.....!...B\n"
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\n"
    "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\n"
    "end\n"
    "grid\n"
    ".................................\n"
    ".................................\n"
    ".................................\n"
    ".................................\n"
    ".................................\n"
    ".................................\n"
    ".................................\n"
    ".............S...................\n"
    ".................................\n"
    "end\n";

// The meadow's boss penned on a platform three cells up: the hero's shots
// pass under its feet, so the duel never hurts it and is given up, and the
// bot walks on beneath it.
const char* const kPennedBossMap =
    "legend zone1.legend\n"
    "height 16\n"
    "grid\n"
    "B......................................B\n"
    "B......................................B\n"
    "B......................................B\n"
    "B.................:...O...:........!...B\n"
    "B.................(-------)........!...B\n"
    "B..................................!...B\n"
    "B..@...............................!...B\n"
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG\n"
    "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD\n"
    "end\n";

TEST(BotPlay, ClearsSmallMapsItHasNeverSeen) {
    const float kTile = 54.0f;
    const struct {
        const char* name;
        const char* map;
        float mustReach;  // the feet must come this high (y at most), world units
    } cases[] = {
        // Ground tops: row 13 on the pit's map, row 14 on the step's.
        {"pit", kPitMap, 13 * kTile - 100},
        {"step and enemy", kStepMap, 12 * kTile},
        // On the wall's top: the second jump peaks about 345 above the ground, the spring's far higher.
        {"spring", kSpringMap, 8 * kTile},
        {"a boss out of its shots' way", kPennedBossMap, 14 * kTile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pftest::TempDir dir;
        const std::string data = PrepareData(dir, c.map);
        const RunResult run = Play(dir, "bot", "--bot --size 320x180 --frames 900 --data " + data);
        ASSERT_TRUE(run.status.contains("bot")) << run.log;
        const nlohmann::json& stage = run.status["bot"]["stages"][0];
        EXPECT_EQ(stage["stage"], 0);
        EXPECT_TRUE(stage["cleared"].get<bool>()) << stage.dump();
        EXPECT_EQ(stage["deaths"], 0);
        EXPECT_EQ(stage["falls"], 0);
        EXPECT_LE(HighestFeet(run.trace), c.mustReach);
        // The run ends shortly after the clear, with its summary line.
        EXPECT_LT(run.status["frames"].get<int>(), 900);
        EXPECT_NE(run.log.find("bot: stage 0 cleared in"), std::string::npos) << run.log;
    }
}

TEST(BotPlay, ASmallFrameSizePlaysExactlyLikeTheFullSize) {
    pftest::TempDir dir;
    const std::string data = PrepareData(dir, kPitMap);
    const RunResult full = Play(dir, "full", "--bot --frames 160 --data " + data);
    const RunResult small = Play(dir, "small", "--bot --size 320x180 --frames 160 --data " + data);
    EXPECT_FALSE(full.trace.empty());
    EXPECT_EQ(small.trace, full.trace);
    EXPECT_EQ(small.status, full.status);
}

TEST(BotPlay, ARecordedRunReplaysAsAScript) {
    pftest::TempDir dir;
    const std::string data = PrepareData(dir, kStepMap);
    // A player's keys and a finger on the pause button and off it.
    dir.write("keys.txt",
              "3 keydown right\n20 keydown space\n21 keyup space\n40 began 1230 50 0\n41 ended 1230 50 0\n"
              "50 began 530 480 0\n51 ended 530 480 0\n70 keyup right\n");
    const RunResult played = Play(dir, "played", "--frames 90 --script " + dir.file("keys.txt") + " --record " +
                                               dir.file("played.txt") + " --data " + data);
    const RunResult replayed = Play(dir, "replayed", "--frames 90 --script " + dir.file("played.txt") + " --data " + data);
    EXPECT_EQ(replayed.trace, played.trace);
    EXPECT_EQ(replayed.status, played.status);

    // The bot's run becomes a plain script: the same trace, the same game.
    const RunResult bot = Play(dir, "bot", "--bot --size 320x180 --frames 400 --record " + dir.file("bot.txt") +
                                         " --data " + data);
    const RunResult script = Play(dir, "script", "--size 320x180 --frames " + std::to_string(bot.status["frames"].get<int>()) +
                                               " --script " + dir.file("bot.txt") + " --data " + data);
    EXPECT_NE(ReadFile(dir.file("bot.txt")).find("keydown right"), std::string::npos);
    EXPECT_EQ(script.trace, bot.trace);
    nlohmann::json botStatus = bot.status;
    botStatus.erase("bot");
    EXPECT_EQ(script.status, botStatus);
}

TEST(BotPlay, ClearsTheFirstStage) {
    pftest::TempDir dir;
    const RunResult run = Play(dir, "stage0", "--bot --size 320x180 --frames 3000 --bot-sheet " + dir.file("sheet.png"));
    const nlohmann::json& stage = run.status["bot"]["stages"][0];
    EXPECT_TRUE(stage["cleared"].get<bool>()) << run.log;
    std::printf("stage 0: %s\n", stage.dump().c_str());
    EXPECT_TRUE(fs::file_size(dir.file("sheet.png")) > 0);
}

}  // namespace
