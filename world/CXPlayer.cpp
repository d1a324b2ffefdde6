#include "world/CXPlayer.h"

#include <algorithm>
#include <iterator>

#include "app/CXMusic.h"
#include "data/CXStateLoader.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXSpriteSlots.h"

// Creation, the first update, the per-frame order and the motion rules.

namespace {

// Boost items of the run state (m_bBoostItem).
constexpr int kBoostHP = 0;
constexpr int kBoostTime = 1;
// The pet index that adds one hit point, and the time pet's index.
constexpr int kPetExtraHP = 11;
constexpr int kPetTime = CXIDObject::ID_PET10 - CXIDObject::ID_PET01;
constexpr float kPetTimePerLevel = 0.1f;  // drain timer factor per pet level

constexpr float kBodyBoxShare = 0.95f;  // a body box's size against its character's

// The sprite modules each hero hides while its weapon rests (module keys).
struct XHeroModules {
    int iHero;
    int nKeys;
    float fKeys[3][2];
};
constexpr XHeroModules kHeroModules[] = {
    {CXIDObject::ID_PLAYER01, 3, {{10, 1195}, {144, 1203}, {296, 1089}}},
    {CXIDObject::ID_PLAYER02, 1, {{8, 136}}},
    {CXIDObject::ID_PLAYER03, 1, {{808, 438}}},
};

// Movement effects: general effects from the common sheet.
struct XMoveFx {
    int iKind;
    int iMotion;
    int iSound;  // 0: none
    float fScale[3];
    int iBlend;
};
constexpr XMoveFx kMoveFx[] = {
    {4, 4, 9, {1.5f, 1.5f, 2.0f}, 3},  // second jump
    {2, 3, 10, {1.5f, 1.5f, 2.0f}, 0}, // jump
    {1, 2, 0, {1.0f, 1.0f, 1.0f}, 0},  // walking dust
};
constexpr int kWalkDustPeriod = 4;  // ticks
// Boxes on which a walk raises no dust (ice and mud).
constexpr int kNoDustBoxes[] = {190, 195, 209};

// Bosses whose arrival changes the music, on their 30th tick.
constexpr int kBossMusicTick = 30;
constexpr int kBossMusic = 5;
constexpr int kJumpFxAngle = 20;  // degrees of rise at which the jump trail appears
constexpr int kFxJumpTrail = 243;

bool AtEnd(const CXObj& obj) {
    return obj.m_XRenderDESC.m_iFrame >= obj.m_nFrameCount;
}

void HoldLast(CXObj& obj) {
    if (AtEnd(obj)) obj.m_XRenderDESC.m_iFrame = std::max(obj.m_nFrameCount - 1, 0);
}

// Frames past the last are never drawn: looping motions start over.
void Loop(CXObj& obj) {
    if (AtEnd(obj)) obj.m_XRenderDESC.m_iFrame = 0;
}

}  // namespace

CXPlayer::CXPlayer() {
    m_pVector = new float[kVectorFloats]();
}

CXPlayer::~CXPlayer() = default;

void CXPlayer::OnTransform() {
    // Back to the position the last frame's hover lift was taken from.
    m_vPos.y += m_fHoverLift;
    m_fHoverLift = 0.0f;
    // Without its state record (never given, or dropped by its death) a character is inert.
    if (!m_pXStatePlayer) return;
    // Start-of-update bookkeeping; the set-up of the first update.
    Initialize();
    // Controls, walking, jumping and knock-back.
    OnMove();
    // Hits given and taken.
    OnAttack();
    // Walls, floors, ceilings, special tiles and boxes.
    OnCollide();
    // The hero's automatic weapon.
    OnPlayerWeapon();
    // Counters and end-of-update checks.
    OnCheck();
    // Hovering characters are seen higher for the rest of the frame.
    m_fHoverLift = m_fHover;
    m_vPos.y -= m_fHoverLift;
}

void CXPlayer::OnRender2D() {
    if (!m_pXStatePlayer || !m_bVisible) return;
    CXObj::OnRender2D();
    if (m_iHitBlend == 0) return;
    // The hit flash: a second pass in the flash's blend mode.
    const int blend = m_XRenderDESC.m_iBlend;
    m_XRenderDESC.m_iBlend = m_iHitBlend;
    CXObj::OnRender2D();
    m_XRenderDESC.m_iBlend = blend;
}

