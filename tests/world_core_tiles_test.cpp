/*
 * Checks which map tiles the manager updates, draws and lists as blocks, and in what order. Tiles
 * write a tag to a shared journal when they are updated or drawn, and the tests compare those tags
 * with a list worked out by hand. Each placed tile sits both in the map's grid and in a manager
 * list, and a removal has to clear it from the grid and the blocks. With a target the manager
 * visits a window of cells around it; without one it visits the whole map. The hero writes -1 to
 * the same journal, so tests that compare whole update lists strip that value first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world_core_fixtures.h"
#include "world_map_testing.h"

namespace {

using wtest::TestObj;

using maptest::kCell;

// A map tile that records its updates and draws; tag = grid × 100000 +
// row × 1000 + col.
class TestTile : public CXMapTile {
public:
    TestTile(wtest::Journal& journal, int tag) : m_journal(journal), m_iTag(tag) {}
    void OnTransform() override {
        m_journal.Add('T', m_iTag);
        CXMapTile::OnTransform();
    }
    // The base is not called, so a tile needs no sprite to be drawn here; only the order of the
    // calls is recorded.
    void OnRender2D() override { m_journal.Add('R', m_iTag); }

private:
    wtest::Journal& m_journal;
    int m_iTag;
};

// Tags stay unique while col is below 1000 and row below 100: grid 1, row 2, col 30 gives 102030.
// They are never negative, so they cannot clash with the hero's -1.
int TagOf(int grid, int row, int col) {
    return grid * 100000 + row * 1000 + col;
}

class WorldTiles : public wtest::WorldTest {
protected:
    // Has to run before Place, which writes into the grid cells without a range check. The counts
    // are set before InitObj, which is given no size of its own.
    void MakeMap(int rows, int cols) {
        Map().m_iRowCount = rows;
        Map().m_iColCount = cols;
        Map().InitObj();
    }
    // A tile at its cell, in the grid and in the manager's list for its layer.
    TestTile* Place(int grid, int row, int col, int kind = 0, int listType = -1) {
        auto* tile = new TestTile(m_journal, TagOf(grid, row, col));
        tile->m_vPos = PVRTVec3(col * kCell, row * kCell, 0);
        tile->m_iTileKind = kind;
        // A negative listType picks the list by layer: grid 0 goes to TILE0, the others to TILE12.
        // The tile must carry the number of the list it is pushed into, so both use this one
        // value.
        tile->m_iListType = listType >= 0 ? listType : grid == 0 ? CXObjManager::ID_LIST_TILE0 : CXObjManager::ID_LIST_TILE12;
        Manager().m_listXObj[tile->m_iListType].push_back(tile);
        Map().m_pObj[grid][static_cast<size_t>(row)][static_cast<size_t>(col)] = tile;
        return tile;
    }
};

TEST_F(WorldTiles, WithoutATargetEveryTileOfEveryGridIsUpdatedInGridRowColumnOrder) {
    MakeMap(3, 4);
    std::vector<int> expected;
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                // Keeps the cells with an even sum, 6 of the 12 in each grid and 18 in all. The
                // holes are null cells that the walk has to skip.
                if ((r + c + g) % 2) continue;  // a chequered layer
                Place(g, r, c, g == 0 ? 1 : 0);
                expected.push_back(TagOf(g, r, c));
            }
    // Far tiles too: with no target nothing is clipped.
    Map().m_pObj[0][2][2]->m_vPos = PVRTVec3(100000, 100000, 0);
    Frame();
    EXPECT_EQ(m_journal.Tags('T'), expected);
    // The two lists together must hold 18 entries; a tile sorted twice or left out would change
    // the sum.
    EXPECT_EQ(Manager().m_nXSort[CXObjManager::ID_LIST_TILE0] + Manager().m_nXSort[CXObjManager::ID_LIST_TILE12],
              static_cast<int>(expected.size()));
    EXPECT_EQ(Manager().m_nXBlock, 6);  // the layer-0 tiles, kind 1
    EXPECT_EQ(Map().m_pObj[1][0][1]->m_nCurTick, 1);
}

struct RangeCase {
    const char* name;
    float x, y;  // target position
    int follow;
    float cameraX;
    int row0, row1, col0, col1;  // visited rows and columns, end excluded
};

TEST_F(WorldTiles, TheTileWindowFollowsTheTargetsCell) {
    // 50 rows x 120 columns; the window is 26 columns and 16 rows each way.
    MakeMap(50, 120);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 120; ++c) Place(0, r, c);
    // The target's cell is 60, 25 in the first case, so columns run from 60 - 26 = 34 to 86 and
    // rows from 25 - 16 = 9 to 41. The wider window reaches 36 columns each way, 24 to 96. An x of
    // -100 counts as column -1, which puts the end at 25. A NaN position has no cell and must
    // yield no tiles.
    const RangeCase cases[] = {
        {"following", 60 * kCell + 10, 25 * kCell + 5, 1, 100, 9, 41, 34, 86},
        {"follow flag cleared: all rows, wider", 60 * kCell + 10, 25 * kCell + 5, 0, 100, 0, 50, 24, 96},
        {"camera at x 0: all rows, wider", 60 * kCell + 10, 25 * kCell + 5, 1, 0, 0, 50, 24, 96},
        {"clamped at the top left", 3 * kCell, 2 * kCell, 1, 5, 0, 18, 0, 29},
        {"clamped at the bottom right", 118 * kCell, 49 * kCell, 1, 5, 33, 50, 92, 120},
        {"widened and clamped", 3 * kCell, 2 * kCell, 0, 5, 0, 50, 0, 39},
        {"left of the world", -100, 2 * kCell, 1, 5, 0, 18, 0, 25},
        {"far right of the world", 1.0e9f, 2 * kCell, 1, 5, 0, 0, 0, 0},
        {"no position at all", std::nanf(""), 2 * kCell, 1, 5, 0, 0, 0, 0},
    };
    TestObj* hero = Add(-1, CXObjManager::ID_LIST_HERO);
    for (const RangeCase& c : cases) {
        hero->m_vPos = PVRTVec3(c.x, c.y, 0);
        Follow(hero, hero->m_vPos, {c.cameraX, 100, 0});
        // Set after Follow, so that the case's own flag is the one in force during the update.
        Camera().m_bFollow = c.follow;
        m_journal.Clear();
        Manager().OnTransform();
        std::vector<int> expected;
        for (int r = c.row0; r < c.row1; ++r)
            for (int col = c.col0; col < c.col1; ++col) expected.push_back(TagOf(0, r, col));
        std::vector<int> visited = m_journal.Tags('T');
        // The hero is updated in the same pass and its place among the tags does not matter here.
        visited.erase(std::remove(visited.begin(), visited.end(), -1), visited.end());
        EXPECT_EQ(visited, expected) << c.name;
    }
}

TEST_F(WorldTiles, BlocksAreTheNearTilesOfANonZeroKindWhetherDrawnOrNot) {
    MakeMap(3, 60);
    TestTile* ground = Place(0, 2, 10, 1);
    TestTile* decor = Place(1, 1, 10, 0);
    TestTile* farGround = Place(0, 2, 30, 1);   // 20 cells off: updated, past the clip window
    TestTile* special = Place(2, 0, 10, 9, CXObjManager::ID_LIST_TILE_SPECIAL);
    TestTile* farDecor = Place(1, 1, 30, 0);
    TestObj* hero = Add(-1, CXObjManager::ID_LIST_HERO, {10 * kCell, 2 * kCell, 0});
    Follow(hero, hero->m_vPos);
    Manager().OnTransform();
    Manager().OnRender2D();
    std::vector<CXObj*> blocks;
    for (const XOBJSORT& b : Manager().m_vecXBlock) blocks.push_back(b.m_pObj);
    // Blocks come in grid order. The two decor tiles are left out for their kind 0 alone, since
    // both were updated, and farGround is in although it is not drawn.
    EXPECT_EQ(blocks, (std::vector<CXObj*>{ground, farGround, special}));
    EXPECT_EQ(Manager().m_nXBlock, 3);
    for (TestTile* t : {ground, decor, farGround, special, farDecor}) EXPECT_EQ(t->m_nCurTick, 1);
    // Drawn in list order (3, 4, the hero's 10, then 11); the far tiles are
    // outside the clip window.
    EXPECT_EQ(m_journal.Tags('R'), (std::vector<int>{TagOf(0, 2, 10), TagOf(1, 1, 10), -1, TagOf(2, 0, 10)}));
}

TEST_F(WorldTiles, ADestroyedTileLeavesItsGridCellAndTheBlocks) {
    MakeMap(3, 5);
    TestTile* stays = Place(0, 2, 1, 1);
    TestTile* breaks = Place(0, 2, 2, 1);
    TestTile* moved = Place(1, 0, 4, 1);
    // The cell can no longer be worked out from the position, so the removal has to find the tile
    // in the grid some other way.
    moved->m_vPos = PVRTVec3(1000, 1000, 0);  // no longer over its cell
    Manager().OnTransform();
    ASSERT_EQ(Manager().m_nXBlock, 3);
    breaks->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Manager().OBM_SendDelObjMsg(moved);
    // The two deletions, asked for in different ways, are carried out here. After this call breaks
    // and moved must not be dereferenced; the checks below use only cells and tags.
    Manager().OBM_MessageProc();
    EXPECT_EQ(Map().GetObj(0, 2, 2), nullptr);
    EXPECT_EQ(Map().GetObj(1, 0, 4), nullptr);
    EXPECT_EQ(Map().GetObj(0, 2, 1), stays);
    // The block list shrinks from 3 to 1 without a new update, so no removed tile is left in it
    // until the next frame.
    ASSERT_EQ(Manager().m_nXBlock, 1);
    EXPECT_EQ(Manager().m_vecXBlock.front().m_pObj, stays);
    Frame();
    // The journal was not cleared, so the 1 is the update before the removal. The tile that stays
    // has 2.
    EXPECT_EQ(m_journal.Count('T', TagOf(0, 2, 2)), 1);
    EXPECT_EQ(m_journal.Count('T', TagOf(0, 2, 1)), 2);
}

// The tile window is the settings' update window in cells (1e12 units are
// some 2e10 cells): one of any size, even one no int can hold, still takes
// every tile of a small map.
TEST_F(WorldTiles, AWindowOfAnySizeOnASmallMapTakesEveryTile) {
    MakeMap(4, 6);
    std::vector<int> every;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            Place(0, r, c);
            every.push_back(TagOf(0, r, c));
        }
    TestObj* hero = Add(-1, CXObjManager::ID_LIST_HERO, {2 * kCell, 1 * kCell, 0});
    Follow(hero, hero->m_vPos);
    // 1e5 units are about 1,850 cells if a cell is 54 units, while 1e12 exceed what an int can
    // hold. Converting such a value, infinity or NaN to int is undefined, so the limits must be
    // clamped to the map while still floats. NaN also fails every ordered comparison, yet as a
    // window it has to take all tiles, unlike a NaN position, which takes none.
    const float windows[] = {1.0e5f / kCell, 1.0e12f / kCell, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(), std::nanf("")};
    for (float cells : windows) {
        SCOPED_TRACE(cells);
        Manager().m_vTileWindow = PVRTVec2(cells, cells);
        m_journal.Clear();
        Manager().OnTransform();
        std::vector<int> visited = m_journal.Tags('T');
        visited.erase(std::remove(visited.begin(), visited.end(), -1), visited.end());
        EXPECT_EQ(visited, every);
    }
}

}  // namespace
