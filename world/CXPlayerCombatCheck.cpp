#include "world/CXPlayer.h"

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "render/CXSpriteData.h"
#include "ui/CXRenderUI.h"
#include "world/CXBox.h"
#include "world/CXIDObject.h"
#include "world/CXPlayerCombatShared.h"
#include "world/CXSpriteSlots.h"

// The per-frame check of every character: its counters, knock-back,
// smoke, the hero's countdown and gauge; its effects; and, at the end of
// the frame, forgetting partners that were removed.

namespace {

using combat::kBlendAdd;
using combat::RandomBelow;

// Hurt window and hit flash, frames.
constexpr int kHurtEnemy = 5;
constexpr int kHurtEnemyLong = 20;  // flag 0 of the enemy record, or super armour
constexpr int kHurtOthers = 60;     // heroes and pets

constexpr int kKnockEndFrames = 2;
constexpr int kFlashBlend = 3;  // second drawing pass on flash frames 2 and 3 of every 4

// Counters that run a fixed number of frames: the behaviour counters, then the statuses.
struct XCounter {
    int CXPlayer::*counter;
    int limit;  // frames
};
constexpr XCounter kBehaviourCounters[] = {
    {&CXPlayer::m_nRage, 90},
    {&CXPlayer::m_iAfterLandingDelay, 8},
    {&CXPlayer::m_nPause, 90},
};
constexpr XCounter kStatusCounters[] = {
    {&CXPlayer::m_nPowerUp, 450},
    {&CXPlayer::m_nInvincible, 240},
    {&CXPlayer::m_nMagnet, 450},
};

constexpr int kTicksPerSecond = 30;
constexpr int kBannerTimeUp = 6;  // the HUD's item banner when the countdown ran out

constexpr float kSmokeRise = -3.0f;  // y velocity of a smoke puff

// Effects of the boxes a character stands on.
constexpr int kIceBoxes[] = {190, 195};
constexpr int kSoundIceTurn = 39;
constexpr int kIceTurnMotion = 13;
constexpr int kDustBox = 209;
constexpr int kDustMotion = 14;
constexpr int kDustPeriod = 12;  // frames

// Hurt sparks.
constexpr int kSparkFrames = 9;  // the first frames of the hurt window
constexpr int kSparkMotions = 3;
constexpr float kSparkZ = -1000.0f;
constexpr float kSparkScale = 0.5f;  // plus 0.05 per random step 0-9
constexpr float kSparkScaleStep = 0.05f;
constexpr int kTypeStompable = 5;

// A running counter advances; past its limit it is idle again. True when it just ended.
bool Advance(int& counter, int limit) {
    if (counter == 0) return false;
    if (++counter <= limit) return false;
    counter = 0;
    return true;
}

bool StandsOn(const CXObj* ride, int id) {
    return ride && ride->m_iID == id;
}

bool StandsStill(const CXPlayer& p) {
    return p.m_vVelocity.y == 0.0f && p.m_fJumpUp == 0.0f && p.m_fJumpDown == 0.0f;
}

}  // namespace

int CXPlayer::HurtLimit() const {
    if (m_iListType != CXObjManager::ID_LIST_ENEMY) return kHurtOthers;
    const bool longHurt = (m_pXEnemy && m_pXEnemy->m_bLongHurt) || m_bSuperArmor;
    return longHurt ? kHurtEnemyLong : kHurtEnemy;
}

void CXPlayer::OnCheck() {
    OnCreateFx();
    // Enemy decisions that follow the move: the fly-in's landing, the climb, the attack timers.
    OnTypeAI();

    // A fresh hurt window follows every knock-back.
    if (m_fKnockBack != 0.0f) {
        m_fKnockBack -= 1.0f;
        if (m_fKnockBack <= 0.0f) {
            m_fKnockBack = 0.0f;
            m_nKnockEnd = 1;
            m_nHurt = 1;
        }
    }
    // Knocked back on ice, the character ends up facing the other way.
    if (Advance(m_nKnockEnd, kKnockEndFrames) && m_fSlideSpeed != 0.0f) {
        m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip ? 0 : 1;
        m_fDirX = -m_fDirX;
    }
    // Heroes and pets stay inside the world's left edge.
    if (m_iListType == CXObjManager::ID_LIST_HERO && m_vPos.x < m_vSize.x / 2.0f) m_vPos.x = m_vSize.x / 2.0f;

    const int hurtLimit = HurtLimit();
    Advance(m_nHurt, hurtLimit);
    for (const XCounter& c : kBehaviourCounters) Advance(this->*c.counter, c.limit);
    if (m_nHitFlash != 0) {
        const int phase = m_nHitFlash % 4;
        m_iHitBlend = phase == 2 || phase == 3 ? kFlashBlend : 0;
        if (Advance(m_nHitFlash, hurtLimit)) {
            m_iHitBlend = 0;
            m_XRenderDESC.m_iBlend = 0;
            m_XRenderDESC.m_fAlpha = 255.0f;
        }
    }

    if (m_nSmoke != 0) {
        const int w = static_cast<int>(m_vSize.x);
        const int h = static_cast<int>(m_vSize.y);
        const float dx = static_cast<float>(RandomBelow(w)) - static_cast<float>(w) / 2.0f;
        const float dy = -static_cast<float>(h) / 2.0f + static_cast<float>(RandomBelow(h / 2));
        if (CXFx* smoke = CXFx::Make(CXIDObject::ID_FX_SMOKE, PVRTVec3(m_vPos.x + dx, m_vPos.y + dy, m_vPos.z)))
            smoke->m_vVelocity.y = kSmokeRise;
        Advance(m_nSmoke, hurtLimit);
    }

    if (m_bPlayer) {
        // The countdown, once a second of play; running out costs a hit point.
        if (m_nCurTick != 0 && m_nCurTick % kTicksPerSecond == 0 && combat::IsPlaying()) {
            --m_nTimer;
            if (m_nTimer < 0) {
                m_nTimer = m_nTimerMax;
                CXPlayer clock;  // a blank attacker at the origin that hits for 1
                clock.m_iListType = CXObjManager::ID_LIST_HERO;
                clock.m_fAttackPower = 1.0f;
                OnSendMessage(ID_MSG_ATTACK, &clock);
                if (CXRenderUI* hud = doors::BattleUI()) {
                    hud->m_iItemFont = kBannerTimeUp;
                    hud->m_nItemFontTick = 0;
                }
            }
        }
        if (m_nWeaponTick != 0) {
            m_bModule = 0;  // the weapon's sprite modules show while it fires
            Advance(m_nWeaponTick, kWeaponCooldown);
        }
    }

    for (const XCounter& c : kStatusCounters) Advance(this->*c.counter, c.limit);
    if (combat::IsPlaying()) {
        if (m_nGauge < m_nGaugeMax) ++m_nGauge;
        if (m_nGauge > m_nGaugeMax) m_nGauge = m_nGaugeMax;
    }
}