void CXPlayer::Initialize() {
    m_vPosPrev = m_vPos;
    m_XRenderDESCPrev = m_XRenderDESC;
    // The weapon's firing clears it again for its cooldown.
    if (m_bPlayer) m_bModule = 1;
    if (m_nCurTick != 0) return;

    if (m_iListType == CXObjManager::ID_LIST_ENEMY && m_pXStatePlayer) {
        const CXRenderCamera* camera = doors::Camera();
        m_pXTarget = camera ? camera->m_pXTarget : nullptr;
        CreateAttackTick();  // one timer per attack of the record, at most three
    }
    if (m_iListType == CXObjManager::ID_LIST_HERO && m_pXStatePlayer) {
        CXGameServer* server = doors::GameServer();
        if (m_bPlayer && server) {
            if (server->m_bBoostItem[kBoostTime]) {
                m_nTimerMax *= 2;
                m_nTimer *= 2;
                pf::log("iAddTimer: %d \n", m_nTimerMax);
            }
            m_nGauge = server->m_nSaveGauge;
            const int hero = server->m_XUserInfo.m_iMyCharacter;
            if (hero >= 0 && hero < XUserInfo::ID_CHARACTER_MAX) m_XFileLevel = server->m_XUserInfo.m_XCharactorLevel[hero];
            float full = 0.0f;
            GetFullHP(full);
            if (server->m_fSaveHP == 0.0f) server->m_fSaveHP = full;
            m_fMaxHP = full;
            m_fHP = server->m_fSaveHP;
        } else {
            m_fMaxHP = m_fHP;
        }
        m_nGaugeMax = static_cast<int>(m_pXStatePlayer->fDirecAfter);
    }
    m_vPosOrigin = m_vPos;
    OnCreateInit();
    if (m_iTypeAI == 1) {
        SetMotion(ID_MOTION_ENTRY);
    } else if (m_iTypeAI == 2 && m_pVXSprite) {
        // The appearance plays beside the character, which keeps its motion.
        if (CXFx* entry = CXFx::Make(CXIDObject::ID_FX_GENERAL, m_vPos)) {
            entry->Create2D(m_pVXSprite->m_iID);
            entry->SetMotion(ID_MOTION_ENTRY);
            entry->m_vScale = m_vScale;
            entry->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
        }
    }
}

void CXPlayer::GetFullHP(float& full) {
    full = m_pXStatePlayer ? m_pXStatePlayer->fHP : 0.0f;
    full += static_cast<float>(m_XFileLevel.iHPLV - 1);
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    if (server->m_bBoostItem[kBoostHP]) full += 1.0f;
    if (server->m_XUserInfo.m_iMyPet == kPetExtraHP) {
        full += 1.0f;
        pf::log("CXPlayer::GetFullHP %d \n", kPetExtraHP);
    }
}

