/*
 * Checks how command-line arguments and touch scripts become the HostFlags that a desktop run
 * starts from. Argument tests go through one helper that hands a list to ParseHostFlags, which
 * reports success and fills the flags or an error text; the script test sets the script path
 * itself and calls LoadScript, which fills the run's event list. Refusals are matched by part of
 * their message, so the wording around that part can change freely. Files that must exist are
 * written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/HostFlags.h"
#include "platform_testing.h"

namespace {

// Takes the list by value because it puts a program name at index 0, as in a real argv; without it
// the first flag would sit in that slot. The pointers are borrowed, so the strings behind them
// must outlive the call.
bool parse(std::vector<const char*> args, HostFlags& flags, std::string& error) {
    args.insert(args.begin(), "rumbolax");
    return ParseHostFlags(static_cast<int>(args.size()), args.data(), flags, error);
}

TEST(HostFlagsTest, RunFlagsFillTheRunOptions) {
    HostFlags flags;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--frames", "200", "--screenshot", "50:a.png", "--screenshot", "92:b.png",
                       "--status", "s.json", "--trace", "t.jsonl", "--data", "d", "--save-dir", "s", "--seed", "7", "--clock", "1700000000"},
                      flags, error))
        << error;
    EXPECT_TRUE(flags.headless);
    EXPECT_EQ(flags.run.maxFrames.value_or(0), 200u);
    // Each use of --screenshot adds an entry in command-line order, so index 1 must be "92:b.png",
    // split into frame 92 and file b.png.
    ASSERT_EQ(flags.run.screenshots.size(), 2u);
    EXPECT_EQ(flags.run.screenshots[1].frame, 92u);
    EXPECT_EQ(flags.run.screenshots[1].file, "b.png");
    EXPECT_EQ(flags.statusFile, "s.json");
    EXPECT_EQ(flags.traceFile, "t.jsonl");
    EXPECT_EQ(flags.run.dataDir, "d");
    EXPECT_EQ(flags.run.saveDir, "s");
    EXPECT_EQ(flags.run.seedSalt, 7u);
    EXPECT_EQ(flags.run.clock.value_or(0), 1700000000);
}

TEST(HostFlagsTest, BotRecordAndSizeFlags) {
    HostFlags flags;
    std::string error;
    ASSERT_TRUE(parse({"--bot", "--bot-sheet", "sheet.png", "--bot-endless", "--record", "r.txt", "--size", "320x180",
                       "--decode-threads", "3"},
                      flags, error))
        << error;
    EXPECT_TRUE(flags.bot);
    EXPECT_TRUE(flags.botEndless);
    EXPECT_EQ(flags.run.decodeThreads, 3u);
    EXPECT_EQ(flags.botSheet, "sheet.png");
    EXPECT_EQ(flags.recordFile, "r.txt");
    EXPECT_EQ(flags.run.frameWidth, 320);
    EXPECT_EQ(flags.run.frameHeight, 180);
}

TEST(HostFlagsTest, BadFlagsAreRefusedWithAMessage) {
    // Each row pairs arguments with text the error must contain. Several sit at the edges: widths
    // 0 and 8193 are refused, as are -2 and 65 where 0 to 64 is allowed. "1x" shows that trailing
    // characters spoil a number, and "5:" has a frame but no file name.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--frames", "ten"}, "--frames needs a frame count"},
        {{"--frames", "-3"}, "--frames needs a frame count"},
        {{"--screenshot", "a.png"}, "--screenshot needs FRAME:FILE.png"},
        {{"--screenshot", "5:"}, "--screenshot needs FRAME:FILE.png"},
        {{"--clock", "-1"}, "--clock needs a Unix time"},
        {{"--seed", "1x"}, "--seed needs a number"},
        {{"--size", "320"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x180"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "8193x180"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "320x-1"}, "--size needs WIDTHxHEIGHT"},
        {{"--record"}, "--record needs a value"},
        {{"--bot-sheet", "s.png"}, "--bot-sheet needs --bot"},
        {{"--bot-endless"}, "--bot-endless needs --bot"},
        {{"--decode-threads", "-2"}, "--decode-threads needs a number from 0 to 64"},
        {{"--decode-threads", "65"}, "--decode-threads needs a number from 0 to 64, got 65"},
        {{"--server", "ftp://x/"}, "--server needs an http:// or https:// address"},
        {{"--server"}, "--server needs a value"},
        {{"--ca-file", "/nonexistent/ca.pem"}, "cannot read CA file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Fresh objects for each row, so a message left by an earlier row cannot satisfy this one.
        HostFlags flags;
        std::string error;
        EXPECT_FALSE(parse(c.args, flags, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(HostFlagsTest, OnlineFlagsNameTheServerTheCaAndTheStartMode) {
    pftest::TempDir dir;
    dir.write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
    HostFlags flags;
    std::string error;
    // The temporary string behind c_str() lasts until the full expression ends, which is after
    // parse has returned.
    ASSERT_TRUE(parse({"--server", "https://game.example/base", "--ca-file", dir.file("ca.pem").c_str(), "--online"},
                      flags, error))
        << error;
    // The address gains the closing slash it was given without.
    EXPECT_EQ(flags.server.value_or(""), "https://game.example/base/");
    EXPECT_EQ(flags.caFile, dir.file("ca.pem"));
    EXPECT_TRUE(flags.online);
    HostFlags none;
    ASSERT_TRUE(parse({}, none, error));
    EXPECT_FALSE(none.server);
    EXPECT_FALSE(none.online);
}

TEST(HostFlagsTest, ScriptsAreReadAndTheirErrorsNameTheFileAndLine) {
    pftest::TempDir dir;
    dir.write("good.txt", "# taps\n10 began 640 475\n11 ended 640 475\n50 back\n60 keydown space\n");
    dir.write("bad.txt", "10 began 640 475\n11 tap 1 2\n");
    HostFlags flags;
    std::string error;
    flags.scriptFile = dir.file("good.txt");
    ASSERT_TRUE(LoadScript(flags, error)) << error;
    // Five lines give four events, since the # line is a comment; index 2 is therefore the back
    // key.
    ASSERT_EQ(flags.run.script.size(), 4u);
    EXPECT_EQ(flags.run.script[2].kind, pf::ScriptEvent::Back);
    EXPECT_EQ(flags.run.script[3].key, pf::HostKey::Space);

    flags.scriptFile = dir.file("bad.txt");
    EXPECT_FALSE(LoadScript(flags, error));
    // The first line of bad.txt is valid, so the 2 shows that lines are counted from 1.
    EXPECT_NE(error.find("bad.txt: script line 2"), std::string::npos) << error;
    flags.scriptFile = dir.file("missing.txt");
    EXPECT_FALSE(LoadScript(flags, error));
    EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
}

}  // namespace