void CXPlayer::OnCreateFx() {
    const int motion = m_XRenderDESC.m_iSprite;
    const int flip = m_XRenderDESC.m_iFlip;
    const PVRTVec3 one(1.0f, 1.0f, 1.0f);
    const bool onIce = StandsOn(m_pXRide, kIceBoxes[0]) || StandsOn(m_pXRide, kIceBoxes[1]);
    if (onIce && m_iListType == CXObjManager::ID_LIST_HERO && motion == ID_MOTION_WALK &&
        flip != m_XRenderDESCPrev.m_iFlip) {
        combat::PlayWave(kSoundIceTurn);
        combat::MakeFx(BattleSlot::kFxCommon, kIceTurnMotion, m_vPos, one, 0, flip);
    }
    if (StandsOn(m_pXRide, kDustBox) && (motion == ID_MOTION_STAND || motion == ID_MOTION_WALK) &&
        m_nCurTick % kDustPeriod == 0)
        combat::MakeFx(BattleSlot::kFxCommon, kDustMotion, m_vPos, one, 0, flip);

    if (m_iTypeAI == kTypeStompable || m_nHurt < 1 || m_nHurt > kSparkFrames) return;
    const int w = static_cast<int>(m_vSize.x);
    const int h = static_cast<int>(m_vSize.y);
    const int sparkMotion = pf::rand() % kSparkMotions;
    const float dx = static_cast<float>(RandomBelow(w)) - static_cast<float>(w) / 2.0f;
    const float dy = static_cast<float>(RandomBelow(h) - h);
    const float s = kSparkScale + kSparkScaleStep * static_cast<float>(pf::rand() % 10);
    combat::MakeFx(BattleSlot::kFxSparkle, sparkMotion, PVRTVec3(m_vPos.x + dx, m_vPos.y + dy, kSparkZ),
                   PVRTVec3(s, s, s), kBlendAdd, 0);
}

void CXPlayer::OnCheckRelease() {
    if (m_bPlayer) {
        // A continue or the next stage starts from these.
        if (CXGameServer* server = doors::GameServer()) {
            server->m_fSaveHP = m_fHP;
            server->m_nSaveGauge = m_nGauge;
        }
    }
    // Partners removed this frame are destroyed after this check.
    if (m_pXTarget && m_pXTarget->IsDeleted()) m_pXTarget = nullptr;
    if (m_pXRide && m_pXRide->IsDeleted()) ResetBoxParam(m_pXRide);
    if (m_pXBlockBox && m_pXBlockBox->IsDeleted()) ResetCollideTarget(2, m_pXBlockBox);
    if (m_pXGuard && m_pXGuard->IsDeleted()) m_pXGuard = nullptr;
    // The companions normally leave with the character, but one removed on its own must not be held either.
    if (m_pXPet && m_pXPet->IsDeleted()) m_pXPet = nullptr;
    if (m_pXShadow && m_pXShadow->IsDeleted()) m_pXShadow = nullptr;
}

void CXPlayer::ResetBoxParam(CXObj* box) {
    m_pXRide = nullptr;
    m_fJumpStepFix = 0.0f;
    m_fConveyor = 0.0f;
    m_bSlide = 0;
    m_fSlideSpeed = 0.0f;
    m_vSlide = PVRTVec3();
    // A character standing on a platform that vanished falls; one in mid-jump goes on.
    const auto* platform = dynamic_cast<const CXBox*>(box);
    const bool standingPlatform = platform && platform->m_iListType == CXObjManager::ID_LIST_BOX3 && platform->m_bBoxStand;
    if (standingPlatform && StandsStill(*this)) {
        m_fJumpDown = kFallStartAngle;
        m_bFallStart = 1;
    }
    pf::log("ResetBoxParam(pObj) Deactive ");
}

void CXPlayer::ResetCollideTarget(int which, CXObj* box) {
    if (which != 2) {
        ResetBoxParam(box);
        return;
    }
    m_pXBlockBox = nullptr;
    m_fJumpStepFix = 0.0f;
    m_fConveyor = 0.0f;
    m_bSlide = 0;
    m_fSlideSpeed = 0.0f;
    m_vSlide = PVRTVec3();
    if (StandsStill(*this)) {
        m_fJumpDown = kFallStartAngle;
        m_bFallStart = 1;
    }
    pf::log("ResetCollideTarget(pObj) Deactive ");
}
