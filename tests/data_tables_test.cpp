/*
 * Loads the packaged state tables and global settings from the test data folder and checks them
 * against what the game relies on. The fixture puts the folder file system in place, then builds
 * fresh loaders for each test, which reads through m_states and m_global. Most checks turn an
 * object id into a record id by subtracting the table's offset, look the record up with GetXState
 * and test its numbers. Shared helpers list the ids and check the ranges that hold for a whole
 * row.
 */
#include <set>
#include <string>
#include <vector>

#include "data/CXStateGlobalLoader.h"
#include "data/CXStateLoader.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "data/CXTokenizer.h"
#include "data_fixtures.h"

// The packaged tables as the build installs them into its data folder.
namespace {

constexpr int kPlayerTable = CXStateLoader::ID_STATE_PLAYER;
constexpr int kEnemyTable = CXStateLoader::ID_STATE_ENEMY;
constexpr int kObject = CXStateLoader::ID_STATE_OBJECT;
constexpr int kPet = CXStateLoader::ID_STATE_PET;
constexpr int kStageTable = CXStateLoader::ID_STATE_STAGE;

// Enemy object ids of the object catalogue.
std::vector<int> enemyObjectIds() {
    std::vector<int> ids;
    // 5 to 56 gives 52 ids and the next line adds 6, so the enemy table is expected to hold 58
    // records.
    for (int id = 5; id <= 56; ++id) ids.push_back(id);
    for (int id : {59, 60, 87, 92, 105, 106}) ids.push_back(id);
    return ids;
}

// Box and hazard ids that a spawner of the object row can make (id - 186).
std::vector<int> spawnableObjectIds() {
    std::vector<int> ids;
    // Both ends count: 25 ids, which the offset of 186 turns into record ids 1 to 25.
    for (int id = 187; id <= 211; ++id) ids.push_back(id);
    return ids;
}

class DataPackagedTables : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Must come before the loaders are built: no test asks them to load, so they read their
        // tables during construction.
        InstallFolderFs(RUMBOLAX_TEST_DATA_DIR);
        m_states = std::make_unique<CXStateLoader>();
        m_global = std::make_unique<CXStateGlobalLoader>();
    }

    std::unique_ptr<CXStateLoader> m_states;
    std::unique_ptr<CXStateGlobalLoader> m_global;
};

TEST_F(DataPackagedTables, EveryTableReadsCleanlyToItsEndMarker) {
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(LogLines("Error").empty()) << LogLines("Error").front();
    EXPECT_TRUE(LogLines("Warning").empty());

    // Words leave no token behind: the tokens are exactly the records'
    // fields and one end marker, so no field is shifted.
    const char* files[] = {"state_player", "state_enemy", "state_object", "state_pet", "state_stage"};
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row) {
        SCOPED_TRACE(files[row]);
        const std::optional<std::string> text = CXSystemFiles::Load(files[row]);
        ASSERT_TRUE(text.has_value());
        const std::vector<std::string> tokens = CXTokenizer::Split(*text);
        // Starts at 1 for the end marker; a record with two attacks then adds 7 + 8 * 2 = 23
        // tokens.
        size_t expected = 1;
        for (int i = 0; i < m_states->GetStateCount(row); ++i) {
            const XStatePlayer& rec = m_states->m_pXState[row][i];
            // A negative attack count is taken as 0, since cast to size_t it would wrap to a huge
            // number.
            expected += 7 + 8 * static_cast<size_t>(std::max(rec.Attack, 0));
        }
        EXPECT_EQ(tokens.size(), expected);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back(), "#");
    }
    const std::vector<std::string> global = CXTokenizer::Split(*CXSystemFiles::Load("state_global"));
    ASSERT_EQ(global.size(), 36u);
    EXPECT_EQ(global.back(), "#");
    // With no stage records the loop above expects one token in that file, the end marker.
    EXPECT_EQ(m_states->GetStateCount(kStageTable), 0);
}

