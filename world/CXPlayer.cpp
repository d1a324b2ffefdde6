#include "world/CXPlayer.h"

#include <algorithm>

#include "data/CXStateLoader.h"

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

// First-update set-up comes with the character behaviour.
void CXPlayer::Initialize() {}
// Walking and jumping come with the character behaviour.
void CXPlayer::OnMove() {}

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
    m_fJumpAccel = kJumpAccel;
    m_fJumpDecel = kJumpDecel;
}

