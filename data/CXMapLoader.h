#pragma once

#include <string>
#include <vector>

class CXObj;

// One block definition of a stage map.
struct XMapBlock {
    int iBlock = 0;   // its number; the table is indexed by position
    int iAtt = 0;     // tile kind (layer 0) or special kind (layers 1, 2)
    int iObject = 0;  // spawner code 1-1499, kind replacement 1500-1506
    int iItem = 0;    // spawner facing (1 right) or item code
    int iMotion = 0;  // spawner parameter, or item motion + 1
};

// The stage map: block table, three layers of block numbers, and the three
// object grids through which the object manager finds nearby tiles. Cell
// (row, col) lies at world (col, row) x m_fTileSize; row 0 is the top.
class CXMapLoader {
public:
    static constexpr int ID_GRID_MAX = 3;
    static constexpr float kDefaultTileSize = 54.0f;  // world units and tile sheet pixels
    // Grids larger than this are refused as corrupt (a stage is a few thousand cells).
    static constexpr long long kMaxCells = 1 << 22;

    CXMapLoader();
    virtual ~CXMapLoader();
    CXMapLoader(const CXMapLoader&) = delete;
    CXMapLoader& operator=(const CXMapLoader&) = delete;

    // Loads the map of the game server's current stage (defined with the world).
    void SetTile();
    void Load(const std::string& name);
    void LoadData(const std::string& text);
    void InitObj();
    // Builds the stage from the loaded map, then frees the layers (defined
    // with the world, which owns what it builds).
    void SetMap();
    void ReleaseBlock();
    void ReleaseBlockAtt();
    void ReleaseObj();

    // The object of a grid cell, or null (also outside the grid).
    CXObj* GetObj(int grid, int row, int col) const;

    int m_iTileRowCount = 10;
    int m_iRowCount = 0;
    int m_iColCount = 0;
    float m_fTileSize = kDefaultTileSize;
    int m_iBlockCount = 0;
    std::vector<XMapBlock> m_pXMapBlock;
    std::vector<std::vector<int>> m_pBlock;          // layer 0
    std::vector<std::vector<int>> m_pBlockAtt[2];    // layers 1 and 2
    std::vector<std::vector<CXObj*>> m_pObj[ID_GRID_MAX];  // not owning

private:
    // One tile of block value v at cell (row, col), created into `listType`.
    CXObj* CreateTile(int v, int row, int col, int listType, int kind);
    // A layer 1 or 2 cell: spawner, item or special tile.
    CXObj* CreateAttCell(int v, int row, int col);
    // The block of a cell value; null for an empty or invalid cell.
    const XMapBlock* GetBlock(int v);

    int m_nInvalidCells = 0;  // cell values at or above the block count met by SetMap
};
