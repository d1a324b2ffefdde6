#include <algorithm>
#include <iterator>

#include "app/CXMusic.h"
#include "data/CXMapLoader.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXBox.h"
#include "world/CXFx.h"
#include "world/CXStageManager.h"

// Where a box stands and how it moves: first-frame placement, the moving
// and shuttling platforms, the periodic traps, the checkpoint flag, the
// attached owner and the smoke of the smoking props.

namespace {

constexpr int kBouncePad = 187;
constexpr int kConveyor = 188;
constexpr int kSpring = 189;
constexpr int kPlatform = 191;
constexpr int kSpikeTrap = 192;
constexpr int kShuttleUp = 193, kShuttleDown = 194;
constexpr int kTrapFirst = 202, kTrapLast = 205;
constexpr int kFlag = 215;
constexpr int kSmoke = 250;  // effect id of the props' smoke

constexpr int kShuttleTurn = 40;  // frames between the shuttles' turns, the first frame included
constexpr int kTrapPeriod = 30;   // frames between a trap's starts, the first frame included
constexpr int kSmokePeriod = 15;  // frames between puffs

// Spike trap: placed against one side of its cell, the side being the map's motion.
const PVRTVec3 kSpikeOffsets[] = {
    PVRTVec3(0.0f, -27.0f, 0.0f),
    PVRTVec3(-26.0f, -27.0f, 0.0f),
    PVRTVec3(-27.0f, 28.0f, 0.0f),
    PVRTVec3(27.0f, 28.0f, 0.0f),
};

// Moving platform: the map's motion is its course. It starts from its
// placement, runs `legs` × kCourseCells cells along one axis in direction
// `dir` at kCourseSpeed and back, forever.
enum class XAxis { X, Y };
struct XCourse {
    PVRTVec3 offset;
    XAxis axis;
    float dir;  // +1: right or down from the start; -1: left or up
    float legs;
};
const XCourse kCourses[] = {
    {PVRTVec3(-27.0f, 13.5f, 0.0f), XAxis::X, 1.0f, 1.0f},   // 0 right, 8 cells
    {PVRTVec3(-27.0f, 13.5f, 0.0f), XAxis::X, 1.0f, 2.0f},   // 1 right, 16 cells
    {PVRTVec3(0.0f, 27.0f, 0.0f), XAxis::Y, -1.0f, 1.0f},    // 2 up, 8 cells
    {PVRTVec3(0.0f, 27.0f, 0.0f), XAxis::Y, -1.0f, 2.0f},    // 3 up, 16 cells
    {PVRTVec3(27.0f, 13.5f, 0.0f), XAxis::X, -1.0f, 1.0f},   // 4 left, 8 cells
    {PVRTVec3(27.0f, 13.5f, 0.0f), XAxis::X, -1.0f, 2.0f},   // 5 left, 16 cells
    {PVRTVec3(0.0f, -27.0f, 0.0f), XAxis::Y, 1.0f, 1.0f},    // 6 down, 8 cells
    {PVRTVec3(0.0f, -27.0f, 0.0f), XAxis::Y, 1.0f, 2.0f},    // 7 down, 16 cells
};
constexpr int kCourseCount = static_cast<int>(std::size(kCourses));
constexpr float kCourseSpeed = 8.0f;  // units per frame
constexpr float kCourseCells = 8.0f;  // cells per leg

// Checkpoint flag: once due it shows its raised frame and flies off for
// kFlagFlight frames, up and to the right, spinning.
constexpr int kFlagRaised = 1;           // frame
constexpr int kFlagFlight = 29;          // removed on the frame after its tick passes this
constexpr float kFlagVelocityX = 25.0f, kFlagVelocityY = -20.0f;  // units per frame
constexpr float kFlagSpin = 60.0f;       // degrees per frame
constexpr int kSoundCheckpoint = 52;

float& Along(PVRTVec3& v, XAxis axis) {
    return axis == XAxis::X ? v.x : v.y;
}

float TileSize() {
    const CXMapLoader* map = doors::MapLoader();
    return map ? map->m_fTileSize : CXMapLoader::kDefaultTileSize;
}

}  // namespace

void CXBox::Initialize() {
    if (m_nCurTick != 0) return;
    switch (m_iID) {
        case kSpikeTrap: PlaceSpike(); break;
        case kPlatform: PlaceCourse(); break;
        case kConveyor:
            if (m_XRenderDESC.m_iSprite == 0) m_fConveyor = -1.0f;
            if (m_XRenderDESC.m_iSprite == 1) m_fConveyor = 1.0f;
            break;
        default: break;
    }
    m_vPosOrigin = m_vPos;
    CheckMotion(m_XRenderDESC.m_iSprite);
    // Hit points come from the spawner's state record; without one a crate
    // breaks at its first hit and a block no longer counts landings.
    const bool countsHits = m_bBreakable || (m_iID >= kTrapFirst && m_iID <= kTrapLast);
    if (countsHits && !m_pXStatePlayer && FirstWarning())
        pf::log("Warning CXBox::Initialize: box %d has no state record; it has no hit points ", m_iID);
}

