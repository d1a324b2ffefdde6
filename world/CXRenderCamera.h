#pragma once

#include "render/PVRTVec.h"
#include "world/CXObj.h"

// The battle camera: follows its target (the hero).
class CXRenderCamera {
public:
    static constexpr float kScreenW = 1280.0f;
    static constexpr float kScreenH = 720.0f;
    static constexpr float kLookDown = 120.0f;  // the target is held this far below the centre

    // Makes `target` the camera target and jumps to it.
    void SetCamera(CXObj* target) {
        m_pXTarget = target;
        if (!target) return;
        m_vPos = PVRTVec3(target->m_vPos.x - kScreenW / 2, target->m_vPos.y - kScreenH / 2, target->m_vPos.z);
        m_vLook = PVRTVec3(kScreenW / 2, kScreenH / 2 + kLookDown, target->m_vPos.z);
    }

    PVRTVec3 m_vPos;
    PVRTVec3 m_vLook;
    float m_fBaseY = 0.0f;
    PVRTVec3 m_vFocus;
    CXObj* m_pXTarget = nullptr;  // not owned
    int m_bFollow = 1;
    int m_bFollowX = 1;
};
