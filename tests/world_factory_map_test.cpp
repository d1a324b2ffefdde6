// The stage map reader: the file of the chosen stage, the format with its
// three layers, what every cell becomes (tiles with their frame, kind and
// list; spawners; items; markers and checkpoints), the creation order, and
// the defined outcome of invalid and cut-short maps.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/CXMapLoader.h"
#include "world/CXBox.h"
#include "world/CXItem.h"
#include "world/CXMapTile.h"
#include "world/CXObject.h"
#include "world_factory_fixtures.h"
#include "world_map_testing.h"

namespace {

using maptest::kCell;

// One block definition, reduced to the four columns the tests vary. Tests fill it positionally, so
// {0, 512, 0, 2} means att 0, object 512, item 0, motion 2. A column's meaning depends on the
// others: with an object code set, the item column gives the spawner's facing instead of naming an
// item.
struct Block {
    int att = 0;
    int object = 0;
    int item = 0;
    int motion = 0;
};

// A map text; blocks[0] is the unused definition 0. Layers 1 and 2 carry
// the given headers (their sizes are not read).
std::string MapText(const std::vector<Block>& blocks, int rows, int cols, const std::vector<int>& layer0,
                    const std::vector<int>& layer1, const std::vector<int>& layer2,
                    const std::string& header1 = "", const std::string& header2 = "") {
    // Writes the block count, one line per definition, then three layers. A cell value is an index
    // into `blocks`, so callers keep entry 0 as a blank and let 0 mean an empty cell. The 9s and
    // trailing zeros only fill columns the tests leave alone.
    std::ostringstream out;
    out << blocks.size() << "\n";
    for (size_t n = 0; n < blocks.size(); ++n) {
        const Block& b = blocks[n];
        out << "Block" << n << " 9 9 9 " << b.att << " " << b.object << " " << b.item << " " << b.motion
            << " 0 0 0 0 0\n";
    }
    // Breaks the line after every `cols` cells. The cell count is not checked against rows x cols,
    // so each caller must pass full layers, and a non-empty layer needs cols above 0 because of
    // the modulo.
    auto layer = [&](const std::string& header, const std::vector<int>& cells) {
        out << header << "\n";
        for (size_t i = 0; i < cells.size(); ++i) out << cells[i] << ((i + 1) % size_t(cols) == 0 ? "\n" : " ");
    };
    const std::string size = " " + std::to_string(rows) + " " + std::to_string(cols);
    layer("Layer0" + size, layer0);
    // An empty header argument selects the default with the true size, so only tests about wrong
    // headers need to pass one.
    layer(header1.empty() ? "Layer1" + size : header1, layer1);
    layer(header2.empty() ? "Layer2" + size : header2, layer2);
    return out.str();
}

// Adds map loading to the battle fixture. A test first loads a text, which only reads it, and then
// calls SetMap, which creates the objects that the grids and the manager's lists are checked for.
class MapTest : public factorytest::WorldFactoryTest {
protected:
    // The battle's map loader reading `text` as the first stage's map.
    CXMapLoader& LoadMap(const std::string& text) {
        // The text must be in place before Create, because constructing the loader already reads
        // the file. The name fits only while the server's stage is still 0.
        m_fs->files["tile_stage01.txt"] = text;
        Systems().Create(SystemsSlot::MapLoader);
        return *Systems().m_pXMapLoader;
    }

