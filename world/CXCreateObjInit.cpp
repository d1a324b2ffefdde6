/*
 * Applies the starting values of a recipe row to a freshly built object, one field and number at a
 * time. ApplyInit passes each value to ApplyClass, which tries the CXObj fields first and then
 * picks a handler by the object's runtime class. Each handler answers true once it has used the
 * field, and false lets the search go on or ends in a log line. Build calls this after the sprite,
 * motion, scale and size are set, and some fields rely on that.
 */
#include <algorithm>
#include <iterator>

#include "data/CXMapLoader.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "world/CXBox.h"
#include "world/CXCreateObjTable.h"
#include "world/CXFx.h"
#include "world/CXItem.h"
#include "world/CXMapTile.h"
#include "world/CXObject.h"
#include "world/CXPet.h"
#include "world/CXShoot.h"

namespace {

// Without a map loader the default tile size is used, so a tile can be built before a map exists.
float TileSize() {
    const CXMapLoader* map = doors::MapLoader();
    return map ? map->m_fTileSize : CXMapLoader::kDefaultTileSize;
}

// The whole texture of the bound slot, drawn at its pixel size.
void SetTexRect(CXObj& obj) {
    // An object without a sprite or bitmap gets a rectangle of zeros instead of a failure.
    const _MyBitmap* bitmap = obj.m_pVXSprite ? obj.m_pVXSprite->m_pBitmap : nullptr;
    const float w = bitmap ? static_cast<float>(bitmap->Width()) : 0.0f;
    const float h = bitmap ? static_cast<float>(bitmap->Height()) : 0.0f;
    // Draw size first, then the source corner and the source extent: a 256 x 128 bitmap gives 256,
    // 128, 0, 0, 256, 128. m_fTexRect must hold at least six floats.
    const float rect[6] = {w, h, 0.0f, 0.0f, w, h};
    std::copy(std::begin(rect), std::end(rect), obj.m_fTexRect);
}

// One starting value of a CXObj field; false when the field is not one.
bool ApplyObj(CXObj& obj, XInit field, float f) {
    // Recipe values are all floats; flags, counts and kinds are cut toward zero here, so
    // fractional settings such as a Parallax of 0.125 must use f.
    const int i = static_cast<int>(f);
    switch (field) {
        case XInit::Blend: obj.m_XRenderDESC.m_iBlend = i; return true;
        case XInit::OffsetX: obj.m_vOffset.x = f; return true;
        case XInit::OffsetY: obj.m_vOffset.y = f; return true;
        case XInit::PosZ: obj.m_vPos.z = f; return true;
        case XInit::VelocityY: obj.m_vVelocity.y = f; return true;
        case XInit::CenterY: obj.m_bCenterY = i; return true;
        case XInit::Animate: obj.m_bAnimate = i; return true;
        case XInit::Clipping: obj.m_bClipping = i; return true;
        case XInit::Parallax: obj.m_vParallax.x = obj.m_vParallax.y = f; return true;
        case XInit::TexRect: SetTexRect(obj); return true;
        case XInit::TexGrow: obj.m_XRenderDESC.m_fTexGrowX = obj.m_XRenderDESC.m_fTexGrowY = f; return true;
        default: return false;
    }
}

bool ApplyPlayer(CXPlayer& p, XInit field, float f) {
    const int i = static_cast<int>(f);
    switch (field) {
        case XInit::Player: p.m_bPlayer = i; return true;
        case XInit::Module: p.CreateModule(i); return true;
        case XInit::Collide: p.m_bCollide = i; return true;
        case XInit::Visible: p.m_bVisible = i; return true;
        case XInit::Hit: p.m_bHit = i; return true;
        case XInit::OBB: p.m_bOBB = i; return true;
        case XInit::BodyBox: p.m_bBodyBox = i; return true;
        case XInit::BodySizeX: p.m_vBodySize.x = f; return true;
        case XInit::BodySizeY: p.m_vBodySize.y = f; return true;
        case XInit::SuperArmor: p.m_bSuperArmor = i; return true;
        case XInit::AirAttack: p.m_bAirAttack = i; return true;
        case XInit::TypeAI: p.m_iTypeAI = i; return true;
        case XInit::MoveType: p.m_iMoveType = i; return true;
        case XInit::Guard: p.m_iGuard = i; return true;
        case XInit::CollideMap: p.m_bCollideMap = i; return true;
        case XInit::AttackPower: p.m_fAttackPower = f; return true;
        case XInit::AttackPush: p.m_fAttackPush = f; return true;
        case XInit::Hover: p.m_fHover = f; return true;
        case XInit::Conveyor: p.m_fConveyor = f; return true;
        case XInit::Enemy:
            // CreateEnemy has to come first, because the next line writes through m_pXEnemy. The
            // one value sets both flags.
            p.CreateEnemy();
            p.m_pXEnemy->m_bLongHurt = p.m_pXEnemy->m_bStand = i;
            return true;
        // The number in the row is ignored; the field only triggers the call. Unlike AttackBox it
        // does not call SetCollide.
        case XInit::AttackRect: p.SetAttack(); return true;
        default: return false;
    }
}

bool ApplyShoot(CXShoot& s, XInit field, float f) {
    const int i = static_cast<int>(f);
    switch (field) {
        // Also a trigger whose number is ignored. Both calls run at this value's place in the row:
        // after size and scale, but before any values listed later, such as Life.
        case XInit::AttackBox:
            s.SetAttack();
            s.SetCollide();
            return true;
        case XInit::ShootKind: s.m_iShootKind = i; return true;
        case XInit::HitShots: s.m_bHitShots = i; return true;
        case XInit::EndRemove: s.m_bEndRemove = i; return true;
        case XInit::Life: s.m_iLife = i; return true;
        case XInit::Spin: s.m_fSpin = f; return true;
        case XInit::Rotate: s.m_bRotate = i; return true;
        case XInit::Missile: s.m_bMissile = i; return true;
        case XInit::HomingTick: s.m_iHomingTick = i; return true;
        case XInit::HomingRate: s.m_fHomingRate = f; return true;
        case XInit::LoopAnim: s.m_bLoopAnim = i; return true;
        case XInit::ScreenLock: s.m_bScreenLock = i; return true;
        case XInit::TileCollide: s.m_bTileCollide = i; return true;
        case XInit::HoldLast: s.m_bHoldLast = i; return true;
        default: return false;
    }
}

bool ApplyBox(CXBox& b, XInit field, float f) {
    const int i = static_cast<int>(f);
    switch (field) {
        // Boxes share the AttackBox field with shots, and each class handles it with its own case.
        case XInit::AttackBox:
            b.SetAttack();
            b.SetCollide();
            return true;
        case XInit::BoxKind: b.m_iBoxKind = i; return true;
        case XInit::Breakable: b.m_bBreakable = i; return true;
        case XInit::PlainAnim: b.m_bPlainAnim = i; return true;
        case XInit::BoxMode: b.m_iBoxMode = i; return true;
        default: return false;
    }
}

bool ApplyFx(CXFx& fx, XInit field, float f) {
    const int i = static_cast<int>(f);
    switch (field) {
        // HoldLast and EndRemove exist for shots too, but there they write to CXShoot members.
        case XInit::HoldLast: fx.m_bHoldLast = i; return true;
        case XInit::EndRemove: fx.m_bEndRemove = i; return true;
        case XInit::LifeTick: fx.m_iLifeTick = i; return true;
        case XInit::Visible: fx.m_bVisible = i; return true;
        default: return false;
    }
}

bool ApplyItem(CXItem& item, XInit field, float f) {
    const int i = static_cast<int>(f);
    switch (field) {
        case XInit::Visible: item.m_bVisible = i; return true;
        case XInit::Collect: item.m_bCollect = i; return true;
        case XInit::FountainLife: item.m_iFountainLife = i; return true;
        default: return false;
    }
}

// The fields of the object's own class first, then those of its bases.
bool ApplyClass(CXObj& obj, XInit field, float f) {
    // Common fields end here for every class, so a handler below never sees Blend, CenterY or
    // PosZ.
    if (ApplyObj(obj, field, f)) return true;
    // Effects, items and spawners return their handler's answer directly. They never reach
    // ApplyPlayer, which is why Visible has its own case in ApplyFx and ApplyItem.
    if (auto* fx = dynamic_cast<CXFx*>(&obj)) return ApplyFx(*fx, field, f);
    if (auto* item = dynamic_cast<CXItem*>(&obj)) return ApplyItem(*item, field, f);
    if (auto* spawner = dynamic_cast<CXObject*>(&obj)) {
        if (field != XInit::Draw) return false;
        spawner->m_bDraw = static_cast<int>(f);
        return true;
    }
    auto* player = dynamic_cast<CXPlayer*>(&obj);
    if (!player) return false;
    // A false answer falls through to the player fields: a shot's Spin is taken here, while its
    // OBB or AttackPower goes on to ApplyPlayer.
    if (auto* shot = dynamic_cast<CXShoot*>(player); shot && ApplyShoot(*shot, field, f)) return true;
    if (auto* box = dynamic_cast<CXBox*>(player); box && ApplyBox(*box, field, f)) return true;
    if (auto* pet = dynamic_cast<CXPet*>(player); pet && field == XInit::PetMode) {
        pet->m_iPetMode = static_cast<int>(f);
        return true;
    }
    if (auto* tile = dynamic_cast<CXMapTile*>(player); tile && field == XInit::TileSize) {
        // The row's number is not used; the size comes from the map and replaces the recipe's 0 x
        // 0.
        tile->m_vSize.x = tile->m_vSize.y = TileSize();
        return true;
    }
    return ApplyPlayer(*player, field, f);
}

}  // namespace

// obj must not be null. A value that does not fit is logged and skipped, and the object is still
// completed with its remaining values. The id is passed in because Build stamps m_iID only after
// this step.
void ApplyInit(CXObj* obj, const XInitValue& value, int id) {
    if (!ApplyClass(*obj, value.eField, value.fValue))
        pf::log("Error CXCreateObj: starting value %d does not fit object id %d ", static_cast<int>(value.eField), id);
}
