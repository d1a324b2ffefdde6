#pragma once

#include "world/CXPlayer.h"

// Solid and semi-solid stage furniture: platforms, traps, a breakable
// crate, smoking props, checkpoint flags, characters' body boxes and the
// map's box objects. Lives in lists 2, 5 and 6. What a box does to a
// character touching it is the character's ground code; the box itself
// moves, animates, smokes, breaks and leaves with its owner.
//
// m_pXTarget is the owner a box is attached to (not owned): the box takes
// its position every frame and is removed at the end of the frame in which
// the owner goes. It is the only object pointer a box keeps.
class CXBox : public CXPlayer {
public:
    // Motions a box starts by itself; the map (or the factory) chooses the first.
    static constexpr int ID_MOTION_IDLE = 0;
    static constexpr int ID_MOTION_RUN = 1;    // a trap firing, a spring, a worn crate
    static constexpr int ID_MOTION_BREAK = 2;  // debris of the box's sprite; a broken block holds it
    static constexpr int ID_MOTION_HURT = 3;

    CXBox() = default;

    void OnTransform() override;
    // Drawn only while m_bVisible is set.
    void OnRender2D() override;
    void OnAnimation() override;
    // Message 1 from a box, hero, pet or hero shot wears a breakable box
    // down; message 3 breaks it (debris for a breakable one) and removes it.
    void OnSendMessage(int msg, CXObj* sender) override;
    void OnCheck() override;
    // End of frame: a removed owner removes the box.
    void OnCheckRelease() override;
    // First frame only: placement by the map's motion, the start position.
    void Initialize() override;
    void OnMove() override;
    void OnAttack() override;
    // The character's carry step, only while the box collides.
    void OnVector() override;
    void Release() override {}

    // The smoke step of the smoking props.
    void OnEffect();
    // The attack box's width and height become the collision size when non-zero.
    void SetCollide();
    void OnBoxWeapon() {}

    int m_iBoxKind = 0;  // collision kind, the codes of map tile kinds
    int m_bBoxEffect = 1;  // smoking props smoke while set
    int m_bBreakable = 0;  // hits wear it down and break it
    int m_bBoxStand = 1;   // a character standing still on it falls when it leaves
    int m_iFlyTick = 0;    // checkpoint flag: frames since it started flying; 0 = planted
    int m_bPlainAnim = 0;  // loops whatever the motion
    int m_iBoxMode = 0;    // 2: one-way
    float m_fAttachX = 0.0f;  // non-zero: attached x = owner x + offset x, mirrored by the owner's facing
    float m_fAttachY = 0.0f;  // non-zero: attached y = owner y + offset y

private:
    // Debris for a breakable box, then the removal.
    void Break(CXObj* sender);
    // Starts a motion the box plays by itself; a sprite that lacks it is
    // reported once and the box goes on with no frames in that motion.
    void StartMotion(int motion);
    // Whether the sprite has `motion`; reports a missing one (once per box).
    bool CheckMotion(int motion);
    // True the first time a box reports bad data: one log line per box.
    bool FirstWarning();
    // First-frame placement of the spike trap and the moving platform.
    void PlaceSpike();
    void PlaceCourse();
    // The moving platform stays within its course and turns at its ends.
    void KeepCourse();
    // The checkpoint flag: due when its checkpoint (or a later one) was reached.
    void MoveFlag();
    // Position from the attached owner.
    void FollowOwner();

    int m_bWarned = 0;  // this box has logged its bad-data line
};
