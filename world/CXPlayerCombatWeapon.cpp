#include "world/CXPlayer.h"

#include <algorithm>

#include "data/CXStateLoader.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXRenderCamera.h"
#include "world/CXShoot.h"
#include "world/CXStageManager.h"

// The heroes' automatic weapons and the hero's effective attack level.

namespace {

// One hero's weapon; every value grows with the attack level lvl.
struct XHeroWeapon {
    int hero;         // object id
    int slot;         // shot sprite slot
    float speed, speedPerLevel;  // units per frame
    float scale, scalePerLevel;  // at most kMaxShotScale
    float reach, reachPerLevel;  // forward offset from the hero, units
    float width, height;         // collision size at scale 1
};
constexpr XHeroWeapon kWeapons[] = {
    {CXIDObject::ID_PLAYER01, 195, 10.0f, 3.0f, 0.7f, 0.2f, 80.0f, 10.0f, 160.0f, 110.0f},
    {CXIDObject::ID_PLAYER02, 196, 1.0f, 3.0f, 0.4f, 0.1f, 100.0f, 10.0f, 140.0f, 180.0f},
    {CXIDObject::ID_PLAYER03, 197, 20.0f, 5.0f, 0.8f, 0.1f, 40.0f, 5.0f, 200.0f, 120.0f},
};
constexpr float kMaxShotScale = 2.0f;
constexpr int kSlowestPeriod = 10;  // frames between shots at level 0, one less every second level
constexpr int kFastestPeriod = 3;
constexpr float kMuzzleRise = 10.0f;  // above the body's centre
constexpr int kLastFiringMotion = 5;  // motions 0 to 5: standing, walking, in the air
constexpr int kShotKindHarmlessAfterHit = 4;

constexpr int kMaxAttackLevel = 9;
constexpr int kBoostPower = 3;  // entry of the run's boost items

bool WeaponStopped() {
    const CXStageManager* stage = doors::StageManager();
    if (!stage) return false;
    const int type = stage->m_iGameOverType;
    return type == CXStageManager::ID_GAMEOVER_LEAVE || type == CXStageManager::ID_GAMEOVER_CLEAR ||
           type == CXStageManager::ID_GAMEOVER_CLEAR2 || stage->m_nRestart != 0;
}

CXShoot* MakeShot(int slot, float scale, PVRTVec3 pos, const XHeroWeapon& weapon) {
    auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(CXIDObject::ID_SHOOT_PLAYER));
    if (!shot) return nullptr;
    shot->Create2D(slot);
    shot->SetMotion(0);
    shot->m_vScale = PVRTVec3(scale, scale, 1.0f);
    shot->m_vSize = PVRTVec3(weapon.width * scale, weapon.height * scale, 0.0f);
    shot->m_vPos = pos;
    shot->m_iLife = 0;
    return shot;
}

}  // namespace

void CXPlayer::OnPlayerWeapon() {
    if (!m_pXStatePlayer || WeaponStopped()) return;
    const CXRenderCamera* camera = doors::Camera();
    if (!camera || camera->m_pXTarget != this) return;
    const XHeroWeapon* weapon = nullptr;
    for (const XHeroWeapon& w : kWeapons)
        if (w.hero == m_iID) weapon = &w;
    const int motion = m_XRenderDESC.m_iSprite;
    if (!weapon || motion < 0 || motion > kLastFiringMotion) return;

    const int level = m_XFileLevel.iAPLV;
    const int period = std::max(kFastestPeriod, kSlowestPeriod - level / 2);
    if (m_nCurTick % period != 0) return;

    const float lvl = static_cast<float>(level);
    const float speed = weapon->speed + weapon->speedPerLevel * lvl;
    const float scale = std::min(weapon->scale + weapon->scalePerLevel * lvl, kMaxShotScale);
    const float reach = weapon->reach + weapon->reachPerLevel * lvl;
    const float rise = kMuzzleRise + m_vSize.y / 2.0f;
    const PVRTVec3 muzzle(m_vPos.x, m_vPos.y - rise, m_vPos.z);
    m_nWeaponTick = 1;

    // Attached: the shot stays in front of the hero and reaches further every frame.
    if (CXShoot* shot = MakeShot(weapon->slot, scale, muzzle, *weapon)) {
        shot->m_vVelocity = PVRTVec3(speed, 0.0f, 0.0f);
        shot->m_fAttackPower = m_fAttackPower;
        shot->m_fAttackPush = m_fAttackPush;
        shot->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
        shot->m_pXTarget = this;
        shot->m_vOffset = PVRTVec3(reach, -rise, 0.0f);
        shot->m_fFollowX = 1.0f;
        shot->m_fFollowY = 1.0f;
        shot->m_fSpeedFromVX = 1.0f;
        shot->m_pXPet = m_pXPet;  // kills by the shot earn the pet's score bonus
        shot->m_iShootKind = kShotKindHarmlessAfterHit;
    }

    // Hero 3 in the air adds a free shot of half the size and half the power.
    if (m_iID != CXIDObject::ID_PLAYER03 || m_vVelocity.y == 0.0f) return;
    const float half = scale / 2.0f;
    const float dir = GetDirectX();
    if (CXShoot* shot = MakeShot(weapon->slot, half, PVRTVec3(m_vPos.x + dir * reach * half, muzzle.y, m_vPos.z),
                                 *weapon)) {
        shot->m_vVelocity = PVRTVec3(dir * speed, 0.0f, 0.0f);
        shot->m_fAttackPower = m_fAttackPower / 2.0f;
        shot->m_fAttackPush = m_fAttackPush;
        shot->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
    }
}

void CXPlayer::SetAttackPower() {
    const CXGameServer* server = doors::GameServer();
    int level = 0;
    if (server) {
        const int hero = server->m_XUserInfo.m_iMyCharacter;
        if (hero >= 0 && hero < XUserInfo::ID_CHARACTER_MAX)
            level = std::max(server->m_XUserInfo.m_XCharactorLevel[hero].iAPLV - 1, 0);
    }
    if (m_nPowerUp != 0) level = kMaxAttackLevel;
    if (server && server->m_bBoostItem[kBoostPower]) level = std::min(level + 1, kMaxAttackLevel);
    m_XFileLevel.iAPLV = level;

    const int motion = m_XRenderDESC.m_iSprite;
    const bool armedMotion = (motion >= ID_MOTION_STAND && motion <= ID_MOTION_FALL_STEER) ||
                             (motion >= ID_MOTION_ATTACK0 && motion <= ID_MOTION_ATTACK0 + 2);
    const XStateAttack* first = m_pXStatePlayer ? m_pXStatePlayer->GetAttack(0) : nullptr;
    m_fAttackPower = armedMotion ? (first ? first->fAP : 0.0f) + static_cast<float>(level) : 0.0f;
}
