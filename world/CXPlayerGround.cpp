/*
 * Settles a moving character against the stage: it tests nearby map tiles, then boxes, and
 * corrects position, speed, jump angles and motion on contact. Solid tiles and solid boxes are
 * both reduced to an XSolid for ResolveSolid, whose result tells the caller whether to play a
 * landing, deal damage or leave the motion alone. Tiles go first because the box pass reads
 * m_pXBlockBox, which the tile pass sets; m_pXRide likewise remembers the box touched. The
 * position must already include this frame's velocity and slide, since a side stop works by
 * subtracting them again.
 */
#include "world/CXPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>

#include "app/CXMusic.h"
#include "data/CXMapLoader.h"
#include "data/CXStateGlobalLoader.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXBox.h"
#include "world/CXCollide.h"
#include "world/CXFx.h"
#include "world/CXIDObject.h"
#include "world/CXMapTile.h"
#include "world/CXObjManager.h"
#include "world/CXStageManager.h"

// Ground, blocks and boxes under and beside a character.

namespace {

// Tile kinds (m_iTileKind).
constexpr int kTileSolid = 1;
// Caught from above while falling; it neither stops a character sideways nor acts as a ceiling.
constexpr int kTileOneWay = 2;
// A slope climbs half a tile per tile: the low kinds run from the bottom edge to the middle, the
// high kinds from the middle to the top edge. Right and left name the side that is higher.
constexpr int kTileSlopeRightLow = 3;
constexpr int kTileSlopeRightHigh = 4;
constexpr int kTileSlopeLeftLow = 5;
constexpr int kTileSlopeLeftHigh = 6;
constexpr int kTileHurtBelow = 7;   // bumping it from below hurts
constexpr int kTileHurtTouch = 8;   // every frame of contact hurts
constexpr int kTileIgnored = 9;
constexpr int kTileHidden = 10;     // hides while a character is in it
constexpr int kTileGlow = 12;       // glows while a character is in it
// Stops enemies alone, and not those with move type kMoveTypeNoBoxes.
constexpr int kTileEnemyWall = 13;
constexpr int kTileGoal = 14;
constexpr int kTilePit = 15;
constexpr int kTileCheckFirst = 20;  // 20, 22, 24, 26, 28: checkpoints 0 to 4
constexpr int kTileCheckStride = 2;

constexpr int kGlowBlend = 10;
constexpr float kSlopeTan = 0.57735027f;  // tan 30 degrees
constexpr float kSlopeFlatShare = 0.1f;   // of the tile width: the flat part around a slope tile's centre
constexpr float kSlowLanding = 15.0f;     // a landing from less than this a frame starts the landing counter
constexpr float kLandingSpeed = 0.001f;   // slower than this, a landing from standing motions just stands
constexpr int kMoveTypeNoBoxes = 3;       // flies through kind-13 walls and boxes
constexpr int kBoxModeOneWay = 2;

constexpr int kSoundLand = 0;
constexpr int kSoundExit = 2;
constexpr int kSoundSpring = 20;
constexpr int kSoundBounce = 21;

// Bounce pad and spring.
constexpr float kBounceFallSpeed = 10.0f;
constexpr float kBounceLaunchAngle = 20.0f;
constexpr float kBounceStep = 5.0f;
constexpr float kBounceHighStep = 10.0f;
constexpr float kSpringStep = 10.0f;
constexpr float kSpringSpeed = 30.0f;
constexpr float kSpringAngle = 5.0f;
constexpr float kSpringAccel = 8.0f;
constexpr float kSpringDecel = 0.5f;
constexpr int kSpringMotion = 1;

// Conveyor, ice and mud, times the character's own speed.
constexpr float kConveyorShare = 0.42f;
constexpr float kIceBoxShare = 0.8f;
constexpr float kMudShare = 0.4f;

// Breakable blocks.
constexpr int kSparkles = 10;
constexpr float kSparkleScale = 2.0f;
constexpr float kSparkleRise = -7.0f;
constexpr int kBrokenMotion = 2;

// The exit door's rising light.
constexpr int kFxExitLight = 242;
constexpr float kExitLightLift = 95.0f;
constexpr float kExitLightRise = -60.0f;

// What touching a box does (ids not listed: a plain solid box).
enum class XBoxEffect { Solid, Bounce, Conveyor, Spring, Ice, IceSolid, Hazard, HurtLanding, SmokeLanding, Exit, Breakable, Mud, Body };
// A row with bSolid set goes on to ResolveSolid after its effect has run; without it the box acts
// on contact but can be passed through.
struct XBoxRule {
    int iID;
    XBoxEffect effect;
    int bSolid;
    int bEndsSlide;  // the slide stops after it acts
};
constexpr XBoxRule kBoxRules[] = {
    {187, XBoxEffect::Bounce, 0, 1},     {188, XBoxEffect::Conveyor, 0, 0},   {189, XBoxEffect::Spring, 0, 1},
    {190, XBoxEffect::Ice, 0, 0},        {195, XBoxEffect::IceSolid, 1, 0},   {192, XBoxEffect::Hazard, 0, 1},
    {199, XBoxEffect::Hazard, 0, 1},     {201, XBoxEffect::Hazard, 0, 0},     {193, XBoxEffect::HurtLanding, 1, 0},
    {194, XBoxEffect::HurtLanding, 1, 0}, {197, XBoxEffect::SmokeLanding, 1, 0}, {200, XBoxEffect::Exit, 0, 1},
    {202, XBoxEffect::Breakable, 1, 0},  {203, XBoxEffect::Breakable, 1, 0},  {204, XBoxEffect::Breakable, 1, 0},
    {205, XBoxEffect::Breakable, 1, 0},  {209, XBoxEffect::Mud, 0, 0},        {270, XBoxEffect::Body, 1, 0},
};
constexpr XBoxRule kPlainBox = {0, XBoxEffect::Solid, 1, 0};
constexpr int kBoxIgnoredOnBlocks = 191;  // solid, but not for a character on a map block

// The returned reference points into constant data, so a caller may keep it. An unlisted id falls
// back to kPlainBox, which makes a new box type solid until it gets a row.
const XBoxRule& BoxRule(int id) {
    for (const XBoxRule& rule : kBoxRules)
        if (rule.iID == id) return rule;
    return kPlainBox;
}

// Edges of a rectangle, y down.
struct XEdges {
    // Rect turns the edges into left, top, width and height, the form the rectangle test takes.
    float l, t, r, b;
    PVRTVec4 Rect() const { return PVRTVec4(l, t, r - l, b - t); }
};

// A character's position is the middle of its feet: at (100, 200) with size 40 by 80 the edges are
// 80, 120, 120, 200.
XEdges BodyOf(const CXPlayer& c) {
    const float w = c.m_vSize.x, h = c.m_vSize.y;
    return {c.m_vPos.x - w / 2.0f, c.m_vPos.y - h, c.m_vPos.x + w / 2.0f, c.m_vPos.y};
}

// A tile's position is its top left corner, unlike a character's, so the two must not share one
// edge function.
XEdges TileOf(const CXObj& tile) {
    return {tile.m_vPos.x, tile.m_vPos.y, tile.m_vPos.x + tile.m_vSize.x, tile.m_vPos.y + tile.m_vSize.y};
}

bool Overlaps(const XEdges& a, const XEdges& b) {
    return CXCollide::IsRect2D(a.Rect(), b.Rect()) != 0;
}

bool IsEnemy(const CXPlayer& c) {
    return c.m_iListType == CXObjManager::ID_LIST_ENEMY;
}

// Heroes and pets share list 10.
bool IsHeroOrPet(const CXPlayer& c) {
    return c.m_iListType == CXObjManager::ID_LIST_HERO;
}

// Both jump angles at zero means no rise or fall is set. Callers that ask whether a character
// stands still vertically also test its y velocity.
bool Grounded(const CXPlayer& c) {
    return c.m_fJumpUp == 0.0f && c.m_fJumpDown == 0.0f;
}

void PlayWave(int sound) {
    if (CXMusic* music = doors::Music()) music->PlayWave(sound);
}

float TileSize() {
    const CXMapLoader* map = doors::MapLoader();
    return map ? map->m_fTileSize : CXMapLoader::kDefaultTileSize;
}

PVRTVec2 CollideWindow() {
    const CXStateGlobalLoader* globals = doors::GlobalSettings();
    return (globals ? globals->GetClipping() : CXStateGlobalLoader::kDefaultClipping).vCollide;
}

// The sender of the damage tiles deal: a character of the receiver's own
// list with attack power 1. One per list, living as long as the program, so
// that a receiver may keep the sender's address.
CXPlayer& BlankAttacker(int listType) {
    // The index is clamped to stay inside the array, while the list type is stored as given. The
    // fields are written again on each call, so one blank serves every receiver of its list.
    static CXPlayer blanks[CXObjManager::ID_LIST_MAX];
    CXPlayer& blank = blanks[std::clamp(listType, 0, CXObjManager::ID_LIST_MAX - 1)];
    blank.m_iListType = listType;
    blank.m_fAttackPower = 1.0f;
    return blank;
}

// The ground under the character is gone: slides and conveyors stop, and
// one standing still starts to fall.
void LoseGround(CXPlayer& c, bool fallAnyway) {
    c.m_fJumpStepFix = 0.0f;
    c.m_fConveyor = 0.0f;
    c.m_bSlide = 0;
    c.m_fSlideSpeed = 0.0f;
    c.m_vSlide = PVRTVec3();
    // A character already rising or falling keeps its arc; the fall angle is given where the y
    // velocity and both angles are zero.
    if (!fallAnyway && !(c.m_vVelocity.y == 0.0f && Grounded(c))) return;
    c.m_fJumpDown = CXPlayer::kFallStartAngle;
    c.m_bFallStart = 1;
}

void ForgetBlock(CXPlayer& c) {
    c.m_pXBlockBox = nullptr;
    LoseGround(c, false);
}

void ForgetRide(CXPlayer& c) {
    const auto* box = dynamic_cast<const CXBox*>(c.m_pXRide);
    // Read before the pointer is cleared. Losing a box that was not being stood on, such as one
    // merely brushed, must not start a fall.
    const bool stands = box && box->m_iListType == CXObjManager::ID_LIST_BOX3 && box->m_bBoxStand;
    c.m_pXRide = nullptr;
    c.m_fJumpStepFix = 0.0f;
    c.m_fConveyor = 0.0f;
    c.m_bSlide = 0;
    c.m_fSlideSpeed = 0.0f;
    c.m_vSlide = PVRTVec3();
    if (stands && c.m_vVelocity.y == 0.0f && Grounded(c)) {
        c.m_fJumpDown = CXPlayer::kFallStartAngle;
        c.m_bFallStart = 1;
    }
}

// The landing motion on ordinary ground.
void LandMotion(CXPlayer& c, float fallSpeed) {
    // The previous motion is consulted because a very soft touch can still end a jump. A fall
    // speed of 0.0005 gives the standing motion after walking, but the landing motion after a jump
    // motion.
    const int before = c.m_XRenderDESCPrev.m_iSprite;
    if (fallSpeed > kLandingSpeed || (before >= CXPlayer::ID_MOTION_JUMP && before <= CXPlayer::ID_MOTION_FALL_STEER)) {
        c.SetMotion(CXPlayer::ID_MOTION_LAND);
        if (c.m_bPlayer) PlayWave(kSoundLand);
    } else {
        c.SetMotion(CXPlayer::ID_MOTION_STAND);
    }
}

// A solid obstacle, tile or box, as the resolution sees it.
struct XSolid {
    XEdges e;
    bool bOneWay = false;
    bool bEnemyWall = false;  // kind 13
    bool bHurtSide = false;   // kinds 7 and 8: a side stop in the air ends the steering
    // Share of the character's base speed used as slide speed: 1.0 on ice tiles, 0.8 on the solid
    // ice box.
    float fIceShare = 0.0f;   // 0: no ice
    bool bBox = false;        // side stops take the ridden box's y velocity back, not its x velocity
    bool bLandingLog = true;  // the slow landing on a one-way tile is logged
};

// Touched means the horizontal spans meet but nothing was landed on or bumped; Landed and Ceiling
// replace it. None is also the result when a side stop has moved the character clear.
enum class XContact { None, Landed, Ceiling, Touched };
struct XContactResult {
    XContact what = XContact::None;
    float fFallSpeed = 0.0f;  // y velocity before the landing
};

// Side stop, landing and ceiling against one solid obstacle.
XContactResult ResolveSolid(CXPlayer& c, const XSolid& s) {
    // The side is settled before the vertical part, so a character pushed out of a wall is not
    // also landed on top of it. The caller has already found an overlap, and the result carries
    // what it needs for motion and damage.
    XContactResult result;
    if (c.m_iTypeAI == 1) c.m_iTypeAI = 0;  // an entering flyer has arrived
    XEdges me = BodyOf(c);
    const XEdges& t = s.e;
    bool side = false;
    // Strict comparisons: feet at 200 on a top edge of 200 are not beside the obstacle, so walking
    // along a floor causes no side stop.
    if (t.t < me.b && t.b > me.t) {
        // An obstacle lying wholly between the body's left and right edges has no side to stop
        // against. If the character is moving sideways, it lets go of the ground instead.
        if (me.l < t.l && me.r > t.r) {
            if (c.m_vVelocity.x != 0.0f) {
                if (s.bBox)
                    ForgetRide(c);
                else
                    ForgetBlock(c);
            }
        } else {
            side = true;
        }
    }
    if (s.bEnemyWall && IsEnemy(c)) {
        // An enemy in the air is let through: the first contact sets m_bBlockSide, and while that
        // is set this wall does nothing to it. A grounded enemy without the mark goes on to the
        // ordinary side stop.
        if (c.m_bBlockSide) return result;
        if (c.m_vVelocity.y != 0.0f) {
            c.m_bBlockSide = 1;
            return result;
        }
    }
    if (s.bOneWay) side = false;
    // A landing further down zeroes this again, so ice takes hold at a later contact, once the y
    // velocity is zero. A slide already running keeps its own speed.
    if (s.fIceShare != 0.0f && !c.m_bSlide) c.m_fSlideSpeed = c.m_fSpeedBase * s.fIceShare;

    if (side && (c.m_vVelocity.x != 0.0f || c.m_vSlide.x != 0.0f)) {
        // Takes back this frame's whole sideways step: at x 105 with velocity 5 and slide 2 the
        // character returns to 98.
        c.m_vPos.x -= c.m_vVelocity.x + c.m_vSlide.x;
        if (c.m_pXRide) {
            if (s.bBox)
                c.m_vPos.y -= c.m_pXRide->m_vVelocity.y;
            else
                c.m_vPos.x -= c.m_pXRide->m_vVelocity.x;
        }
        // A walking enemy turns back at the wall. One in the air or sliding keeps its direction,
        // since its movement is not its own walk.
        if (IsEnemy(c) && Grounded(c) && !c.m_bSlide) {
            c.m_fDirX = -c.m_fDirX;
            c.m_XRenderDESC.m_iFlip = c.m_XRenderDESC.m_iFlip ? 0 : 1;
        }
        c.m_vVelocity.x = 0.0f;
        c.m_vSlide.x = 0.0f;
        c.m_fSlideSpeed = 0.0f;
        if (s.bHurtSide && c.m_vVelocity.y != 0.0f) c.m_fJumpDirX = 0.0f;
        // Cancels a fall that has been set but has not yet given the character any y velocity. A
        // knock-back keeps its arc.
        if (c.m_vVelocity.y == 0.0f && c.m_fKnockBack == 0.0f) c.m_fJumpDown = 0.0f;
        // The side stop moved the character, so the edges must be taken anew for the tests below.
        me = BodyOf(c);
    }
    // Edges that just meet count here, unlike in the side test above.
    if (!(t.l <= me.r && t.r >= me.l)) return result;
    result.what = XContact::Touched;

    if (c.m_vVelocity.y > 0.0f) {
        bool lands = t.t <= me.b;
        if (s.bOneWay) {
            // The feet must be inside the tile and nearer its top than the head is, which means
            // less than half the body's height deep. With a top at 300 and a body 80 high, feet at
            // 310 land (10 against 70), while feet at 345 fall through (45 against 35).
            lands = me.b >= t.t && me.b < t.b && std::fabs(me.b - t.t) < std::fabs(me.t - t.t);
            const float drop = c.m_vPos.y - c.m_vPosPrev.y;
            if (lands && drop < kSlowLanding) {
                c.m_iAfterLandingDelay = 1;
                if (s.bLandingLog) pf::log("m_iAfterLandingDelay %.2f (%f) \n", drop, c.m_vVelocity.y);
            }
        }
        if (!lands) return result;
        result.what = XContact::Landed;
        // Saved before the velocity is zeroed below, because LandMotion chooses its motion by it.
        result.fFallSpeed = c.m_vVelocity.y;
        c.m_vPos.x -= c.m_vSlide.x;
        c.m_vSlide.x = 0.0f;
        c.m_fSlideSpeed = 0.0f;
        c.m_vVelocity.y = 0.0f;
        // Puts the feet exactly on the top edge, which the strict side test then leaves alone in
        // later frames.
        c.m_vPos.y = t.t;
        c.m_fJumpDirX = 0.0f;
        if (c.m_fKnockBack == 0.0f) c.m_fJumpDown = 0.0f;
    } else if (c.m_vVelocity.y < 0.0f && !s.bOneWay) {
        const float h = c.m_vSize.y;
        // Equivalent to asking whether the head is still below the obstacle's bottom edge. With
        // height 80, feet at 300 and a bottom edge at 210, 50 exceeds 40 and the ceiling is not
        // reached.
        if ((c.m_vPos.y - h / 2.0f) - t.b > h / 2.0f) return result;
        result.what = XContact::Ceiling;
        c.m_vPos.x -= c.m_vSlide.x;
        if (c.m_pXRide) c.m_vPos.y -= c.m_pXRide->m_vVelocity.y;
        // Goes back to last frame's height, limited to at most one unit of gap under the ceiling:
        // with a bottom edge at 200, height 80 and a previous y of 290, the result is 281.
        c.m_vPos.y = std::clamp(c.m_vPosPrev.y, t.b, t.b + h + 1.0f);
        c.m_fJumpUp = 0.0f;
        c.m_fJumpDown = CXPlayer::kFallStartAngle;
        // The running double jump ends here but is remembered as used; OnBounce accepts either
        // flag.
        c.m_bDoubleJumped = c.m_bDoubleJump;
        c.m_bDoubleJump = 0;
        c.m_vSlide.x = 0.0f;
        c.m_fSlideSpeed = 0.0f;
    }
    return result;
}

bool IsSolidKind(int kind) {
    return kind == kTileSolid || kind == kTileOneWay || kind == kTileHurtBelow || kind == kTileHurtTouch ||
           kind == kTileEnemyWall;
}

// Tiles are not characters that could send an attack, so the blank of the receiver's own list
// stands in as sender.
void Hurt(CXPlayer& c, int msg) {
    c.OnSendMessage(msg, &BlankAttacker(c.m_iListType));
}

void OnSolidTile(CXPlayer& c, const CXMapTile& tile) {
    const int kind = tile.m_iTileKind;
    XSolid s;
    s.e = TileOf(tile);
    s.bOneWay = kind == kTileOneWay;
    s.bEnemyWall = kind == kTileEnemyWall;
    s.bHurtSide = kind == kTileHurtBelow || kind == kTileHurtTouch;
    s.fIceShare = tile.m_bTileSecond ? 1.0f : 0.0f;
    const XContactResult contact = ResolveSolid(c, s);
    if (contact.what == XContact::Landed) LandMotion(c, contact.fFallSpeed);
    // Bumping the head hurts, whereas standing on this kind does not. Enemies are exempt, and so
    // is a character whose invincible counter runs.
    if (contact.what == XContact::Ceiling && kind == kTileHurtBelow && !IsEnemy(c) && c.m_nInvincible == 0) {
        c.SetMotion(CXPlayer::ID_MOTION_HURT);
        Hurt(c, CXObj::ID_MSG_ATTACK);
    }
    if (contact.what != XContact::None && kind == kTileHurtTouch && !IsEnemy(c)) Hurt(c, CXObj::ID_MSG_ATTACK);
}

void OnSlopeTile(CXPlayer& c, const CXMapTile& tile) {
    // A rising character passes through slopes from below.
    if (c.m_vVelocity.y < 0.0f) return;
    const int kind = tile.m_iTileKind;
    const XEdges t = TileOf(tile);
    const float tw = tile.m_vSize.x, th = tile.m_vSize.y;
    const bool risesRight = kind == kTileSlopeRightLow || kind == kTileSlopeRightHigh;
    // The height is measured at the uphill bottom corner of the body, the one that meets the slope
    // first.
    const float p = c.m_vPos.x + (risesRight ? c.m_vSize.x : -c.m_vSize.x) / 2.0f;
    // While walking, just the tile under that corner may set the height; otherwise neighbouring
    // slope tiles would each move the character. A falling one skips this test and is judged by
    // the surface height alone.
    if (c.m_vVelocity.y == 0.0f && !(p >= t.l && p < t.r)) return;
    c.m_vPos.x -= c.m_vSlide.x;
    c.m_vSlide.x = 0.0f;
    c.m_fSlideSpeed = 0.0f;

    // Distance from the tile's lower side times the slope: 48 units in gives a rise of about 27.7.
    float r = (risesRight ? p - t.l : t.r - p) * kSlopeTan;
    const float cx = t.l + tw / 2.0f, cy = t.t + th / 2.0f;
    const float flat = tw * kSlopeFlatShare;
    float surface = 0.0f;
    // For a low right slope 64 by 64 with its bottom at 164, the corner at 48 gives 164 - 27.7 =
    // 136.3, and at 64 the clamp holds it at the middle, 132. Up to 25.6 the rise is taken as
    // zero, so the surface is the bottom edge. The high kinds mirror this: from 38.4 on, the rise
    // becomes the tile height and the clamp yields the top.
    switch (kind) {
        case kTileSlopeRightLow:
            if (!(p > cx - flat)) r = 0.0f;
            surface = std::clamp(t.b - r, cy, t.b);
            break;
        case kTileSlopeLeftLow:
            if (!(p < cx + flat)) r = 0.0f;
            surface = std::clamp(t.b - r, cy, t.b);
            break;
        case kTileSlopeRightHigh:
            if (p >= cx + flat) r = th;
            surface = std::clamp(cy - r, t.t, cy);
            break;
        default:
            if (p <= cx - flat) r = th;
            surface = std::clamp(cy - r, t.t, cy);
            break;
    }
    if (c.m_vVelocity.y > 0.0f) {
        // Still above the surface, so the fall goes on.
        if (c.m_vPos.y <= surface) return;
        c.m_vPos.y = surface;
        c.m_vVelocity.x = 0.0f;
        c.SetMotion(CXPlayer::ID_MOTION_LAND);
        if (c.m_bPlayer) PlayWave(kSoundLand);
        c.m_fJumpDown = 0.0f;
        c.m_fJumpDirX = 0.0f;
    } else if (c.m_vVelocity.x != 0.0f) {
        // Follows the slope while walking; a character standing still is left where it is.
        c.m_vPos.y = surface;
    }
}

void OnTriggerTile(CXPlayer& c, const CXMapTile& tile) {
    const int kind = tile.m_iTileKind;
    CXStageManager* stage = doors::StageManager();
    if (kind == kTileGoal) {
        // This is also the state OnExit asks for, so the exit door does nothing until the goal has
        // been touched.
        if (c.m_bPlayer && stage) stage->m_iGameOverType = CXStageManager::ID_GAMEOVER_CLEAR;
        return;
    }
    if (kind == kTilePit) {
        if (IsEnemy(c)) {
            Hurt(c, CXObj::ID_MSG_STOMP);
            return;
        }
        // A running restart counter makes the pit act once per fall, though the hero may overlap
        // it for many frames.
        if (!c.m_bPlayer || !stage || stage->m_nRestart != 0) return;
        // The stage manager brings the hero back while the counter runs.
        if (c.m_fHP > 0.0f) stage->m_nRestart = 1;
        Hurt(c, CXObj::ID_MSG_STOMP);
        return;
    }
    const int offset = kind - kTileCheckFirst;
    if (offset < 0 || offset % kTileCheckStride != 0) return;
    // Kind 24 gives offset 4 and checkpoint 2; odd offsets such as that of 21 were rejected above.
    // The bound below protects the checkpoint array.
    const int checkpoint = offset / kTileCheckStride;
    if (checkpoint >= CXStageManager::ID_CHECKPOINT_MAX) return;
    if (c.m_bPlayer && stage) stage->m_XCheckPoint[checkpoint].m_bReached = 1;
}

// The overlap of a box with the character, as the box's shape says.
bool TouchesBox(const CXPlayer& c, const CXBox& box) {
    // One turned shape is enough to compare both as turned rectangles. Both are then built around
    // their centres, so a position at the feet is raised by half the height.
    if (c.m_bOBB || box.m_bOBB) {
        const auto obb = [](const CXObj& o) {
            const float cy = o.m_bCenterY ? o.m_vPos.y : o.m_vPos.y - o.m_vSize.y / 2.0f;
            // Facing left mirrors the angle: 30 degrees becomes 150.
            const float rot = o.m_XRenderDESC.m_iFlip ? 180.0f - o.m_vRot.z : o.m_vRot.z;
            return XRectOBB{PVRTVec3(o.m_vPos.x, cy, 0.0f), o.m_vSize, PVRTVec3(0.0f, 0.0f, rot)};
        };
        const XRectOBB a = obb(c), b = obb(box);
        return CXCollide::IsRect2D(&a, &b) != 0;
    }
    const float cw = c.m_vSize.x, ch = c.m_vSize.y;
    const PVRTVec4 body(c.m_vPos.x - cw / 2.0f, c.m_bCenterY ? c.m_vPos.y - ch / 2.0f : c.m_vPos.y - ch, cw, ch);
    const PVRTVec4 attack = box.m_vAttackRect;
    // An attack box with a real width and height replaces the box's own size for the test.
    if (attack.z != 0.0f && attack.w != 0.0f) {
        // The box's attack box, mirrored when it faces left.
        if (cw == 0.0f || ch == 0.0f) return false;
        // An attack box from 10 to 40 in front becomes -40 to -10 when mirrored.
        const float ax = box.m_XRenderDESC.m_iFlip ? -attack.x - attack.z : attack.x;
        return CXCollide::IsRect2D(PVRTVec4(box.m_vPos.x + ax, box.m_vPos.y + attack.y, attack.z, attack.w), body) != 0;
    }
    const float bw = box.m_vSize.x, bh = box.m_vSize.y;
    float top = box.m_bCenterY ? box.m_vPos.y - bh / 2.0f : box.m_vPos.y - bh;
    float height = bh;
    // A box moving down also covers where it was.
    if (box.m_vVelocity.y > 0.0f) {
        top -= box.m_vVelocity.y;
        height += box.m_vVelocity.y;
    }
    return CXCollide::IsRect2D(PVRTVec4(box.m_vPos.x - bw / 2.0f, top, bw, height), body) != 0;
}

// Gives the upright full-size rectangle without attack box, rotation or downward sweep, so the
// edges used for resolving can differ from the shape that detected the touch.
XEdges BoxEdges(const CXBox& box) {
    const float bw = box.m_vSize.x, bh = box.m_vSize.y;
    const float top = box.m_bCenterY ? box.m_vPos.y - bh / 2.0f : box.m_vPos.y - bh;
    return {box.m_vPos.x - bw / 2.0f, top, box.m_vPos.x + bw / 2.0f, top + bh};
}

void Launch(CXPlayer& c) {
    // The reset comes first so that the launch angles set after it stand.
    c.OnResetParam();
    c.m_fJumpUp = kBounceLaunchAngle;
    c.m_fJumpDown = 0.0f;
    c.SetMotion(CXPlayer::ID_MOTION_STAND);
    PlayWave(kSoundBounce);
}

void OnBounce(CXPlayer& c, const CXBox& box) {
    const float tile = TileSize();
    if (c.m_vVelocity.y > 0.0f) c.m_fJumpSpeed = kBounceFallSpeed;
    // Y grows downwards, so this means lower than two tiles above the pad: with tiles of 64 and
    // the pad at 500, below 372. A rise already under way is not launched again on each frame of
    // contact, unless a double jump is involved.
    if (c.m_vPos.y > box.m_vPos.y - 2.0f * tile) {
        if (c.m_fJumpUp == 0.0f || c.m_bDoubleJump || c.m_bDoubleJumped) Launch(c);
        c.m_fJumpDirX = 0.0f;
        c.m_fJumpStepFix = kBounceStep;
    }
    // Above four tiles, 244 in the same example, the higher step takes over.
    if (c.m_vPos.y < box.m_vPos.y - 4.0f * tile) c.m_fJumpStepFix = kBounceHighStep;
}

void OnSpring(CXPlayer& c, CXBox& box) {
    // The spring fires on a falling character whose feet are lower than one tile above its
    // position; walking or rising into it does nothing.
    if (!(c.m_vVelocity.y > 0.0f) || !(c.m_vPos.y > box.m_vPos.y - TileSize())) return;
    c.m_fJumpStepFix = kSpringStep;
    c.m_fJumpDirX = 0.0f;
    c.m_fJumpSpeed = kSpringSpeed;
    c.m_fJumpUp = kSpringAngle;
    c.m_fJumpDown = 0.0f;
    c.m_bDoubleJump = c.m_bDoubleJumped = 0;
    c.m_fJumpAccel = kSpringAccel;
    c.m_fJumpDecel = kSpringDecel;
    box.SetMotion(kSpringMotion);
    PlayWave(kSoundSpring);
}

void OnExit(CXPlayer& c, const CXBox& door) {
    const CXStageManager* stage = doors::StageManager();
    // Visibility doubles as the once-only guard: hiding the hero below makes later frames of
    // contact return here.
    if (!stage || stage->m_iGameOverType != CXStageManager::ID_GAMEOVER_CLEAR || !c.m_bPlayer || !c.m_bVisible) return;
    PlayWave(kSoundExit);
    c.m_bVisible = 0;
    if (CXFx* light = CXFx::Make(kFxExitLight, PVRTVec3(door.m_vPos.x, door.m_vPos.y - kExitLightLift, door.m_vPos.z))) {
        light->m_vScale = PVRTVec3(1.0f, 1.0f, 1.0f);
        light->m_vVelocity.y = kExitLightRise;
    }
}

// r mod n for a fresh random number; 0 when n is not positive.
int RandomBelow(int n) {
    // Drawn even when n is not positive, so the random sequence advances equally for every call.
    const int r = std::rand();
    return n > 0 ? r % n : 0;
}

// Landing on a breakable block: true when the lander's motion is settled.
bool LandOnBreakable(CXPlayer& c, CXBox& box) {
    // An already broken block or a lander that is neither hero nor pet gets an ordinary landing
    // from the caller.
    if (box.m_fHP == 0.0f || !IsHeroOrPet(c)) return false;
    const float bw = box.m_vSize.x, bh = box.m_vSize.y;
    const float centre = box.m_bCenterY ? box.m_vPos.y : box.m_vPos.y - bh / 2.0f;
    for (int i = 0; i < kSparkles; ++i) {
        // Spreads the sparkles over the full width: a block 64 wide gives offsets from -32 to 31.
        // Vertically they start between its centre and its bottom.
        const float x = box.m_vPos.x + static_cast<float>(RandomBelow(static_cast<int>(std::floor(bw)))) - bw / 2.0f;
        const float y = centre + static_cast<float>(RandomBelow(static_cast<int>(std::floor(bh / 2.0f))));
        if (CXFx* sparkle = CXFx::Make(CXIDObject::ID_FX_SPARKLE, PVRTVec3(x, y, 0.0f))) {
            sparkle->m_vScale = PVRTVec3(kSparkleScale, kSparkleScale, kSparkleScale);
            sparkle->m_XRenderDESC.m_iFlip = c.m_XRenderDESC.m_iFlip;
            sparkle->m_vVelocity.y = kSparkleRise;
        }
    }
    // Each landing costs one point: a block with 2 survives the first and breaks at the second.
    // The exact zero stored below is what the test at the top recognises as broken.
    box.m_fHP -= 1.0f;
    if (box.m_fHP > 0.0f) return true;
    box.m_fHP = 0.0f;
    box.SetMotion(kBrokenMotion);
    // The lander bounces off in a fresh jump; a landing motion would end it
    // at the next drawn frame, so the jump shows its own motion.
    c.OnResetParam();
    c.m_fJumpUp = 1.0f;
    c.m_fJumpDown = 0.0f;
    if (c.m_bPlayer) PlayWave(kSoundLand);
    return true;
}

// Runs after ResolveSolid has put the character on the box, so what remains is motion, sound and
// damage.
void LandOnBox(CXPlayer& c, CXBox& box, const XBoxRule& rule, float fallSpeed) {
    switch (rule.effect) {
        case XBoxEffect::SmokeLanding:
            c.m_nSmoke = 1;
            [[fallthrough]];
        case XBoxEffect::HurtLanding:
            c.SetMotion(CXPlayer::ID_MOTION_LAND);
            // The box itself is the sender, unlike the damage of tiles.
            c.OnSendMessage(CXObj::ID_MSG_ATTACK, &box);
            if (c.m_bPlayer) PlayWave(kSoundLand);
            return;
        case XBoxEffect::Breakable:
            if (LandOnBreakable(c, box)) return;
            c.SetMotion(CXPlayer::ID_MOTION_LAND);
            if (c.m_bPlayer) PlayWave(kSoundLand);
            return;
        case XBoxEffect::Body:
            // Landing on a body box leaves the current motion untouched.
            return;
        default:
            LandMotion(c, fallSpeed);
            return;
    }
}

}  // namespace

