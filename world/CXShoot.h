#pragma once

#include "world/CXPlayer.h"

// Every projectile and short-lived attack area: bullets, enemy shots, bombs
// and their blasts, beams attached to their shooter, laser traps. Enemy-side
// shots live in list 12, hero-side shots in list 13. The curve fields of
// CXPlayer (m_fJumpUp, m_fJumpDown, m_fJumpSpeed) drive the curved flight;
// m_pXTarget is the attached shooter (its removal removes the shot) and
// m_nHurt a five-frame hit timer. The frame is in CXShoot.cpp, the flight in
// CXShootMove.cpp, the hit tests in CXShootHit.cpp, the laser traps in
// CXShootLaser.cpp and the removal effects in CXShootRelease.cpp.
class CXShoot : public CXPlayer {
public:
    static constexpr int kHitTimerFrames = 5;
    // A free shot that stays out of the drawing window this long leaves the
    // world quietly: unseen, its animation (and so its life) never ends.
    static constexpr int kUnseenFrames = 60;

    CXShoot() = default;

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    // 1: the reaction by m_iShootKind; 3: removal effects, then the removal.
    void OnSendMessage(int msg, CXObj* sender) override;
    void OnCheck() override;
    // End of frame: a removed shooter removes the shot; a removed homing
    // target or pet is forgotten.
    void OnCheckRelease() override;
    void OnDeactive() override;
    void Initialize() override;
    void OnMove() override;
    // Hits the other side's characters (and shots, and its own side, by flags).
    void OnAttack() override;
    // Removed by touching a box; breakable boxes take the hit.
    void OnCollide() override;
    // The removal effects; runs before the base removal.
    void Release() override;

    void OnMissile();
    void OnTrace();
    // Removed by the first solid map tile it touches (with m_bTileCollide).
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
    CXObj* m_pXHoming = nullptr;  // homing target, not owned; forgotten when it goes

private:
    // The rising and falling curve (degrees per frame from the z velocity).
    void OnCurve();
    // Follows the attached shooter (or the screen) by the offset.
    void OnFollow();
    // The sprite angle along the direction of flight.
    void OnRotate();
    // The shot's overlap with a character, shot or box.
    bool IsHit(const CXPlayer& target) const;
    // The shot's overlap with a map tile (top-left positioned).
    bool IsHitTile(const CXPlayer& tile) const;
    // Hits every target of one list that it overlaps.
    void AttackList(int listType);
    // Sends itself message 3.
    void Remove();
    // The laser emitter: placement on its first frame, then a beam per cycle.
    void OnEmitter();
    // The sweeping beam and the charging shot.
    void OnSweep();
    void FireBeam(int code);
    // Removal effects by object id, by hit motion and sheet, and the blast.
    void ReleaseById();
    void ReleaseByMotion();
    void ReleaseBlast();

    int m_bDrawn = 0;   // set by the drawing pass, cleared by the end-of-frame check
    int m_nUnseen = 0;  // frames in a row outside the drawing window
};
