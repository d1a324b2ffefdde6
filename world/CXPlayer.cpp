#include "world/CXPlayer.h"

#include <algorithm>

#include "data/CXStateLoader.h"
#include "render/CXSpriteData.h"

CXPlayer::CXPlayer() {
    m_pVector = new float[kVectorFloats]();
}

CXPlayer::~CXPlayer() = default;

// The character frame (movement, combat, ground) comes with the character behaviour.
void CXPlayer::OnTransform() {}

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

// The motion rules come with the character behaviour.
void CXPlayer::OnAnimation() {}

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
// First-update set-up comes with the character behaviour.
void CXPlayer::Initialize() {}
// Walking and jumping come with the character behaviour.
void CXPlayer::OnMove() {}
// Hit tests come with the combat behaviour.
void CXPlayer::OnAttack() {}
// Ground, blocks and boxes come with the character behaviour.
void CXPlayer::OnCollide() {}

void CXPlayer::OnVector() {
    m_vPos += m_vSlide;
    if (m_pXRide) m_vPos += m_pXRide->m_vVelocity;
    GetVector();
}

void CXPlayer::Release() {
    // Companions leave with the character; its death show comes with the combat behaviour.
    for (CXObj** companion : {&m_pXPet, &m_pXShadow, &m_pXGuard}) {
        if (*companion) (*companion)->OnSendMessage(ID_MSG_DELETE, this);
        *companion = nullptr;
    }
    m_pXStatePlayer = nullptr;
}

void CXPlayer::SetParam(XStatePlayer* record) {
    m_pXStatePlayer = record;
    if (!record) return;
    m_fHP = m_fMaxHP = record->fHP;
    m_fSpeed = m_fSpeedBase = record->fSpeed;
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
    m_fJumpAccel = kJumpAccel;
    m_fJumpDecel = kJumpDecel;
}

// The score of a defeated enemy comes with the combat behaviour.
void CXPlayer::OnDeactiveFx(CXObj*) {}