void CXPlayer::OnCollide() {
    if (!m_bCollide || !m_bCollideMap) return;
    CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    const PVRTVec2 half = m_bPlayer ? CollideWindow() * 3.0f : CollideWindow();
    const bool wallsIgnored = !IsEnemy(*this) || m_iMoveType == kMoveTypeNoBoxes;
    // Kept from before the loop, because m_pXBlockBox is overwritten by each overlapping tile on
    // the way.
    const CXObj* standingOn = m_pXBlockBox;
    bool standingOnLost = false;
    // By index: a hurt character may make effects, never blocks.
    for (size_t i = 0; i < objects->m_vecXBlock.size(); ++i) {
        auto* tile = static_cast<CXMapTile*>(objects->m_vecXBlock[i].m_pObj);
        if (!tile || tile->IsDeleted() || objects->IsClipping(tile, this, half)) continue;
        const int kind = tile->m_iTileKind;
        if (kind == 0 || kind == kTileIgnored) continue;
        const XEdges me = BodyOf(*this);
        const XEdges plain = TileOf(*tile);
        if (kind == kTileHidden || kind == kTileGlow) {
            if (!Overlaps(me, plain)) continue;
            if (kind == kTileGlow) tile->m_XRenderDESC.m_iBlend = kGlowBlend;
            // Entering with the feet above the tile's middle hides it; lower down it stays as it
            // is.
            if (kind == kTileHidden && m_vPos.y < plain.t + tile->m_vSize.y / 2.0f) tile->m_bVisible = 0;
            continue;
        }
        if (kind == kTileEnemyWall && wallsIgnored) continue;

        const bool slope = kind >= kTileSlopeRightLow && kind <= kTileSlopeLeftHigh;
        const bool raisedWhenFalling = kind == kTileSolid || kind == kTileEnemyWall;
        XEdges test = plain;
        // Counts contact up to one tile height above the real top: a tile from 300 to 364 is
        // tested from 236. The block is thus noted early, but ResolveSolid and OnSlopeTile still
        // use the true edges for the landing.
        if (slope || (raisedWhenFalling && m_vVelocity.y > 0.0f)) test.t -= tile->m_vSize.y;
        if (!Overlaps(me, test)) {
            if (tile == standingOn) standingOnLost = true;
            continue;
        }
        // With several overlapping tiles the last in list order is kept, trigger tiles included.
        m_pXBlockBox = tile;
        if (IsSolidKind(kind))
            OnSolidTile(*this, *tile);
        else if (slope)
            OnSlopeTile(*this, *tile);
        else
            OnTriggerTile(*this, *tile);
    }
    // The ground is gone only when no other tile took over from the one left behind.
    if (standingOnLost && m_pXBlockBox == standingOn) ForgetBlock(*this);
    OnCollideBox();
}

