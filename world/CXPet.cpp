#include "world/CXPet.h"

#include <algorithm>
#include <cmath>

#include "data/CXStateLoader.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXGeometry.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "world/CXIDObject.h"
#include "world/CXTransform.h"

namespace {

// A pet's state record id is its object id less this.
constexpr int kStateIdBase = CXIDObject::ID_PET01 - 1;
// Every pet needs these many attack records: its power and place, and its
// place during some attacks.
constexpr int kPetAttacks = 2;

constexpr float kFollowRate = 0.1f;       // of the remaining distance per frame
constexpr float kSettleDistance = 0.5f;   // units: closer than this the pet stands on its place

// Where a pet stands while it attacks: the second place of its record, or
// where it was when the firing began.
struct XPetPlace {
    int firstPet, lastPet;
    bool secondWhileCharged;  // motion 2
    bool secondWhileFiring;   // motion 10
    bool stillWhileFiring;
};
constexpr XPetPlace kPlaces[] = {
    {114, 116, true, true, false},
    {117, 117, false, false, true},
    {118, 119, true, false, true},
};

// The charge bar: a frame and a fill cut from the HUD's bar image, drawn
// under the pet at a fifth of the image's size.
constexpr int kBarSlot = 208;
constexpr float kBarTexW = 240.0f;      // texture pixels of a full bar
constexpr float kBarTexH = 25.0f;
constexpr float kBarFrameTexY = 35.0f;  // the frame's row; the fill's is 0
constexpr float kBarScale = 0.2f;       // drawn width per texture pixel
constexpr float kBarW = kBarTexW * kBarScale;
constexpr float kBarH = 5.0f;
constexpr float kBarDrop = 10.0f;       // below the pet's feet

const XPetPlace* FindPlace(int id) {
    for (const XPetPlace& p : kPlaces)
        if (id >= p.firstPet && id <= p.lastPet) return &p;
    return nullptr;
}

// One axis of the follow step: a tenth of the way, or onto the place once close.
float FollowStep(float from, float to) {
    if (std::fabs(to - from) < kSettleDistance) return to - from;
    float step = 0.0f;
    CXTransform::Delta(step, from, to, kFollowRate);
    return step;
}

}  // namespace

void CXPet::OnTransform() {
    // First frame: record, level, charge maximum and power.
    Initialize();
    // Towards its place beside the hero.
    OnMove();
    // Shots, charge, melee.
    OnAttack();
}

void CXPet::Initialize() {
    if (m_nCurTick != 0) return;
    const int id = m_iID - kStateIdBase;
    const CXStateLoader* states = doors::States();
    m_pXStatePlayer = states ? states->GetXState(CXStateLoader::ID_STATE_PET, id) : nullptr;
    if (!m_pXStatePlayer) pf::log("Error CXPet::Initialize ");

    if (const CXGameServer* server = doors::GameServer()) {
        const int pet = server->m_XUserInfo.m_iMyPet;
        if (pet >= 0 && pet < XUserInfo::ID_PET_MAX)
            m_XFileLevel = server->m_XUserInfo.m_XPetLevel[pet];
        else
            pf::log("Error CXPet::Initialize pet index %d is past the level table; level 0 ", pet);
    }
    pf::log("CXPet::Initialize m_XFileLevel.iAPLV %d \n", m_XFileLevel.iAPLV);
    if (!m_pXStatePlayer) return;

    if (m_pXStatePlayer->Attack < kPetAttacks)
        pf::log("Warning CXPet::Initialize pet %d has %d attack records of %d; the first stands in ", id,
                std::max(m_pXStatePlayer->Attack, 0), kPetAttacks);
    m_nGaugeMax = m_pXStatePlayer->RegenTick;
    if (m_nGaugeMax < 1 && m_iPetMode != ID_PETMODE_PASSIVE)
        pf::log("Warning CXPet::Initialize pet %d charge maximum %d counts as 1 ", id, m_nGaugeMax);
    const XStateAttack* first = GetPetAttack(0);
    m_fAttackPower = first ? first->fAP : 0.0f;
}

void CXPet::OnMove() {
    CXPlayer* hero = GetHero();
    if (!hero || !m_pXStatePlayer) return;
    const int motion = m_XRenderDESC.m_iSprite;
    const bool charged = motion == ID_MOTION_CHARGED;
    const bool firing = motion == ID_MOTION_FIRING;
    const XPetPlace* rule = FindPlace(m_iID);
    if (rule && firing && rule->stillWhileFiring) {
        m_vVelocity = PVRTVec3();
        return;
    }
    const bool second = rule && ((charged && rule->secondWhileCharged) || (firing && rule->secondWhileFiring));
    const XStateAttack* place = GetPetAttack(second ? 1 : 0);
    const float ox = place ? place->fMinDist : 0.0f;
    const float oy = place ? place->fMaxDist : 0.0f;
    // Beside the hero's feet on the side it faces, lifted towards its head.
    const PVRTVec3 target(hero->m_vPos.x + ox * hero->GetDirectX(),
                          hero->m_vPos.y + oy + m_vSize.y / 2.0f - hero->m_vSize.y, hero->m_vPos.z);
    m_vVelocity = PVRTVec3(FollowStep(m_vPos.x, target.x), FollowStep(m_vPos.y, target.y),
                           FollowStep(m_vPos.z, target.z));
    m_vPos += m_vVelocity;
    m_XRenderDESC.m_iFlip = hero->m_XRenderDESC.m_iFlip;
}