    // Gives null both for an empty cell and for an object that is not a tile, so one null check in
    // a test covers presence and type.
    CXMapTile* Tile(CXMapLoader& map, int grid, int row, int col) {
        return dynamic_cast<CXMapTile*>(map.GetObj(grid, row, col));
    }
};

TEST_F(MapTest, EmptyMapReadsCleanlyAndBuildsNothing) {
    // The smallest complete map: no definitions and three headers without cells. It must pass
    // without any loader message, which separates a valid empty map from a missing or broken one.
    CXMapLoader& map = LoadMap("0\nLayer0 0 0\nLayer1 0 0\nLayer2 0 0\n");
    EXPECT_EQ(map.m_iBlockCount, 0);
    EXPECT_EQ(map.m_iRowCount, 0);
    EXPECT_EQ(map.m_iColCount, 0);
    map.SetMap();
    EXPECT_EQ(ObjectCount(), 0u);
    EXPECT_TRUE(LogLines("Error CXMapLoader").empty());
    EXPECT_TRUE(LogLines("Warning CXMapLoader").empty());
    // The tiles per row come from the sheet, 540 / 54 = 10, and not from the map, so the value is
    // logged even when there are no cells.
    EXPECT_EQ(LogLines("m_iTileRowCount = 10").size(), 1u);
}

TEST_F(MapTest, MissingMapFileLeavesTheStageEmpty) {
    // Skips LoadMap on purpose, so no map file exists. The failure is logged once while loading,
    // and SetMap must still be callable afterwards.
    Systems().Create(SystemsSlot::MapLoader);
    CXMapLoader& map = *Systems().m_pXMapLoader;
    EXPECT_EQ(LogLines("Error CXMapLoader::Load ").size(), 1u);
    EXPECT_EQ(map.m_iRowCount, 0);
    map.SetMap();
    EXPECT_EQ(ObjectCount(), 0u);
}

TEST_F(MapTest, TheChosenStageNamesTheFile) {
    // Stages count from 0 and file names from 1 with two digits: stage 0 asks for 01 and stage 9
    // for 10, which covers both the padded and the unpadded form.
    const struct {
        int stage;
        const char* file;
    } cases[] = {{0, "tile_stage01.txt"}, {9, "tile_stage10.txt"}, {24, "tile_stage25.txt"}};
    for (const auto& c : cases) {
        Server().m_iStage = c.stage;
        m_fs->asked.clear();
        // Construction alone triggers the file request. None of these files exist in the memory
        // file system, as only the requested name matters; comparing the whole list also proves
        // that nothing else was asked for.
        CXMapLoader map;
        EXPECT_EQ(m_fs->asked, std::vector<std::string>{c.file}) << c.stage;
    }
}

TEST_F(MapTest, GroundTilesCarryPositionFrameAndKind) {
    // Block 1 a solid tile, block 12 an icy platform (kind 19), block 2 a hurting ceiling.
    std::vector<Block> blocks(13);
    // Thirteen entries make index 12 valid. The number is chosen so that the tile lies beyond the
    // first sheet row, which tests both parts of the frame calculation.
    blocks[1].att = 1;
    blocks[2].att = 7;
    blocks[12].att = 19;
    CXMapLoader& map = LoadMap(MapText(blocks, 2, 3, {1, 0, 12, 0, 2, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}));
    map.SetMap();

    // Top row first, each row from the left.
    ASSERT_EQ(List(3).size(), 4u);
    EXPECT_EQ(List(3)[0], map.GetObj(0, 0, 0));
    EXPECT_EQ(List(3)[1], map.GetObj(0, 0, 2));
    EXPECT_EQ(List(3)[2], map.GetObj(0, 1, 1));
    EXPECT_EQ(List(3)[3], map.GetObj(0, 1, 2));
    EXPECT_EQ(map.GetObj(0, 0, 1), nullptr);

    CXMapTile* icy = Tile(map, 0, 0, 2);
    ASSERT_NE(icy, nullptr);
    EXPECT_EQ(icy->m_iID, 231);
    EXPECT_EQ(icy->m_iListType, 3);
    EXPECT_FLOAT_EQ(icy->m_vPos.x, 2 * kCell);
    EXPECT_FLOAT_EQ(icy->m_vPos.y, 0);
    EXPECT_FLOAT_EQ(icy->m_vSize.x, kCell);
    EXPECT_FLOAT_EQ(icy->m_vSize.y, kCell);
    // On the ground layer att 19 turns into kind 2 plus the second flag. On an upper layer the
    // same att stays 19 with the flag clear, as SpecialKindsChooseListKindAndVisibility checks.
    EXPECT_EQ(icy->m_iTileKind, 2);
    EXPECT_EQ(icy->m_bTileSecond, 1);
    EXPECT_EQ(icy->m_bTileHidden, 0);
    // Block 12 on a sheet of ten tiles a row: second row, second column.
    const float frame[6] = {kCell, kCell, kCell, kCell, kCell, kCell};
    // Entries 2 and 3 are the frame's left and top offset. Blocks count from 1 on the sheet, so
    // block 12 is tile 11: 11 % 10 = 1 column and 11 / 10 = 1 row, each one cell. That is why all
    // six values are equal here.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(icy->m_fTexRect[i], frame[i]) << i;

    CXMapTile* hurting = Tile(map, 0, 1, 1);
    ASSERT_NE(hurting, nullptr);
    EXPECT_EQ(hurting->m_iTileKind, 7);
    EXPECT_EQ(hurting->m_bTileSecond, 0);
    EXPECT_FLOAT_EQ(hurting->m_vPos.x, kCell);
    EXPECT_FLOAT_EQ(hurting->m_vPos.y, kCell);
    EXPECT_FLOAT_EQ(hurting->m_fTexRect[2], kCell);  // block 2: first row, second column
    EXPECT_FLOAT_EQ(hurting->m_fTexRect[3], 0);

    // The reading tables are freed; the object grids stay.
    EXPECT_TRUE(map.m_pXMapBlock.empty());
    EXPECT_TRUE(map.m_pBlock.empty());
    EXPECT_TRUE(map.m_pBlockAtt[0].empty());
    EXPECT_EQ(map.m_pObj[0].size(), 2u);
}

// Block 12 is tile 11. With 20 tiles per row it stays in the first row at column 11; with 10 it
// moves to row 1, column 1. A width of 30 holds no whole tile, so the count falls back to 10 with
// a warning, while a missing texture falls back silently.
TEST_F(MapTest, TileSheetWidthSetsTilesPerRow) {
    const struct {
        int width;  // 0: the slot holds no texture
        int perRow;
        size_t warnings;
        float frameX, frameY;  // of block 12
    } cases[] = {
        {1080, 20, 0, 11 * kCell, 0}, {540, 10, 0, kCell, kCell}, {30, 10, 1, kCell, kCell}, {0, 10, 0, kCell, kCell},
    };
    std::vector<Block> blocks(13);
    blocks[12].att = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        m_log.clear();
        // The width goes in through the texture pointer, so this has to happen before the pointer
        // is cleared for the last case.
        Slot(factorytest::kTileSheetSlot)->m_pBitmap->m_pTexture->width = c.width;
        _MyBitmap* sheet = Slot(factorytest::kTileSheetSlot)->m_pBitmap;
        pf::Texture* texture = sheet->m_pTexture;
        if (c.width == 0) sheet->m_pTexture = nullptr;
        CXMapLoader& map = LoadMap(MapText(blocks, 1, 1, {12}, {0}, {0}));
        map.SetMap();
        // Put back before any check, since a failing ASSERT leaves the test at once and the bitmap
        // would stay without its texture.
        sheet->m_pTexture = texture;
        EXPECT_EQ(map.m_iTileRowCount, c.perRow);
        EXPECT_EQ(LogLines("m_iTileRowCount = " + std::to_string(c.perRow)).size(), 1u);
        EXPECT_EQ(LogLines("Warning CXMapLoader::SetMap: tile sheet narrower").size(), c.warnings);
        // Read through the new loader's grid and not from the manager's lists, so a tile from an
        // earlier round cannot be mistaken for this one.
        CXMapTile* tile = Tile(map, 0, 0, 0);
        ASSERT_NE(tile, nullptr);
        EXPECT_FLOAT_EQ(tile->m_fTexRect[2], c.frameX);
        EXPECT_FLOAT_EQ(tile->m_fTexRect[3], c.frameY);
    }
}

