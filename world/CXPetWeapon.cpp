#include "world/CXPet.h"

#include <cmath>

#include "platform/Random.h"
#include "world/CXCreateObj.h"
#include "world/CXShoot.h"

// The pets' shots: what each firing pet throws, and on which frames of its
// firing motion.

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

enum class XVolley {
    Spread,  // three shots fanned up, level and down
    Fan,     // eight shots bursting out at random angles, then settling at the pet's height
    Bolt,    // one shot forward
    Blast,   // one blast at the pet, still
    Ring,    // twelve shots all round
    Beam,    // one beam attached to the hero, which holds it as its guard
};

struct XPetWeapon {
    int pet;
    int shot;           // object id of the shots
    int frames[2];      // frames of the firing motion that fire; -1: none
    XVolley volley;
    bool fromMuzzle;    // from the point in front of the pet, else from the pet itself
};

constexpr XPetWeapon kWeapons[] = {
    {115, 168, {1, 5}, XVolley::Spread, true},
    {116, 169, {1, -1}, XVolley::Fan, true},
    {117, 170, {5, -1}, XVolley::Bolt, true},
    {118, 171, {5, -1}, XVolley::Blast, false},
    {119, 172, {5, -1}, XVolley::Ring, false},
    {120, 173, {1, -1}, XVolley::Beam, true},
    {121, 174, {1, -1}, XVolley::Beam, true},
};

// The muzzle, in units of the pet's scale: forward and up from its position.
constexpr float kMuzzleForward = 20.0f;
constexpr float kMuzzleRise = 10.0f;

constexpr float kSpreadSpeed = 35.0f;  // units per frame forward
constexpr float kSpreadRise[] = {-10.0f, 0.0f, 10.0f};
constexpr int kFanShots = 8;
constexpr float kFanSpeed = 30.0f;
constexpr float kFanAngleBase = 90.0f;  // degrees; the burst angle is 90 to 179
constexpr int kFanAngleSpread = 90;
constexpr float kBoltSpeed = 25.0f;
constexpr int kRingShots = 12;
constexpr float kRingStep = 30.0f;  // degrees between shots, from 0
constexpr float kRingSpeed = 20.0f;

const XPetWeapon* FindWeapon(int id) {
    for (const XPetWeapon& w : kWeapons)
        if (w.pet == id) return &w;
    return nullptr;
}

}  // namespace

void CXPet::OnPlayerWeapon() {
    // Once per frame shown: on its first tick.
    if (m_XRenderDESC.m_iSprite != ID_MOTION_FIRING || m_nFrameWait != 0) return;
    const XPetWeapon* weapon = FindWeapon(m_iID);
    const int frame = m_XRenderDESC.m_iFrame;
    if (!weapon || (frame != weapon->frames[0] && frame != weapon->frames[1])) return;

    const float dir = GetDirectX();
    const PVRTVec3 from = weapon->fromMuzzle ? PVRTVec3(m_vPos.x + kMuzzleForward * m_vScale.x * dir,
                                                        m_vPos.y - kMuzzleRise * m_vScale.y, m_vPos.z)
                                             : m_vPos;
    // A shot of the pet's power and facing.
    const auto make = [&](PVRTVec3 velocity) {
        auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(weapon->shot));
        if (!shot) return shot;
        shot->m_vPos = from;
        shot->m_vVelocity = velocity;
        shot->m_fAttackPower = m_fAttackPower;
        shot->m_fAttackPush = m_fAttackPush;
        shot->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
        return shot;
    };

    switch (weapon->volley) {
        case XVolley::Spread:
            for (float rise : kSpreadRise) make(PVRTVec3(kSpreadSpeed * dir, rise, 0.0f));
            break;
        case XVolley::Fan:
            for (int i = 0; i < kFanShots; ++i) {
                CXShoot* shot = make(PVRTVec3(kFanSpeed * dir, 0.0f, 0.0f));
                if (!shot) continue;
                shot->m_fTraceDir = dir;
                shot->m_fTraceSign = pf::rand() % 2 == 0 ? 1.0f : -1.0f;
                shot->m_fTraceAngle = kFanAngleBase + static_cast<float>(pf::rand() % kFanAngleSpread);
                shot->m_fTraceY = m_vPos.y;
            }
            break;
        case XVolley::Bolt:
            make(PVRTVec3(kBoltSpeed * dir, 0.0f, 0.0f));
            break;
        case XVolley::Blast:
            make(PVRTVec3());
            break;
        case XVolley::Ring:
            for (int i = 0; i < kRingShots; ++i) {
                const float a = kRingStep * static_cast<float>(i) * kDegToRad;
                make(PVRTVec3(kRingSpeed * std::cos(a) * dir, kRingSpeed * std::sin(a), 0.0f));
            }
            break;
        case XVolley::Beam: {
            // One beam at a time: a second would leave the first without its link.
            CXPlayer* hero = GetHero();
            if (!hero || hero->m_pXGuard) break;
            CXShoot* beam = make(PVRTVec3());
            if (!beam) break;
            // Attached at the muzzle, mirrored with the hero's facing.
            beam->m_pXTarget = hero;
            beam->m_vOffset = PVRTVec3((from.x - hero->m_vPos.x) * hero->GetDirectX(), from.y - hero->m_vPos.y,
                                       from.z - hero->m_vPos.z);
            hero->m_pXGuard = beam;
            break;
        }
    }
}
