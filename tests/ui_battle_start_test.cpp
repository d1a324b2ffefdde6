// The developer start: the host flags that ask for it and the core's hook
// that opens the battle on a stage with the saved or the given hero and pet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/CXDeveloperStart.h"
#include "desktop/HostFlags.h"
#include "ui_battle_fixtures.h"

namespace {

// One command line and its expected outcome. The three numbers are compared when ok is true and
// the error text when it is false, so refused rows carry zeros and accepted rows an empty string
// as fillers.
struct FlagCase {
    std::vector<const char*> args;
    bool ok;
    int stage, hero, pet;  // when ok and a battle was asked for
    const char* error;     // a part of the message when not ok
};

TEST(DeveloperStart, TheBattleFlagsParseAndRefuseWhatNoStageOrHeroHas) {
    // A flag that was not given must come out as this value. The row with pet 2 before stage 4
    // expects it for the hero, and also shows that the order of the flags does not matter.
    const int keep = XBattleStart::ID_KEEP;
    const FlagCase cases[] = {
        {{"--battle", "0"}, true, 0, keep, keep, ""},
        {{"--battle", "25", "--hero", "3", "--pet", "13"}, true, 25, 3, 13, ""},
        {{"--pet", "2", "--battle", "4"}, true, 4, keep, 2, ""},
        {{"--battle", "26"}, false, 0, 0, 0, "--battle 26 is out of range 0-25"},
        {{"--battle", "-1"}, false, 0, 0, 0, "--battle -1 is out of range"},
        {{"--battle", "one"}, false, 0, 0, 0, "--battle needs a number, got 'one'"},
        {{"--battle"}, false, 0, 0, 0, "--battle needs a value"},
        {{"--battle", "1", "--hero", "4"}, false, 0, 0, 0, "--hero 4 is out of range 0-3"},
        {{"--battle", "1", "--pet", "14"}, false, 0, 0, 0, "--pet 14 is out of range 0-13"},
        {{"--hero", "1"}, false, 0, 0, 0, "--hero and --pet need --battle"},
    };
    for (const FlagCase& c : cases) {
        // The parser gets the program name in front, as main would pass it, so argv[1] below is
        // the row's first flag.
        std::vector<const char*> argv = {"rumbolax"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(argv[1]);
        // Declared inside the loop so that a battle or message left by one row cannot satisfy the
        // next.
        HostFlags flags;
        std::string error;
        const bool ok = ParseHostFlags(static_cast<int>(argv.size()), argv.data(), flags, error);
        EXPECT_EQ(ok, c.ok) << error;
        if (!c.ok) {
            // A substring is enough: the row for -1 names just the start of its message.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        // Stops here when the optional is empty, since the next lines dereference it.
        ASSERT_TRUE(flags.battle.has_value());
        EXPECT_EQ(flags.battle->m_iStage, c.stage);
        EXPECT_EQ(flags.battle->m_iHero, c.hero);
        EXPECT_EQ(flags.battle->m_iPet, c.pet);
    }
    // Parsing succeeds without the battle flag, and the empty optional is how a normal start is
    // told from a developer start.
    HostFlags plain;
    std::string error;
    const char* argv[] = {"rumbolax", "--headless"};
    ASSERT_TRUE(ParseHostFlags(2, argv, plain, error));
    EXPECT_FALSE(plain.battle.has_value());
}

TEST(DeveloperStart, RefusesValuesOutsideTheGameAndAGameThatHasNotStarted) {
    // Stage 26 and -1, hero 4 and -2, and pet 14 each break one limit while the other values given
    // stay in range.
    const XBattleStart bad[] = {{26}, {-1}, {0, 4}, {0, -2}, {0, 0, 14}};
    for (const XBattleStart& start : bad) {
        // A fresh capture per start, so the count of one line belongs to this call alone.
        pftest::LogCapture log;
        EXPECT_FALSE(CXDeveloperStart::StartBattle(start));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines.front().find("out of range"), std::string::npos);
    }
    pftest::LogCapture log;
    // Stage 0 is in range, so this call gets past the range check and is refused because no game
    // runs in this test.
    EXPECT_FALSE(CXDeveloperStart::StartBattle({0}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find("has not started"), std::string::npos);
}

TEST(DeveloperStart, TheGivenHeroAndPetServeOneRunAndAreNeverSaved) {
    // Shared by both runs below: the second one starts from whatever the first left on disk.
    pftest::TempDir saves;
    struct Seen {
        int view = 0, stage = -1, hero = -1, pet = -1;
    };
    auto run = [&](const XBattleStart& start) {
        // Each callback overwrites the snapshot, so the state of the last one is returned. If none
        // came, the -1 defaults would fail the checks.
        Seen seen;
        battletest::RunBattle(start, 3, [&](unsigned) {
            seen = {battletest::View().m_iViewID, battletest::Server().m_iStage,
                    battletest::Server().m_XUserInfo.m_iMyCharacter, battletest::Server().m_XUserInfo.m_iMyPet};
        }, RUMBOLAX_TEST_DATA_DIR, saves.path());
        return seen;
    };
    // Hero 3 and pet 0 differ from a new player's 1 and 13, so a leak into the save would show in
    // the second run.
    const Seen given = run({7, 3, 0});
    EXPECT_EQ(given.view, CXViewEntry::ID_VIEW_BATTLE);
    EXPECT_EQ(given.stage, 7);
    EXPECT_EQ(given.hero, 3);
    EXPECT_EQ(given.pet, 0);
    // The next run keeps the saved choice: a new player's hero 1 and pet 13.
    const Seen saved = run({2});
    EXPECT_EQ(saved.stage, 2);
    EXPECT_EQ(saved.hero, 1);
    EXPECT_EQ(saved.pet, 13);
}

}  // namespace