TEST_F(MapTest, UpperLayersTakeTheGroundLayersSize) {
    // The last cell of each upper layer has index 5. With the ground layer's 3 columns that is row
    // 1, column 2; with the claimed 5 columns it would be row 1, column 0, and a 1 x 1 layer would
    // not reach it at all.
    std::vector<Block> blocks(2);
    blocks[1].att = 5;
    // Their own headers claim 5 x 5 and 1 x 1; the cells are read as 2 x 3.
    CXMapLoader& map = LoadMap(MapText(blocks, 2, 3, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1},
                                       "Layer1 5 5", "Layer2 1 1"));
    EXPECT_TRUE(LogLines("Warning CXMapLoader").empty());
    map.SetMap();
    EXPECT_NE(Tile(map, 1, 1, 2), nullptr);
    EXPECT_NE(Tile(map, 2, 0, 0), nullptr);
    EXPECT_NE(Tile(map, 2, 1, 2), nullptr);
    EXPECT_EQ(List(4).size(), 3u);
}

TEST_F(MapTest, SpecialKindsChooseListKindAndVisibility) {
    // What one upper-layer cell must become. The rows show that an object code from the 1500s
    // decides list and kind over att: {3, 1506} gives kind 2, and {0, 1505} makes a tile although
    // att 0 alone makes nothing.
    struct Case {
        Block block;
        int list;
        int kind;
        bool hidden;
    };
    const Case cases[] = {
        {{9, 0}, 11, 9, false},       {{10, 0}, 11, 10, false},     {{12, 0}, 11, 12, false},
        {{13, 0}, 11, 13, true},      {{11, 0}, 4, 0, false},       {{17, 0}, 4, 1, false},
        {{18, 0}, 4, 2, false},       {{14, 0}, 4, 14, true},       {{15, 0}, 4, 15, true},
        {{16, 0}, 4, 16, true},       {{20, 0}, 4, 20, true},       {{21, 0}, 4, 21, true},
        {{29, 0}, 4, 29, true},       {{5, 0}, 4, 5, false},        {{19, 0}, 4, 19, false},
        {{1, 1500}, 11, 9, false},    {{1, 1502}, 4, 0, false},     {{0, 1505}, 4, 1, false},
        {{3, 1506}, 4, 2, false},     {{30, 0}, 4, 30, false},
    };
    std::vector<Block> blocks(1);
    std::vector<int> row;
    for (const Case& c : cases) {
        // The index is taken before the push, and entry 0 is already there, so case 0 becomes
        // block 1 in column 0, case 1 block 2 in column 1, and so on.
        row.push_back(static_cast<int>(blocks.size()));
        blocks.push_back(c.block);
    }
    const int cols = static_cast<int>(row.size());
    CXMapLoader& map = LoadMap(MapText(blocks, 1, cols, std::vector<int>(row.size(), 0), row, std::vector<int>(row.size(), 0)));
    map.SetMap();
    for (int col = 0; col < cols; ++col) {
        const Case& c = cases[col];
        SCOPED_TRACE(testing::Message() << "kind " << c.block.att << " code " << c.block.object);
        CXMapTile* tile = Tile(map, 1, 0, col);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->m_iListType, c.list);
        EXPECT_EQ(tile->m_iTileKind, c.kind);
        EXPECT_EQ(tile->m_bTileHidden, c.hidden ? 1 : 0);
        EXPECT_EQ(tile->m_bTileSecond, 0);
        EXPECT_FLOAT_EQ(tile->m_vPos.x, col * kCell);
    }
}

