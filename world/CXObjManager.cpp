#include "world/CXObjManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "data/CXMapLoader.h"
#include "data/CXStateGlobalLoader.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXIDObject.h"
#include "world/CXMapTile.h"
#include "world/CXObj.h"
#include "world/CXRenderCamera.h"

namespace {

constexpr float kWideMapSort = 1.5f;  // boxes of the first two kinds and list 15
constexpr float kTileMarginX = 6.0f, kTileMarginY = 4.0f;  // cells added to the tile window
constexpr float kClipCellsX = 14.0f, kClipCellsY = 9.0f;   // clip window in cells
constexpr int kWidenCols = 10;  // columns added on each side when all rows are taken
constexpr float kDefaultTileSize = 54.0f;  // the map's cell edge, when there is no map
// Cell indices beyond this are clamped before the integer conversion.
constexpr float kCellLimit = 1.0e6f;

enum class XWindow { None, MapSort, MapSortWide, Clip };

// What the frame does with each list type.
struct XListRule {
    XWindow update;    // window of the update pass (lists 3, 4, 11: through the grids instead)
    XWindow draw;      // window of the registration for drawing
    int iDrawOnlyID;   // non-zero: only objects of this id are tested for drawing (spawners)
    int bDepthSort;    // updated (and so drawn) in depth order
    int bAnchorFree;   // no window while the camera follows the dead-hero anchor
    int bBlocks;       // map tiles: those of a non-zero kind are the frame's blocks
};

using W = XWindow;
constexpr XListRule kListRules[CXObjManager::ID_LIST_MAX] = {
    {W::None, W::MapSort, CXIDObject::ID_SPAWNER, 0, 0, 0},  // 0 background layers
    {W::MapSort, W::MapSort, 0, 0, 0, 0},                    // 1 spawners
    {W::MapSortWide, W::None, 0, 0, 0, 0},                   // 2 boxes, first kind
    {W::None, W::Clip, 0, 0, 0, 1},                          // 3 tiles of layer 0
    {W::None, W::Clip, 0, 0, 0, 1},                          // 4 tiles of layers 1 and 2
    {W::MapSortWide, W::None, 0, 0, 0, 0},                   // 5 boxes, second kind
    {W::MapSort, W::None, 0, 1, 0, 0},                       // 6 boxes, third kind
    {W::MapSort, W::Clip, 0, 0, 0, 0},                       // 7 items
    {W::MapSort, W::Clip, 0, 0, 0, 0},                       // 8 shadows
    {W::MapSort, W::MapSort, 0, 0, 1, 0},                    // 9 enemies
    {W::MapSort, W::None, 0, 0, 0, 0},                       // 10 heroes and pets
    {W::None, W::Clip, 0, 0, 0, 1},                          // 11 special tiles
    {W::None, W::Clip, 0, 0, 0, 0},                          // 12 enemy shots
    {W::None, W::Clip, 0, 0, 0, 0},                          // 13 hero shots
    {W::None, W::Clip, 0, 1, 0, 0},                          // 14 effects
    {W::MapSortWide, W::None, 0, 0, 0, 0},                   // 15 spare
};

// Update order: a list may create objects in any later list and see them
// updated this frame.
constexpr int kUpdateOrder[] = {0, 1, 2, 5, 6, 7, 9, 10, 12, 13, 8, 14, 15};
constexpr int kCheckOrder[] = {2, 5, 6, 8, 9, 10, 12, 13, 14, 15};

// What the windows of this moment are measured against.
struct XFrameView {
    CXRenderCamera* camera = nullptr;
    CXObj* target = nullptr;
    PVRTVec3 focus;
    bool anchor = false;  // the camera follows the dead-hero anchor: enemies are never clipped
    PVRTVec2 mapSort;
};

XFrameView currentView() {
    XFrameView view;
    const CXStateGlobalLoader* globals = doors::GlobalSettings();
    view.mapSort = (globals ? globals->GetClipping() : CXStateGlobalLoader::kDefaultClipping).vMapSort;
    view.camera = doors::Camera();
    if (view.camera) {
        view.target = view.camera->m_pXTarget;
        view.focus = view.camera->m_vFocus;
        view.anchor = view.target && view.target->m_iID == CXIDObject::ID_PLAYER_DEAD;
    }
    return view;
}

CXMapLoader* currentMap() {
    return doors::MapLoader();
}

bool isTileList(int type) {
    return type >= 0 && type < CXObjManager::ID_LIST_MAX && kListRules[type].bBlocks;
}

// Points on the border are inside.
bool isOutside(const CXObj* obj, PVRTVec3 centre, PVRTVec2 half) {
    const float x = obj->m_vPos.x, y = obj->m_vPos.y;
    return x < centre.x - half.x || x > centre.x + half.x || y > centre.y + half.y || y < centre.y - half.y;
}

// The cell of a world coordinate, truncated like the integer conversion,
// kept finite and within range of an int.
int cellOf(float v, float size) {
    float q = v / size;
    if (!(q >= -kCellLimit)) q = -kCellLimit;
    if (!(q <= kCellLimit)) q = kCellLimit;
    return static_cast<int>(q);
}

// A half-size of the tile window in whole cells, truncated like the integer
// conversion. Any window (NaN: the whole map) is held to kCellLimit cells,
// so a cell plus or minus it stays far inside the int range.
int windowCells(float cells) {
    if (std::isnan(cells)) return static_cast<int>(kCellLimit);
    return static_cast<int>(std::clamp(cells, -kCellLimit, kCellLimit));
}

// Bottom-up merge sort: stable, and unlike the library's stable sort it
// allocates nothing once the scratch has grown to the list's size.
void sortByDepth(std::vector<CXObj*>& items, std::vector<CXObj*>& scratch) {
    const size_t n = items.size();
    if (n < 2) return;
    scratch.resize(n);
    const CXZSortSequence before;
    CXObj** src = items.data();
    CXObj** dst = scratch.data();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            // Take from the right run only when it strictly comes first: stability.
            while (i < mid && j < hi) dst[k++] = before(src[j], src[i]) ? src[j++] : src[i++];
            while (i < mid) dst[k++] = src[i++];
            while (j < hi) dst[k++] = src[j++];
        }
        std::swap(src, dst);
    }
    if (src != items.data()) std::copy(src, src + n, items.data());
}

}  // namespace

