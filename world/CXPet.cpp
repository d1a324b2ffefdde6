#include "world/CXPet.h"

// Following the hero and charging come with the pets' behaviour.
void CXPet::OnTransform() {}

void CXPet::OnRender2D() {
    if (!m_bVisible) return;
    CXObj::OnRender2D();
    OnRenderUI();
}

// The motion rules come with the pets' behaviour.
void CXPet::OnAnimation() {}

void CXPet::OnSendMessage(int msg, CXObj* sender) {
    // Pets never take damage; only removal acts.
    if (msg == ID_MSG_DELETE) CXObj::OnSendMessage(msg, sender);
}

// The record look-up and level copy come with the pets' behaviour.
void CXPet::Initialize() {}
// Following the hero comes with the pets' behaviour.
void CXPet::OnMove() {}
// Charging and the melee hit come with the pets' behaviour.
void CXPet::OnAttack() {}
// The pets' shots come with the pets' behaviour.
void CXPet::OnPlayerWeapon() {}
// The charge bar comes with the pets' behaviour.
void CXPet::OnRenderUI() {}
