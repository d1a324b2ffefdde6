#include "world/CXShoot.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "render/CXSprite.h"

void CXShoot::OnTransform() {
    // First frame: speeds from the shooter's velocity.
    Initialize();
    // Rising and falling flight.
    OnCurve();
    // Attack box, spin, facing, laser traps, the step, the attachment.
    OnMove();
    // The other side's characters (and shots).
    OnAttack();
    // Homing.
    OnMissile();
    // Fan-out flight.
    OnTrace();
    // The sprite angle along the flight.
    OnRotate();
    // Boxes.
    OnCollide();
    // Solid map tiles.
    OnCollideTile();
    // The hit timer.
    OnCheck();
}

void CXShoot::Initialize() {
    if (m_nCurTick != 0) return;
    if (m_pVXSprite && m_pVXSprite->m_bLoaded && m_nFrameCount <= 0)
        pf::log("Warning CXShoot: sprite %d has no motion %d for object id %d ", m_pVXSprite->m_iID,
                m_XRenderDESC.m_iSprite, m_iID);
    if (m_fJumpUp != 0.0f) {
        // A curved shot: the x speed carries on, the y speed becomes the curve's.
        m_fSpeed = std::fabs(m_vVelocity.x);
        m_fJumpSpeed = std::fabs(m_vVelocity.y);
        m_vVelocity.y = 0.0f;
    }
    if (m_fSpeedFromVX != 0.0f) m_fSpeed = m_vVelocity.x;
}

void CXShoot::OnRender2D() {
    if (IsDeleted() || !m_bVisible || m_bHidden) return;
    CXObj::OnRender2D();
}

void CXShoot::OnAnimation() {
    m_bDrawn = 1;
    CXObj::OnAnimation();
    int& frame = m_XRenderDESC.m_iFrame;
    if (m_bLoopAnim) {
        if (frame >= m_nFrameCount) frame = 0;
        return;
    }
    // A motion that cannot advance (one frame, none, not animated) ends on
    // every drawn frame, so the shot's life still runs out; a still frame stays.
    const bool pastEnd = frame >= m_nFrameCount || m_nFrameCount == 1;
    if (!pastEnd && m_bAnimate) return;
    if (pastEnd) frame = m_bHoldLast ? std::max(m_nFrameCount - 1, 0) : 0;
    OnDeactive();
}

void CXShoot::OnDeactive() {
    if (m_bEndRemove && (m_iLife == 0 || m_iLife < m_nCurTick)) Remove();
}

void CXShoot::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    if (msg == ID_MSG_DELETE) {
        Release();
        CXObj::OnSendMessage(msg, sender);
        return;
    }
    if (msg != ID_MSG_ATTACK) return;
    switch (m_iShootKind) {
        case 0:
            // One counted hit per hit-timer run, however many targets it touches.
            if (m_nHurt == 0) {
                m_fHP -= 1.0f;
                m_nHurt = 1;
            }
            if (m_fHP <= 0.0f) {
                m_fHP = 0.0f;
                Remove();
            }
            break;
        case 3:
            if (m_bHitRemove) Remove();
            break;
        case 4:
            // Keeps flying, harming nothing more.
            m_fAttackPower = 0.0f;
            m_fAttackPush = 0.0f;
            break;
        default: break;
    }
}

void CXShoot::OnCheck() {
    if (m_nHurt == 0) return;
    if (++m_nHurt > kHitTimerFrames) m_nHurt = 0;
}

void CXShoot::OnCheckRelease() {
    if (m_pXHoming && m_pXHoming->IsDeleted()) m_pXHoming = nullptr;
    if (m_pXPet && m_pXPet->IsDeleted()) m_pXPet = nullptr;
    if (m_pXTarget && m_pXTarget->IsDeleted()) {
        m_pXTarget = nullptr;
        Remove();
    }
    if (m_bDrawn || m_pXTarget || !m_bClipping || IsDeleted()) {
        m_nUnseen = 0;
    } else if (++m_nUnseen > kUnseenFrames) {
        // Gone out of sight for good: no removal effects nobody would see.
        CXObj::OnSendMessage(ID_MSG_DELETE, this);
    }
    m_bDrawn = 0;
}

void CXShoot::Remove() {
    OnSendMessage(ID_MSG_DELETE, this);
}

void CXShoot::SetCollide() {
    if (m_vAttackRect.z != 0.0f) m_vSize.x = m_vAttackRect.z;
    if (m_vAttackRect.w != 0.0f) m_vSize.y = m_vAttackRect.w;
}

void CXShoot::SetShootID(CXObj* source, int motion) {
    if (!source || !source->m_pVXSprite) return;
    Create2D(source->m_pVXSprite->m_iID);
    SetMotion(motion);
    SetAttack();
    SetCollide();
}
