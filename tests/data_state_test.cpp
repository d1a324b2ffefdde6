/*
 * Checks how table text turns into records and global settings, and what remains when the text is
 * missing, cut short or out of range. Both fixtures build their loader over an empty in-memory
 * file system, so the tests start without data and pass their text straight to LoadData. The two
 * loaders treat a second text differently: records are appended to their row until Release empties
 * it, while a complete set of settings replaces the one before. The collected log is part of the
 * contract, so tests clear it wherever earlier lines would blur a comparison.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/CXStateGlobalLoader.h"
#include "data/CXStateLoader.h"
#include "data_fixtures.h"

namespace {

using TableLines = std::vector<std::string>;
constexpr int kEnemyStates = CXStateLoader::ID_STATE_ENEMY;

// A loader whose packaged tables are all missing: every row starts empty.
class DataState : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InstallMemoryFs();
        // The constructor reads its tables at once, so the empty file system has to be in place
        // before this line. Its complaints about the missing tables are then dropped, leaving each
        // test with its own log lines.
        m_loader = std::make_unique<CXStateLoader>();
        m_log.clear();
    }

    std::unique_ptr<CXStateLoader> m_loader;
};

TEST_F(DataState, RecordsWithAndWithoutAttacksInFileOrder) {
    // A record is seven numbers, the last being the count of attacks, followed by eight numbers
    // for each attack. Record 7 therefore takes 7 + 2 * 8 = 23 tokens, and the 8 after them opens
    // the next record. The heading between the count and the attacks is all letters and yields no
    // token.
    m_loader->LoadData(
        "iID fHP fSpeed fSpeedAfter fDirecAfter RegenTick Attack\n"
        "7 12.5 3 4 100 300 2\n"
        "  wID fAP fPP fMinDist fMaxDist iDelayInit iDelay iRate\n"
        "  1 2 10 0 150 1 30 100\n"
        "  2 1.5 0 150 600 30 30 -5\n"
        "8 4 2 0 0 0 0\n"
        "9 1 0 0 0 0 0\n"
        "#end\n",
        kEnemyStates);
    ASSERT_EQ(m_loader->GetStateCount(kEnemyStates), 3);
    const XStatePlayer* a = m_loader->GetXState(kEnemyStates, 7);
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->fHP, 12.5f);
    EXPECT_FLOAT_EQ(a->fSpeed, 3.0f);
    EXPECT_FLOAT_EQ(a->fSpeedAfter, 4.0f);
    EXPECT_FLOAT_EQ(a->fDirecAfter, 100.0f);
    EXPECT_EQ(a->RegenTick, 300);
    ASSERT_EQ(a->Attack, 2);
    const XStateAttack& second = a->pXAttack[1];
    EXPECT_EQ(second.wID, 2);
    EXPECT_FLOAT_EQ(second.fAP, 1.5f);
    EXPECT_FLOAT_EQ(second.fMinDist, 150.0f);
    EXPECT_FLOAT_EQ(second.fMaxDist, 600.0f);
    EXPECT_EQ(second.iDelayInit, 30);
    EXPECT_EQ(second.iDelay, 30);
    EXPECT_EQ(second.iRate, -5);
    // GetAttack hands out a pointer into the list itself and answers null for an index below 0 or
    // from the count upwards.
    EXPECT_EQ(a->GetAttack(1), &a->pXAttack[1]);
    EXPECT_EQ(a->GetAttack(2), nullptr);
    EXPECT_EQ(a->GetAttack(-1), nullptr);

    // Attack 0: no list, and the next record's iID follows directly.
    const XStatePlayer* b = m_loader->GetXState(kEnemyStates, 8);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Attack, 0);
    EXPECT_EQ(b->pXAttack, nullptr);
    EXPECT_EQ(b->GetAttack(0), nullptr);
    EXPECT_EQ(m_loader->m_pXState[kEnemyStates][2].iID, 9);
    EXPECT_EQ(m_log, (TableLines{"#start ", "#end "}));
}

struct EndCase {
    const char* name;
    const char* text;
    int count;
};

TEST_F(DataState, TheTableEndsAtTheMarkerOrAtTheEndOfTheText) {
    // The marker counts only where a record would begin. In the last case the first record
    // announces one attack, so "#" is read as that attack's wID and the seven numbers after it
    // complete the attack; record 4 follows, and the final "#" ends the table.
    const EndCase cases[] = {
        {"marker alone", "#", 0},
        {"marker as a word", "#end", 0},
        {"empty text", "", 0},
        {"headings only", "Enemies: none yet\n", 0},
        {"no marker after the last record", "3 1 0 0 0 0 0", 1},
        {"tokens after the marker are ignored", "3 1 0 0 0 0 0 # 4 1 0 0 0 0 0", 1},
        {"a marker inside a record is a field", "3 1 0 0 0 0 1 # 1 0 0 0 0 0 0 4 1 0 0 0 0 0 #", 2},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXStateLoader& loader = *m_loader;
        // LoadData appends, so without this the counts would add up from case to case.
        loader.Release();
        loader.LoadData(c.text, kEnemyStates);
        EXPECT_EQ(loader.GetStateCount(kEnemyStates), c.count);
        EXPECT_TRUE(LogLines("Error").empty());
    }
}

TEST_F(DataState, TextEndingInsideARecordKeepsItWithZerosAndStops) {
    // Record 2 says three attacks but the text stops inside the second.
    m_loader->LoadData("1 5 0 0 0 0 0\n2 6 1.5 0 0 0 3\n 1 2 3 4 5 6 7 8\n 2 9", kEnemyStates);
    ASSERT_EQ(m_loader->GetStateCount(kEnemyStates), 2);
    const XStatePlayer* cut = m_loader->GetXState(kEnemyStates, 2);
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(cut->fHP, 6.0f);
    // Of the three announced attacks one is whole, one is begun and one is absent. The begun one
    // is kept with zeros, the absent one is dropped, and the count falls to 2 so that a loop up to
    // Attack stays inside the list.
    ASSERT_EQ(cut->Attack, 2) << "the count must match the attacks the text holds";
    EXPECT_EQ(cut->pXAttack[0].iRate, 8);
    EXPECT_EQ(cut->pXAttack[1].wID, 2);
    EXPECT_FLOAT_EQ(cut->pXAttack[1].fAP, 9.0f);
    EXPECT_FLOAT_EQ(cut->pXAttack[1].fPP, 0.0f);
    EXPECT_EQ(cut->pXAttack[1].iRate, 0);
    // One line for the whole cut, however many numbers are missing.
    EXPECT_EQ(LogLines("Error"),
              (TableLines{"Error CXStateLoader::LoadData row 1: the text ends inside record 2 "}));

    // Cut inside the seven record fields: the rest reads as 0.
    m_loader->Release();
    m_log.clear();
    // Only iID, fHP and fSpeed are present. The attack count is among the missing numbers, so it
    // reads 0 and no list is made.
    m_loader->LoadData("4 2.5 3", kEnemyStates);
    ASSERT_EQ(m_loader->GetStateCount(kEnemyStates), 1);
    const XStatePlayer& r = m_loader->m_pXState[kEnemyStates][0];
    EXPECT_FLOAT_EQ(r.fSpeed, 3.0f);
    EXPECT_EQ(r.RegenTick, 0);
    EXPECT_EQ(r.Attack, 0);
    EXPECT_EQ(r.pXAttack, nullptr);
    EXPECT_EQ(LogLines("Error").size(), 1u);
}

TEST_F(DataState, AHugeAttackCountReservesOnlyWhatTheTextHolds) {
    // Two thousand million fits an int, so the reader really sees that count; reserving room for
    // it would take many gigabytes. The eight numbers that follow make one attack.
    m_loader->LoadData("1 5 0 0 0 0 2000000000 1 2 3 4 5 6 7 8", kEnemyStates);
    const XStatePlayer* r = m_loader->GetXState(kEnemyStates, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Attack, 1);
    EXPECT_EQ(r->pXAttack[0].iRate, 8);
}

TEST_F(DataState, LookupFindsTheFirstMatchInAnyRow) {
    // Each row gets two records with iID 5, told apart by fHP 1 and 2, and one with iID 6.
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row)
        m_loader->LoadData("5 1 0 0 0 0 0 5 2 0 0 0 0 0 6 3 0 0 0 0 0 #", row);
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row) {
        SCOPED_TRACE(row);
        const XStatePlayer* r = m_loader->GetXState(row, 5);
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->fHP, 1.0f) << "the later record with the same iID is never found";
        EXPECT_NE(m_loader->GetXState(row, 6), nullptr);
        EXPECT_EQ(m_loader->GetXState(row, 7), nullptr);
    }
    // One step outside either end of the rows must give null, not an access beside the array.
    EXPECT_EQ(m_loader->GetXState(-1, 5), nullptr);
    EXPECT_EQ(m_loader->GetXState(CXStateLoader::ID_STATE_MAX, 5), nullptr);

    // A second text appends to the row; earlier records keep their place.
    m_loader->LoadData("7 9 0 0 0 0 0", kEnemyStates);
    // Three records from the loop above and one from this text; the new one sits at index 3.
    EXPECT_EQ(m_loader->GetStateCount(kEnemyStates), 4);
    EXPECT_FLOAT_EQ(m_loader->GetXState(kEnemyStates, 5)->fHP, 1.0f);
    EXPECT_FLOAT_EQ(m_loader->m_pXState[kEnemyStates][3].fHP, 9.0f);

    m_loader->Release();
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row) {
        EXPECT_EQ(m_loader->GetStateCount(row), 0);
        EXPECT_EQ(m_loader->GetXState(row, 5), nullptr);
    }
}

TEST_F(DataState, ConstructorReadsTheFiveTablesAndReportsMissingOnes) {
    // This replaces the fixture's file system, so the list of names asked for starts empty and
    // holds just this loader's reads.
    datatest::MemoryFs& fs = InstallMemoryFs();
    fs.files["state_player.txt"] = "1 4 10 10 100 0 0 #end";
    fs.files["state_pet.txt"] = "1 1 0 0 0 90 0 2 1 0 0 0 0 0 #end";
    m_log.clear();
    CXStateLoader loader;
    EXPECT_EQ(fs.asked, (TableLines{"state_player.txt", "state_enemy.txt", "state_object.txt", "state_pet.txt",
                               "state_stage.txt"}));
    EXPECT_EQ(loader.GetStateCount(CXStateLoader::ID_STATE_PLAYER), 1);
    // The pet table comes after two missing ones, so a failed table does not stop the rest from
    // loading. Its 14 numbers make two records without attacks.
    EXPECT_EQ(loader.GetStateCount(CXStateLoader::ID_STATE_PET), 2);
    EXPECT_EQ(loader.GetStateCount(kEnemyStates), 0);
    EXPECT_EQ(loader.GetXState(kEnemyStates, 1), nullptr);
    // The enemy, object and stage tables are missing, one identical line each.
    EXPECT_EQ(LogLines("Error"), (TableLines(3, "Error CXStateLoader::Load ")));
}

// ---- global settings

std::string globalSet(float base) {
    // The numbers run from base to base + 34. With base 1 each value equals its position in the
    // set, so the expected values in the tests can be read as positions.
    std::string text;
    for (int i = 0; i < 35; ++i) text += std::to_string(base + i) + " ";
    return text;
}

class DataGlobal : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InstallMemoryFs();
        // Built without a settings file, so the blocks are null until a test loads a text.
        m_global = std::make_unique<CXStateGlobalLoader>();
        m_log.clear();
    }

    std::unique_ptr<CXStateGlobalLoader> m_global;
};

TEST_F(DataGlobal, ThirtyFiveNumbersFillTheBlocksInOrder) {
    // Positions 1 to 11 fill the clipping block, 12 to 27 the control block, 28 to 34 the two
    // spare arrays, and 35 is the fade length.
    m_global->LoadData("Clipping " + globalSet(1) + "\n#end\n");
    ASSERT_NE(m_global->m_pXClipping, nullptr);
    ASSERT_NE(m_global->m_pXControl, nullptr);
    const XClipping& clip = *m_global->m_pXClipping;
    EXPECT_FLOAT_EQ(clip.vMapSort.x, 1);
    EXPECT_FLOAT_EQ(clip.vMapSort.y, 2);
    EXPECT_FLOAT_EQ(clip.vDeleteEnemy.x, 3);
    EXPECT_FLOAT_EQ(clip.vCreateEnemy.y, 6);
    EXPECT_FLOAT_EQ(clip.vRender.x, 7);
    EXPECT_FLOAT_EQ(clip.vCollide.y, 10);
    EXPECT_EQ(clip.iClipDeleteEnemy, 11);
    const XControl& control = *m_global->m_pXControl;
    EXPECT_FLOAT_EQ(control.vMoveButton.x, 12);
    EXPECT_FLOAT_EQ(control.vMoveButton.w, 15);
    EXPECT_FLOAT_EQ(control.vMoveDraw.x, 16);
    EXPECT_FLOAT_EQ(control.vThirdButton.y, 21);
    EXPECT_FLOAT_EQ(control.vTapArea.w, 27);
    EXPECT_FLOAT_EQ((*m_global->m_pfSpare3)[0], 28);
    EXPECT_FLOAT_EQ((*m_global->m_pfSpare4)[3], 34);
    EXPECT_FLOAT_EQ(*m_global->m_pfFadeTick, 35);
    EXPECT_FLOAT_EQ(m_global->GetFadeTick(), 35);
    // Equal addresses: the getter refers to the loaded block and makes no copy.
    EXPECT_EQ(&m_global->GetClipping(), m_global->m_pXClipping.get());
    EXPECT_EQ(m_log, (TableLines{"#start ", "#end "}));
}

TEST_F(DataGlobal, TheLastCompleteSetStands) {
    m_global->LoadData(globalSet(1) + globalSet(100) + "#");
    EXPECT_FLOAT_EQ(m_global->GetClipping().vMapSort.x, 100);
    // The second set starts at 100, so its 35th number is 100 + 34 = 134.
    EXPECT_FLOAT_EQ(m_global->GetFadeTick(), 134);

    // A cut-short set after a complete one does not replace it.
    m_global->LoadData(globalSet(1) + "500 501 502");
    // The 1 comes from this text's complete set, which replaced the 100 loaded above; 500 would
    // stand here if the unfinished set had been taken.
    EXPECT_FLOAT_EQ(m_global->GetClipping().vMapSort.x, 1);
    EXPECT_FLOAT_EQ(m_global->GetFadeTick(), 35);
    EXPECT_EQ(LogLines("Error"),
              (TableLines{"Error CXStateGlobalLoader::LoadData: the text ends inside a set of 35 numbers "}));
}

TEST_F(DataGlobal, AnOnlySetCutShortReadsZerosForTheRest) {
    // Six numbers fill the first three pairs of the clipping block. With no complete set to fall
    // back on, the cut one is used.
    m_global->LoadData("1080 648 900 500 700 400");
    ASSERT_NE(m_global->m_pXClipping, nullptr);
    EXPECT_FLOAT_EQ(m_global->m_pXClipping->vCreateEnemy.y, 400);
    EXPECT_FLOAT_EQ(m_global->m_pXClipping->vRender.x, 0);
    // A number the text lacks stays 0, although a written 0 at this position would be raised to 1.
    EXPECT_EQ(m_global->m_pXClipping->iClipDeleteEnemy, 0);
    // The block keeps the raw 0; it is GetFadeTick that puts the default in its place.
    EXPECT_FLOAT_EQ(*m_global->m_pfFadeTick, 0);
    EXPECT_FLOAT_EQ(m_global->GetFadeTick(), CXStateGlobalLoader::kDefaultFadeTick)
        << "a zero fade length would divide by zero";
    EXPECT_EQ(LogLines("Error").size(), 1u);
}

TEST_F(DataGlobal, WithoutSettingsTheBlocksStayNullAndTheDefaultsServe) {
    datatest::MemoryFs& fs = InstallMemoryFs();
    CXStateGlobalLoader missing;
    EXPECT_EQ(fs.asked, (TableLines{"state_global.txt"}));
    EXPECT_EQ(LogLines("Error"), (TableLines{"Error CXStateGlobalLoader::Load "}));
    EXPECT_EQ(missing.m_pXClipping, nullptr);
    EXPECT_EQ(missing.m_pXControl, nullptr);
    EXPECT_EQ(missing.m_pfFadeTick, nullptr);
    EXPECT_FLOAT_EQ(missing.GetFadeTick(), CXStateGlobalLoader::kDefaultFadeTick);
    // The getters fall back to the shared default objects themselves, so callers get a usable
    // reference even while the blocks are null.
    EXPECT_EQ(&missing.GetClipping(), &CXStateGlobalLoader::kDefaultClipping);
    EXPECT_EQ(&missing.GetControl(), &CXStateGlobalLoader::kDefaultControl);

    // A text with no number at all changes nothing either.
    m_log.clear();
    missing.LoadData("Global settings\n#end\n");
    EXPECT_EQ(missing.m_pXClipping, nullptr);
    EXPECT_EQ(LogLines("Error"), (TableLines{"Error CXStateGlobalLoader::LoadData: no settings "}));

    // A failed reload keeps what was loaded before.
    fs.files["state_global.txt"] = globalSet(1);
    // The file was added after construction, so nothing is picked up until this explicit load. The
    // second name does not exist and must leave the blocks alone.
    missing.Load("state_global");
    missing.Load("state_global_missing");
    ASSERT_NE(missing.m_pXClipping, nullptr);
    EXPECT_FLOAT_EQ(missing.GetFadeTick(), 35);
}

// A set whose one number at `position` (1 to 35) is `value`, the rest sane.
std::string globalSetWith(int position, const std::string& value) {
    // The other positions get 11 to 45, which lie inside every range tested below, so a warning
    // can come only from the number under test.
    std::string text;
    for (int i = 1; i <= 35; ++i) text += (i == position ? value : std::to_string(10 + i)) + " ";
    return text + "#";
}

TEST_F(DataGlobal, NumbersOutsideTheirRangeAreClampedWithOneLine) {
    using Get = float (*)(const CXStateGlobalLoader&);
    // Lambdas without captures convert to plain function pointers, which lets each case in the
    // table carry the reader for its field.
    const Get mapSortX = [](const CXStateGlobalLoader& g) { return g.GetClipping().vMapSort.x; };
    const Get collideY = [](const CXStateGlobalLoader& g) { return g.GetClipping().vCollide.y; };
    const Get clipFrames = [](const CXStateGlobalLoader& g) { return float(g.GetClipping().iClipDeleteEnemy); };
    const Get tapWidth = [](const CXStateGlobalLoader& g) { return g.GetControl().vTapArea.z; };
    const Get fade = [](const CXStateGlobalLoader& g) { return g.GetFadeTick(); };
    struct Case {
        const char* name;
        int position;
        std::string text;
        Get get;
        float kept;
        size_t lines;
    };
    // Each edge is tried from both sides: the limit itself passes silently, and a value just past
    // it returns to the limit with one warning. Clipping windows run from 0 to 100000, frame
    // counts and the fade length from 1 to 3600. The 61-digit and 11-digit numbers exceed what a
    // float and an int can hold and must still land on the upper limit.
    const Case cases[] = {
        {"window on the top edge", 1, "100000", mapSortX, 100000, 0},
        {"window just past it", 1, "100000.5", mapSortX, 100000, 1},
        {"window of a million million units", 1, "1000000000000", mapSortX, 100000, 1},
        {"window past the float range", 1, "1" + std::string(60, '0'), mapSortX, 100000, 1},
        {"window on the bottom edge", 10, "0", collideY, 0, 0},
        {"window just below it", 10, "-0.5", collideY, 0, 1},
        {"frames on the bottom edge", 11, "1", clipFrames, 1, 0},
        {"frames just below it", 11, "0", clipFrames, 1, 1},
        {"frames on the top edge", 11, "3600", clipFrames, 3600, 0},
        {"frames just past it", 11, "3601", clipFrames, 3600, 1},
        {"frames past the int range", 11, "99999999999", clipFrames, 3600, 1},
        {"rectangle past the edge", 26, "100001", tapWidth, 100000, 1},
        {"fade shorter than a frame", 35, "0.5", fade, 1, 1},
        {"fade on the top edge", 35, "3600", fade, 3600, 0},
        {"fade just past it", 35, "3600.5", fade, 3600, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings are counted per case, so those of the case before must go.
        m_log.clear();
        m_global->LoadData(globalSetWith(c.position, c.text));
        EXPECT_FLOAT_EQ(c.get(*m_global), c.kept);
        EXPECT_EQ(LogLines("Warning").size(), c.lines);
        EXPECT_EQ(LogLines("Error").size(), 0u);
    }
    // The spare numbers are nobody's and stay as written.
    m_global->LoadData(globalSetWith(28, "-5"));
    EXPECT_FLOAT_EQ((*m_global->m_pfSpare3)[0], -5);

    // Values the text cannot spell, as any other caller could pass them.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Direct {
        const char* name;
        double value, low, high, kept;
    };
    // NaN fails every ordered comparison, so a clamp built from plain "below" and "above" tests
    // would let it through; the expected result is the lower limit.
    const Direct direct[] = {
        {"NaN", std::nan(""), 1, 3600, 1},
        {"infinity", kInf, 0, 100000, 100000},
        {"minus infinity", -kInf, 0, 100000, 0},
        {"inside", 15, 1, 3600, 15},
    };
    for (const Direct& d : direct) {
        SCOPED_TRACE(d.name);
        m_log.clear();
        EXPECT_EQ(CXStateGlobalLoader::ClampSetting(35, d.value, d.low, d.high), d.kept);
        // An unchanged value logs nothing and a changed one logs a single line. NaN equals
        // nothing, so it falls on the side that expects a line.
        EXPECT_EQ(m_log.size(), d.value == d.kept ? 0u : 1u);
    }
}

}  // namespace