TEST_F(MapTest, MarkerAndCheckpointsGoToTheStageManager) {
    // Kind 16 sets the marker. The odd kinds 21 to 29 set checkpoint (kind - 21) / 2, so 25 gives
    // checkpoint 2. Kind 22 lies between them and must not set a position. The cells are split
    // over layers 1 and 2 to show that both are searched.
    std::vector<Block> blocks = {{}, {16}, {21}, {23}, {25}, {27}, {29}, {22}, {0}};
    CXMapLoader& map = LoadMap(MapText(blocks, 2, 4, {0, 0, 0, 0, 0, 0, 0, 0}, {7, 2, 3, 1, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 4, 5, 6, 8}));
    map.SetMap();
    EXPECT_FLOAT_EQ(Stage().m_vMarker.x, 3 * kCell);
    EXPECT_FLOAT_EQ(Stage().m_vMarker.y, 0);
    const PVRTVec3 expected[5] = {{kCell, 0, 0}, {2 * kCell, 0, 0}, {0, kCell, 0}, {kCell, kCell, 0}, {2 * kCell, kCell, 0}};
    for (int n = 0; n < 5; ++n) {
        EXPECT_FLOAT_EQ(Stage().m_XCheckPoint[n].m_vPos.x, expected[n].x) << n;
        EXPECT_FLOAT_EQ(Stage().m_XCheckPoint[n].m_vPos.y, expected[n].y) << n;
        EXPECT_EQ(Stage().m_XCheckPoint[n].m_bReached, 0);
    }
    EXPECT_TRUE(Tile(map, 1, 0, 0)->m_bTileHidden);  // a checkpoint trigger, no position
    EXPECT_EQ(map.GetObj(2, 1, 3), nullptr);            // kind 0 makes nothing
}