void CXPet::OnAttack() {
    if (!m_pXStatePlayer) return;
    OnPlayerWeapon();
    switch (m_iPetMode) {
        case ID_PETMODE_MELEE:
        case ID_PETMODE_SHOT:
            if (OnCharge()) SetMotion(ID_MOTION_CHARGED);
            // Armed only in the firing motion (and the falls a pet never has).
            CXPlayer::OnAttack();
            break;
        case ID_PETMODE_BEAM: {
            // No charge while the hero holds a beam.
            const CXPlayer* hero = GetHero();
            if (hero && hero->m_pXGuard) {
                m_nGauge = 0;
                break;
            }
            if (OnCharge()) SetMotion(ID_MOTION_CHARGED);
            break;
        }
        default:
            break;
    }
}

bool CXPet::OnCharge() {
    const int before = m_nGauge++;
    if (before < GetChargeMax()) return false;
    m_nGauge = 0;
    return true;
}

int CXPet::GetChargeMax() const {
    return std::max(m_nGaugeMax, 1);
}

void CXPet::OnAnimation() {
    CXObj::OnAnimation();
    int& frame = m_XRenderDESC.m_iFrame;
    // A motion the sheet cannot play (fewer than two frames) ends at once, so
    // the pet never stays stuck in an attack.
    const bool ended = frame >= m_nFrameCount || m_nFrameCount < 2;
    switch (m_XRenderDESC.m_iSprite) {
        case ID_MOTION_IDLE:
            if (m_vVelocity.x != 0.0f) SetMotion(ID_MOTION_MOVING);
            if (frame >= m_nFrameCount) frame = 0;
            break;
        case ID_MOTION_MOVING:
            if (m_vVelocity.x == 0.0f) SetMotion(ID_MOTION_IDLE);
            if (frame >= m_nFrameCount) frame = 0;
            break;
        case ID_MOTION_CHARGED:
            m_nGauge = 0;
            if (!ended) break;
            frame = 0;
            SetMotion(ID_MOTION_FIRING);
            break;
        case ID_MOTION_FIRING:
            m_nGauge = 0;
            if (!ended) break;
            frame = 0;
            SetMotion(m_vVelocity.x == 0.0f ? ID_MOTION_IDLE : ID_MOTION_MOVING);
            break;
        default:
            break;
    }
}

void CXPet::OnSendMessage(int msg, CXObj* sender) {
    // Pets never take damage; only removal acts.
    if (msg == ID_MSG_DELETE) CXObj::OnSendMessage(msg, sender);
}

void CXPet::OnRender2D() {
    if (!m_bVisible) return;
    CXObj::OnRender2D();
    OnRenderUI();
}

void CXPet::OnRenderUI() {
    const int motion = m_XRenderDESC.m_iSprite;
    if (m_iPetMode == ID_PETMODE_PASSIVE || motion == ID_MOTION_CHARGED || motion == ID_MOTION_FIRING) return;
    if (m_nGauge <= 0 || IsDeleted()) return;
    CXSprite* sprites = doors::Sprite();
    _tVXSPRITE* sheet = sprites ? sprites->GetAppendSDF(kBarSlot) : nullptr;
    if (!sheet || !sheet->m_pBitmap) return;
    XRenderDESC desc;
    desc.m_pBitmap = sheet->m_pBitmap;
    // Zoomed like the pet it hangs under.
    if (CXGeometry::PROJ_AXIS_Z != CXGeometry::PROJ_AXIS_Z_REST) {
        desc.m_bProj = 1;
        desc.m_fProjZ = CXGeometry::PROJ_AXIS_Z_REST;
    }
    const float x = m_vPos.x - kBarW / 2.0f;
    const float y = m_vPos.y + kBarDrop;
    CXRender2D::DrawSprite(x, y, kBarW, kBarH, 0.0f, kBarFrameTexY, kBarTexW, kBarTexH, &desc, PVRTVec3());
    const float fill = std::min(kBarTexW * static_cast<float>(m_nGauge) / static_cast<float>(GetChargeMax()), kBarTexW);
    CXRender2D::DrawSprite(x, y, fill * kBarScale, kBarH, 0.0f, 0.0f, fill, kBarTexH, &desc, PVRTVec3());
}

const XStateAttack* CXPet::GetPetAttack(int k) const {
    if (!m_pXStatePlayer) return nullptr;
    const XStateAttack* attack = m_pXStatePlayer->GetAttack(k);
    return attack ? attack : m_pXStatePlayer->GetAttack(0);
}

CXPlayer* CXPet::GetHero() const {
    return dynamic_cast<CXPlayer*>(m_pXTarget);
}
