#include "world/CXBox.h"

#include "render/CXSprite.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"

// The box frame (courses, traps, flags, smoke) comes with the boxes' behaviour.
void CXBox::OnTransform() {}

void CXBox::OnRender2D() {
    if (m_bVisible) CXObj::OnRender2D();
}

// The motion rules come with the boxes' behaviour.
void CXBox::OnAnimation() {}

void CXBox::OnSendMessage(int msg, CXObj* sender) {
    if (msg == ID_MSG_DELETE) Break(sender);
    // Damage to breakable boxes comes with the boxes' behaviour.
}

// Course limits come with the boxes' behaviour.
void CXBox::OnCheck() {}

void CXBox::OnCheckRelease() {
    if (!m_pXTarget || !m_pXTarget->IsDeleted()) return;
    m_pXTarget = nullptr;
    OnSendMessage(ID_MSG_DELETE, nullptr);
}

// First-frame placement comes with the boxes' behaviour.
void CXBox::Initialize() {}
// Movement comes with the boxes' behaviour.
void CXBox::OnMove() {}
// The trap's attack comes with the boxes' behaviour.
void CXBox::OnAttack() {}
// Carrying riders comes with the boxes' behaviour.
void CXBox::OnVector() {}
// Smoke comes with the boxes' behaviour.
void CXBox::OnEffect() {}

void CXBox::SetCollide() {
    if (m_vAttackRect.z != 0.0f) m_vSize.x = m_vAttackRect.z;
    if (m_vAttackRect.w != 0.0f) m_vSize.y = m_vAttackRect.w;
}

void CXBox::Break(CXObj* sender) {
    if (IsDeleted()) return;
    if (m_bBreakable && m_pVXSprite) {
        if (CXObj* debris = CXCreateObj::Set(CXIDObject::ID_FX_GENERAL)) {
            debris->Create2D(m_pVXSprite->m_iID);
            debris->SetMotion(ID_MOTION_BREAK);
            debris->m_vPos = m_vPos;
            debris->m_vScale = m_vScale;
        }
    }
    Release();
    CXObj::OnSendMessage(ID_MSG_DELETE, sender);
}