TEST_F(MapTest, SpawnersAndItemsComeBottomRowFirstAndStayOutOfTheGrids) {
    // Blocks: 1 a coin (item 1), 2 an enemy spawner, 3 a gold bar (item 5).
    std::vector<Block> blocks = {{}, {0, 0, 1}, {0, 1, 0}, {0, 0, 5}};
    // Worked through: row 2 gives 3 and 1, row 1 gives 3, row 0 gives 1 and the spawner, then
    // layer 2 gives 3. As item ids are 253 plus the item number, the list reads 258, 254, 258,
    // 254, 258.
    CXMapLoader& map = LoadMap(MapText(blocks, 3, 2, {0, 0, 0, 0, 0, 0},  //
                                       {1, 2, 0, 3, 3, 1},                   // layer 1, rows 0 to 2
                                       {3, 0, 0, 0, 0, 0}));                 // layer 2, row 0
    map.SetMap();
    ASSERT_EQ(List(7).size(), 5u);
    const float ys[] = {2 * kCell, 2 * kCell, kCell, 0, 0};  // layer 1 bottom up, then layer 2
    const float xs[] = {0, kCell, kCell, 0, 0};
    const int ids[] = {258, 254, 258, 254, 258};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CXObj* item = List(7)[i];
        EXPECT_EQ(item->m_iID, ids[i]);
        // Items are placed by the centre of their cell, while tiles and spawners use its corner,
        // hence the added half cell.
        EXPECT_FLOAT_EQ(item->m_vPos.x, xs[i] + kCell / 2);
        EXPECT_FLOAT_EQ(item->m_vPos.y, ys[i] + kCell / 2);
    }
    // The spawner has a list of its own, so it does not interrupt the item order checked above.
    ASSERT_EQ(List(1).size(), 1u);
    for (int grid = 1; grid < 3; ++grid)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) EXPECT_EQ(map.GetObj(grid, row, col), nullptr);
}

