// Compiled stage maps read back by the game's map reader: a drawing compiled
// in memory becomes the tiles, spawners, items and markers it shows, and the
// packaged stages are sound maps of the game (one hero, a goal, known enemy
// and box records, every tile on its sheet).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/CXSystems.h"
#include "app/CXSystemsGames.h"
#include "assets_testing.h"
#include "data/CXMapLoader.h"
#include "data/CXStateLoader.h"
#include "data_fixtures.h"
#include "net/CXGameServer.h"
#include "tools/stagec/Stage.h"
#include "world/CXIDObject.h"
#include "world/CXMapTile.h"
#include "world/CXObject.h"
#include "world_factory_fixtures.h"

namespace {

const stagec::TileSheet kSheet{"sheet01", {"ground", "ledge", "deco"}};

const char* const kMapsLegend =
    "sheet sheet01\n"
    "G  tile ground  kind solid\n"
    "-  tile ledge   kind platform\n"
    "f  tile deco\n"
    "!  kind goal\n"
    "2  kind checkpoint1\n"
    "@  hero\n"
    "e  enemy 1  facing right\n"
    "$  item coin\n";

const char* const kStage =
    "legend zone.legend\n"
    "height 6\n"
    "grid\n"
    "..$...\n"
    "@.2.e!\n"
    "GG-fGG\n"
    "end\n";

std::string Compile(const std::string& stage) {
    stagec::Sources sources;
    sources.legend = [](const std::string& name, std::string& file, std::string& text) {
        file = name;
        text = kMapsLegend;
        return true;
    };
    sources.sheets = [](const std::string&) { return &kSheet; };
    std::string map;
    stagec::Diagnostics diags;
    EXPECT_TRUE(stagec::CompileStage("stage.txt", stage, sources, map, diags));
    return map;
}

class CompiledMap : public factorytest::WorldFactoryTest {};

TEST_F(CompiledMap, TheMapReaderBuildsWhatTheDrawingShows) {
    m_fs->files["tile_stage01.txt"] = Compile(kStage);
    Server().m_XUserInfo.m_iMyCharacter = 2;
    Systems().Create(SystemsSlot::MapLoader);
    CXMapLoader& map = *Systems().m_pXMapLoader;
    ASSERT_EQ(map.m_iRowCount, 6);
    ASSERT_EQ(map.m_iColCount, 6);
    EXPECT_TRUE(LogLines("Error CXMapLoader").empty());
    map.SetMap();
    EXPECT_TRUE(LogLines("Warning CXMapLoader").empty());
    constexpr float kCell = 54.0f;

    // Ground in row 5 (the drawing sits at the bottom of the six rows), each
    // tile's frame taken from its sheet cell.
    for (int col = 0; col < 6; ++col) {
        SCOPED_TRACE(col);
        auto* tile = dynamic_cast<CXMapTile*>(map.GetObj(0, 5, col));
        ASSERT_NE(tile, nullptr);
        const int sheetCell = col == 2 ? 1 : col == 3 ? 2 : 0;
        EXPECT_EQ(tile->m_iTileKind, col == 2 ? 2 : col == 3 ? 0 : 1);
        EXPECT_EQ(tile->m_fTexRect[2], kCell * static_cast<float>(sheetCell));
        EXPECT_EQ(tile->m_vPos.x, kCell * static_cast<float>(col));
        EXPECT_EQ(tile->m_vPos.y, kCell * 5);
    }
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 6; ++col) EXPECT_EQ(map.GetObj(0, row, col), nullptr);

