#include "world/CXPlayer.h"

#include "app/CXMusic.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSpriteData.h"
#include "world/CXCreateObj.h"
#include "world/CXShoot.h"

// The enemies' weapons: what each enemy fires, and which sound it makes,
// on the first tick of one frame of one of its attack motions.

namespace {

constexpr int kNoSound = -1;
constexpr int kNoShot = 0;
constexpr int kShotMotion = 13;  // enemy shots are drawn from the enemy's own sheet in this motion
constexpr float kShotScaleZ = 2.0f;
constexpr int kBombLife = 100;   // frames a bomb flies unless a tile stops it

// What a row does besides its shot.
enum XShotFlag : unsigned {
    kFlagNone = 0,
    kFlagHalfHeight = 1u << 0,  // the shot rises by half its own height more
    kFlagNoSpin = 1u << 1,
    kFlagHoming = 1u << 2,      // steers towards the enemy's hero
    kFlagRotate = 1u << 3,      // turns with its flight
    kFlagBomb = 1u << 4,        // lives kBombLife, bursts on tiles, centred on its position
    kFlagRage = 1u << 5,        // no shot: the enemy turns around and rages
};

// One firing: the enemy, its motion and frame; the shot with its offset
// (x forward), its velocity (x forward), its curve (rising and falling
// angles in degrees, curve speed) and its scale.
struct XEnemyShot {
    int enemy;
    int motion;
    int frame;
    int sound;
    int shot;
    float offX, offY;
    float vx, vy, vz;
    float rise, fall, curveSpeed;
    float scale;
    unsigned flags;
};

constexpr XEnemyShot Sound(int enemy, int frame, int sound) {
    return {enemy, 10, frame, sound, kNoShot, 0, 0, 0, 0, 0, 0, 0, 0, 0, kFlagNone};
}

constexpr XEnemyShot Rage(int enemy, int frame) {
    return {enemy, 10, frame, kNoSound, kNoShot, 0, 0, 0, 0, 0, 0, 0, 0, 0, kFlagRage};
}

constexpr unsigned kHalfNoSpin = kFlagHalfHeight | kFlagNoSpin;

constexpr XEnemyShot kEnemyShots[] = {
    // Blows without a shot: the attack box of the frame does the harm.
    Sound(5, 2, 22), Sound(105, 2, 22), Sound(106, 2, 22),
    Sound(7, 4, 6),
    Sound(11, 5, 23),
    Sound(14, 3, 5), Sound(23, 3, 5), Sound(38, 3, 5),
    Sound(15, 2, 6), Sound(33, 2, 6),
    Sound(24, 11, 24),
    // enemy motion frame sound shot  offset x, y   velocity x, y, z   rise fall curve scale flags
    // Straight shots.
    {6, 10, 2, 6, 133, 130, -100, 20, 0, 0, 0, 0, 0, 2.0f, kHalfNoSpin},
    {32, 10, 2, 6, 133, 130, -80, 20, 0, 0, 0, 0, 0, 2.0f, kFlagHalfHeight},
    {9, 10, 3, 25, 136, 120, -40, 18, 0, 0, 0, 0, 0, 2.5f, kFlagNone},
    {18, 10, 3, 25, 136, 120, -68, 18, 0, 0, 0, 0, 0, 2.5f, kFlagNone},
    // Thrown in an arc.
    {8, 10, 2, 6, 135, 44, -98, 21, -3, 0, 45, 0, 0, 2.0f, kFlagNone},
    {16, 10, 2, 6, 135, 44, -98, 21, -3, 0, 45, 0, 0, 2.0f, kFlagNone},
    // Bombs laid at the feet, then a turn and a rush.
    {10, 10, 4, kNoSound, 137, 14, 0, 0, 0, 0, 0, 0, 0, 2.0f, kFlagNone},
    {17, 10, 4, kNoSound, 138, 14, 0, 0, 0, 0, 0, 0, 0, 2.0f, kFlagNone},
    {34, 10, 3, kNoSound, 138, 14, 0, 0, 0, 0, 0, 0, 0, 2.0f, kFlagNone},
    Rage(10, 8), Rage(17, 8), Rage(34, 8),
    // Lobbed: a flat throw in attack 0, a high one in attack 1.
    {12, 10, 3, 27, 139, 40, -60, 27.2f, -1, 12, 70, 0, 0, 2.5f, kFlagNone},
    {19, 10, 3, 27, 139, 40, -60, 30.6f, -1, 13.5f, 70, 0, 0, 2.5f, kFlagNone},
    {36, 10, 3, 27, 139, 40, -60, 30.6f, -1, 13.5f, 70, 0, 0, 2.5f, kFlagNone},
    {12, 11, 3, 27, 139, 40, -60, 20, -15, 16, 80, 0, 0, 2.5f, kFlagNone},
    {19, 11, 3, 27, 139, 40, -80, 22.5f, -15, 18, 80, 0, 0, 2.5f, kFlagNone},
    {36, 11, 3, 27, 139, 40, -60, 22.5f, -15, 18, 80, 0, 0, 2.5f, kFlagNone},
    // Homing.
    {13, 10, 2, 26, 140, 112, -62, 20, -1, 0, 70, 0, 0, 2.5f, kFlagHoming},
    {20, 10, 2, 26, 140, 112, -62, 20, -1, 0, 70, 0, 0, 2.5f, kFlagHoming},
    {37, 10, 2, 26, 140, 112, -62, 20, -1, 0, 70, 0, 0, 2.5f, kFlagHoming},
    // The flyer's falling bomb and the climber's shot.
    {26, 10, 2, 27, 186, 0, 30, 0, 1, 10, 0, 225, 10, 2.5f, kFlagBomb},
    {27, 10, 1, 27, 186, 68, -16, 20, 0, 0, 0, 0, 0, 2.0f, kFlagBomb},
    // A fan of three.
    {35, 10, 3, 25, 136, 80, -60, 18, 0, 0, 0, 0, 0, 2.0f, kFlagRotate},
    {35, 10, 6, 25, 136, 80, -60, 18, -9, 0, 0, 0, 0, 2.0f, kFlagRotate},
    {35, 10, 9, 25, 136, 80, -60, 18, -18, 0, 0, 0, 0, 2.0f, kFlagRotate},
};

void PlayWave(int id) {
    if (id == kNoSound) return;
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

}  // namespace

void CXPlayer::OnEnemyWeapon() {
    if (m_nFrameWait != 0) return;
    const int motion = m_XRenderDESC.m_iSprite;
    const int frame = m_XRenderDESC.m_iFrame;
    const float f = GetDirectX();
    for (const XEnemyShot& row : kEnemyShots) {
        if (row.enemy != m_iID || row.motion != motion || row.frame != frame) continue;
        PlayWave(row.sound);
        if (row.flags & kFlagRage) {
            m_XRenderDESC.m_iFlip = f > 0.0f ? 1 : 0;  // turns around
            m_fDirX = -f;
            m_nRage = 1;
        }
        if (row.shot == kNoShot) continue;
        // A shot is drawn from the enemy's sheet; without one there is nothing to fire.
        if (!m_pVXSprite) {
            pf::log("Warning CXPlayer::OnEnemyWeapon: enemy %d has no sprite for shot %d", m_iID, row.shot);
            continue;
        }
        auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(row.shot));
        if (!shot) continue;
        shot->SetShootID(this, kShotMotion);
        shot->m_vScale = PVRTVec3(row.scale, row.scale, kShotScaleZ);
        const float rise = (row.flags & kFlagHalfHeight) ? shot->m_vSize.y / 2.0f : 0.0f;
        shot->m_vPos = PVRTVec3(m_vPos.x + row.offX * f, m_vPos.y + row.offY - rise, m_vPos.z);
        shot->m_vVelocity = PVRTVec3(row.vx * f, row.vy, row.vz);
        shot->m_XRenderDESC.m_iFlip = m_XRenderDESC.m_iFlip;
        shot->m_fAttackPower = m_fAttackPower;
        shot->m_fAttackPush = m_fAttackPush;
        shot->m_fJumpUp = row.rise;
        shot->m_fJumpDown = row.fall;
        shot->m_fJumpSpeed = row.curveSpeed;
        if (row.flags & kFlagNoSpin) shot->m_fSpin = 0.0f;
        if (row.flags & kFlagHoming) shot->m_pXHoming = m_pXTarget;
        if (row.flags & kFlagRotate) shot->m_bRotate = 1;
        if (row.flags & kFlagBomb) {
            shot->m_iLife = kBombLife;
            shot->m_bTileCollide = 1;
            shot->m_bCenterY = 1;
        }
    }
}
