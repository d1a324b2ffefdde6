#include "world/CXRenderCamera.h"

#include "render/CXGeometry.h"
#include "render/CXRenderDevice.h"
#include "world/CXObj.h"
#include "world/CXTransform.h"

namespace {

// How the camera reacts to the target's motion.
struct XCameraMotion {
    int iMotion;
    int bBaseY;      // the target stands on something: remember its y
    float fDepth;    // projection depth goal
    float fRateX;    // fraction of the horizontal gap closed per frame
    int bAirborne;   // vertical rate by height above the base (jumps, falls)
    int bWalkLead;
};

constexpr float kRestDepth = CXGeometry::PROJ_AXIS_Z_REST;
constexpr float kThirdAttackDepth = 710.0f;  // a slight zoom in
constexpr float kRate = 0.15f;
constexpr float kWalkRateX = 0.05f;
constexpr float kDepthRate = 0.1f;
constexpr float kRiseRateY = 0.2f;    // high above the base: follow a jump gently
constexpr float kFallRateY = 0.5f;    // near or below the base: follow a fall quickly
constexpr float kJumpHeight = 150.0f; // units above the base
constexpr float kFollowY = 0.4f;      // share of the vertical step actually taken
// The lead: where the target is held relative to the screen centre, x
// towards its back (so more is seen ahead), y below.
constexpr float kWalkLeadX = -320.0f;
constexpr float kLeadX = -100.0f;
constexpr float kLeadY = 120.0f;

constexpr XCameraMotion kMotions[] = {
    {0, 1, kRestDepth, kRate, 0, 0},         // stand
    {1, 1, kRestDepth, kWalkRateX, 0, 1},    // walk
    {3, 0, kRestDepth, kRate, 1, 0},         // jump and fall
    {4, 0, kRestDepth, kRate, 1, 0},
    {5, 0, kRestDepth, kRate, 1, 0},
    {6, 1, kRestDepth, kRate, 0, 0},         // land
    {10, 1, kRestDepth, kRate, 0, 0},        // attacks
    {11, 0, kRestDepth, kRate, 1, 0},
    {12, 1, kThirdAttackDepth, kRate, 0, 0},
};
constexpr XCameraMotion kOtherMotion = {-1, 0, kRestDepth, kRate, 0, 0};

const XCameraMotion& motionRule(int motion) {
    for (const XCameraMotion& rule : kMotions)
        if (rule.iMotion == motion) return rule;
    return kOtherMotion;
}

}  // namespace

CXRenderCamera::~CXRenderCamera() {
    CXGeometry::PROJ_AXIS_Z = kRestDepth;
}

void CXRenderCamera::OnTransform() {
    OnMoveCamera();
    OnCheck();
}

void CXRenderCamera::OnMoveCamera() {
    CXObj* target = m_pXTarget;
    if (!target) return;
    const PVRTVec2 screen = CXRenderDevice::m_vScreenSize;
    const PVRTVec3 at = target->m_vPos;
    const XCameraMotion& rule = motionRule(target->m_XRenderDESC.m_iSprite);

    // Goals and rates of this motion.
    if (rule.bBaseY) m_fBaseY = at.y;
    float rateY = kRate;
    if (rule.bAirborne) {
        const float top = m_fBaseY - kJumpHeight;
        rateY = at.y < top ? kRiseRateY : at.y == top ? kRate : kFallRateY;
    }
    const float leadX = rule.bWalkLead ? kWalkLeadX : kLeadX;
    const float facing = target->m_XRenderDESC.m_iFlip ? -1.0f : 1.0f;

    // Where on the screen the target is held.
    m_vLook.x = screen.x / 2.0f + leadX * facing;

    // The projection depth eases even while the camera stands still.
    float depthStep = 0.0f;
    CXTransform::Delta(depthStep, CXGeometry::PROJ_AXIS_Z, rule.fDepth, kDepthRate);
    CXGeometry::PROJ_AXIS_Z += depthStep;

    if (m_bFollow) {
        float dx = 0.0f, dy = 0.0f;
        if (m_bFollowX) CXTransform::Delta(dx, m_vPos.x, at.x - m_vLook.x, rule.fRateX);
        CXTransform::Delta(dy, m_vPos.y, at.y - m_vLook.y, rateY);
        m_vPos.x += dx;
        m_vPos.y += kFollowY * dy;
    }
    m_vFocus.x = m_vPos.x + m_vLook.x - leadX * facing;
    m_vFocus.y = m_vPos.y + m_vLook.y - kLeadY;
}

void CXRenderCamera::OnCheck() {
    if (m_vPos.x < 0.0f) m_vPos.x = 0.0f;
    if (m_vPos.y < 0.0f) m_vPos.y = 0.0f;
}

void CXRenderCamera::SetCamera(CXObj* target) {
    m_pXTarget = target;
    if (!target) return;
    const PVRTVec2 screen = CXRenderDevice::m_vScreenSize;
    m_vPos = PVRTVec3(target->m_vPos.x - screen.x / 2.0f, target->m_vPos.y - screen.y / 2.0f, target->m_vPos.z);
    m_vLook = PVRTVec3(screen.x / 2.0f, screen.y / 2.0f + kLeadY, target->m_vPos.z);
    // The screen centre, so windows measured before the next frame are right.
    m_vFocus = PVRTVec3(m_vPos.x + screen.x / 2.0f, m_vPos.y + screen.y / 2.0f, 0.0f);
}
