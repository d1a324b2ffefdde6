/*
 * Runs the built executable as a child process and compares the files it leaves behind. One test
 * plays the same scripted battle three times with different decode thread settings and expects
 * identical trace text and identical last pictures; it also checks the trace line by line and
 * against the status file. The other starts a run whose trace cannot be opened and reads its exit
 * code and log. Each test writes into its own temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "app/CXViewEntry.h"
#include "platform_testing.h"

namespace {

using pftest::ReadFile;

// A closing newline adds no empty entry, so 40 newline-ended records count as 40 lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The executable with the developer start, a held key, a fixed seed and
// clock, writing its trace, its last frame (and, the first time, its status).
std::string RunBattle(const pftest::TempDir& out, const std::string& name, bool status,
                      const std::string& flags = "") {
    out.write("keys.txt", "3 keydown right\n20 keyup right\n22 keydown space\n23 keyup space\n");
    // The name goes into the save directory, trace, picture and log, so runs in one directory
    // neither share saves nor overwrite each other's results. Frames count from 0, so the last of
    // 40 is frame 39.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + RUMBOLAX_EXECUTABLE +
                                " --headless --battle 0 --frames 40 --seed 5 --clock 1700000000 --data " +
                                RUMBOLAX_TEST_DATA_DIR + " --save-dir " + out.path() + name + "-saves --script " +
                                out.file("keys.txt") + " --trace " + out.file(name + ".jsonl") + " --screenshot 39:" +
                                out.file(name + ".png") + " " + flags +
                                (status ? " --status " + out.file("status.json") : std::string()) + " > " +
                                out.file(name + ".log") + " 2>&1";
    // EXPECT is needed here: a fatal ASSERT returns without a value, which a function returning a
    // string cannot do.
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(out.file(name + ".log"));
    return ReadFile(out.file(name + ".jsonl"));
}

TEST(HostTrace, OneJsonLineAFrameWithTheBattleStateAndTheSameBytesEachRunWithAnyDecodeThreads) {
    pftest::TempDir out;
    const std::string first = RunBattle(out, "first", true);
    const std::vector<std::string> lines = Lines(first);
    ASSERT_EQ(lines.size(), 40u);
    for (unsigned f = 0; f < lines.size(); ++f) {
        SCOPED_TRACE(f);
        // With exceptions turned off, bad JSON yields a discarded value, which the object check
        // then reports with its frame number.
        const nlohmann::json line = nlohmann::json::parse(lines[f], nullptr, false);
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line["frame"], f);
        EXPECT_EQ(line["view"], CXViewEntry::ID_VIEW_BATTLE);
        EXPECT_EQ(line["lists"].size(), 16u);
        for (const char* key : {"playing", "gameover", "restart", "tick", "index"}) EXPECT_TRUE(line["stage"].contains(key)) << key;
        EXPECT_TRUE(line.contains("score"));
        EXPECT_TRUE(line.contains("combo"));
    }
    // Once the hero is made it is in every line.
    const nlohmann::json last = nlohmann::json::parse(lines.back());
    ASSERT_TRUE(last.contains("hero"));
    for (const char* key : {"pos", "vel", "motion", "hp", "maxhp", "flip"}) EXPECT_TRUE(last["hero"].contains(key)) << key;
    EXPECT_EQ(last["hero"]["pos"].size(), 3u);
    EXPECT_GT(last["hero"]["maxhp"].get<double>(), 0.0);
    EXPECT_EQ(last["stage"]["playing"], 1);

    // The status ends with the same battle state as the last line.
    const nlohmann::json status = nlohmann::json::parse(ReadFile(out.file("status.json")), nullptr, false);
    ASSERT_TRUE(status.is_object());
    EXPECT_EQ(status["hero"], last["hero"]);
    EXPECT_EQ(status["stage"], last["stage"]);
    EXPECT_EQ(status["score"], last["score"]);

    // Images decoded on one thread or many: the same trace and the same last frame.
    EXPECT_EQ(RunBattle(out, "second", false, "--decode-threads 1"), first);
    EXPECT_EQ(RunBattle(out, "third", false, "--decode-threads 6"), first);
    const std::string picture = ReadFile(out.file("first.png"));
    // Without this check, three empty pictures would compare equal and pass.
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(ReadFile(out.file("second.png")), picture);
    EXPECT_EQ(ReadFile(out.file("third.png")), picture);
}

TEST(HostTrace, AnUnwritableTraceIsRefusedBeforeTheRun) {
    pftest::TempDir out;
    const std::string command = std::string(RUMBOLAX_EXECUTABLE) + " --headless --frames 1 --trace " + out.path() +
                                "missing/trace.jsonl > " + out.file("log.txt") + " 2>&1";
    const int code = std::system(command.c_str());
    // std::system returns a wait status rather than the plain exit code, so it has to be unpacked
    // before comparing with 2.
    EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 2);
    EXPECT_NE(ReadFile(out.file("log.txt")).find("cannot write trace"), std::string::npos);
}

}  // namespace