void CXPlayer::OnCreateInit() {
    for (const XHeroModules& hero : kHeroModules) {
        if (hero.iHero != m_iID || !m_pModule) continue;
        const int n = std::min(hero.nKeys, m_nModule);
        for (int k = 0; k < n; ++k) m_pModule[k] = PVRTVec2(hero.fKeys[k][0], hero.fKeys[k][1]);
    }
    if (m_iID == CXIDObject::ID_PLAYER_DEAD) return;

    CXGameServer* server = doors::GameServer();
    if (m_bPlayer && server) {
        const int petIndex = server->m_XUserInfo.m_iMyPet;
        // A damaged save may name a pet past the catalogue (its id would be another object's).
        const bool known = petIndex >= 0 && petIndex <= CXIDObject::ID_PET14 - CXIDObject::ID_PET01;
        if (!known) pf::log("Error CXPlayer::OnCreateInit: pet %d out of range ", petIndex);
        auto* pet = known ? dynamic_cast<CXPlayer*>(CXCreateObj::Set(CXIDObject::ID_PET01 + petIndex)) : nullptr;
        if (pet) {
            pet->m_vPos = m_vPos;
            pet->m_pXTarget = this;
            m_pXPet = pet;
        }
        if (petIndex == kPetTime) {
            const float f = 1.0f + kPetTimePerLevel * static_cast<float>(server->m_XUserInfo.m_XPetLevel[kPetTime].iAPLV);
            pf::log("CXIDObject::ID_PET10 %.2f \n", f);
            m_nTimerMax = static_cast<int>(static_cast<float>(m_nTimerMax) * f);
            m_nTimer = static_cast<int>(static_cast<float>(m_nTimer) * f);
        }
    }
    if (m_bBodyBox) {
        if (auto* body = dynamic_cast<CXPlayer*>(CXCreateObj::Set(CXIDObject::ID_BOX_BODY))) {
            body->m_vPos = m_vPos;
            body->m_vScale = m_vScale;
            body->m_vSize = m_vBodySize.x != 0.0f ? m_vBodySize : m_vSize * kBodyBoxShare;
            body->m_pXTarget = this;
        }
    }
    switch (m_iMoveType) {
        case 2:
            m_fJumpDown = 0.0f;
            SetMotion(ID_MOTION_STAND);
            break;
        case 4:
        case 5:
            m_fJumpDown = 0.0f;
            SetMotion(ID_MOTION_WALK);
            if (m_iMoveType == 5 && m_pXTarget) m_XRenderDESC.m_iFlip = m_pXTarget->m_vPos.x < m_vPos.x ? 1 : 0;
            break;
        case 6:
        case 7:
            m_fJumpDown = 0.0f;
            SetMotion(ID_MOTION_STAND);
            m_fSpeed = 5.0f;
            break;
        default:
            if (CXFx* shadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, m_vPos)) {
                shadow->Follow(this, PVRTVec3());
                m_pXShadow = shadow;
            }
            break;
    }
}

void CXPlayer::SetFxMotion(int kind) {
    const XMoveFx* fx = nullptr;
    for (const XMoveFx& row : kMoveFx)
        if (row.iKind == kind) fx = &row;
    if (!fx) return;
    if (kind == 1) {
        if (m_XRenderDESC.m_iSprite != ID_MOTION_WALK || m_nCurTick % kWalkDustPeriod != 0) return;
        if (m_pXRide && std::ranges::find(kNoDustBoxes, m_pXRide->m_iID) != std::end(kNoDustBoxes)) return;
    }
    if (CXFx* dust = CXFx::MakeSprite(BattleSlot::kFxCommon, fx->iMotion, m_vPos, PVRTVec3(fx->fScale[0], fx->fScale[1], fx->fScale[2]), fx->iBlend))
        dust->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
    if (fx->iSound == 0) return;
    if (CXMusic* music = doors::Music()) music->PlayWave(fx->iSound);
}

