#pragma once

#include <span>

class CXObj;

// The factory's recipes as data. A row names one id or a range of ids that
// share every column; the sprite slot of id n in a range is
// iSlot + (n - iFirst) * iSlotStep.

// The class a recipe constructs.
enum class XObjClass : unsigned char { Player, Pet, Shoot, Box, MapTile, Object, BackGnd, Fx, Item };

// A starting value a recipe sets after scale and size, in row order. Each
// names one field (or one call) of the class the row constructs.
enum class XInit : unsigned char {
    None,
    // CXObj
    Blend,       // m_XRenderDESC.m_iBlend
    OffsetX,     // m_vOffset.x
    OffsetY,     // m_vOffset.y
    PosZ,        // m_vPos.z
    VelocityY,   // m_vVelocity.y
    CenterY,     // m_bCenterY
    Animate,     // m_bAnimate
    Clipping,    // m_bClipping
    Parallax,    // m_vParallax x and y
    TexRect,     // m_fTexRect: the whole texture of the slot, at its pixel size
    TexGrow,     // m_XRenderDESC.m_fTexGrowX and Y
    // CXPlayer
    Player,      // m_bPlayer
    Module,      // CreateModule(value)
    Collide,     // m_bCollide
    Visible,     // m_bVisible (CXPlayer, CXFx, CXItem)
    Hit,         // m_bHit
    OBB,         // m_bOBB
    BodyBox,     // m_bBodyBox
    BodySizeX,   // m_vBodySize.x
    BodySizeY,   // m_vBodySize.y
    SuperArmor,  // m_bSuperArmor
    AirAttack,   // m_bAirAttack
    TypeAI,      // m_iTypeAI
    MoveType,    // m_iMoveType
    Guard,       // m_iGuard
    CollideMap,  // m_bCollideMap
    AttackPower, // m_fAttackPower
    AttackPush,  // m_fAttackPush
    Hover,       // m_fHover
    Conveyor,    // m_fConveyor
    Enemy,       // CreateEnemy(), then both flags of the record = value
    AttackBox,   // SetAttack(), then SetCollide()
    AttackRect,  // SetAttack() only
    // CXShoot
    ShootKind,   // m_iShootKind
    HitShots,    // m_bHitShots
    EndRemove,   // m_bEndRemove (CXShoot, CXFx)
    Life,        // m_iLife (CXShoot)
    Spin,        // m_fSpin
    Rotate,      // m_bRotate
    Missile,     // m_bMissile
    HomingTick,  // m_iHomingTick
    HomingRate,  // m_fHomingRate
    LoopAnim,    // m_bLoopAnim
    ScreenLock,  // m_bScreenLock
    TileCollide, // m_bTileCollide
    // CXBox
    BoxKind,     // m_iBoxKind
    Breakable,   // m_bBreakable
    PlainAnim,   // m_bPlainAnim
    BoxMode,     // m_iBoxMode
    // CXPet
    PetMode,     // m_iPetMode
    // CXMapTile
    TileSize,    // m_vSize x and y = the stage map's m_fTileSize
    // CXObject
    Draw,        // m_bDraw
    // CXFx
    HoldLast,    // m_bHoldLast (CXShoot, CXFx)
    LifeTick,    // m_iLifeTick
    // CXItem
    Collect,      // m_bCollect
    FountainLife, // m_iFountainLife
};

struct XInitValue {
    XInit eField = XInit::None;
    float fValue = 0.0f;
};

struct XRecipe {
    static constexpr int kNoSlot = -1;
    static constexpr int kMaxInit = 10;

    int iFirst = 0;
    int iLast = 0;
    XObjClass eClass = XObjClass::Player;
    int iList = 0;       // object manager list type
    int iSlot = kNoSlot;  // sprite slot of iFirst
    int iSlotStep = 0;
    int iMotion = 0;     // first motion
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    float fWidth = 0.0f;  // collision size
    float fHeight = 0.0f;
    XInitValue aInit[kMaxInit] = {};

    constexpr int SlotOf(int id) const { return iSlot == kNoSlot ? kNoSlot : iSlot + (id - iFirst) * iSlotStep; }
};

// The first table (the ids Set knows itself) and the second (the ids only
// SetEx knows). No id has a row in both.
std::span<const XRecipe> GetRecipeTable();
std::span<const XRecipe> GetRecipeTableEx();

// Sets one starting value on a freshly built object of id `id`; a value
// that names a field its class lacks is logged and skipped.
void ApplyInit(CXObj* obj, const XInitValue& value, int id);
