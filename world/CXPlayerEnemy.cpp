#include "world/CXPlayer.h"

#include <algorithm>
#include <cmath>

#include "data/CXMapLoader.h"
#include "data/CXStateGlobalLoader.h"
#include "data/CXStateLoader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "world/CXCollide.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXItem.h"
#include "world/CXObjManager.h"

// Enemy decisions: walking and patrols, the window around the hero, the
// attack choice and its timers, the fly-in, and the drop at death.

namespace {

// Behaviour types (m_iTypeAI).
constexpr int kTypeFlyIn = 1;
constexpr int kTypeSpiked = 3;
constexpr int kTypeJumper = 6;
// Movement types (m_iMoveType).
constexpr int kMovePauses = 1;
constexpr int kMoveKeepsWalking = 4;  // walks through its attacks, never turns to attack
constexpr int kMoveClimb = 5;
constexpr int kMovePatrolX = 6;
constexpr int kMovePatrolY = 7;
constexpr int kGuardKeepsMoving = 2;

constexpr float kRageFactor = 1.5f;     // speed while m_nRage runs
constexpr float kJumperAirFactor = 1.5f;
constexpr float kSpringFactor = 0.2f;   // sideways speed on a spring or bounce pad
constexpr float kClimbTiles = 5.0f;     // a climber's reach above its start
constexpr float kPatrolTiles = 3.0f;    // a patroller's reach either side of its start
constexpr int kPausePeriod = 200;       // frames of life in motion 1 between pauses

// The fly-in: sideways at 25 a frame along a sine arc of 5 degrees a frame.
constexpr float kFlyInSpeed = 25.0f;
constexpr float kFlyInArcStep = 5.0f;   // degrees per frame of age
constexpr float kFlyInArcMax = 270.0f;  // degrees
constexpr float kFlyInLift = 5.0f;
constexpr int kFlyInFrames = 30;        // a flyer older than this has landed
// The trail left at the landing: the enemy's motion 17, flung backwards.
constexpr int kLandTrailMotion = 17;
constexpr float kLandTrailBack = 20.0f;  // units behind the enemy, and its speed backwards
constexpr float kLandTrailRise = 10.0f;  // units per frame up
constexpr int kLandTrailLife = 10;
constexpr int kLandTrailBlend = 10;

// The jumper's attack is a jump with this step (degrees per frame).
constexpr float kJumperStep = 15.0f;

// Drops.
constexpr int kDropChance = 5;   // r mod 100 at most this: 6 in 100 deaths
constexpr int kDropKinds = 5;    // the second random number picks one of these
struct XBossFountain {
    int id;
    int life;  // frames of coins
};
constexpr XBossFountain kBossFountains[] = {
    {CXIDObject::ID_ENEMY_BOSS07, 30},
    {CXIDObject::ID_ENEMY_BOSS20, 50},
};

constexpr float Radians(float degrees) {
    return degrees * 3.14159265358979f / 180.0f;
}

float TileSize() {
    const CXMapLoader* map = doors::MapLoader();
    return map ? map->m_fTileSize : CXMapLoader::kDefaultTileSize;
}

// Facing 1 right, -1 left, and the walking direction with it.
void Face(CXPlayer& p, float dir) {
    p.m_XRenderDESC.m_iFlip = dir < 0.0f ? 1 : 0;
    p.m_fDirX = dir < 0.0f ? -1.0f : 1.0f;
}

void TurnAround(CXPlayer& p) {
    Face(p, -p.GetDirectX());
}

void FaceTarget(CXPlayer& p, const CXObj& target) {
    Face(p, target.m_vPos.x > p.m_vPos.x ? 1.0f : -1.0f);
}

bool OnGround(const CXPlayer& p) {
    return p.m_fJumpUp == 0.0f && p.m_fJumpDown == 0.0f;
}

// The drop table: item k, the condition on the hero under which it is
// given, else a clock or a coin bag.
using DropCondition = bool (*)(const CXPlayer* hero);
struct XDrop {
    int item;
    DropCondition given;
};
constexpr XDrop kDrops[kDropKinds] = {
    {CXItem::ID_ITEM_CLOCK, [](const CXPlayer*) { return true; }},
    {CXItem::ID_ITEM_HEART, [](const CXPlayer* hero) { return hero && hero->m_fHP < hero->m_fMaxHP; }},
    {CXItem::ID_ITEM_POWER, [](const CXPlayer* hero) { return hero && hero->m_nPowerUp == 0; }},
    {CXItem::ID_ITEM_SHIELD, [](const CXPlayer* hero) { return hero && hero->m_nInvincible == 0; }},
    {CXItem::ID_ITEM_MAGNET, nullptr},  // a magnet or a coin bag, on a random bit
};

int CoinFlip(int heads, int tails) {
    return pf::rand() % 2 == 0 ? heads : tails;
}

}  // namespace

