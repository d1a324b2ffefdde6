#include <cmath>

#include "app/CXMusic.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXShoot.h"

// What a shot leaves behind when it is removed: sparkles, debris, hit
// flashes with their sounds, explosions and blasts.

namespace {

constexpr int kBlendAdd = 3;
constexpr int kHitMotion = 13;       // the motion of a shot drawn from its enemy's sheet
constexpr int kHitSheet = 192;       // hit flashes and explosions
constexpr float kFrontZ = -1000.0f;  // in front of the characters
constexpr int kDebrisMotion = 2;     // the shot sheet's debris
constexpr int kDebrisLife = 50;      // frames
constexpr int kSplinterSheet = 35;   // an enemy whose shot splinters instead of flashing
constexpr float kSplinterSpeed = 40.0f;
constexpr int kSplinterLife = 30;    // frames
constexpr int kSoundBomb = 7;
constexpr int kSoundSplinter = 40;

constexpr int kBomb = 137;
constexpr int kBigBomb = 138;
constexpr int kPetBomb = 174;
constexpr int kPetBombChild = 175;
constexpr float kPetBombSpeed = 35.0f;
constexpr float kPetBombRise[] = {100.0f, 50.0f};
constexpr int kCrate = 208;

// Ids that leave a sparkle (effect 246); scale 0 keeps the effect's own.
struct XSparkleRule {
    int iFirst, iLast;
    float fScale;
    int bDebris;  // also debris when the shot was knocked away (m_bHitRemove)
};
constexpr XSparkleRule kSparkleRules[] = {
    {141, 141, 0.0f, 0}, {168, 168, 0.0f, 0}, {172, 172, 0.0f, 0}, {169, 169, 2.0f, 0},
    {170, 170, 3.0f, 0}, {178, 184, 0.0f, 1},
};

// Shots in their hit motion, by the sheet they are drawn from: the sound and the flash.
struct XHitRule {
    int iSheet;
    int iSound;
    int iMotion;  // of the flash sheet
    float fScale;
};
constexpr XHitRule kHitRules[] = {
    {9, 40, 6, 1.5f},  {11, 29, 7, 1.8f}, {19, 29, 7, 1.8f}, {45, 29, 7, 1.8f}, {12, 40, 3, 1.2f}, {21, 40, 3, 1.2f},
    {15, 41, 4, 1.5f}, {22, 41, 4, 1.5f}, {16, 41, 5, 1.5f}, {23, 41, 5, 1.5f}, {29, 41, 5, 1.5f},
};

void PlaySound(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// A shot of `id` at `pos` that carries the power of the shot it comes from.
CXShoot* Spawn(int id, const CXShoot& from, PVRTVec3 pos) {
    auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(id));
    if (!shot) return nullptr;
    shot->m_vPos = pos;
    shot->m_XRenderDESC.m_iFlip = from.m_XRenderDESC.m_iFlip;
    shot->m_fAttackPower = from.m_fAttackPower;
    shot->m_fAttackPush = from.m_fAttackPush;
    return shot;
}

// Debris drawn from the shot's own sheet.
CXFx* Debris(const CXShoot& from, int motion, PVRTVec3 pos) {
    if (!from.m_pVXSprite) return nullptr;
    CXFx* fx = CXFx::MakeSprite(from.m_pVXSprite->m_iID, motion, pos, from.m_vScale, 0);
    if (fx) fx->m_XRenderDESC.m_iFlip = from.m_XRenderDESC.m_iFlip;
    return fx;
}

}  // namespace

void CXShoot::Release() {
    ReleaseById();
    ReleaseByMotion();
    ReleaseBlast();
}

void CXShoot::ReleaseById() {
    const int flip = m_XRenderDESC.m_iFlip;
    if (m_iID == kBomb || m_iID == kBigBomb) {
        PlaySound(kSoundBomb);
        const bool big = m_iID == kBigBomb;
        if (CXShoot* blast = Spawn(CXIDObject::ID_SHOOT_ENEMY, *this, m_vPos)) {
            blast->Create2D(kHitSheet);
            blast->SetMotion(big ? 1 : 0);
            const float s = big ? 1.8f : 2.0f;
            blast->m_vScale = PVRTVec3(s, s, 0.0f);
            blast->SetAttack();
            blast->SetCollide();
            blast->m_iLife = 0;
            blast->m_iShootKind = 1;
        }
    }
    for (const XSparkleRule& rule : kSparkleRules) {
        if (m_iID < rule.iFirst || m_iID > rule.iLast) continue;
        if (CXFx* sparkle = CXFx::Make(CXIDObject::ID_FX_SPARKLE, m_vPos)) {
            sparkle->m_XRenderDESC.m_iFlip = flip;
            if (rule.fScale != 0.0f) sparkle->m_vScale.x = sparkle->m_vScale.y = rule.fScale;
        }
        if (rule.bDebris && m_bHitRemove) {
            if (CXFx* debris = Debris(*this, m_XRenderDESC.m_iSprite, m_vPos)) {
                debris->m_bAnimate = 0;
                debris->m_vVelocity = PVRTVec3(m_vVelocity.x, std::fabs(m_vVelocity.x), 0.0f);
                debris->m_iLifeTick = kDebrisLife;
            }
        }
    }
    if (m_iID == kPetBomb) {
        for (float rise : kPetBombRise)
            if (CXShoot* child = Spawn(kPetBombChild, *this, m_vPos - PVRTVec3(0.0f, rise, 0.0f)))
                child->m_vVelocity.x = kPetBombSpeed * GetDirectX();
    }
    if (m_iID == kCrate) Debris(*this, kDebrisMotion, m_vPos);
}

void CXShoot::ReleaseByMotion() {
    if (!m_pVXSprite || m_XRenderDESC.m_iSprite != kHitMotion) return;
    const int sheet = m_pVXSprite->m_iID;
    if (sheet == kSplinterSheet) {
        PlaySound(kSoundSplinter);
        if (CXFx* splinter = Debris(*this, kHitMotion, PVRTVec3(m_vPos.x, m_vPos.y, kFrontZ))) {
            // Flies back the way the shot came, and up.
            splinter->m_vVelocity = PVRTVec3(-kSplinterSpeed * GetDirectX(), -kSplinterSpeed, 0.0f);
            splinter->m_vRot = m_vRot;
            splinter->m_iLifeTick = kSplinterLife;
        }
        return;
    }
    for (const XHitRule& rule : kHitRules) {
        if (rule.iSheet != sheet) continue;
        PlaySound(rule.iSound);
        CXFx::MakeSprite(kHitSheet, rule.iMotion, PVRTVec3(m_vPos.x, m_vPos.y, kFrontZ),
                         PVRTVec3(rule.fScale, rule.fScale, 1.0f), kBlendAdd);
        return;
    }
}

void CXShoot::ReleaseBlast() {
    if (m_iShootKind != 2) return;
    const bool heroSide = m_iListType == CXObjManager::ID_LIST_HERO_SHOT;
    Spawn(heroSide ? CXIDObject::ID_SHOOT_BLAST_PLAYER : CXIDObject::ID_SHOOT_BLAST_ENEMY, *this, m_vPos);
}