// Records of one row: unique ids, sane numbers.
void expectSaneRow(const CXStateLoader& states, int row) {
    std::set<int> ids;
    for (int i = 0; i < states.GetStateCount(row); ++i) {
        const XStatePlayer& rec = states.m_pXState[row][i];
        SCOPED_TRACE("iID " + std::to_string(rec.iID));
        EXPECT_TRUE(ids.insert(rec.iID).second) << "duplicate iID: the later record is never found";
        EXPECT_GT(rec.fHP, 0.0f);
        EXPECT_GE(rec.fSpeed, 0.0f);
        EXPECT_GE(rec.RegenTick, 0);
        for (int k = 0; k < rec.Attack; ++k) {
            const XStateAttack& a = rec.pXAttack[k];
            EXPECT_GE(a.fAP, 0.0f);
            EXPECT_GE(a.fPP, 0.0f);
            EXPECT_GE(a.iDelayInit, 0);
            EXPECT_GE(a.iDelay, 0);
            EXPECT_GE(a.iRate, 0);
            EXPECT_LE(a.iRate, 100);
        }
    }
}

TEST_F(DataPackagedTables, HeroesMatchWhatTheShopTellsThePlayer) {
    EXPECT_EQ(m_states->GetStateCount(kPlayerTable), 4);
    expectSaneRow(*m_states, kPlayerTable);
    for (int hero = 0; hero < 4; ++hero) {
        SCOPED_TRACE(hero);
        // Heroes count from 0 in the text table but from 1 in the records, so hero 0 is iID 1.
        const XStatePlayer* rec = m_states->GetXState(kPlayerTable, hero + 1);
        ASSERT_NE(rec, nullptr);
        ASSERT_NE(rec->GetAttack(0), nullptr) << "the first attack is the hero's base power";
        EXPECT_GT(rec->GetAttack(0)->fAP, 0.0f);
        EXPECT_GT(rec->fSpeed, 0.0f);
        // The cast drops the fraction, so 0.5 would fail: the value has to be at least 1.
        EXPECT_GT(static_cast<int>(rec->fDirecAfter), 0);
        EXPECT_EQ(rec->RegenTick, 0) << "a hero spawner with a period never creates its hero";
        // There are four records but texts for three heroes; asking for the fourth text would be
        // out of range and log an error.
        if (hero >= ID_HERO_TEXT_MAX) continue;
        // "... \nPOW: 1 \nHP: 4"
        const std::string desc = GetHeroText(hero, ID_LANGUAGE_US).strDesc;
        // Skips the 5 characters of the label. The rest of the text comes along, so from "POW: 1
        // \nHP: 4" ToFloat gets "1 \nHP: 4" and has to stop after the leading 1.
        const float pow = CXTokenizer::ToFloat(desc.substr(desc.find("POW: ") + 5));
        const float hp = CXTokenizer::ToFloat(desc.substr(desc.find("HP: ") + 4));
        EXPECT_FLOAT_EQ(rec->GetAttack(0)->fAP, pow);
        EXPECT_FLOAT_EQ(rec->fHP, hp);
    }
}

TEST_F(DataPackagedTables, EveryEnemyOfTheCatalogueHasARecordUnderItsSpawnerCode) {
    const std::vector<int> ids = enemyObjectIds();
    // Together with the unique ids and the lookups below, the equal count rules out records that
    // belong to no catalogue id.
    EXPECT_EQ(m_states->GetStateCount(kEnemyTable), static_cast<int>(ids.size()));
    expectSaneRow(*m_states, kEnemyTable);
    for (int id : ids) {
        SCOPED_TRACE("object id " + std::to_string(id));
        // Object id 5 is record 1 and object id 106 is record 102.
        const XStatePlayer* rec = m_states->GetXState(kEnemyTable, id - 4);
        ASSERT_NE(rec, nullptr);
        EXPECT_GE(rec->Attack, 1);
    }
    // Enemies whose second attack motion fires a shot have that attack.
    for (int id : {12, 19, 36}) EXPECT_NE(m_states->GetXState(kEnemyTable, id - 4)->GetAttack(1), nullptr) << id;
}

TEST_F(DataPackagedTables, EveryBoxASpawnerCanMakeHasARecordAndNoPeriod) {
    expectSaneRow(*m_states, kObject);
    for (int id : spawnableObjectIds()) {
        SCOPED_TRACE("object id " + std::to_string(id));
        const XStatePlayer* rec = m_states->GetXState(kObject, id - 186);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->RegenTick, 0) << "an object spawner with a period never creates its object";
    }
    // 198 is among the ids asserted in the loop above, so record 12 is known to exist here.
    EXPECT_GT(m_states->GetXState(kObject, 198 - 186)->fHP, 1.0f) << "the crate takes more than one hit";
}