TEST_F(MapTest, SpawnerCellsCarryCodeFacingParameterAndDepth) {
    // 1: enemy 1 facing right with parameter 2; 2: the crate (code 512) facing left, motion parameter 2.
    std::vector<Block> blocks = {{}, {0, 1, 1, 2}, {0, 512, 0, 2}};
    // With 4 columns, index 6 is row 1, column 2 and index 8 is row 2, column 0.
    CXMapLoader& map = LoadMap(MapText(blocks, 3, 4, std::vector<int>(12, 0), {0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 0},
                                       std::vector<int>(12, 0)));
    map.SetMap();
    ASSERT_EQ(List(1).size(), 2u);
    // The bottom row comes first: the enemy spawner at (row 2, col 0).
    auto* enemySpawner = dynamic_cast<CXObject*>(List(1)[0]);
    ASSERT_NE(enemySpawner, nullptr);
    EXPECT_EQ(enemySpawner->m_iID, 1);
    EXPECT_EQ(enemySpawner->m_iRegenKind, CXObject::ID_REGEN_ENEMY);
    EXPECT_FLOAT_EQ(enemySpawner->m_vPos.x, 0);
    EXPECT_FLOAT_EQ(enemySpawner->m_vPos.y, 2 * kCell);
    EXPECT_FLOAT_EQ(enemySpawner->m_vPos.z, 0);  // enemy spawners lie on depth 0
    EXPECT_FLOAT_EQ(enemySpawner->m_vSize.x, kCell);
    EXPECT_FLOAT_EQ(enemySpawner->m_vSize.y, kCell);
    // The item column holds the facing here: 1 leaves the sprite unflipped, and 0 flips it, as the
    // crate's spawner shows below.
    EXPECT_EQ(enemySpawner->m_XRenderDESC.m_iFlip, 0);
    EXPECT_EQ(enemySpawner->m_XRenderDESC.m_iSprite, 2);
    EXPECT_TRUE(List(9).empty());

    // The crate's spawner at (row 1, col 2): depth = 1 row from the bottom x 4 columns + 2.
    auto* objectSpawner = dynamic_cast<CXObject*>(List(1)[1]);
    ASSERT_NE(objectSpawner, nullptr);
    EXPECT_FLOAT_EQ(objectSpawner->m_vPos.z, 6);
    EXPECT_EQ(objectSpawner->m_XRenderDESC.m_iFlip, 1);
    // Code 512 stands for object record 12, as object codes start after 500. The crate is already
    // in its list when SetMap returns, while the enemy spawner has added nothing to list 9.
    ASSERT_EQ(List(6).size(), 1u);
    CXObj* crate = List(6).front();
    // The crate stands at the centre of the spawner's cell, shifted by 10 and 27. It does not take
    // over the spawner's flip, and parameter 2 becomes motion 1, counted from 0.
    EXPECT_FLOAT_EQ(crate->m_vPos.x, 2 * kCell + kCell / 2 + 10);
    EXPECT_FLOAT_EQ(crate->m_vPos.y, kCell + kCell / 2 + 27);
    EXPECT_FLOAT_EQ(crate->m_vPos.z, -7);
    EXPECT_EQ(crate->m_XRenderDESC.m_iFlip, 0);
    EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, 1);
}

TEST_F(MapTest, ItemCodesNameItemsEffectItemsAndBoxObjects) {
    // One item code and its expected object; list -1 means that none is made. The id offset
    // depends on the range: 1 + 253 = 254, 501 - 237 = 264, 1001 - 789 = 212. Code 500 still falls
    // in the first range, giving 753, which names no object. Motion counts from 1 in the map and
    // from 0 in the object, with 0 staying 0.
    struct Case {
        int code, motion;
        int id;
        int list;
        float offsetY;
        int firstMotion;
    };
    const Case cases[] = {
        {1, 0, 254, 7, 0, 0}, {2, 3, 255, 7, 0, 2}, {500, 0, 753, -1, 0, 0}, {501, 0, 264, 7, 0, 0},
        {505, 0, 268, 7, 0, 0}, {1001, 0, 212, 2, 0, 0}, {1005, 0, 216, 2, 32, 0}, {1019, 2, 230, 5, 0, 1},
    };
    std::vector<Block> blocks(1);
    std::vector<int> row;
    for (const Case& c : cases) {
        row.push_back(static_cast<int>(blocks.size()));
        blocks.push_back({0, 0, c.code, c.motion});
    }
    const int cols = static_cast<int>(row.size());
    CXMapLoader& map = LoadMap(MapText(blocks, 1, cols, std::vector<int>(row.size(), 0), row, std::vector<int>(row.size(), 0)));
    map.SetMap();
    size_t made = 0;
    for (int col = 0; col < cols; ++col) {
        const Case& c = cases[col];
        SCOPED_TRACE(c.code);
        // Skipped without counting, so the total after the loop also proves that code 500 added
        // nothing to any list.
        if (c.list < 0) continue;
        ASSERT_FALSE(List(c.list).empty());
        CXObj* obj = nullptr;
        // Several cases share a list, so the object is picked by its id, which is unique in the
        // table; the x check then ties it to its column.
        for (CXObj* candidate : List(c.list))
            if (candidate->m_iID == c.id) obj = candidate;
        ASSERT_NE(obj, nullptr);
        ++made;
        EXPECT_FLOAT_EQ(obj->m_vPos.x, col * kCell + kCell / 2);
        EXPECT_FLOAT_EQ(obj->m_vPos.y, kCell / 2 + c.offsetY);
        EXPECT_EQ(obj->m_XRenderDESC.m_iSprite, c.firstMotion);
    }
    EXPECT_EQ(ObjectCount(), made);
    EXPECT_EQ(LogLines("Warning CXMapLoader::SetMap: item code 500 names no object").size(), 1u);
}

