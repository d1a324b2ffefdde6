#pragma once

#include "platform/PVRTVec.h"

class CXObj;

// The battle camera: follows its target (the hero) with eased motion, holds
// it off-centre towards where it faces (further while it walks), follows
// jumps gently and falls quickly, eases the projection depth during the
// hero's third attack, and never shows anything left of x 0 or above y 0.
class CXRenderCamera {
public:
    CXRenderCamera() = default;
    // Puts the projection depth back at rest for the screens that follow.
    virtual ~CXRenderCamera();
    CXRenderCamera(const CXRenderCamera&) = delete;
    CXRenderCamera& operator=(const CXRenderCamera&) = delete;

    // Once per frame, before the object manager's update.
    void OnTransform();
    void OnMoveCamera();
    // Keeps the view inside the world: position x and y not below 0.
    void OnCheck();
    // Follows `target` from now on and jumps to it.
    void SetCamera(CXObj* target);
    void SetPosJump() {}

    PVRTVec3 m_vPos;    // world point at the screen's top-left; z: the target's depth at SetCamera
    PVRTVec3 m_vLook;   // screen point where the target is held
    float m_fBaseY = 0.0f;  // target y when it last stood, walked, landed or attacked
    PVRTVec3 m_vFocus;  // world point at the screen centre; windows are measured from it
    CXObj* m_pXTarget = nullptr;  // not owned; null: the camera stands still
    int m_bFollow = 1;   // cleared while the hero waits to come back from a pit
    int m_bFollowX = 1;  // cleared by the walk-out after a stage clear
};