    // The goal: a hidden kind-14 tile of layer 1; the checkpoint's place is recorded.
    auto* goal = dynamic_cast<CXMapTile*>(map.GetObj(1, 4, 5));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->m_iTileKind, 14);
    EXPECT_EQ(goal->m_bTileHidden, 1);
    EXPECT_EQ(Stage().m_XCheckPoint[1].m_vPos.x, kCell * 2);
    EXPECT_EQ(Stage().m_XCheckPoint[1].m_vPos.y, kCell * 4);

    // The enemy spawner carries its code and faces right; the hero's made its hero at once.
    const auto& spawners = List(CXObjManager::ID_LIST_SPAWNER);
    bool enemy = false;
    for (const CXObj* obj : spawners) {
        if (obj->m_iID != 1) continue;
        enemy = true;
        EXPECT_EQ(obj->m_vPos.x, kCell * 4);
        EXPECT_EQ(obj->m_XRenderDESC.m_iFlip, 0);
    }
    EXPECT_TRUE(enemy);
    ASSERT_EQ(List(CXObjManager::ID_LIST_HERO).size(), 1u);
    // Code 1001 with hero index 2: hero record 3, made as object 3.
    EXPECT_EQ(List(CXObjManager::ID_LIST_HERO).front()->m_iID, 3);

    // The coin at the centre of its cell.
    ASSERT_EQ(List(CXObjManager::ID_LIST_ITEM).size(), 1u);
    const CXObj* coin = List(CXObjManager::ID_LIST_ITEM).front();
    EXPECT_EQ(coin->m_iID, CXIDObject::ID_ITEM_COIN);
    EXPECT_EQ(coin->m_vPos.x, kCell * 2 + kCell / 2);
    EXPECT_EQ(coin->m_vPos.y, kCell * 3 + kCell / 2);
}

// The packaged stages, read from the build's data folder.
class PackagedStage : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        InstallFolderFs(RUMBOLAX_TEST_DATA_DIR);
        m_games.Create(GamesSlot::GameServer);
        using enum SystemsSlot;
        for (SystemsSlot slot : {Files, GlobalSettings, States}) m_systems.Create(slot);
    }
    // The map of `stage` (0-based), read but not built.
    CXMapLoader& Read(int stage) {
        m_games.m_pXGameServer->m_iStage = stage;
        m_systems.Create(SystemsSlot::MapLoader);
        return *m_systems.m_pXMapLoader;
    }
    CXSystemsGames m_games;
    CXSystems m_systems;
};

TEST_F(PackagedStage, EveryStageIsASoundMap) {
    struct Case {
        int stage;  // 0-based
        int zone;
    };
    for (const Case& c : {Case{0, 1}, Case{10, 2}, Case{13, 2}, Case{20, 3}}) {
        SCOPED_TRACE(c.stage);
        int width = 0, height = 0;
        const std::string sheet = "tile_stage0" + std::to_string(c.zone) + ".png";
        ASSERT_TRUE(assets_testing::pngSize(assets_testing::readBytes(assets_testing::dataPath(sheet)), width, height));
        ASSERT_EQ(width, 540);  // ten 54-pixel tiles a row
        const int tiles = (width / 54) * (height / 54);

        CXMapLoader& map = Read(c.stage);
        ASSERT_EQ(map.m_iRowCount, 82);
        ASSERT_GT(map.m_iColCount, 100);
        const auto& blocks = map.m_pXMapBlock;
        int heroes = 0, goals = 0, enemies = 0;
        for (const auto& row : map.m_pBlock)
            for (int v : row) {
                ASSERT_LT(v, map.m_iBlockCount);
                EXPECT_LE(v, tiles) << "a ground cell beyond the sheet";
            }
        for (const auto& layer : map.m_pBlockAtt)
            for (const auto& row : layer)
                for (int v : row) {
                    ASSERT_LT(v, map.m_iBlockCount);
                    if (v == 0) continue;
                    const XMapBlock& b = blocks[static_cast<size_t>(v)];
                    heroes += b.iObject == 1001;
                    goals += b.iAtt == 14;
                    if (b.iObject >= 1 && b.iObject < 500) {
                        ++enemies;
                        EXPECT_NE(m_systems.m_pXStateLoader->GetXState(1, b.iObject), nullptr) << b.iObject;
                    }
                    if (b.iObject >= 500 && b.iObject < 1000) {
                        EXPECT_NE(m_systems.m_pXStateLoader->GetXState(2, b.iObject - 500), nullptr) << b.iObject;
                    }
                }
        EXPECT_EQ(heroes, 1);
        EXPECT_GT(goals, 0);
        EXPECT_GT(enemies, 3);
    }
}

}  // namespace
