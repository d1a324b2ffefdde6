#pragma once

#include <memory>

#include "render/CXRender2D.h"
#include "platform/PVRTVec.h"
#include "save/XUserInfo.h"
#include "world/CXObj.h"

struct XStatePlayer;

// An enemy's extension record, made by CXPlayer::CreateEnemy.
struct XEnemy {
    int m_bLongHurt = 0;  // flag 0: the hurt window lasts 20 frames instead of 5
    int m_bStand = 0;     // flag 1: never walks; attacks from where it stands
};

// Every character: the hero the player steers and every enemy. Also the
// base of shots, boxes, pets and map tiles, which reuse its position
// bookkeeping, attack power and collision flags.
class CXPlayer : public CXObj {
public:
    // Character motions (the animation index of the sprite).
    static constexpr int ID_MOTION_STAND = 0;
    static constexpr int ID_MOTION_WALK = 1;
    static constexpr int ID_MOTION_JUMP = 2;
    static constexpr int ID_MOTION_FALL = 3;
    static constexpr int ID_MOTION_JUMP2 = 4;
    static constexpr int ID_MOTION_FALL_STEER = 5;
    static constexpr int ID_MOTION_LAND = 6;
    static constexpr int ID_MOTION_HURT = 7;
    static constexpr int ID_MOTION_KNOCK = 8;
    static constexpr int ID_MOTION_HOLD = 9;
    static constexpr int ID_MOTION_ATTACK0 = 10;
    static constexpr int ID_MOTION_ATTACK1 = 11;
    static constexpr int ID_MOTION_ATTACK2 = 12;
    static constexpr int ID_MOTION_ENTRY = 16;

    static constexpr float kFallStartAngle = 180.0f;  // degrees: a character starts falling here
    static constexpr int kVectorFloats = 12;          // four 3-component direction vectors
    static constexpr float kJumpAccel = 4.0f;  // rise acceleration per frame
    static constexpr float kJumpDecel = 2.5f;  // rise deceleration per frame

    CXPlayer();
    ~CXPlayer() override;

    void OnTransform() override;
    void OnRender2D() override;
    void OnAnimation() override;
    void OnSendMessage(int msg, CXObj* sender) override;
    void OnCheck() override;
    void OnCheckRelease() override;
    virtual void OnDeactive() {}
    virtual void Initialize();
    virtual void OnMove();
    virtual void OnAttack();
    virtual void OnCollide();
    virtual void OnVector();
    virtual void Release();

    // Hit points and speed from a state record (spawners call it).
    void SetParam(XStatePlayer* record);
    // The attack box of the current sprite frame, scaled, for a right facing.
    void SetAttack();
    void ResetAttack();
    // Makes (or remakes) the enemy extension record with both flags 0.
    void CreateEnemy();
    // The four face directions up, down, left, right into m_pVector.
    void GetVector();
    // 1 facing right, -1 facing left.
    float GetDirectX() const;
    // Ends any jump.
    void OnResetParam();
    // Only the rise acceleration and deceleration back to their defaults.
    void ResetMotionJumpUpSpeed();
    // The companions and starting motion of the first update (module keys,
    // pet, body box, shadow).
    void OnCreateInit();
    // The player's hero's full hit points: record, energy level and boosts.
    void GetFullHP(float& full);
    // The hero's buttons and tap from this frame's touches, then steering and jumps.
    void OnMoveControl();
    // The hero's walk-out to the exit door after a clear; sets stop while it runs.
    void OnMoveScene(int& stop);
    // The jump model: one frame of rise or fall; step in degrees.
    void OnMoveJump(float step);
    // Dust and sound of a walk step (1), a jump (2) or a second jump (4).
    void SetFxMotion(int kind);
    // The boxes of list 6 near the character (OnCollide ends with it).
    void OnCollideBox();
    // The score for a defeated enemy.
    void OnDeactiveFx(CXObj* killer);

    // Combat and damage (CXPlayerCombat.cpp).
    static constexpr int kWeaponCooldown = 3;  // frames the hero's module points stay shown after a shot
    // The attack box (mirrored for a left facing) against the target's
    // collision box; false for a null target or an empty box on either side.
    bool IsAttackCollide(CXObj* target);
    // The stomp that follows a hit of OnAttack: effect, bounce, stomp message.
    void OnAttackJump(CXObj* target);
    // The reaction to damage taken: hit flash, exploding enemies.
    void OnHitFx(CXObj* attacker);
    // The death show: corpse, death shots, sounds. Nothing without a killer.
    void ReleaseMotion(CXObj* killer);
    // The hero's automatic weapon (heroes 1 to 3), after OnCollide.
    void OnPlayerWeapon();
    // The hero's effective attack level into m_XFileLevel.iAPLV and this
    // frame's m_fAttackPower; called by the controls step every frame.
    void SetAttackPower();
    // Ice and platform dust, hurt sparks; the first step of OnCheck.
    void OnCreateFx();
    // Forget the deleted box the character stood on (m_pXRide).
    void ResetBoxParam(CXObj* box);
    // Forget a deleted block: which 2 is m_pXBlockBox, any other m_pXRide.
    void ResetCollideTarget(int which, CXObj* box);
    // Frames of the hurt window and the hit flash for this character.
    int HurtLimit() const;