void CXBox::PlaceSpike() {
    const int side = m_XRenderDESC.m_iSprite;
    if (side >= 0 && side < static_cast<int>(std::size(kSpikeOffsets))) m_vOffset = kSpikeOffsets[side];
    // The trap hurts through its attack box only.
    m_vSize.x = 0.0f;
    m_vSize.z = 0.0f;
    m_vPos += m_vOffset;
}

void CXBox::PlaceCourse() {
    const int course = m_XRenderDESC.m_iSprite;
    if (course >= 0 && course < kCourseCount) {
        const XCourse& row = kCourses[course];
        m_vOffset = row.offset;
        m_vVelocity = PVRTVec3();
        Along(m_vVelocity, row.axis) = row.dir * kCourseSpeed;
    } else if (FirstWarning()) {
        pf::log("Warning CXBox::Initialize: platform %d has no course %d; it stands still ", m_iID, course);
    }
    m_vPos += m_vOffset;
}

void CXBox::OnMove() {
    switch (m_iID) {
        case kShuttleUp:
        case kShuttleDown:
            // The first frame turns too: a shuttle starts against its factory velocity.
            if (m_nCurTick % kShuttleTurn == 0) {
                if (m_vVelocity.x != 0.0f) m_vVelocity.x = -m_vVelocity.x;
                if (m_vVelocity.y != 0.0f) m_vVelocity.y = -m_vVelocity.y;
            }
            break;
        case kFlag: MoveFlag(); break;
        default:
            if (m_iID >= kTrapFirst && m_iID <= kTrapLast && m_XRenderDESC.m_iSprite == ID_MOTION_IDLE &&
                m_nCurTick % kTrapPeriod == 0)
                StartMotion(ID_MOTION_RUN);
            break;
    }
    m_vPos += m_vVelocity;
    FollowOwner();
}

void CXBox::MoveFlag() {
    // A flag decides once: a flying flag whose sheet rewinds it to frame 0
    // must not start (and sound) again.
    if (m_iFlyTick == 0) {
        const CXStageManager* stage = doors::StageManager();
        const int own = m_XRenderDESC.m_iSprite;  // the checkpoint it stands for
        if (own < 0 || own >= CXStageManager::ID_CHECKPOINT_MAX) {
            if (FirstWarning())
                pf::log("Warning CXBox::OnMove: flag %d stands for checkpoint %d, which no stage has ", m_iID, own);
            return;
        }
        if (!stage || m_XRenderDESC.m_iFrame != 0) return;
        int latest = 0;  // the highest checkpoint above 0 reached so far
        for (int c = CXStageManager::ID_CHECKPOINT_MAX - 1; c > 0 && latest == 0; --c)
            if (stage->m_XCheckPoint[c].m_bReached) latest = c;
        const bool reached = stage->m_XCheckPoint[own].m_bReached != 0;
        // A later checkpoint reached first takes this flag down too, silently.
        if (!reached && !(latest != 0 && own < latest)) return;
        if (reached)
            if (CXMusic* music = doors::Music()) music->PlayWave(kSoundCheckpoint);
        m_XRenderDESC.m_iFrame = kFlagRaised;
        m_iFlyTick = 1;
    }
    m_vVelocity.x = kFlagVelocityX;
    m_vVelocity.y = kFlagVelocityY;
    m_vRot.z += kFlagSpin;
    const bool landed = m_iFlyTick > kFlagFlight;
    ++m_iFlyTick;
    if (landed) OnSendMessage(ID_MSG_DELETE, this);
}

void CXBox::FollowOwner() {
    if (!m_pXTarget) return;
    m_vPos = m_pXTarget->m_vPos;
    const float facing = m_pXTarget->m_XRenderDESC.m_iFlip == 1 ? -1.0f : 1.0f;
    if (m_fAttachX != 0.0f) m_vPos.x += m_vOffset.x * facing;
    if (m_fAttachY != 0.0f) m_vPos.y += m_vOffset.y;
}

void CXBox::OnCheck() {
    CXPlayer::OnCheck();
    if (m_iID == kPlatform) KeepCourse();
}

void CXBox::KeepCourse() {
    const int course = m_XRenderDESC.m_iSprite;
    if (course < 0 || course >= kCourseCount) return;
    const XCourse& row = kCourses[course];
    const float start = Along(m_vPosOrigin, row.axis);
    const float end = start + row.dir * row.legs * kCourseCells * TileSize();
    const float low = std::min(start, end), high = std::max(start, end);
    float& at = Along(m_vPos, row.axis);
    if (at >= low && at <= high) return;
    at = at < low ? low : high;
    float& speed = Along(m_vVelocity, row.axis);
    speed = -speed;
}

void CXBox::OnEffect() {
    if ((m_iID != kBouncePad && m_iID != kSpring) || !m_bBoxEffect || m_nCurTick % kSmokePeriod != 0) return;
    // The puff stands on top of the prop: its bottom edge at the box's y.
    if (CXFx* smoke = CXFx::Make(kSmoke, m_vPos)) smoke->m_vPos.y -= smoke->m_vSize.y;
}
