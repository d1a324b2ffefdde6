#pragma once

#include "render/CXRender2D.h"
#include "platform/PVRTVec.h"

struct _tVXSPRITE;

// Base of every object that lives in a battle stage. World space is design
// pixels, x right, y down (a jump makes y smaller), z depth (larger is
// further back). A character's position is the middle of its feet.
class CXObj {
public:
    // The three object messages; every class ignores other ids.
    static constexpr int ID_MSG_ATTACK = 1;  // hit: damage = sender's attack power
    static constexpr int ID_MSG_STOMP = 2;   // jumped on: damage even where 1 does none
    static constexpr int ID_MSG_DELETE = 3;  // remove yourself (deferred to frame end)
    static constexpr int ID_OBJSTATE_ALIVE = 0;
    static constexpr int ID_OBJSTATE_DELETED = 3;

    CXObj();
    virtual ~CXObj();
    CXObj(const CXObj&) = delete;
    CXObj& operator=(const CXObj&) = delete;

    virtual void OnTransform();
    virtual void OnRender2D();
    virtual void OnAnimation();
    virtual void OnSendMessage(int msg, CXObj* sender);
    virtual void OnCheck() {}
    virtual void OnCheckRelease() {}
    virtual void IncCurTick() { ++m_nCurTick; }

    void CreateModule(int n);
    _tVXSPRITE* Create2D(int slot);
    void SetMotion(int motion);
    void DrawSprite();

    bool IsDeleted() const { return m_iObjState == ID_OBJSTATE_DELETED; }

    PVRTVec3 m_vPos;
    PVRTVec3 m_vRot;
    PVRTVec3 m_vScale;
    PVRTVec3 m_vVelocity;
    PVRTVec3 m_vSize;
    PVRTVec3 m_vParallax{1.0f, 1.0f, 0.0f};
    _tVXSPRITE* m_pVXSprite = nullptr;  // not owned
    XRenderDESC m_XRenderDESC;
    float m_fTexRect[6] = {};  // plain texture: dest w, h; source x, y, w, h
    float* m_pVector = nullptr;  // 12 floats when allocated, owned
    PVRTVec3 m_vOffset;
    PVRTVec2* m_pModule = nullptr;  // owned
    int m_bModule = 0;
    int m_bCenterY = 0;
    int m_nModule = 0;
    int m_iID = 0;
    int m_iListType = 0;
    int m_iObjState = ID_OBJSTATE_ALIVE;
    int m_nFrameCount = 0;
    int m_nFrameDelay = 1;
    int m_nFrameWait = 0;
    int m_bAnimate = 1;
    int m_nCurTick = 0;
    int m_bClipping = 1;
};