void CXPlayer::CreateAttackTick() {
    const int attacks = m_pXStatePlayer ? std::max(m_pXStatePlayer->Attack, 0) : 0;
    m_nAttackTick = std::min(attacks, kEnemyAttackMax);
    if (attacks > kEnemyAttackMax)
        pf::log("Warning CXPlayer::CreateAttackTick: enemy %d has %d attacks, uses %d", m_iID, attacks,
                kEnemyAttackMax);
    m_pAttackTick = m_nAttackTick > 0 ? std::make_unique<int[]>(static_cast<size_t>(m_nAttackTick)) : nullptr;
}

void CXPlayer::OnMoveAI(int& stop) {
    m_iTypeAIStart = m_iTypeAI;
    if (m_iListType != CXObjManager::ID_LIST_ENEMY || !m_pXTarget || !m_pXStatePlayer) return;
    if (m_fKnockBack != 0.0f) return;

    float dir = GetDirectX();
    float speed = m_nRage != 0 ? m_fSpeed * kRageFactor : m_fSpeed;
    if (OnGround(*this)) {
        if (m_pXEnemy && m_pXEnemy->m_bStand) speed = 0.0f;
        if (m_iMoveType == kMoveClimb || m_iMoveType == kMovePatrolY) {
            m_vVelocity.y = speed;
            dir = 0.0f;
        }
        m_vVelocity.x = speed * dir;
    }
    if (m_iTypeAI == kTypeJumper && !OnGround(*this)) m_vVelocity.x = dir * speed * kJumperAirFactor;
    if (m_fJumpStepFix != 0.0f) m_vVelocity.x = dir * speed * kSpringFactor;

    // Far from the hero an enemy stands still; a repeating spawner's old
    // enemy leaves without a score.
    const CXStateGlobalLoader* global = doors::GlobalSettings();
    const XClipping& clip = global ? global->GetClipping() : CXStateGlobalLoader::kDefaultClipping;
    CXObjManager* objects = doors::ObjManager();
    if (objects && objects->IsClipping(this, m_pXTarget, clip.vDeleteEnemy)) {
        if (m_bSpawned && m_nCurTick > clip.iClipDeleteEnemy) OnSendMessage(ID_MSG_DELETE, this);
        stop = 1;
        return;
    }

    // Patrols reverse at the bound they would pass this frame, so they never
    // stand beyond it, not even for one frame.
    const float reach = kPatrolTiles * TileSize();
    switch (m_iMoveType) {
        case kMovePatrolY: {
            m_vVelocity.x = 0.0f;
            const float next = m_vPos.y + m_vVelocity.y;
            if (next > m_vPosOrigin.y + reach || next < m_vPosOrigin.y - reach) {
                m_vPos.y = std::clamp(next, m_vPosOrigin.y - reach, m_vPosOrigin.y + reach);
                m_vVelocity.y = -m_vVelocity.y;
                m_fSpeed = -m_fSpeed;
            }
            break;
        }
        case kMovePatrolX: {
            m_vVelocity.y = 0.0f;
            const float next = m_vPos.x + m_vVelocity.x;
            if (next > m_vPosOrigin.x + reach || next < m_vPosOrigin.x - reach) {
                m_vPos.x = std::clamp(next, m_vPosOrigin.x - reach, m_vPosOrigin.x + reach);
                m_vVelocity.x = -m_vVelocity.x;
                TurnAround(*this);
            }
            break;
        }
        case kMovePauses:
            if (m_XRenderDESC.m_iSprite == ID_MOTION_WALK && m_nCurTick % kPausePeriod == 0 && m_nPause == 0) {
                m_nPause = 1;
                SetMotion(ID_MOTION_STAND);
            }
            break;
        default:
            break;
    }

    const XStateAttack* first = m_pXStatePlayer->GetAttack(0);
    // Spikes hurt on contact with the first attack's power.
    const auto arm = [&] {
        if (m_iTypeAI != kTypeSpiked || !first) return;
        m_fAttackPower = first->fAP;
        m_fAttackPush = first->fPP;
    };
    bool choose = true;
    switch (m_XRenderDESC.m_iSprite) {
        case ID_MOTION_STAND:
        case ID_MOTION_WALK:
        case ID_MOTION_HOLD:
            arm();
            break;
        case ID_MOTION_FALL:
        case ID_MOTION_FALL_STEER:
            choose = m_bAirAttack != 0;
            break;
        case ID_MOTION_HURT:
        case ID_MOTION_KNOCK:
            if (m_iGuard != kGuardKeepsMoving) stop = 1;
            arm();
            choose = false;
            break;
        case ID_MOTION_ENTRY:
            if (m_iTypeAI != kTypeFlyIn) break;
            {
                const float arc = std::min(static_cast<float>(m_nCurTick) * kFlyInArcStep, kFlyInArcMax);
                m_vVelocity = PVRTVec3(m_fDirX * kFlyInSpeed, -kFlyInLift * std::sin(Radians(arc)), 0.0f);
            }
            m_vPos += m_vVelocity;
            OnVector();
            stop = 1;
            choose = false;
            break;
        default:
            break;
    }
    if (!choose || !m_pAttackTick) {
        OnEnemyWeapon();
        return;
    }

    // Each attack whose distance window holds the hero tries on its period;
    // a later success overrides an earlier one.
    const int attacks = std::min(m_nAttackTick, std::min(m_pXStatePlayer->Attack, kEnemyAttackMax));
    for (int k = 0; k < attacks; ++k) {
        const XStateAttack* attack = m_pXStatePlayer->GetAttack(k);
        if (!attack || !CXCollide::IsDistance(m_vPos, m_pXTarget->m_vPos, attack->fMinDist, attack->fMaxDist))
            continue;
        int period = attack->iDelay;
        if (m_pAttackTick[k] == 0) {
            m_pAttackTick[k] = 1;
            period = attack->iDelayInit;
        }
        period = std::max(period, 1);
        if (m_pAttackTick[k] % period != 0 || pf::rand() % 100 >= attack->iRate) continue;
        m_fAttackPower = attack->fAP;
        m_fAttackPush = attack->fPP;
        if (m_iTypeAI == kTypeJumper) {
            m_fJumpUp = 1.0f;
            m_fJumpStep = kJumperStep;
        } else {
            SetMotion(ID_MOTION_ATTACK0 + k);
        }
        if (m_iMoveType != kMoveKeepsWalking) FaceTarget(*this, *m_pXTarget);
    }
    OnEnemyWeapon();
}

