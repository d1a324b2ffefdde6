#include <algorithm>
#include <cmath>

#include "registry/CXDoors.h"
#include "render/CXSprite.h"
#include "world/CXCreateObj.h"
#include "world/CXIDObject.h"
#include "world/CXRenderCamera.h"
#include "world/CXShoot.h"

// The laser traps: the emitter that fires beams, the sweeping beam and the
// charging shot that wait for the hero.

namespace {

constexpr int kEmitter = 201;
constexpr int kCharge = 210;
constexpr int kSweep = 211;

constexpr int kBeamMotion = 20;
constexpr float kBeamWidth = 20.0f;
constexpr float kBeamLength = 756.0f;      // fourteen cells
constexpr float kCellHalf = 27.0f;         // half a map cell: the emitter's placement step

constexpr float kWakeDistance = 500.0f;    // the hero this close wakes a waiting trap
constexpr float kSweepStart = 500.0f;      // x offset from the screen's left edge
constexpr float kSweepCharged = 1000.0f;   // the offset once the beam is charged
constexpr float kSweepEnd = 700.0f;        // the sweeping beam closes in to here
constexpr float kSweepStep = 50.0f;        // per frame
constexpr float kChargeSpeed = -40.0f;     // the charged shot flies left
constexpr int kChargeLife = 100;           // frames after its release

enum LaserMotion { kWaiting = 0, kCharging = 1, kFiring = 2 };

// One beam direction (the emitter's motion, or motion - 10).
struct XBeamRule {
    int iCode;
    float fOffsetX, fOffsetY;  // from the emitter
    float fAngle;      // degrees
    float fLength;
    int bVisible;      // the sweeping beams are drawn; the slanted ones only hurt
    int iLife;         // frames
};
constexpr XBeamRule kBeamRules[] = {
    {4, 40.0f, 40.0f, -30.0f, 648.0f, 0, 25},
    {5, 40.0f, 40.0f, -20.0f, kBeamLength, 0, 25},
    {6, -40.0f, 40.0f, 30.0f, 648.0f, 0, 25},
    {7, -40.0f, 40.0f, 20.0f, kBeamLength, 0, 25},
    {8, 0.0f, 40.0f, 30.0f, kBeamLength, 1, 30},
    {9, 0.0f, 40.0f, -30.0f, kBeamLength, 1, 30},
};

// Where an emitter sits in its cell, by its motion (which names its wall).
PVRTVec3 EmitterOffset(int motion, PVRTVec3 own) {
    if (motion > 19) return PVRTVec3(own.x, own.y, 0.0f);
    switch (motion % 10) {
        case 2: case 3: return PVRTVec3(-kCellHalf, 0.0f, 0.0f);
        case 4: case 5: return PVRTVec3(-kCellHalf, -kCellHalf, 0.0f);
        case 6: case 7: return PVRTVec3(kCellHalf, -kCellHalf, 0.0f);
        default: return PVRTVec3(0.0f, -kCellHalf, 0.0f);
    }
}

}  // namespace

void CXShoot::OnBoxLaser() {
    if (m_iID == kEmitter) OnEmitter();
    if (m_iID == kCharge || m_iID == kSweep) OnSweep();
}

void CXShoot::OnEmitter() {
    const int motion = m_XRenderDESC.m_iSprite;
    if (m_nCurTick == 0) {
        m_vOffset = EmitterOffset(motion, m_vOffset);
        m_vPos += m_vOffset;
    }
    if (m_nFrameWait != 0) return;
    // Motions 4 to 9 fire as their cycle starts, 14 to 19 on frame 5.
    if (motion >= 4 && motion <= 9 && m_XRenderDESC.m_iFrame == 0) FireBeam(motion);
    if (motion >= 14 && motion <= 19 && m_XRenderDESC.m_iFrame == 5) FireBeam(motion - 10);
}

void CXShoot::FireBeam(int code) {
    const XBeamRule* rule = nullptr;
    for (const XBeamRule& r : kBeamRules)
        if (r.iCode == code) rule = &r;
    if (!rule || !m_pVXSprite) return;
    auto* beam = dynamic_cast<CXShoot*>(CXCreateObj::Set(CXIDObject::ID_SHOOT_ENEMY));
    if (!beam) return;
    beam->Create2D(m_pVXSprite->m_iID);
    beam->SetMotion(kBeamMotion);
    beam->m_vPos = m_vPos + PVRTVec3(rule->fOffsetX, rule->fOffsetY, 0.0f);
    beam->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
    beam->m_vScale = m_vScale;
    beam->m_vRot.z = rule->fAngle;
    beam->m_fAttackPower = 1.0f;
    beam->m_iLife = rule->iLife;
    beam->m_iShootKind = 1;
    beam->m_bAnimate = 0;
    beam->m_vSize = PVRTVec3(kBeamWidth, rule->fLength, 0.0f);
    beam->m_bOBB = 1;
    beam->m_bHidden = rule->bVisible ? 0 : 1;
    beam->m_bClipping = 0;
    beam->m_iBeamDir = m_XRenderDESC.m_iSprite;
}

void CXShoot::OnSweep() {
    m_XRenderDESC.m_iFlip = 1;
    const CXRenderCamera* camera = doors::Camera();
    CXObj* hero = camera ? camera->m_pXTarget : nullptr;
    if (!hero) return;
    switch (m_XRenderDESC.m_iSprite) {
        case kWaiting:
            m_bVisible = 0;
            m_bHoldLast = 0;
            m_bEndRemove = 0;
            if (std::fabs(hero->m_vPos.x - m_vPos.x) > kWakeDistance) break;
            // Wakes: rides along with the screen at its own height.
            m_pXTarget = hero;
            m_fFollowX = 1.0f;
            m_fFollowY = 0.0f;
            m_fFollowFlip = 0.0f;
            m_bLoopAnim = 0;
            m_bVisible = 1;
            SetMotion(kCharging);
            m_vOffset.x = kSweepStart;
            break;
        case kCharging:
            if (m_iID == kSweep) m_vScale = PVRTVec3(1.0f, 1.0f, 0.0f);
            m_bHoldLast = 1;
            m_bEndRemove = 0;
            if (m_XRenderDESC.m_iFrame >= m_nFrameCount - 1) {
                SetMotion(kFiring);
                m_vOffset.x = kSweepCharged;
            }
            break;
        case kFiring:
            if (m_iID == kSweep) {
                m_vOffset.x = std::max(m_vOffset.x - kSweepStep, kSweepEnd);
                m_vScale = PVRTVec3(3.8f, 2.2f, 0.0f);
                m_bHoldLast = 1;
                m_bEndRemove = 1;
                break;
            }
            // The charged shot leaves the screen's grip and flies on its own.
            m_pXTarget = nullptr;
            m_bHoldLast = 0;
            m_vVelocity = PVRTVec3(kChargeSpeed, 0.0f, 0.0f);
            m_vSize = PVRTVec3(150.0f, 100.0f, 0.0f);
            m_bEndRemove = 1;
            if (m_iLife == 0) m_iLife = m_nCurTick + kChargeLife;
            break;
        default: break;
    }
}