TEST_F(MapTest, CellsNamingNoBlockStayEmptyWithOneWarning) {
    // Three entries make 0 to 2 the valid numbers. Cell value 3 equals the count and tests the
    // exact upper edge, and -2 tests the lower side.
    std::vector<Block> blocks = {{}, {1}, {5}};
    CXMapLoader& map = LoadMap(MapText(blocks, 1, 4, {1, 3, 99, -2}, {2, 3, 0, 0}, {0, 0, 7, 2}));
    map.SetMap();
    EXPECT_NE(Tile(map, 0, 0, 0), nullptr);
    EXPECT_EQ(map.GetObj(0, 0, 1), nullptr);
    EXPECT_EQ(map.GetObj(0, 0, 2), nullptr);
    EXPECT_EQ(map.GetObj(0, 0, 3), nullptr);
    EXPECT_NE(Tile(map, 1, 0, 0), nullptr);
    EXPECT_EQ(map.GetObj(1, 0, 1), nullptr);
    EXPECT_EQ(map.GetObj(2, 0, 2), nullptr);
    EXPECT_NE(Tile(map, 2, 0, 3), nullptr);
    EXPECT_EQ(ObjectCount(), 3u);
    const auto warnings = LogLines("Warning CXMapLoader::SetMap");
    ASSERT_EQ(warnings.size(), 1u);
    // The count runs over all layers: 3, 99 and -2, then 3, then 7. Zero cells are ordinary empty
    // ones and are not counted.
    EXPECT_NE(warnings[0].find("5 cells"), std::string::npos) << warnings[0];
}

TEST_F(MapTest, TextEndingEarlyReadsTheMissingCellsAsZero) {
    std::vector<Block> blocks = {{}, {1}};
    std::string text = MapText(blocks, 2, 2, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
    // Cut inside layer 1, after its first cell.
    text = text.substr(0, text.find("Layer1")) + "Layer1 2 2\n1";
    CXMapLoader& map = LoadMap(text);
    EXPECT_EQ(map.m_iRowCount, 2);
    EXPECT_EQ(map.m_iColCount, 2);
    // One warning covers the whole shortage, however many cells are missing. The size stays 2 x 2
    // because it comes from the intact ground layer.
    EXPECT_EQ(LogLines("Warning CXMapLoader::LoadData: the map text ends early").size(), 1u);
    map.SetMap();
    EXPECT_EQ(List(3).size(), 4u);
    EXPECT_NE(Tile(map, 1, 0, 0), nullptr);
    EXPECT_EQ(map.GetObj(1, 0, 1), nullptr);
    EXPECT_EQ(map.GetObj(2, 1, 1), nullptr);
    EXPECT_EQ(List(4).size(), 1u);
}

TEST_F(MapTest, ImpossibleSizesAreRefused) {
    // The last two fit under the cell limit but not in their own few bytes of text.
    for (const char* text : {"3000000000", "5000000\n", "0 Layer0 100000 100000", "0 Layer0 716178 3", "900 1 2 3"}) {
        SCOPED_TRACE(text);
        m_log.clear();
        CXMapLoader& map = LoadMap(text);
        EXPECT_EQ(map.m_iRowCount, 0);
        EXPECT_EQ(map.m_iBlockCount, 0);
        map.SetMap();
        EXPECT_EQ(ObjectCount(), 0u);
        // Either severity is accepted, but exactly one message per text. The log is cleared in
        // each round so that earlier refusals do not count.
        EXPECT_EQ(LogLines("Error CXMapLoader::LoadData").size() + LogLines("Warning CXMapLoader::LoadData").size(), 1u);
    }
}

}  // namespace