    // Enemy behaviour (CXPlayerEnemy.cpp).
    // Attack motions are 10 + the attack index, and 13 on loops forever:
    // an enemy uses at most this many attacks of its record.
    static constexpr int kEnemyAttackMax = 3;
    // Walking, patrols, the window around the hero and the attack choice;
    // called by OnMove for every character, acts for enemies only. Sets
    // stop when the enemy's movement for this frame is done.
    void OnMoveAI(int& stop);
    // The fly-in's end and landing, the climb's bounds, the attack timers;
    // the first step of OnCheck after its effects, enemies only.
    void OnTypeAI();
    // The shots and sounds of the attack frames (CXPlayerEnemyWeapon.cpp).
    void OnEnemyWeapon();
    // The drop when the death show ends: a boss's coin fountain, or now
    // and then an item for the hero.
    void CreateItems();
    // One zeroed timer per attack of the record, at most kEnemyAttackMax.
    void CreateAttackTick();

    float m_fSpeed = 0.0f;      // walking speed per frame
    float m_fJumpSpeed = 0.0f;  // jump speed magnitude
    float m_fSpeedBase = 0.0f;  // the record's speed, never changed
    PVRTVec3 m_vSlide;          // extra displacement per frame (ice, conveyor)
    PVRTVec3 m_vPosPrev;        // position at the start of the update
    PVRTVec3 m_vPosOrigin;      // position at the first update
    XRenderDESC m_XRenderDESCPrev;
    float m_fJumpUp = 0.0f;    // rising angle, degrees; 0 = not rising
    float m_fJumpDown = 0.0f;  // falling angle, degrees; 0 = not falling
    float m_fJumpDirX = 0.0f;  // sideways steering in the air, -1 to 1
    int m_bDoubleJump = 0;
    int m_bDoubleJumped = 0;
    float m_fDirX = 1.0f;  // enemies' walking direction: 1 right, -1 left
    float m_fJumpStepFix = 0.0f;
    int m_bAirAttack = 1;
    int m_bFallStart = 0;
    int m_bPlayer = 0;          // the hero steered by the player
    PVRTVec4 m_vAttackRect;     // attack box: x, y offset, width, height from the position
    std::unique_ptr<int[]> m_pAttackTick;  // enemies: one timer per attack
    int m_bSpawned = 1;         // made by a repeating spawner
    float m_fConveyor = 0.0f;
    int m_bSlide = 0;
    int m_bBlockSide = 0;
    float m_fHover = 0.0f;      // drawn this much higher than the position
    float m_fHoverLift = 0.0f;  // the lift applied at the end of the last update, taken off at the next
    int m_bCollide = 1;
    int m_bCollideMap = 1;
    int m_bHit = 1;
    int m_bOBB = 0;
    XStatePlayer* m_pXStatePlayer = nullptr;  // not owned; without one a character is inert
    std::unique_ptr<XEnemy> m_pXEnemy;
    int m_nHitFlash = 0;
    int m_iHitBlend = 0;
    int m_nSmoke = 0;
    int m_iTypeAI = 0;
    int m_iMoveType = 0;
    int m_iGuard = 0;
    int m_nHurt = 0;
    int m_iKnockDir = 1;
    float m_fJumpStep = 0.0f;
    int m_nRage = 0;
    int m_iAfterLandingDelay = 0;
    float m_fKnockBack = 0.0f;
    int m_nKnockEnd = 0;
    float m_fSlideSpeed = 0.0f;
    int m_bVisible = 1;
    int m_nPause = 0;
    int m_nWeaponTick = 0;
    int m_nGauge = 0;
    int m_nGaugeMax = 100;
    int m_bBodyBox = 0;
    PVRTVec3 m_vBodySize;  // 0: 0.95 times the character's size
    int m_bSuperArmor = 0;
    XFileLevel m_XFileLevel;  // iAPLV power level, iHPLV energy level
    float m_fMaxHP = 0.0f;
    float m_fHP = 0.0f;
    float m_fAttackPower = 0.0f;
    float m_fAttackPush = 0.0f;
    int m_nTimer = 100;     // seconds
    int m_nTimerMax = 100;  // seconds
    int m_nPowerUp = 0;
    int m_nInvincible = 0;
    int m_nMagnet = 0;
    float m_fJumpAccel = kJumpAccel;
    float m_fJumpDecel = kJumpDecel;
    CXObj* m_pXTarget = nullptr;    // enemies: their hero; pets: their owner
    CXObj* m_pXRide = nullptr;      // the box it stands on
    CXObj* m_pXBlockBox = nullptr;  // the block tile it stands on
    CXObj* m_pXGuard = nullptr;     // removed with the character
    CXObj* m_pXPet = nullptr;       // removed with the hero
    CXObj* m_pXShadow = nullptr;    // removed with the character

    int m_nAttackTick = 0;   // timers in m_pAttackTick
    int m_iTypeAIStart = 0;  // m_iTypeAI when this update began (the fly-in's landing)
};
