#include "world/CXBox.h"

#include <algorithm>

#include "platform/Log.h"
#include "render/CXSpriteData.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXObjManager.h"

// The box's frame, its animation rules, hits, breaking and its owner.

namespace {

constexpr int kSpikeTrap = 192;
constexpr int kSpring = 189;
constexpr int kTrapFirst = 202, kTrapLast = 205;  // periodic traps, breakable by landing

// Motion 1 plays once and falls back to motion 0: a trap fires once per
// start, a spring bounces once per landing.
bool PlaysRunOnce(int id) {
    return id == kSpring || (id >= kTrapFirst && id <= kTrapLast);
}

// The power a hit carries: only boxes, heroes and pets, and hero shots hurt
// a box, so enemy shots never break one.
float HitPower(const CXObj* sender) {
    const auto* attacker = dynamic_cast<const CXPlayer*>(sender);
    if (!attacker) return 0.0f;
    switch (attacker->m_iListType) {
        case CXObjManager::ID_LIST_BOX3:
        case CXObjManager::ID_LIST_HERO:
        case CXObjManager::ID_LIST_HERO_SHOT: return attacker->m_fAttackPower;
        default: return 0.0f;
    }
}

}  // namespace

void CXBox::OnTransform() {
    Initialize();  // its first frame only
    OnMove();      // course, trap, flag, then the owner's position
    OnAttack();    // the spike trap re-arms its attack box
    OnVector();    // direction vectors while it collides
    OnEffect();    // smoke
    OnCheck();     // counters and the platform's course limits
}

void CXBox::OnRender2D() {
    if (m_bVisible) CXObj::OnRender2D();
}

void CXBox::OnAnimation() {
    CXObj::OnAnimation();
    int& frame = m_XRenderDESC.m_iFrame;
    const bool past = frame >= m_nFrameCount;
    const int last = std::max(m_nFrameCount - 1, 0);
    const int motion = m_XRenderDESC.m_iSprite;
    if (m_bPlainAnim || motion < ID_MOTION_RUN || motion > ID_MOTION_HURT) {
        if (past) frame = 0;
        return;
    }
    if (!past) return;
    switch (motion) {
        case ID_MOTION_RUN:
            frame = 0;
            if (PlaysRunOnce(m_iID)) StartMotion(ID_MOTION_IDLE);
            break;
        case ID_MOTION_BREAK: frame = last; break;
        default:  // hurt: a worn crate shows its worn motion from now on
            frame = last;
            if (m_bBreakable) StartMotion(ID_MOTION_RUN);
            break;
    }
}

void CXBox::OnSendMessage(int msg, CXObj* sender) {
    if (msg == ID_MSG_DELETE) {
        Break(sender);
        return;
    }
    if (msg != ID_MSG_ATTACK || IsDeleted() || !m_bBreakable) return;
    const float power = HitPower(sender);
    if (power == 0.0f) return;
    m_fHP -= power;
    StartMotion(ID_MOTION_HURT);
    if (m_fHP > 0.0f) return;
    m_fHP = 0.0f;
    Break(sender);
}

void CXBox::OnCheckRelease() {
    if (!m_pXTarget || !m_pXTarget->IsDeleted()) return;
    m_pXTarget = nullptr;
    OnSendMessage(ID_MSG_DELETE, this);
}

void CXBox::OnAttack() {
    CXPlayer::OnAttack();
    // The trap hurts with whatever its current frame's attack box covers.
    if (m_iID == kSpikeTrap) SetAttack();
}

void CXBox::OnVector() {
    if (m_bCollide) CXPlayer::OnVector();
}

void CXBox::SetCollide() {
    if (m_vAttackRect.z != 0.0f) m_vSize.x = m_vAttackRect.z;
    if (m_vAttackRect.w != 0.0f) m_vSize.y = m_vAttackRect.w;
}

void CXBox::Break(CXObj* sender) {
    if (IsDeleted()) return;
    // Debris from the box's own sheet; a sheet without the debris motion
    // breaks the box without it.
    if (m_bBreakable && CheckMotion(ID_MOTION_BREAK)) {
        CXFx::MakeSprite(m_pVXSprite->m_iID, ID_MOTION_BREAK, m_vPos, m_vScale, m_XRenderDESC.m_iBlend);
    }
    Release();
    CXObj::OnSendMessage(ID_MSG_DELETE, sender);
}

void CXBox::StartMotion(int motion) {
    SetMotion(motion);
    CheckMotion(motion);
}

bool CXBox::CheckMotion(int motion) {
    const bool has = m_pVXSprite && m_pVXSprite->m_pAni && motion >= 0 && motion < m_pVXSprite->m_nAni;
    // The body box has no sprite by design.
    if (!has && m_iID != CXIDObject::ID_BOX_BODY && FirstWarning())
        pf::log("Warning CXBox: box %d has no motion %d in its sprite; it shows no frames there ", m_iID, motion);
    return has;
}

bool CXBox::FirstWarning() {
    if (m_bWarned) return false;
    m_bWarned = 1;
    return true;
}