bool CXZSortSequence::operator()(const CXObj* a, const CXObj* b) const {
    return a && b && a->m_vPos.z > b->m_vPos.z;
}

CXObjManager::CXObjManager() {
    Initialize();
}

CXObjManager::~CXObjManager() {
    Release();
    ResetObject();
}

void CXObjManager::Initialize() {
    for (auto& list : m_listXObj) list.clear();
    ResetObject();
    const CXStateGlobalLoader* globals = doors::GlobalSettings();
    const PVRTVec2 mapSort = (globals ? globals->GetClipping() : CXStateGlobalLoader::kDefaultClipping).vMapSort;
    const CXMapLoader* map = currentMap();
    const float size = map ? map->m_fTileSize : kDefaultTileSize;
    if (size > 0.0f)
        m_vTileWindow = PVRTVec2(mapSort.x / size + kTileMarginX, mapSort.y / size + kTileMarginY);
    else
        pf::log("Error CXObjManager::Initialize tile size %.2f ", size);
    m_vClipWindow = PVRTVec2(kClipCellsX * size, kClipCellsY * size);
}

void CXObjManager::OnTransform() {
    // Last frame's drawables and blocks.
    ResetObject();
    // Map tiles near the camera, through the object grids.
    OnTransformTiles();
    // Every other list, in the fixed order.
    for (int type : kUpdateOrder) OnTransformList(type);
}

void CXObjManager::OnTransformTiles() {
    CXMapLoader* map = currentMap();
    if (!map) return;
    const XFrameView view = currentView();
    const int rows = map->m_iRowCount, cols = map->m_iColCount;
    int row0 = 0, row1 = rows, col0 = 0, col1 = cols;
    if (view.target && map->m_fTileSize > 0.0f) {
        const int col = cellOf(view.target->m_vPos.x, map->m_fTileSize);
        const int row = cellOf(view.target->m_vPos.y, map->m_fTileSize);
        const int wx = windowCells(m_vTileWindow.x), wy = windowCells(m_vTileWindow.y);
        col0 = col - wx;
        col1 = col + wx;
        // At the world's left edge or while the camera does not follow,
        // every row is taken, over a wider strip of columns.
        if (view.camera->m_bFollow && view.camera->m_vPos.x != 0.0f) {
            row0 = std::max(row - wy, 0);
            row1 = std::min(row + wy, rows);
        } else {
            col0 -= kWidenCols;
            col1 += kWidenCols;
        }
        col0 = std::max(col0, 0);
        col1 = std::min(col1, cols);
    }
    for (auto& grid : map->m_pObj) {
        const int gridRows = std::min(row1, static_cast<int>(grid.size()));
        for (int r = row0; r < gridRows; ++r) {
            const std::vector<CXObj*>& cells = grid[static_cast<size_t>(r)];
            const int rowCols = std::min(col1, static_cast<int>(cells.size()));
            for (int c = col0; c < rowCols; ++c) {
                CXObj* tile = cells[static_cast<size_t>(c)];
                if (!tile) continue;
                tile->OnTransform();
                tile->IncCurTick();
                AddObject(tile);
            }
        }
    }
}

