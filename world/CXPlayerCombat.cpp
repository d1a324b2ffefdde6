#include "world/CXPlayer.h"

#include "render/CXSpriteData.h"

// Attacks, hits, damage, death and the character counters.

void CXPlayer::OnSendMessage(int msg, CXObj* sender) {
    if (IsDeleted()) return;
    if (msg != ID_MSG_DELETE) return;  // damage rules come with the combat behaviour
    OnDeactiveFx(sender);
    Release();
    CXObj::OnSendMessage(msg, sender);
}

// Counters and the enemy's per-frame decisions come with the combat behaviour.
void CXPlayer::OnCheck() {}
// Forgetting deleted partners comes with the combat behaviour.
void CXPlayer::OnCheckRelease() {}
// Hit tests come with the combat behaviour.
void CXPlayer::OnAttack() {}
void CXPlayer::Release() {
    // Companions leave with the character; its death show comes with the combat behaviour.
    for (CXObj** companion : {&m_pXPet, &m_pXShadow, &m_pXGuard}) {
        if (*companion) (*companion)->OnSendMessage(ID_MSG_DELETE, this);
        *companion = nullptr;
    }
    m_pXStatePlayer = nullptr;
}

void CXPlayer::SetAttack() {
    if (!m_pVXSprite || !m_bVisible) return;
    const _tVXSPRITE& sprite = *m_pVXSprite;
    const int motion = m_XRenderDESC.m_iSprite;
    const int frame = m_XRenderDESC.m_iFrame;
    if (!sprite.m_pAni || motion < 0 || motion >= sprite.m_nAni) return;
    const _tVXSPRITEANI& ani = sprite.m_pAni[motion];
    if (!ani.m_pFrame || frame < 0 || frame >= ani.m_nFrameCount) return;
    const _tVXSPRITEFRAME& box = ani.m_pFrame[frame];
    const float sx = m_vScale.x;
    const float sy = m_vScale.y;
    m_vAttackRect = PVRTVec4(sx * box.m_iBoxLeft, sy * box.m_iBoxTop, sx * (box.m_iBoxRight - box.m_iBoxLeft),
                             sy * (box.m_iBoxBottom - box.m_iBoxTop));
}

void CXPlayer::ResetAttack() {
    m_vAttackRect = PVRTVec4();
}


// The score of a defeated enemy comes with the combat behaviour.
void CXPlayer::OnDeactiveFx(CXObj*) {}
