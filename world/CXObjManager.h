#pragma once

#include <vector>

#include "render/PVRTVec.h"

class CXObj;

// One drawable entry of a frame.
struct XOBJSORT {
    CXObj* m_pObj = nullptr;
};

// Owns every live object of a battle stage and runs the world's frame:
// update windows around the camera, updates in a fixed list order,
// registration for drawing, drawing with the camera applied, the
// end-of-frame checks and the deferred deletions.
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

    void Initialize();
    void OnTransform();
    void AddObject(CXObj* obj);
    void OnRender2D();
    void OBM_SendDelObjMsg(CXObj* obj);
    void OBM_MessageProc();
    void OnCheckRelease();
    void ResetObject();
    int IsClipping(CXObj* obj, CXObj* ref, PVRTVec2 half);
    int IsClipping(CXObj* obj, PVRTVec3 centre, PVRTVec2 half);
    void Release();

    std::vector<CXObj*> m_vecXDelete;
    PVRTVec2 m_vTileWindow;
    PVRTVec2 m_vClipWindow;
    std::vector<CXObj*> m_listXObj[ID_LIST_MAX];
    std::vector<XOBJSORT> m_vecXSort[ID_LIST_MAX];
    int m_nXSort[ID_LIST_MAX] = {};
    std::vector<XOBJSORT> m_vecXBlock;
    int m_nXBlock = 0;
};