void CXPlayer::OnAnimation() {
    if ((m_iID == CXIDObject::ID_ENEMY_BOSS07 || m_iID == CXIDObject::ID_ENEMY_BOSS20) && m_nCurTick == kBossMusicTick) {
        pf::log("XSystems->m_pXMusic->SetMusic(CXMusic::ID_MUSIC06) ");
        if (CXMusic* music = doors::Music()) music->SetMusic(kBossMusic, 1);
    }
    CXObj::OnAnimation();

    const int motion = m_XRenderDESC.m_iSprite;
    if (motion != ID_MOTION_HURT && motion != ID_MOTION_KNOCK) {
        // In the air a character faces the way it drifts.
        if (m_vVelocity.y != 0.0f && m_vVelocity.x != 0.0f) m_XRenderDESC.m_iFlip = m_vVelocity.x < 0.0f ? 1 : 0;
        if (m_XRenderDESC.m_iFlip != m_XRenderDESCPrev.m_iFlip) {
            // A turn on ice: the slide carries on the way it faced.
            m_fConveyor = m_XRenderDESC.m_iFlip == 0 ? 1.0f : -1.0f;
            if (m_fSlideSpeed != 0.0f) m_bSlide = 1;
        }
    }

    const bool grounded = m_fJumpUp == 0.0f && m_fJumpDown == 0.0f;
    switch (motion) {
        case ID_MOTION_STAND:
            Loop(*this);
            OnResetParam();
            if (!grounded) break;
            if (m_fSlideSpeed != 0.0f) m_bSlide = 1;
            if (m_vVelocity.x != 0.0f) SetMotion(ID_MOTION_WALK);
            break;
        case ID_MOTION_WALK:
            Loop(*this);
            OnResetParam();
            if (!grounded) break;
            if (m_fSlideSpeed == 0.0f) {
                m_fConveyor = 0.0f;
                m_bSlide = 0;
            }
            if (m_vVelocity.x == 0.0f) SetMotion(ID_MOTION_STAND);
            break;
        case ID_MOTION_JUMP:
            HoldLast(*this);
            m_vSlide = PVRTVec3();
            if (m_fJumpUp == kJumpFxAngle && m_nFrameWait == 0) {
                if (CXFx* trail = CXFx::Make(kFxJumpTrail, m_vPos)) trail->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
            }
            break;
        case ID_MOTION_FALL:
        case ID_MOTION_FALL_STEER:
            m_bSlide = 0;
            m_fSlideSpeed = 0.0f;
            m_vSlide = PVRTVec3();
            HoldLast(*this);
            break;
        case ID_MOTION_JUMP2:
            m_vSlide = PVRTVec3();
            HoldLast(*this);
            break;
        case ID_MOTION_LAND:
            OnResetParam();
            m_vVelocity = PVRTVec3();
            m_fJumpUp = m_fJumpDown = 0.0f;
            if (m_fSlideSpeed != 0.0f) m_bSlide = 1;
            if (!AtEnd(*this)) break;
            HoldLast(*this);
            if (m_iAfterLandingDelay == 0) SetMotion(ID_MOTION_STAND);
            break;
        case ID_MOTION_HURT:
            if (!AtEnd(*this)) break;
            HoldLast(*this);
            if (m_iGuard == 1) {
                OnSendMessage(ID_MSG_DELETE, this);
                break;
            }
            if (m_fKnockBack == 0.0f) SetMotion(ID_MOTION_STAND);
            break;
        case ID_MOTION_KNOCK:
            if (!AtEnd(*this)) break;
            HoldLast(*this);
            if (m_bPlayer || m_iListType != CXObjManager::ID_LIST_ENEMY || m_fKnockBack == 0.0f) SetMotion(ID_MOTION_STAND);
            break;
        case ID_MOTION_HOLD:
            HoldLast(*this);
            break;
        case 13:
        case 14:
        case 15:
            Loop(*this);
            break;
        case ID_MOTION_ENTRY:
            if (m_iTypeAI == 1) {
                Loop(*this);
                break;
            }
            [[fallthrough]];
        default:
            // Attacks and the entry: back to standing at their end.
            OnResetParam();
            if (grounded && m_fSlideSpeed != 0.0f) m_bSlide = 1;
            if (AtEnd(*this)) SetMotion(ID_MOTION_STAND);
            break;
    }
}

void CXPlayer::OnVector() {
    m_vPos += m_vSlide;
    if (m_pXRide) m_vPos += m_pXRide->m_vVelocity;
    GetVector();
}

void CXPlayer::SetParam(XStatePlayer* record) {
    m_pXStatePlayer = record;
    if (!record) return;
    m_fHP = m_fMaxHP = record->fHP;
    m_fSpeed = m_fSpeedBase = record->fSpeed;
}

void CXPlayer::CreateEnemy() {
    m_pXEnemy = std::make_unique<XEnemy>();
}

void CXPlayer::GetVector() {
    if (!m_pVector) return;
    static constexpr float kFaces[kVectorFloats] = {
        0.0f, -1.0f, 0.0f,  // up
        0.0f, 1.0f,  0.0f,  // down
        -1.0f, 0.0f, 0.0f,  // left
        1.0f, 0.0f,  0.0f,  // right
    };
    std::copy(std::begin(kFaces), std::end(kFaces), m_pVector);
}

float CXPlayer::GetDirectX() const {
    return m_XRenderDESC.m_iFlip == 0 ? 1.0f : -1.0f;
}

void CXPlayer::OnResetParam() {
    m_fJumpStepFix = 0.0f;
    m_bDoubleJump = 0;
    m_bDoubleJumped = 0;
    m_fJumpSpeed = 0.0f;
    m_fJumpStep = 0.0f;
    ResetMotionJumpUpSpeed();
}

void CXPlayer::ResetMotionJumpUpSpeed() {
    m_fJumpAccel = kJumpAccel;
    m_fJumpDecel = kJumpDecel;
}