TEST_F(DataPackagedTables, EveryPetHasItsTwoPlacesAndTheFightersCharge) {
    EXPECT_EQ(m_states->GetStateCount(kPet), 14);
    expectSaneRow(*m_states, kPet);
    for (int id = 114; id <= 127; ++id) {
        SCOPED_TRACE("object id " + std::to_string(id));
        const XStatePlayer* rec = m_states->GetXState(kPet, id - 113);
        ASSERT_NE(rec, nullptr);
        EXPECT_GE(rec->Attack, 2);
        // Ids 114 to 121, the first eight pets, need a period and a first attack with power; the
        // other six need only their two attack entries.
        if (id <= 121) {
            EXPECT_GT(rec->RegenTick, 0);
            EXPECT_GT(rec->GetAttack(0)->fAP, 0.0f);
        }
    }
}

// x and y are the top left corner, z the width and w the height. Touching the far edge is allowed:
// y 620 with height 100 ends at 720 and still fits.
bool inside(const PVRTVec4& r, float w, float h) {
    return r.x >= 0 && r.y >= 0 && r.z > 0 && r.w > 0 && r.x + r.z <= w && r.y + r.w <= h;
}

// Strict comparisons, so rectangles that merely share an edge do not overlap: one ending at x 100
// and one starting there are apart.
bool overlaps(const PVRTVec4& a, const PVRTVec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(DataPackagedTables, GlobalSettingsSuitTheScreenAndNestTheWindows) {
    ASSERT_NE(m_global->m_pXClipping, nullptr);
    ASSERT_NE(m_global->m_pXControl, nullptr);
    const XClipping& clip = *m_global->m_pXClipping;
    const PVRTVec2 screenHalf(640.0f, 360.0f);
    // Enemies appear out of view, between the create and the update windows,
    // and are only clipped where they would not be seen.
    auto wider = [](const PVRTVec2& a, const PVRTVec2& b) { return a.x > b.x && a.y > b.y; };
    // Each window must beat the previous one on both axes, so the chain from half the 1280 x 720
    // screen up to vMapSort is strictly nested.
    EXPECT_TRUE(wider(clip.vCreateEnemy, screenHalf));
    EXPECT_TRUE(wider(clip.vDeleteEnemy, clip.vCreateEnemy));
    EXPECT_TRUE(wider(clip.vMapSort, clip.vDeleteEnemy)) << "outside vMapSort nothing is updated to be clipped";
    EXPECT_GT(clip.vCollide.x, 0.0f);
    EXPECT_GT(clip.vCollide.y, 0.0f);
    EXPECT_GT(clip.iClipDeleteEnemy, 0);

    const XControl& control = *m_global->m_pXControl;
    // The second movement button has no rectangle of its own in the settings: it is the first one
    // moved right by its width, so the two share an edge.
    PVRTVec4 right = control.vMoveButton;
    right.x += right.z;
    const PVRTVec4* rects[] = {&control.vMoveButton, &right, &control.vThirdButton, &control.vTapArea};
    for (const PVRTVec4* r : rects) EXPECT_TRUE(inside(*r, 1280.0f, 720.0f));
    EXPECT_LT(right.x + right.z, 640.0f) << "movement buttons bottom-left";
    EXPECT_FLOAT_EQ(control.vMoveButton.y + control.vMoveButton.w, 720.0f);
    EXPECT_FALSE(overlaps(control.vTapArea, control.vMoveButton));
    EXPECT_FALSE(overlaps(control.vTapArea, right)) << "walking must not jump";
    EXPECT_FALSE(overlaps(control.vThirdButton, right));

    EXPECT_GE(m_global->GetFadeTick(), 10.0f);
    EXPECT_LE(m_global->GetFadeTick(), 20.0f);
    // The getter must hand out the loaded value itself, not a fallback that happens to lie within
    // the range.
    EXPECT_FLOAT_EQ(m_global->GetFadeTick(), *m_global->m_pfFadeTick);
}

}  // namespace
