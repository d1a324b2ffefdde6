#include "data/CXMapLoader.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world/CXObject.h"
#include "world/CXSpriteSlots.h"
#include "world/CXStageManager.h"

// Choosing the current stage's map and building the stage from it (the map
// loader reads, the world builds): cells become tiles, spawners, items, and
// the stage manager's marker and checkpoints.

namespace {

// Spawner codes, and the codes that replace a cell's kind.
constexpr int kSpawnerFirst = 1;
constexpr int kSpawnerLast = 1499;
constexpr int kKindCodeFirst = 1500;
constexpr int kKindByCode[] = {9, 10, 11, 12, 13, 17, 18};  // codes 1500 to 1506
constexpr int kKindCodeLast = kKindCodeFirst + static_cast<int>(std::size(kKindByCode)) - 1;

// Item codes: up to 500 items, up to 1000 effect items, above that box objects.
constexpr int kItemCodeItems = 500;
constexpr int kItemCodeFx = 1000;
constexpr int kItemOffsetFx = 263;
constexpr int kItemOffsetBox = 211;

// Tile kinds with special handling.
constexpr int kKindIcy = 19;  // layer 0: a kind-2 tile with the second flag
constexpr int kKindPlatform = 2;
constexpr int kKindMarker = 16;
constexpr int kKindCheckPoint0 = 21;  // 21, 23, 25, 27, 29: checkpoints 0 to 4

int ItemId(int code) {
    if (code <= kItemCodeItems) return CXIDObject::ID_ITEM_OFFSET + code;
    if (code <= kItemCodeFx) return kItemOffsetFx + (code - kItemCodeItems);
    return kItemOffsetBox + (code - kItemCodeFx);
}

// Markers and triggers are never drawn.
bool IsHiddenKind(int kind) {
    return (kind >= 13 && kind <= 16) || (kind >= 20 && kind <= 29);
}

// The checkpoint whose position a tile of this kind gives, or -1.
int CheckPointOf(int kind) {
    const int n = (kind - kKindCheckPoint0) / 2;
    const bool odd = (kind - kKindCheckPoint0) % 2 == 0;
    return kind >= kKindCheckPoint0 && odd && n < CXStageManager::ID_CHECKPOINT_MAX ? n : -1;
}

// The tile sheet's width in pixels, or 0 when its slot holds no texture.
int TileSheetWidth() {
    CXSprite* sprites = doors::Sprite();
    if (!sprites || BattleSlot::kTiles >= sprites->m_nAppend) return 0;
    const _tVXSPRITE* sheet = sprites->GetAppendSDF(BattleSlot::kTiles);
    return sheet && sheet->m_pBitmap && sheet->m_pBitmap->m_pTexture ? sheet->m_pBitmap->Width() : 0;
}

using Grid = std::vector<std::vector<int>>;

}  // namespace

void CXMapLoader::SetMap() {
    // Tile sheet: the number of tiles in one of its rows.
    const int sheetWidth = TileSheetWidth();
    if (sheetWidth > 0) {
        const int perRow = static_cast<int>(static_cast<float>(sheetWidth) / m_fTileSize);
        if (perRow >= 1)
            m_iTileRowCount = perRow;
        else
            pf::log("Warning CXMapLoader::SetMap: tile sheet narrower than one tile; %d tiles per row kept ",
                    m_iTileRowCount);
    }
    pf::log("m_iTileRowCount = %d \n", m_iTileRowCount);
    m_nInvalidCells = 0;

    // Layer 0: ground and walls, top row first.
    for (int row = 0; row < static_cast<int>(m_pBlock.size()); ++row) {
        for (int col = 0; col < static_cast<int>(m_pBlock[static_cast<size_t>(row)].size()); ++col) {
            const int v = m_pBlock[static_cast<size_t>(row)][static_cast<size_t>(col)];
            const XMapBlock* block = GetBlock(v);
            if (!block) continue;
            const bool icy = block->iAtt == kKindIcy;
            CXObj* tile = CreateTile(v, row, col, CXObjManager::ID_LIST_TILE0, icy ? kKindPlatform : block->iAtt);
            if (!tile) continue;
            if (icy) static_cast<CXMapTile*>(tile)->m_bTileSecond = 1;
            m_pObj[0][static_cast<size_t>(row)][static_cast<size_t>(col)] = tile;
        }
    }

    // Layers 1 and 2: spawners, items and special tiles, bottom row first.
    for (int layer = 0; layer < 2; ++layer) {
        const Grid& cells = m_pBlockAtt[layer];
        for (int row = static_cast<int>(cells.size()) - 1; row >= 0; --row) {
            for (int col = 0; col < static_cast<int>(cells[static_cast<size_t>(row)].size()); ++col) {
                CXObj* tile = CreateAttCell(cells[static_cast<size_t>(row)][static_cast<size_t>(col)], row, col);
                if (tile) m_pObj[layer + 1][static_cast<size_t>(row)][static_cast<size_t>(col)] = tile;
            }
        }
    }

    if (m_nInvalidCells > 0)
        pf::log("Warning CXMapLoader::SetMap: %d cells name no block of %d; they stay empty ", m_nInvalidCells,
                m_iBlockCount);
    ReleaseBlock();
    ReleaseBlockAtt();
}

