#pragma once

#include <vector>

#include "platform/PVRTVec.h"

class CXObj;

// One drawable entry of a frame.
struct XOBJSORT {
    CXObj* m_pObj = nullptr;
};

// Depth order of the sorted lists: an object further back (greater z) comes
// first; equal depths keep their order because the sort is stable.
struct CXZSortSequence {
    bool operator()(const CXObj* a, const CXObj* b) const;
};

// Owns every live object of a battle stage and runs the world's frame:
// update windows around the camera, updates in a fixed list order,
// registration for drawing, drawing with the camera applied, the
// end-of-frame checks and the deferred deletions.
//
// Other world code reads, during its own update: m_listXObj[type] (every
// live object of a list), m_vecXSort[type] with m_nXSort[type] (this
// frame's drawable objects of a list, e.g. the boxes near the camera in
// list 6) and m_vecXBlock with m_nXBlock (this frame's nearby map tiles of
// a non-zero kind). The frame lists stay valid until the next frame starts;
// destroyed objects are taken out of them.
class CXObjManager {
public:
    static constexpr int ID_LIST_MAX = 16;

    // List types.
    static constexpr int ID_LIST_BACKGND = 0;
    static constexpr int ID_LIST_SPAWNER = 1;
    static constexpr int ID_LIST_BOX1 = 2;
    static constexpr int ID_LIST_TILE0 = 3;
    static constexpr int ID_LIST_TILE12 = 4;
    static constexpr int ID_LIST_BOX2 = 5;
    static constexpr int ID_LIST_BOX3 = 6;
    static constexpr int ID_LIST_ITEM = 7;
    static constexpr int ID_LIST_SHADOW = 8;
    static constexpr int ID_LIST_ENEMY = 9;
    static constexpr int ID_LIST_HERO = 10;
    static constexpr int ID_LIST_TILE_SPECIAL = 11;
    static constexpr int ID_LIST_ENEMY_SHOT = 12;
    static constexpr int ID_LIST_HERO_SHOT = 13;
    static constexpr int ID_LIST_FX = 14;
    static constexpr int ID_LIST_SPARE = 15;

    CXObjManager();
    ~CXObjManager();
    CXObjManager(const CXObjManager&) = delete;
    CXObjManager& operator=(const CXObjManager&) = delete;

    // Empties every list (destroying nothing) and sizes the tile and clip
    // windows from the global settings and the map's tile size.
    void Initialize();
    // The update pass: tiles near the camera, then the lists in their fixed order.
    void OnTransform();
    // Registers an updated object for drawing when it is inside its drawing window.
    void AddObject(CXObj* obj);
    // Draws the frame's lists in list order, shifted by the camera.
    void OnRender2D();
    // Queues an object for destruction at the end of the frame.
    void OBM_SendDelObjMsg(CXObj* obj);
    // End of frame: the objects' own removal checks, then the queued deletions.
    void OBM_MessageProc();
    void OnCheckRelease();
    void ResetObject();
    // 1 when obj lies outside the window `half` around ref (around the
    // camera focus when ref is the camera target); 0 for null objects,
    // unclipped objects and enemies while the dead-hero anchor is followed.
    int IsClipping(CXObj* obj, CXObj* ref, PVRTVec2 half);
    // 1 when obj lies outside the window `half` around centre (x and y).
    int IsClipping(CXObj* obj, PVRTVec3 centre, PVRTVec2 half);
    // Destroys every object.
    void Release();

    std::vector<CXObj*> m_vecXDelete;
    PVRTVec2 m_vTileWindow;  // half-size in cells of the tile update window
    PVRTVec2 m_vClipWindow;  // half-extents in world units of the drawing clip window
    std::vector<CXObj*> m_listXObj[ID_LIST_MAX];
    std::vector<XOBJSORT> m_vecXSort[ID_LIST_MAX];
    int m_nXSort[ID_LIST_MAX] = {};
    std::vector<XOBJSORT> m_vecXBlock;
    int m_nXBlock = 0;

private:
    void OnTransformTiles();
    void OnTransformList(int type);
    void DestroyQueued();
    // Drops every pointer to the objects of m_vecXGone held outside the lists.
    void ForgetGone();
    void ForgetTile(CXObj* tile);
    bool IsGone(const CXObj* obj) const;

    // Working storage of the frame, kept so that a steady frame allocates nothing.
    std::vector<CXObj*> m_vecXWalk;      // the copy of the list being updated
    std::vector<CXObj*> m_vecXCheck;     // the copy of the list being checked
    std::vector<CXObj*> m_vecXMerge;     // merge scratch of the depth sort
    std::vector<CXObj*> m_vecXDeleting;  // this frame's queue while it is processed
    std::vector<CXObj*> m_vecXGone;      // the same, sorted, each object once
    std::vector<char> m_vecXDone;        // per m_vecXGone entry: destroyed already
};
