#include "world/CXShoot.h"

#include "render/CXSprite.h"

// The flight (curve, attachment, homing, fan-out, lasers) comes with the shots' behaviour.
void CXShoot::OnTransform() {}

void CXShoot::OnRender2D() {
    if (IsDeleted() || !m_bVisible || m_bHidden) return;
    CXObj::OnRender2D();
}

// The end of the animation comes with the shots' behaviour.
void CXShoot::OnAnimation() {}

void CXShoot::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    if (msg != ID_MSG_DELETE) return;  // reactions to hits come with the shots' behaviour
    Release();
    CXObj::OnSendMessage(msg, sender);
}

void CXShoot::OnCheck() {
    if (m_nHurt == 0) return;
    if (++m_nHurt > kHitTimerFrames) m_nHurt = 0;
}

void CXShoot::OnCheckRelease() {
    if (!m_pXTarget || !m_pXTarget->IsDeleted()) return;
    m_pXTarget = nullptr;
    OnSendMessage(ID_MSG_DELETE, nullptr);
}

// Removal at the end of the animation comes with the shots' behaviour.
void CXShoot::OnDeactive() {}
// First-frame set-up comes with the shots' behaviour.
void CXShoot::Initialize() {}
// Movement comes with the shots' behaviour.
void CXShoot::OnMove() {}
// Hitting characters comes with the shots' behaviour.
void CXShoot::OnAttack() {}
// Hitting boxes comes with the shots' behaviour.
void CXShoot::OnCollide() {}
// Removal effects come with the shots' behaviour.
void CXShoot::Release() {}
// Homing comes with the shots' behaviour.
void CXShoot::OnMissile() {}
// Fan-out flight comes with the shots' behaviour.
void CXShoot::OnTrace() {}
// Tile hits come with the shots' behaviour.
void CXShoot::OnCollideTile() {}
// Laser traps come with the shots' behaviour.
void CXShoot::OnBoxLaser() {}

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