const XMapBlock* CXMapLoader::GetBlock(int v) {
    if (v == 0) return nullptr;
    if (v < 0 || v >= static_cast<int>(m_pXMapBlock.size())) {
        ++m_nInvalidCells;
        return nullptr;
    }
    return &m_pXMapBlock[static_cast<size_t>(v)];
}

CXObj* CXMapLoader::CreateTile(int v, int row, int col, int listType, int kind) {
    auto* tile = dynamic_cast<CXMapTile*>(CXCreateObj::SetGroup(CXIDObject::ID_MAPTILE, listType));
    if (!tile) return nullptr;
    const float size = m_fTileSize;
    tile->m_vPos = PVRTVec3(static_cast<float>(col) * size, static_cast<float>(row) * size, 0.0f);
    tile->m_vSize = PVRTVec3(size, size, 0.0f);
    // The sheet cell of block value v, row by row from the top left.
    const int cell = v - 1;
    const float rect[6] = {size, size, size * static_cast<float>(cell % m_iTileRowCount),
                           size * static_cast<float>(cell / m_iTileRowCount), size, size};
    std::copy(std::begin(rect), std::end(rect), tile->m_fTexRect);
    tile->m_iTileKind = kind;
    return tile;
}

CXObj* CXMapLoader::CreateAttCell(int v, int row, int col) {
    const XMapBlock* block = GetBlock(v);
    if (!block) return nullptr;
    const float size = m_fTileSize;
    const PVRTVec3 p(static_cast<float>(col) * size, static_cast<float>(row) * size, 0.0f);
    int kind = block->iAtt;

    if (block->iObject >= kSpawnerFirst && block->iObject <= kSpawnerLast) {
        auto* spawner = dynamic_cast<CXObject*>(CXCreateObj::Set(CXIDObject::ID_SPAWNER));
        if (!spawner) return nullptr;
        // Depth grows from the bottom row up, so lower cells draw in front.
        const int fromBottom = m_iRowCount - 1 - row;
        spawner->m_vPos = PVRTVec3(p.x, p.y, static_cast<float>(fromBottom * m_iColCount + col));
        spawner->m_vSize = PVRTVec3(size, size, 0.0f);
        spawner->m_iID = block->iObject;
        spawner->m_XRenderDESC.m_iFlip = block->iItem == 1 ? 0 : 1;
        if (block->iMotion != 0) spawner->m_XRenderDESC.m_iSprite = block->iMotion;
        spawner->SetObj(spawner);
        if (spawner->m_iRegenKind == CXObject::ID_REGEN_ENEMY) spawner->m_vPos.z = 0.0f;
        return nullptr;
    }
    if (block->iObject >= kKindCodeFirst && block->iObject <= kKindCodeLast)
        kind = kKindByCode[block->iObject - kKindCodeFirst];

    if (block->iItem != 0) {
        CXObj* item = CXCreateObj::Set(ItemId(block->iItem));
        if (!item) {
            pf::log("Warning CXMapLoader::SetMap: item code %d names no object ", block->iItem);
            return nullptr;
        }
        item->m_vPos = item->m_vOffset + PVRTVec3(p.x + size / 2, p.y + size / 2, 0.0f);
        if (block->iMotion != 0) item->SetMotion(block->iMotion - 1);
        return nullptr;
    }

    int listType = CXObjManager::ID_LIST_TILE12;
    switch (kind) {
        case 0: return nullptr;
        case 9: case 10: case 12: case 13: listType = CXObjManager::ID_LIST_TILE_SPECIAL; break;
        case 11: kind = 0; break;
        case 17: kind = 1; break;
        case 18: kind = 2; break;
        default: break;
    }
    if (CXStageManager* stage = doors::StageManager()) {
        if (kind == kKindMarker) stage->m_vMarker = p;
        if (const int n = CheckPointOf(kind); n >= 0) stage->m_XCheckPoint[n].m_vPos = p;
    }
    auto* tile = static_cast<CXMapTile*>(CreateTile(v, row, col, listType, kind));
    if (tile && IsHiddenKind(kind)) tile->m_bTileHidden = 1;
    return tile;
}

void CXMapLoader::SetTile() {
    const CXGameServer* server = doors::GameServer();
    const int stage = server ? server->m_iStage : 0;
    char name[32];
    std::snprintf(name, sizeof name, "tile_stage%02d", stage + 1);
    Load(name);
}