void CXPlayer::OnCollideBox() {
    if (!m_bCollide || !m_bCollideMap || m_iMoveType == kMoveTypeNoBoxes) return;
    CXObjManager* objects = doors::ObjManager();
    if (!objects) return;
    const PVRTVec2 half = CollideWindow() * 3.0f;
    std::vector<XOBJSORT>& boxes = objects->m_vecXSort[CXObjManager::ID_LIST_BOX3];
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* box = dynamic_cast<CXBox*>(boxes[i].m_pObj);
        // A box whose target is this very character does not act on it.
        if (!box || box->IsDeleted() || !box->m_bCollide || box->m_pXTarget == this) continue;
        if (objects->IsClipping(box, this, half)) continue;
        if (box->m_iID == kBoxIgnoredOnBlocks && m_pXBlockBox) continue;
        // Bodies carry heroes and pets alone, and stop doing so once hit.
        if (box->m_iID == CXIDObject::ID_BOX_BODY && (box->m_bHit || !IsHeroOrPet(*this))) continue;

        if (!TouchesBox(*this, *box)) {
            // Leaving the box that was being ridden ends its effects; losing contact with some
            // other box changes nothing.
            if (box == m_pXRide) ForgetRide(*this);
            continue;
        }
        const auto* riding = dynamic_cast<const CXBox*>(m_pXRide);
        // Where two one-way boxes overlap, the one already ridden keeps the character until it is
        // no longer touched, so the ride does not switch back and forth.
        if (riding && riding != box && riding->m_iBoxMode == kBoxModeOneWay && box->m_iBoxMode == kBoxModeOneWay) continue;
        // Set before resolving, because ResolveSolid takes back the ridden box's velocity.
        m_pXRide = box;

        const XBoxRule& rule = BoxRule(box->m_iID);
        switch (rule.effect) {
            case XBoxEffect::Bounce: OnBounce(*this, *box); break;
            // With base speed 10 and a conveyor factor of 1 the slide is 4.2; the factor's sign
            // gives the direction.
            case XBoxEffect::Conveyor: m_vSlide.x = m_fSpeedBase * box->m_fConveyor * kConveyorShare; break;
            case XBoxEffect::Spring: OnSpring(*this, *box); break;
            case XBoxEffect::Ice:
                if (!m_bSlide) m_fSlideSpeed = m_fSpeedBase;
                break;
            case XBoxEffect::Hazard:
                if (IsHeroOrPet(*this)) OnSendMessage(ID_MSG_ATTACK, box);
                break;
            case XBoxEffect::Exit: OnExit(*this, *box); break;
            case XBoxEffect::Mud: {
                // The slide opposes the walk: at base speed 10, moving right gives -4, moving left
                // gives 4 and standing still gives 0.
                const float share = m_vVelocity.x > 0.0f ? -kMudShare : m_vVelocity.x < 0.0f ? kMudShare : 0.0f;
                m_vSlide.x = m_fSpeedBase * share;
                break;
            }
            default: break;
        }
        // After the effect, so that no leftover slide drags the character on. Conveyor, ice and
        // mud leave this off because the slide is their effect.
        if (rule.bEndsSlide) {
            m_bSlide = 0;
            m_fSlideSpeed = 0.0f;
            m_vSlide = PVRTVec3();
        }
        if (!rule.bSolid) continue;

        XSolid s;
        s.e = BoxEdges(*box);
        // One-way boxes follow the same rules as one-way tiles: no side stop, no ceiling, and
        // landing from above.
        s.bOneWay = box->m_iBoxMode == kBoxModeOneWay;
        s.fIceShare = rule.effect == XBoxEffect::IceSolid ? kIceBoxShare : 0.0f;
        s.bBox = true;
        s.bLandingLog = false;
        const XContactResult contact = ResolveSolid(*this, s);
        // Side stops and ceilings need nothing further here; a landing depends on the kind of box.
        if (contact.what == XContact::Landed) LandOnBox(*this, *box, rule, contact.fFallSpeed);
    }
}
