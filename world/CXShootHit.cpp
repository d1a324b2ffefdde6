#include <vector>

#include "registry/CXDoors.h"
#include "world/CXBox.h"
#include "world/CXCollide.h"
#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world/CXShoot.h"

// What a shot hits: the other side's characters and shots, boxes and solid
// map tiles. Objects removed earlier in the frame are not hit: they are no
// longer drawn, and a shot must not be spent on them.

namespace {

// Tile kinds a shot passes: none, and the markers and triggers 9 to 13.
bool IsShotThroughKind(int kind) {
    return kind == 0 || (kind >= 9 && kind <= 13);
}

// The angle of a rectangle in the hit tests: mirrored for a left facing.
float HitAngle(const CXObj& obj) {
    return obj.m_XRenderDESC.m_iFlip ? 180.0f - obj.m_vRot.z : obj.m_vRot.z;
}

// A character's, shot's or box's collision box as a rotated rectangle:
// centred on x and on the box's vertical middle.
XRectOBB BodyOBB(const CXObj& obj) {
    const float cy = obj.m_bCenterY ? obj.m_vPos.y : obj.m_vPos.y - obj.m_vSize.y / 2.0f;
    return {PVRTVec3(obj.m_vPos.x, cy, 0.0f), obj.m_vSize, PVRTVec3(0.0f, 0.0f, HitAngle(obj))};
}

// The target's collision box as (x, y, width, height): feet at y, or the
// centre with m_bCenterY; map tiles by their top-left corner.
PVRTVec4 BodyBox(const CXObj& obj, bool topLeft) {
    const PVRTVec3& p = obj.m_vPos;
    const PVRTVec3& s = obj.m_vSize;
    if (topLeft) return PVRTVec4(p.x, p.y, s.x, s.y);
    return PVRTVec4(p.x - s.x / 2.0f, obj.m_bCenterY ? p.y - s.y / 2.0f : p.y - s.y, s.x, s.y);
}

bool IsTileList(int listType) {
    return listType == CXObjManager::ID_LIST_TILE0 || listType == CXObjManager::ID_LIST_TILE12 ||
           listType == CXObjManager::ID_LIST_TILE_SPECIAL;
}

// Whether the object can be hit at all this frame.
bool IsTarget(const CXPlayer& p) {
    return p.m_bCollide && p.m_bVisible && !p.IsDeleted();
}

// The lists a shot hits, by the list it is in.
struct XTargetRule {
    int iShotList;
    int iOther;     // the other side's characters
    int iShots;     // with m_bHitShots
    int iOwnSide;   // with m_bHitOwnSide
};
constexpr XTargetRule kTargetRules[] = {
    {CXObjManager::ID_LIST_ENEMY_SHOT, CXObjManager::ID_LIST_HERO, CXObjManager::ID_LIST_HERO_SHOT,
     CXObjManager::ID_LIST_ENEMY},
    {CXObjManager::ID_LIST_HERO_SHOT, CXObjManager::ID_LIST_ENEMY, CXObjManager::ID_LIST_ENEMY_SHOT,
     CXObjManager::ID_LIST_HERO},
};

}  // namespace

bool CXShoot::IsHit(const CXPlayer& target) const {
    if (m_bOBB || target.m_bOBB) {
        const XRectOBB a = BodyOBB(*this), b = BodyOBB(target);
        return CXCollide::IsRect2D(&a, &b) != 0;
    }
    const bool tile = IsTileList(target.m_iListType);
    const PVRTVec4 body = BodyBox(target, tile);
    if (m_vAttackRect.z == 0.0f || m_vAttackRect.w == 0.0f) {
        // No attack box on this frame: the shot's own rectangle.
        const float top = m_bCenterY ? m_vPos.y - m_vSize.y / 2.0f : m_vPos.y - m_vSize.y;
        return CXCollide::IsRect2D(PVRTVec4(m_vPos.x - m_vSize.x / 2.0f, top, m_vSize.x, m_vSize.y), body) != 0;
    }
    if (body.z == 0.0f || body.w == 0.0f) return false;
    // The attack box is given for a right facing.
    const float ax = m_XRenderDESC.m_iFlip ? -m_vAttackRect.x - m_vAttackRect.z : m_vAttackRect.x;
    return CXCollide::IsRect2D(
               PVRTVec4(m_vPos.x + ax, m_vPos.y + m_vAttackRect.y, m_vAttackRect.z, m_vAttackRect.w), body) != 0;
}

bool CXShoot::IsHitTile(const CXPlayer& tile) const {
    if (!m_bOBB) return IsHit(tile);
    const XRectOBB a = BodyOBB(*this);
    const XRectOBB b = {PVRTVec3(tile.m_vPos.x + tile.m_vSize.x / 2.0f, tile.m_vPos.y + tile.m_vSize.y / 2.0f, 0.0f),
                        tile.m_vSize, PVRTVec3(0.0f, 0.0f, tile.m_vRot.z)};
    return CXCollide::IsRect2D(&a, &b) != 0;
}

void CXShoot::OnAttack() {
    if (!m_bCollide) return;
    if (m_bLoopAnim || m_bRearm) {
        // Re-armed every frame, so the shot can hit again.
        m_vSize = PVRTVec3();
        ResetAttack();
        SetAttack();
    }
    for (const XTargetRule& rule : kTargetRules) {
        if (rule.iShotList != m_iListType) continue;
        AttackList(rule.iOther);
        if (m_bHitShots) AttackList(rule.iShots);
        if (m_bHitOwnSide) AttackList(rule.iOwnSide);
    }
}

void CXShoot::AttackList(int listType) {
    CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    // A copy: a hit may create objects (corpses, blasts) in this list.
    const std::vector<CXObj*> targets = objects->m_listXObj[listType];
    for (CXObj* obj : targets) {
        auto* target = dynamic_cast<CXPlayer*>(obj);
        if (!target || target == this || !IsTarget(*target) || !IsHit(*target)) continue;
        target->OnSendMessage(ID_MSG_ATTACK, this);
        OnSendMessage(ID_MSG_ATTACK, target);
    }
}

void CXShoot::OnCollide() {
    if (!m_bHit) return;
    CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    const std::vector<XOBJSORT> boxes = objects->m_vecXSort[CXObjManager::ID_LIST_BOX3];
    for (const XOBJSORT& entry : boxes) {
        auto* box = dynamic_cast<CXPlayer*>(entry.m_pObj);
        if (!box || !box->m_bHit || !IsTarget(*box) || !IsHit(*box)) continue;
        Remove();
        auto* breakable = dynamic_cast<CXBox*>(box);
        if (breakable && breakable->m_bBreakable) breakable->OnSendMessage(ID_MSG_ATTACK, this);
    }
}

void CXShoot::OnCollideTile() {
    if (!m_bTileCollide) return;
    CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    for (const XOBJSORT& entry : objects->m_vecXBlock) {
        auto* tile = dynamic_cast<CXMapTile*>(entry.m_pObj);
        if (!tile || IsShotThroughKind(tile->m_iTileKind) || !IsHitTile(*tile)) continue;
        Remove();
        return;
    }
}
