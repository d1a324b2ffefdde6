#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Random.h"
#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "world/CXObjManager.h"
#include "world/CXRenderCamera.h"
#include "world/CXShoot.h"
#include "world/CXTransform.h"

// The flight of a shot: the curve, the step, the attachment to its shooter,
// homing and the fan-out.

namespace {

constexpr float kCurveStep = 19.0f;        // degrees per frame when the z velocity gives none
constexpr float kCurveAccel = 2.5f;        // curve speed gained per frame
constexpr float kFallStart = 180.0f;       // degrees: the fall begins here
constexpr float kFallSteepest = 270.0f;    // degrees: straight down
constexpr int kBeamSheet = 141;            // the laser emitter's sheet
constexpr int kBeamMotion = 20;            // its beam
constexpr float kBeamTurn = 1.5f;          // degrees per frame of a sweeping beam
constexpr float kTraceStep = 10.0f;        // degrees the fan closes per frame
constexpr int kTraceSpeeds = 5;            // fan speeds 6, 8, 10, 12, 14
constexpr int kTraceSpeedBase = 3;
constexpr float kTraceSpeedFactor = 2.0f;
constexpr float kTraceSettle = 0.05f;      // of the remaining height per frame

float Rad(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

bool IsCharacterList(int listType) {
    return listType == CXObjManager::ID_LIST_ENEMY || listType == CXObjManager::ID_LIST_HERO;
}

}  // namespace

void CXShoot::OnCurve() {
    const float step = m_vVelocity.z != 0.0f ? m_vVelocity.z : kCurveStep;
    if (m_fJumpUp != 0.0f) {
        const float s = std::sin(Rad(m_fJumpUp));
        if (s > 0.0f)
            m_fJumpSpeed += kCurveAccel;
        else
            m_fJumpDown = kFallStart;
        m_vVelocity.y = -m_fJumpSpeed * s;
        m_fJumpUp += step;
    }
    // Also in the frame in which the rise has just turned into the fall.
    if (m_fJumpDown != 0.0f) {
        // At the top the curve speed starts again from one step.
        const float e = m_fJumpDown == kFallStart ? kCurveAccel : m_fJumpSpeed + kCurveAccel;
        m_fJumpUp = 0.0f;
        m_fJumpSpeed = e;
        m_vVelocity.y = -std::sin(Rad(std::min(m_fJumpDown, kFallSteepest))) * e;
        m_fJumpDown += step;
    }
}

void CXShoot::OnMove() {
    SetAttack();
    SetCollide();
    m_vRot.z += m_fSpin;
    if (m_vVelocity.x != 0.0f) m_XRenderDESC.m_iFlip = m_vVelocity.x < 0.0f ? 1 : 0;
    OnBoxLaser();
    m_vPos += m_vVelocity;
    OnFollow();
    if (m_pVXSprite && m_pVXSprite->m_iID == kBeamSheet && m_XRenderDESC.m_iSprite == kBeamMotion) {
        if (m_iBeamDir == 8 || m_iBeamDir == 18) m_vRot.z -= kBeamTurn;
        if (m_iBeamDir == 9 || m_iBeamDir == 19) m_vRot.z += kBeamTurn;
    }
}

void CXShoot::OnFollow() {
    const auto* shooter = dynamic_cast<const CXPlayer*>(m_pXTarget);
    if (!shooter || !IsCharacterList(shooter->m_iListType) || shooter->m_fKnockBack != 0.0f) return;
    if (m_fFollowX != 0.0f) {
        if (m_fFollowFlip != 0.0f) m_XRenderDESC.m_iFlip = shooter->m_XRenderDESC.m_iFlip;
        const float sign = m_fFollowFlip != 0.0f && m_XRenderDESC.m_iFlip ? -1.0f : 1.0f;
        m_vPos.z = shooter->m_vPos.z + m_vOffset.z;
        const CXRenderCamera* camera = m_bScreenLock ? doors::Camera() : nullptr;
        const float base = camera ? camera->m_vPos.x : shooter->m_vPos.x;
        m_vPos.x = base + sign * m_vOffset.x;
        // An attached beam reaches further every frame.
        m_vOffset.x += std::fabs(m_vVelocity.x);
    } else {
        m_vPos.z = shooter->m_vPos.z + m_vOffset.z;
    }
    if (m_fFollowY != 0.0f) m_vPos.y = shooter->m_vPos.y + m_vOffset.y;
}

void CXShoot::OnMissile() {
    if (!m_bMissile) return;
    if (m_fJumpDown >= kFallSteepest) {
        // Homing takes over from the curve: the fall would otherwise rewrite
        // the y velocity every frame and the missile could only steer sideways.
        m_fJumpUp = 0.0f;
        m_fJumpDown = 0.0f;
        m_bHoming = 1;
    }
    if (m_iHomingTick != 0 && m_iHomingTick < m_nCurTick) {
        m_bHoming = 0;
        return;
    }
    if (!m_bHoming || !m_pXHoming) return;
    const PVRTVec3 to = m_pXHoming->m_vPos - m_vPos;
    const float d = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    const PVRTVec3 wanted = d != 0.0f ? to * (m_fSpeed / d) : PVRTVec3();
    PVRTVec3 turn;
    CXTransform::Delta(turn, m_vVelocity, wanted, m_fHomingRate);
    m_vVelocity += turn;
}

void CXShoot::OnTrace() {
    if (m_fTraceDir == 0.0f) return;
    if (m_nCurTick == 0) {
        m_fSpeed = std::fabs(m_vVelocity.x);
        m_fJumpSpeed = m_vVelocity.y;
    }
    m_XRenderDESC.m_iFlip = m_fTraceDir > 0.0f ? 0 : 1;
    m_fTraceAngle = std::max(0.0f, m_fTraceAngle - kTraceStep);
    if (m_fTraceAngle > 0.0f) {
        const float f = static_cast<float>(pf::rand() % kTraceSpeeds + kTraceSpeedBase) * kTraceSpeedFactor;
        m_vVelocity.x = m_fTraceDir * f * std::cos(Rad(m_fTraceAngle));
        m_vVelocity.y = f * std::sin(Rad(m_fTraceSign * m_fTraceAngle));
        return;
    }
    // Settled: straight on, easing towards the line it was sent to.
    m_vVelocity.x = m_fTraceDir * m_fSpeed;
    m_vVelocity.z = 0.0f;
    CXTransform::Delta(m_vVelocity.y, m_vPos.y, m_fTraceY, kTraceSettle);
}

void CXShoot::OnRotate() {
    if (!m_bRotate) return;
    const float dirX = m_XRenderDESC.m_iFlip ? -1.0f : 1.0f;
    m_vRot.z = std::atan2(m_vVelocity.y, m_vVelocity.x * dirX) * 180.0f / std::numbers::pi_v<float>;
}