void CXObjManager::OnTransformList(int type) {
    const XListRule& rule = kListRules[type];
    // Walk a copy: objects created during the walk join this list next frame.
    m_vecXWalk.assign(m_listXObj[type].begin(), m_listXObj[type].end());
    if (rule.bDepthSort) sortByDepth(m_vecXWalk, m_vecXMerge);
    for (size_t i = 0; i < m_vecXWalk.size(); ++i) {
        CXObj* obj = m_vecXWalk[i];
        if (!obj) continue;
        if (rule.update != XWindow::None && obj->m_bClipping) {
            // Read per object: an update may change the camera's target.
            const XFrameView view = currentView();
            const PVRTVec2 half = rule.update == XWindow::MapSortWide ? view.mapSort * kWideMapSort : view.mapSort;
            const bool windowed = view.target && !(rule.bAnchorFree && view.anchor);
            if (windowed && isOutside(obj, view.focus, half)) continue;
        }
        obj->OnTransform();
        obj->IncCurTick();
        AddObject(obj);
    }
}

void CXObjManager::AddObject(CXObj* obj) {
    if (!obj) return;
    const int type = obj->m_iListType;
    if (type < 0 || type >= ID_LIST_MAX) {
        pf::log("Error CXObjManager::AddObject list type %d ", type);
        return;
    }
    const XListRule& rule = kListRules[type];
    // Blocks are collected whatever the drawing window says. The tile lists
    // hold map tiles only: the stage map is their one maker.
    if (rule.bBlocks && static_cast<const CXMapTile*>(obj)->m_iTileKind != 0) {
        m_vecXBlock.push_back({obj});
        m_nXBlock = static_cast<int>(m_vecXBlock.size());
    }
    if (rule.draw != XWindow::None && (rule.iDrawOnlyID == 0 || obj->m_iID == rule.iDrawOnlyID)) {
        const XFrameView view = currentView();
        const bool windowed = view.target && obj->m_bClipping && !(rule.bAnchorFree && view.anchor);
        const PVRTVec2 half = rule.draw == XWindow::Clip ? m_vClipWindow : view.mapSort;
        if (windowed && isOutside(obj, view.focus, half)) return;
    }
    m_vecXSort[type].push_back({obj});
    m_nXSort[type] = static_cast<int>(m_vecXSort[type].size());
}

void CXObjManager::OnRender2D() {
    const XFrameView view = currentView();
    const PVRTVec3 camera = view.camera ? view.camera->m_vPos : PVRTVec3();
    for (auto& drawables : m_vecXSort) {
        // By index: drawing code may register more objects.
        for (size_t i = 0; i < drawables.size(); ++i) {
            CXObj* obj = drawables[i].m_pObj;
            if (!obj) continue;
            // Drawn at its screen position, shifted by the share of the
            // camera its parallax asks for.
            const PVRTVec3 world = obj->m_vPos;
            obj->m_vPos.x = world.x - camera.x * obj->m_vParallax.x;
            obj->m_vPos.y = world.y - camera.y * obj->m_vParallax.y;
            obj->OnRender2D();
            obj->m_vPos = world;
            obj->OnAnimation();
        }
    }
}

void CXObjManager::OBM_SendDelObjMsg(CXObj* obj) {
    if (obj) m_vecXDelete.push_back(obj);
}

void CXObjManager::OBM_MessageProc() {
    // The objects' own decisions to go.
    OnCheckRelease();
    // The queued deletions.
    DestroyQueued();
}

void CXObjManager::OnCheckRelease() {
    for (int type : kCheckOrder) {
        m_vecXCheck.assign(m_listXObj[type].begin(), m_listXObj[type].end());
        for (size_t i = 0; i < m_vecXCheck.size(); ++i)
            if (CXObj* obj = m_vecXCheck[i]) obj->OnCheckRelease();
    }
}