void CXPlayer::OnTypeAI() {
    if (m_iListType != CXObjManager::ID_LIST_ENEMY) return;

    if (m_iTypeAI == kTypeFlyIn && (m_XRenderDESC.m_iSprite != ID_MOTION_ENTRY || m_nCurTick > kFlyInFrames))
        m_iTypeAI = 0;
    // The landing, in the update in which the fly-in ended (here or on a tile).
    if (m_iTypeAIStart == kTypeFlyIn && m_iTypeAI != kTypeFlyIn) {
        m_vVelocity = PVRTVec3();
        SetMotion(ID_MOTION_STAND);
        m_fJumpDown = kFallStartAngle;
        if (m_pXTarget) FaceTarget(*this, *m_pXTarget);
        const float f = GetDirectX();
        CXFx* trail = m_pVXSprite ? dynamic_cast<CXFx*>(CXCreateObj::SetGroup(CXIDObject::ID_FX_GENERAL,
                                                                               CXObjManager::ID_LIST_SHADOW))
                                  : nullptr;
        if (trail) {
            trail->Create2D(m_pVXSprite->m_iID);
            trail->SetMotion(kLandTrailMotion);
            trail->m_vScale = m_vScale;
            trail->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
            trail->m_vPos = PVRTVec3(m_vPos.x - kLandTrailBack * f, m_vPos.y, m_vPos.z);
            trail->m_vVelocity = PVRTVec3(-kLandTrailBack * f, -kLandTrailRise, 0.0f);
            trail->m_iSparkleTick = 1;
            trail->m_iLifeTick = kLandTrailLife;
            trail->m_XRenderDESC.m_iBlend = kLandTrailBlend;
        }
    }

    if (m_iMoveType == kMoveClimb) {
        const float top = m_vPosOrigin.y - kClimbTiles * TileSize();
        if (m_vPos.y <= top || m_vPos.y >= m_vPosOrigin.y) {
            m_vPos.y = std::clamp(m_vPos.y, top, m_vPosOrigin.y);
            m_fSpeed = -m_fSpeed;
        }
    }

    for (int k = 0; k < m_nAttackTick && m_pAttackTick; ++k)
        if (m_pAttackTick[k] != 0) ++m_pAttackTick[k];
}

void CXPlayer::CreateItems() {
    for (const XBossFountain& boss : kBossFountains) {
        if (boss.id != m_iID) continue;
        CXItem::MakeFountain(m_vPos, m_vSize, boss.life);
        return;
    }
    if (!m_pXTarget) return;
    if (pf::rand() % 100 > kDropChance) return;
    const XDrop& drop = kDrops[pf::rand() % kDropKinds];
    const auto* hero = dynamic_cast<const CXPlayer*>(m_pXTarget);
    int item = drop.item;
    if (!drop.given)
        item = CoinFlip(CXItem::ID_ITEM_MAGNET, CXItem::ID_ITEM_COINBAG);
    else if (!drop.given(hero))
        item = CoinFlip(CXItem::ID_ITEM_CLOCK, CXItem::ID_ITEM_COINBAG);
    CXItem::MakeDrop(item, PVRTVec3(m_vPos.x, m_vPos.y - m_vSize.y, m_vPos.z));
}
