#pragma once

#include "world/CXPlayer.h"

// Solid and semi-solid stage furniture: platforms, traps, a breakable
// crate, smoking props, checkpoint flags and the map's box objects. Lives
// in lists 2, 5 and 6; m_pXTarget is the owner it is attached to.
class CXBox : public CXPlayer {
public:
    static constexpr int ID_MOTION_BREAK = 2;  // debris motion of the box's sprite

    CXBox() = default;

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    void OnSendMessage(int msg, CXObj* sender) override;
    void OnCheck() override;
    void OnCheckRelease() override;
    void Initialize() override;
    void OnMove() override;
    void OnAttack() override;
    void OnVector() override;
    void Release() override {}

    void OnEffect();
    // The attack box's width and height become the collision size when non-zero.
    void SetCollide();
    void OnBoxWeapon() {}

    int m_iBoxKind = 0;  // collision kind, the codes of map tile kinds
    int m_bBoxEffect = 1;
    int m_bBreakable = 0;
    int m_bBoxStand = 1;
    int m_iFlyTick = 0;
    int m_bPlainAnim = 0;
    int m_iBoxMode = 0;  // 2: one-way
    float m_fAttachX = 0.0f;
    float m_fAttachY = 0.0f;

private:
    // Debris for a breakable box, then the removal.
    void Break(CXObj* sender);
};
