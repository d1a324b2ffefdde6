#pragma once

#include "world/CXPlayer.h"

// Every projectile and short-lived attack area: bullets, enemy shots, bombs
// and their blasts, beams attached to their shooter, laser traps. Enemy-side
// shots live in list 12, hero-side shots in list 13. The curve fields of
// CXPlayer (m_fJumpUp, m_fJumpDown, m_fJumpSpeed) drive the curved flight;
// m_pXTarget is the attached shooter and m_nHurt a five-frame hit timer.
class CXShoot : public CXPlayer {
public:
    static constexpr int kHitTimerFrames = 5;

    CXShoot() = default;

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    void OnSendMessage(int msg, CXObj* sender) override;
    void OnCheck() override;
    void OnCheckRelease() override;
    void OnDeactive() override;
    void Initialize() override;
    void OnMove() override;
    void OnAttack() override;
    void OnCollide() override;
    void Release() override;

    void OnMissile();
    void OnTrace();
    void OnCollideTile();
    void OnBoxLaser();
    // The attack box's width and height become the collision size when non-zero.
    void SetCollide();
    // Draws the shot from `source`'s sprite in `motion` with its attack box armed.
    void SetShootID(CXObj* source, int motion);

    int m_iShootKind = 0;  // 0 counted hits, 1 and 2 pass through, 3 removable, 4 harmless after a hit
    int m_bHitShots = 0;
    int m_bHitOwnSide = 0;
    int m_bEndRemove = 1;
    int m_bRotate = 0;
    int m_bMissile = 0;
    int m_bHoming = 0;
    int m_iHomingTick = 0;  // frames; 0: no limit
    float m_fSpin = 0.0f;   // degrees per frame
    int m_bHoldLast = 0;
    int m_iLife = 50;  // frames
    float m_fTraceDir = 0.0f;
    float m_fTraceSign = 0.0f;
    float m_fTraceAngle = 0.0f;  // degrees
    float m_fTraceY = 0.0f;
    float m_fFollowX = 1.0f;
    float m_fFollowY = 1.0f;
    float m_fFollowFlip = 1.0f;
    float m_fSpeedFromVX = 0.0f;
    int m_bScreenLock = 0;
    float m_fHomingRate = 0.05f;  // fraction of the velocity difference per frame
    int m_iBeamDir = 0;
    int m_bHitRemove = 0;
    int m_bTileCollide = 0;
    int m_bHidden = 0;
    int m_bLoopAnim = 0;
    int m_bRearm = 0;
    CXObj* m_pXHoming = nullptr;  // homing target, not owned
};