void CXObjManager::DestroyQueued() {
    if (m_vecXDelete.empty()) return;
    // Take the queue: destructors that queue more leave it for the next frame.
    std::swap(m_vecXDeleting, m_vecXDelete);
    m_vecXDelete.clear();
    m_vecXGone.clear();
    for (CXObj* obj : m_vecXDeleting)
        if (obj) m_vecXGone.push_back(obj);
    // std::less: a total order on pointers to unrelated objects.
    std::sort(m_vecXGone.begin(), m_vecXGone.end(), std::less<>());
    m_vecXGone.erase(std::unique(m_vecXGone.begin(), m_vecXGone.end()), m_vecXGone.end());

    for (auto& list : m_listXObj) std::erase_if(list, [this](const CXObj* o) { return IsGone(o); });
    ForgetGone();

    // In queueing order, each object once however often it was queued.
    m_vecXDone.assign(m_vecXGone.size(), 0);
    for (CXObj* obj : m_vecXDeleting) {
        if (!obj) continue;
        const size_t at = static_cast<size_t>(std::lower_bound(m_vecXGone.begin(), m_vecXGone.end(), obj, std::less<>()) -
                                              m_vecXGone.begin());
        if (m_vecXDone[at]) continue;
        m_vecXDone[at] = 1;
        delete obj;
    }
    m_vecXDeleting.clear();
    m_vecXGone.clear();
}

bool CXObjManager::IsGone(const CXObj* obj) const {
    return std::binary_search(m_vecXGone.begin(), m_vecXGone.end(), obj, std::less<>());
}

void CXObjManager::ForgetGone() {
    const auto gone = [this](const XOBJSORT& entry) { return IsGone(entry.m_pObj); };
    for (int type = 0; type < ID_LIST_MAX; ++type) {
        std::erase_if(m_vecXSort[type], gone);
        m_nXSort[type] = static_cast<int>(m_vecXSort[type].size());
    }
    std::erase_if(m_vecXBlock, gone);
    m_nXBlock = static_cast<int>(m_vecXBlock.size());

    const XFrameView view = currentView();
    if (view.camera && IsGone(view.camera->m_pXTarget)) view.camera->m_pXTarget = nullptr;
    for (CXObj* obj : m_vecXGone)
        if (isTileList(obj->m_iListType)) ForgetTile(obj);
}

void CXObjManager::ForgetTile(CXObj* tile) {
    CXMapLoader* map = currentMap();
    if (!map) return;
    bool found = false;
    // Tiles rarely move: look in the cell of their position first.
    if (map->m_fTileSize > 0.0f) {
        const int row = cellOf(tile->m_vPos.y, map->m_fTileSize), col = cellOf(tile->m_vPos.x, map->m_fTileSize);
        for (int g = 0; g < CXMapLoader::ID_GRID_MAX; ++g) {
            if (map->GetObj(g, row, col) != tile) continue;
            map->m_pObj[g][static_cast<size_t>(row)][static_cast<size_t>(col)] = nullptr;
            found = true;
        }
    }
    if (found) return;
    for (auto& grid : map->m_pObj)
        for (auto& cells : grid) std::replace(cells.begin(), cells.end(), tile, static_cast<CXObj*>(nullptr));
}

void CXObjManager::ResetObject() {
    for (int type = 0; type < ID_LIST_MAX; ++type) {
        m_vecXSort[type].clear();
        m_nXSort[type] = 0;
    }
    m_vecXBlock.clear();
    m_nXBlock = 0;
}

int CXObjManager::IsClipping(CXObj* obj, CXObj* ref, PVRTVec2 half) {
    if (!obj || !ref || !obj->m_bClipping) return 0;
    const XFrameView view = currentView();
    if (view.anchor && obj->m_iListType == ID_LIST_ENEMY) return 0;
    return isOutside(obj, ref == view.target ? view.focus : ref->m_vPos, half) ? 1 : 0;
}

int CXObjManager::IsClipping(CXObj* obj, PVRTVec3 centre, PVRTVec2 half) {
    if (!obj || !obj->m_bClipping) return 0;
    return isOutside(obj, centre, half) ? 1 : 0;
}

void CXObjManager::Release() {
    // Nothing outside the lists may keep pointing at what goes now.
    const XFrameView view = currentView();
    CXMapLoader* map = currentMap();
    if (map)
        for (auto& grid : map->m_pObj)
            for (auto& cells : grid) std::fill(cells.begin(), cells.end(), nullptr);
    for (auto& list : m_listXObj) {
        for (CXObj* obj : list) {
            if (view.camera && view.camera->m_pXTarget == obj) view.camera->m_pXTarget = nullptr;
            delete obj;
        }
        list.clear();
    }
    m_vecXDelete.clear();
    ResetObject();
}
