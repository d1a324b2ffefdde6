/*
 * Fires single shots into a small world and checks their flight, their hits, how they end and what
 * they leave behind. A test makes a shot with Shoot, overrides the fields that choose its
 * behaviour, runs frames and then asks Alive before reading the shot again. Table rows share one
 * world, so a row ends by sending the delete message to what it made and running a frame, or
 * leftovers would be hit or counted by the next row. y grows downwards, and flip 1 means facing
 * left.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "platform/Log.h"
#include "world_shoot_testing.h"

namespace {

using shottest::Anim;
using shottest::Target;
using OM = CXObjManager;

// Takes y before x, like atan2, and gives -180 to 180 degrees. With y growing downwards, a
// positive angle points below the horizontal.
float Degrees(float y, float x) {
    return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>;
}

class ShotTest : public shottest::ShotFixture {};

// Where a shot is after some frames, as the shooters of the enemies fire them.
TEST_F(ShotTest, StraightCurvedAndDroppedShotsReachTheirPlaces) {
    struct Case {
        const char* what;
        int id;
        PVRTVec3 velocity;
        float rise, fall, curveSpeed;
        int frames;
        PVRTVec3 expected;  // from (100, 500, 0)
        float angle;        // the sprite's in-plane angle then
    };
    // x and z are plain multiples of the velocity: 21 * 14 = 294 takes the curved shot from 100 to
    // 394, and 12 * 14 = 168 is the lobbed shot's depth. Spinning shots gain 40 degrees a frame,
    // so ten frames give 400 with no wrap at 360; the lobbed one points along 27.2 across and 5.88
    // down.
    const Case cases[] = {
        {"straight, spinning", 133, {20, 0, 0}, 0, 0, 0, 10, {300, 500, 0}, 400.0f},
        // Rises for eight frames, stands one, then falls ever faster.
        {"curved 45 at 19 a frame", 135, {21, -3, 0}, 45, 0, 0, 14, {394, 474.54f, 0}, 14 * 40.0f},
        {"curved 45, at its top", 135, {21, -3, 0}, 45, 0, 0, 5, {205, 452.5f, 0}, 5 * 40.0f},
        // The z velocity is the curve's step and moves the depth too.
        {"lobbed 70 at 12 a frame", 139, {27.2f, -1, 12}, 70, 0, 0, 14, {480.8f, 430.32f, 168}, Degrees(5.88f, 27.2f)},
        {"dropped from 225", CXIDObject::ID_SHOOT_ENEMY, {0, 1, 10}, 0, 225, 10, 8, {100, 661.22f, 80}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXShoot* shot = Shoot(c.id, PVRTVec3(100, 500, 0), c.velocity);
        shot->m_fJumpUp = c.rise;
        shot->m_fJumpDown = c.fall;
        shot->m_fJumpSpeed = c.curveSpeed;
        Frame(c.frames);
        // Asked before the checks, since they read through the pointer.
        ASSERT_TRUE(Alive(shot));
        EXPECT_NEAR(shot->m_vPos.x, c.expected.x, 0.05f);
        EXPECT_NEAR(shot->m_vPos.y, c.expected.y, 0.05f);
        EXPECT_NEAR(shot->m_vPos.z, c.expected.z, 0.05f);
        EXPECT_NEAR(shot->m_vRot.z, c.angle, 0.1f);
        // The message ends the shot, and the frame after it lets the world drop it before the next
        // row.
        shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, ACurvedShotFallsFasterByTwoAndAHalfEveryFrameOnceStraightDown) {
    CXShoot* shot = Shoot(135, PVRTVec3(100, 500, 0), PVRTVec3(21, -3, 0));
    shot->m_fJumpUp = 45;
    std::vector<float> steps;
    for (int i = 0; i < 16; ++i) {
        const float y = shot->m_vPos.y;
        Frame();
        // steps[i] is the movement made in frame i + 1; negative values go up.
        steps.push_back(shot->m_vPos.y - y);
    }
    // Up for eight frames, level at the top, then down.
    for (int i = 0; i < 8; ++i) EXPECT_LT(steps[i], 0.0f) << i;
    EXPECT_NEAR(steps[8], 0.0f, 1e-3f);
    // The first comparison is with the level step, so the fall has to start in the tenth frame and
    // gain speed in each later one.
    for (int i = 9; i < 16; ++i) EXPECT_GT(steps[i], steps[i - 1]) << i;
    EXPECT_NEAR(steps[13], 15.0f, 1e-3f);
    EXPECT_NEAR(steps[15] - steps[14], 2.5f, 1e-3f);
}

TEST_F(ShotTest, AMissileTurnsTowardsItsTargetAndFliesStraightOnWhenTheTargetGoes) {
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(3000, 1500, 0));
    CXShoot* missile = Shoot(140, PVRTVec3(100, 300, 0), PVRTVec3(20, -1, 0));
    missile->m_fJumpUp = 70;
    missile->m_pXHoming = hero;
    // Keeps the end of the animation from removing the missile during the long flight.
    missile->m_bEndRemove = 0;
    // The missile first flies its curve from 70; by the twelfth frame it must have changed over to
    // steering.
    Frame(12);
    ASSERT_EQ(missile->m_bHoming, 1);
    // Worked out anew on each call from the current positions. The two angles are simply
    // subtracted, which holds while neither points near 180 degrees; here the target stays to the
    // right and below.
    const auto aimError = [&] {
        const PVRTVec3 to = hero->m_vPos - missile->m_vPos;
        return std::fabs(Degrees(missile->m_vVelocity.y, missile->m_vVelocity.x) - Degrees(to.y, to.x));
    };
    const float before = aimError();
    Frame(30);
    EXPECT_LT(aimError(), before);
    EXPECT_LT(aimError(), 5.0f);
    // Flies at the speed it was fired with, and the sprite points along it.
    EXPECT_NEAR(missile->m_vVelocity.length(), 20.0f, 1.0f);
    EXPECT_NEAR(missile->m_vRot.z, Degrees(missile->m_vVelocity.y, missile->m_vVelocity.x), 0.1f);

    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(hero));
    ASSERT_TRUE(Alive(missile));
    // The missile has to let go of a target that leaves the world, or the next steering step would
    // read a removed object.
    EXPECT_EQ(missile->m_pXHoming, nullptr);
    // Both are copied before the ten frames, because the expected place is the old position plus
    // ten unchanged steps.
    const PVRTVec3 v = missile->m_vVelocity, p = missile->m_vPos;
    Frame(10);
    EXPECT_NEAR(missile->m_vPos.x, p.x + 10 * v.x, 0.01f);
    EXPECT_NEAR(missile->m_vPos.y, p.y + 10 * v.y, 0.01f);
}

TEST_F(ShotTest, AMissileStopsSteeringOnceOlderThanItsHomingTime) {
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(3000, 300, 0));
    CXShoot* missile = Shoot(140, PVRTVec3(100, 300, 0), PVRTVec3(20, -1, 0));
    missile->m_fJumpUp = 70;
    missile->m_pXHoming = hero;
    missile->m_bEndRemove = 0;
    // The target jumps behind it: a steering missile turns.
    Frame(100);
    // A target 2000 behind asks for a turn right round, so the x velocity has to change within a
    // single frame.
    hero->m_vPos = missile->m_vPos - PVRTVec3(2000, 0, 0);
    PVRTVec3 v = missile->m_vVelocity;
    Frame();
    EXPECT_NE(missile->m_vVelocity.x, v.x);
    // 181 frames old: no more turning, whatever the target does.
    Frame(181 - missile->m_nCurTick);
    ASSERT_EQ(missile->m_nCurTick, 181);
    // Straight below is a direction the missile would have to turn to, so an unchanged velocity
    // shows that steering has ended.
    hero->m_vPos = missile->m_vPos + PVRTVec3(0, 2000, 0);
    // Taken again here, because the missile was still turning in the frames since the first copy.
    v = missile->m_vVelocity;
    Frame(5);
    EXPECT_EQ(missile->m_bHoming, 0);
    EXPECT_EQ(missile->m_vVelocity.x, v.x);
    EXPECT_EQ(missile->m_vVelocity.y, v.y);
}

TEST_F(ShotTest, AFanOutShotOpensAtItsAngleThenSettlesOnItsLine) {
    struct Case {
        float dir, sign, angle;
        int flip;
    };
    const Case cases[] = {
        {1, -1, 35, 0},   // right, fanning upwards
        {-1, 1, 30, 1},   // left, fanning downwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        CXShoot* shot = Shoot(CXIDObject::ID_SHOOT_ENEMY, PVRTVec3(500, 500, 0), PVRTVec3(12, 3, 0));
        shot->m_fTraceDir = c.dir;
        shot->m_fTraceSign = c.sign;
        shot->m_fTraceAngle = c.angle;
        shot->m_fTraceY = 300;
        shot->m_bEndRemove = 0;
        // The fan closes by ten degrees a frame.
        const int open = static_cast<int>(std::ceil(c.angle / 10.0f));
        for (int i = 1; i < open; ++i) {
            Frame();
            // Multiplying x by the direction mirrors a leftward shot, so the angle is measured
            // from the way it flies in both rows.
            const float along = Degrees(shot->m_vVelocity.y, shot->m_vVelocity.x * c.dir);
            EXPECT_NEAR(along, c.sign * (c.angle - 10.0f * i), 0.01f) << i;
            EXPECT_EQ(shot->m_XRenderDESC.m_iFlip, c.flip);
        }
        Frame();
        EXPECT_EQ(shot->m_vVelocity.x, 12.0f * c.dir);
        // Then 5 % of the way to its line every frame.
        for (int i = 0; i < 5; ++i) {
            // The gap is signed and negative while the shot is below its line; a gap of -200 has
            // to become -190 in one frame.
            const float gap = 300.0f - shot->m_vPos.y;
            Frame();
            EXPECT_NEAR(300.0f - shot->m_vPos.y, 0.95f * gap, 0.01f) << i;
        }
        shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

// The other side's characters are hit in each row. m_bHitShots adds the other side's shots, not
// those of the shot's own side, and m_bHitOwnSide adds the characters of its own side.
TEST_F(ShotTest, EachSideHitsTheOtherSideAndByItsFlagsShotsAndItsOwnSide) {
    struct Case {
        int shotList, hitShots, hitOwnSide;
        int enemy, hero, enemyShot, heroShot;  // hits each target gets
    };
    const Case cases[] = {
        {OM::ID_LIST_ENEMY_SHOT, 0, 0, 0, 1, 0, 0},
        {OM::ID_LIST_ENEMY_SHOT, 1, 0, 0, 1, 0, 1},
        {OM::ID_LIST_ENEMY_SHOT, 1, 1, 1, 1, 0, 1},
        {OM::ID_LIST_HERO_SHOT, 0, 0, 1, 0, 0, 0},
        {OM::ID_LIST_HERO_SHOT, 1, 0, 1, 0, 1, 0},
        {OM::ID_LIST_HERO_SHOT, 0, 1, 1, 1, 0, 0},
    };
    const PVRTVec3 at(600, 500, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shotList << c.hitShots << c.hitOwnSide);
        Target* enemy = AddTarget(OM::ID_LIST_ENEMY, at);
        Target* hero = AddTarget(OM::ID_LIST_HERO, at);
        Target* enemyShot = AddTarget(OM::ID_LIST_ENEMY_SHOT, at);
        Target* heroShot = AddTarget(OM::ID_LIST_HERO_SHOT, at);
        CXShoot* shot = Shoot(c.shotList == OM::ID_LIST_ENEMY_SHOT ? CXIDObject::ID_SHOOT_ENEMY : 176, at);
        shot->m_bHitShots = c.hitShots;
        shot->m_bHitOwnSide = c.hitOwnSide;
        // Being removed by the first hit doesn't cut the frame short: with both flags set, the
        // enemy shot still hits three targets standing in the same place.
        shot->m_iShootKind = 0;  // removed by its first hit
        Frame();
        EXPECT_EQ(enemy->Hits(), c.enemy);
        EXPECT_EQ(hero->Hits(), c.hero);
        EXPECT_EQ(enemyShot->Hits(), c.enemyShot);
        EXPECT_EQ(heroShot->Hits(), c.heroShot);
        for (Target* t : {enemy, hero, enemyShot, heroShot})
            for (const shottest::XGot& g : t->got)
                if (g.first == CXObj::ID_MSG_ATTACK) {
                    // The attack message has to carry the shot itself as its sender, not its owner
                    // or its list.
                    EXPECT_EQ(g.second, shot);
                }
        EXPECT_FALSE(Alive(shot));
        for (Target* t : {enemy, hero, enemyShot, heroShot}) t->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, TargetsThatCannotBeHitAreSkipped) {
    const PVRTVec3 at(600, 500, 0);
    // Each of these four targets is ruled out for a reason of its own: not visible, not colliding,
    // already deleted, or 200 to the side.
    Target* hidden = AddTarget(OM::ID_LIST_HERO, at);
    hidden->m_bVisible = 0;
    Target* ghost = AddTarget(OM::ID_LIST_HERO, at);
    ghost->m_bCollide = 0;
    Target* gone = AddTarget(OM::ID_LIST_HERO, at);
    gone->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Target* far = AddTarget(OM::ID_LIST_HERO, at + PVRTVec3(200, 0, 0));
    CXShoot* shot = Shoot(CXIDObject::ID_SHOOT_ENEMY, at);
    Frame();
    // The deleted target is left out, since the frame has cleared it away and its pointer must not
    // be read.
    for (Target* t : {hidden, ghost, far}) EXPECT_EQ(t->Hits(), 0);
    EXPECT_TRUE(Alive(shot));
}

TEST_F(ShotTest, HowAShotTakesHitsDependsOnItsKind) {
    struct Case {
        const char* what;
        int kind;
        float hp;
        int hitRemove;
        // The rows place hits that should count at least seven frames apart, beyond the hit timer.
        std::vector<int> hitFrames;  // frames in which the target can be hit
        int removedAtHit;            // 1-based hit that removes it; 0: never
    };
    // In the row with the hit timer, frame 1 takes the first of two hit points, frames 2 to 5 fall
    // within the timer, and frame 12 takes the second. That is the sixth frame with an open
    // target, hence the 6.
    const Case cases[] = {
        {"counted, no hit points", 0, 0, 0, {1, 10}, 1},
        {"counted, three hit points", 0, 3, 0, {1, 8, 15, 22}, 3},
        {"counted, hits within the hit timer count once", 0, 2, 0, {1, 2, 3, 4, 5, 12}, 6},
        {"passes through", 1, 0, 0, {1, 8, 15}, 0},
        {"removable, not knocked", 3, 0, 0, {1, 8}, 0},
        {"removable, knocked", 3, 0, 1, {1, 8}, 1},
        {"harmless after a hit", 4, 0, 0, {1, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(600, 500, 0));
        CXShoot* shot = Shoot(CXIDObject::ID_SHOOT_ENEMY, PVRTVec3(600, 500, 0));
        shot->m_iShootKind = c.kind;
        shot->m_fHP = c.hp;
        shot->m_bHitRemove = c.hitRemove;
        shot->m_bEndRemove = 0;
        // A power other than zero, so that the zero checked for kind 4 can only come from the hit.
        shot->m_fAttackPower = 2;
        int hits = 0, removedAt = 0;
        for (int frame = 1; frame <= 25 && removedAt == 0; ++frame) {
            const bool open = std::find(c.hitFrames.begin(), c.hitFrames.end(), frame) != c.hitFrames.end();
            // Switching the target's collision on and off decides when a hit is possible, while
            // shot and target stay in place.
            hero->m_bCollide = open ? 1 : 0;
            Frame();
            // Counts the frames in which the target could be hit, including those the hit timer
            // swallows.
            hits += open;
            if (!Alive(shot)) removedAt = hits;
        }
        EXPECT_EQ(removedAt, c.removedAtHit);
        if (c.kind == 4) {
            EXPECT_EQ(shot->m_fAttackPower, 0.0f);
            EXPECT_EQ(shot->m_fAttackPush, 0.0f);
        }
        if (Alive(shot)) shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, AnAttackBoxIsMirroredWithTheShotsFacing) {
    // The sheet's attack box lies 100 to 150 ahead of the shot.
    shottest::ShotFixture::SetBox(AddMotions(9, 14, {8, 1}), 13, 100, -50, 150, 0);
    for (int flip : {0, 1}) {
        SCOPED_TRACE(flip);
        // Facing right, the box covers x 700 to 750, where a target 50 wide at 725 stands;
        // mirrored it covers 450 to 500, around 475. The other target stands where a box that
        // failed to turn would strike.
        Target* ahead = AddTarget(OM::ID_LIST_HERO, PVRTVec3(flip ? 475 : 725, 500, 0), PVRTVec3(50, 100, 0));
        Target* behind = AddTarget(OM::ID_LIST_HERO, PVRTVec3(flip ? 725 : 475, 500, 0), PVRTVec3(50, 100, 0));
        CXShoot* shot = Shoot(133, PVRTVec3(600, 500, 0));
        shot->m_XRenderDESC.m_iFlip = flip;
        shot->m_vScale = PVRTVec3(1, 1, 0);
        shot->m_iShootKind = 1;
        Frame();
        EXPECT_EQ(ahead->Hits(), 1);
        EXPECT_EQ(behind->Hits(), 0);
        // The casts give the list one common element type; without them the mixed pointers would
        // not compile.
        for (CXObj* o : {static_cast<CXObj*>(ahead), static_cast<CXObj*>(behind), static_cast<CXObj*>(shot)})
            o->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, ABoxStopsAShotAndABreakableOneTakesTheHit) {
    struct Case {
        const char* what;
        int breakable, boxHit, shotHit;
        bool stopped;
        int boxHits;
    };
    const Case cases[] = {
        {"solid box", 0, 1, 1, true, 0},
        {"breakable crate", 1, 1, 1, true, 1},
        {"box that is not hit", 1, 0, 1, false, 0},
        {"shot that hits no boxes", 1, 1, 0, false, 0},
    };
    // The shot is stopped when both it and the box have m_bHit set. Whether the box then also gets
    // the attack depends on m_bBreakable alone: a solid box stops the shot and hears nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shottest::RecordingBox* box = AddBox(CXIDObject::ID_BOX_CRATE, PVRTVec3(600, 500, 0), PVRTVec3(70, 220, 0));
        box->m_bBreakable = c.breakable;
        box->m_bHit = c.boxHit;
        CXShoot* shot = Shoot(176, PVRTVec3(560, 450, 0), PVRTVec3(10, 0, 0));
        shot->m_bHit = c.shotHit;
        Frame();
        EXPECT_EQ(!Alive(shot), c.stopped);
        int hits = 0;
        // Counts just the attacks sent by this shot; other messages the box has recorded don't
        // matter.
        for (const shottest::XGot& g : box->got) hits += g.first == CXObj::ID_MSG_ATTACK && g.second == shot;
        EXPECT_EQ(hits, c.boxHits);
        // Either object may have gone during the frame, so the message is sent only to what is
        // still there.
        if (Alive(shot)) shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        if (Alive(box)) box->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, ASolidTileStopsAShotThatCollidesWithTiles) {
    struct Case {
        const char* what;
        int kind, tileCollide;
        int framesAlive;  // -1: still flying after 30 frames
    };
    // The shot's right edge (x + 27) reaches the tile's left edge (270) at its 15th step.
    const Case cases[] = {
        {"solid", 1, 1, 14},
        {"a marker", 9, 1, -1},
        {"a trigger", 13, 1, -1},
        {"solid, but the shot ignores tiles", 1, 0, -1},
    };
    // Forty one-tick frames outlast the 30 flown, so the animation cannot end the shot first.
    // Three motions are needed because the debris uses motion 2.
    AddMotions(148, 3, {40, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeMap(10, 10);
        CXMapTile* tile = PlaceTile(5, 5, c.kind);
        CXShoot* shot = Shoot(208, PVRTVec3(100, 300, 0), PVRTVec3(10, 0, 0));
        shot->m_bTileCollide = c.tileCollide;
        int frames = 0;
        while (frames < 30) {
            Frame();
            if (!Alive(shot)) break;
            // Reached only if the shot outlived the frame, so the frame that removes it isn't
            // counted. After 14 steps the right edge is at 267, short of 270; the 15th takes it to
            // 277.
            ++frames;
        }
        EXPECT_EQ(frames, c.framesAlive < 0 ? 30 : c.framesAlive);
        if (c.framesAlive >= 0) {
            // It breaks into its sheet's debris.
            ASSERT_EQ(FxOf(OM::ID_LIST_FX, 148).size(), 1u);
            EXPECT_EQ(FxOf(OM::ID_LIST_FX, 148)[0]->m_XRenderDESC.m_iSprite, 2);
        }
        if (Alive(shot)) shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        // The debris and the tile go too; debris left over would break the count of one in a later
        // row.
        for (CXFx* fx : FxOf(OM::ID_LIST_FX, 148)) fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        tile->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, TheEndOfTheAnimationRemovesTheShotSubjectToItsLife) {
    struct Case {
        const char* what;
        // The end of the animation removes a shot only once it is older than its life. With life
        // 10, a rewinding animation ends at frames 4, 8 and 12, so the shot lives 11 frames;
        // holding its last frame it ends on each frame, and the 11th removes it.
        int life, holdLast, loop, endRemove;
        int framesAlive;  // -1: alive after 40 frames
    };
    // Four frames of one tick each: the animation runs out every fourth frame,
    // or on every frame once it holds its last one.
    const Case cases[] = {
        {"life 0", 0, 0, 0, 1, 3},
        {"life 10, rewinding", 10, 0, 0, 1, 11},
        {"life 10, holding the last frame", 10, 1, 0, 1, 10},
        {"looping", 0, 0, 1, 1, -1},
        {"not removed by its animation", 0, 0, 0, 0, -1},
    };
    AddMotions(9, 14, {4, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXShoot* shot = Shoot(133, PVRTVec3(600, 500, 0));
        shot->m_iLife = c.life;
        shot->m_bHoldLast = c.holdLast;
        shot->m_bLoopAnim = c.loop;
        shot->m_bEndRemove = c.endRemove;
        int frames = 0;
        while (frames < 40) {
            Frame();
            if (!Alive(shot)) break;
            ++frames;
            // The frame index must stay within the sheet's four frames, also while the last one is
            // held.
            EXPECT_LT(shot->m_XRenderDESC.m_iFrame, 4);
        }
        EXPECT_EQ(frames, c.framesAlive < 0 ? 40 : c.framesAlive);
        if (Alive(shot)) shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, AShotWhoseSheetLacksItsMotionLogsOnceAndEndsWithItsLife) {
    AddMotions(9, 2, {4, 1});  // no motion 13
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it has to be taken away again before the
    // vector goes out of scope.
    pf::setLogSink([&](const std::string& line) { lines.push_back(line); });
    CXShoot* shot = Shoot(133, PVRTVec3(100, 500, 0), PVRTVec3(10, 0, 0));
    int frames = 0;
    while (frames < 100) {
        Frame();
        if (!Alive(shot)) break;
        ++frames;
    }
    pf::setLogSink(nullptr);
    int warnings = 0;
    for (const std::string& line : lines) warnings += line.find("no motion 13") != std::string::npos;
    // One warning over the whole flight: the missing motion must not be logged again on each
    // frame.
    EXPECT_EQ(warnings, 1);
    // It still flew, and went once older than its life of 50 frames.
    EXPECT_EQ(frames, 50);
}

TEST_F(ShotTest, TheHerosBeamStaysInFrontOfTheHeroReachesFurtherAndEndsWithIt) {
    // Long enough to outlast the test. With a life of 0, the beam would otherwise go at its
    // animation's first end.
    AddMotions(187, 1, {40, 1});
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(500, 600, 0));
    CXShoot* beam = Shoot(CXIDObject::ID_SHOOT_PLAYER, PVRTVec3(600, 525, 0), PVRTVec3(10, 0, 0));
    beam->m_pXTarget = hero;
    beam->m_vOffset = PVRTVec3(100, -75, 0);
    // With this set, the velocity's x adds to the beam's reach instead of moving it freely: 100
    // ahead of the hero in the first frame, 140 in the fifth.
    beam->m_fSpeedFromVX = 1;
    beam->m_iShootKind = 4;
    beam->m_iLife = 0;
    for (int i = 1; i <= 5; ++i) {
        // The hero moves before the frame runs, so the beam has to catch up within that same
        // frame.
        hero->m_vPos.x += 5;
        Frame();
        EXPECT_EQ(beam->m_vPos.x, hero->m_vPos.x + 100 + 10 * (i - 1)) << i;
        EXPECT_EQ(beam->m_vPos.y, 525.0f);
    }
    // Turned round, the hero fires to its left.
    hero->m_XRenderDESC.m_iFlip = 1;
    Frame();
    // By the sixth frame the reach is 100 + 5 * 10 = 150, now measured to the left.
    EXPECT_EQ(beam->m_vPos.x, hero->m_vPos.x - 150);
    EXPECT_EQ(beam->m_XRenderDESC.m_iFlip, 1);
    // Knocked back, the hero lets go of it.
    hero->m_fKnockBack = 5;
    const float x = beam->m_vPos.x;
    Frame();
    // Still following, the beam would reach 160 to the left and its x would drop by 10; moving by
    // +10 shows that it flies on its own velocity.
    EXPECT_EQ(beam->m_vPos.x, x + 10);
    // Ended here, so that the beam's end below comes from the hero's removal and not from the
    // knock-back.
    hero->m_fKnockBack = 0;

    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(hero));
    EXPECT_FALSE(Alive(beam));
}

TEST_F(ShotTest, ASweepingLaserWaitsForTheHeroChargesSweepsAndEnds) {
    // The three motions are the laser's stages: 0 while it waits, 1 while it charges and 2 while
    // it sweeps.
    AddMotions(151, 3, {3, 1});
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(1000, 600, 0));
    camera().m_pXTarget = hero;
    camera().m_vPos = PVRTVec3(400, 0, 0);
    CXShoot* laser = Shoot(211, PVRTVec3(2000, 560, 0));
    // The hero is 1000 away, so the laser has to stay hidden at the place where it was made.
    Frame(3);
    EXPECT_EQ(laser->m_bVisible, 0);
    EXPECT_EQ(laser->m_XRenderDESC.m_iSprite, 0);
    EXPECT_EQ(laser->m_vPos.x, 2000.0f);
    hero->m_vPos.x = 1500;  // within 500
    Frame();
    EXPECT_EQ(laser->m_bVisible, 1);
    EXPECT_EQ(laser->m_XRenderDESC.m_iSprite, 1);
    EXPECT_EQ(laser->m_pXTarget, hero);
    // Held on the screen, at its own height.
    EXPECT_EQ(laser->m_vPos.x, 900.0f);
    EXPECT_EQ(laser->m_vPos.y, 560.0f);
    std::vector<float> xs;
    float sweepScale = 0.0f;
    int frames = 0;
    while (Alive(laser) && frames < 40) {
        Frame();
        ++frames;
        // The frames of the charge are skipped, and a laser that has just gone isn't read.
        if (!Alive(laser) || laser->m_XRenderDESC.m_iSprite != 2) continue;
        xs.push_back(laser->m_vPos.x);
        sweepScale = laser->m_vScale.x;
    }
    // Charged: from the screen's right edge it closes in by 50 a frame, to 700.
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs.front(), 400.0f + 1000.0f);
    EXPECT_EQ(xs[1], 400.0f + 950.0f);
    EXPECT_EQ(sweepScale, 3.8f);
    EXPECT_LT(frames, 40);
    EXPECT_FALSE(Alive(laser));
}

TEST_F(ShotTest, AWakenedLaserGoesWithTheHero) {
    // Thirty frames to a motion, so the laser cannot run out by itself during the two frames of
    // the test.
    AddMotions(150, 3, {30, 1});
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(1000, 600, 0));
    camera().m_pXTarget = hero;
    CXShoot* charge = Shoot(210, PVRTVec3(1200, 560, 0));
    Frame();
    ASSERT_EQ(charge->m_pXTarget, hero);
    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    // It goes in the same frame as its target, so it never follows a removed hero.
    EXPECT_FALSE(Alive(charge));
    EXPECT_EQ(camera().m_pXTarget, nullptr);
}

TEST_F(ShotTest, TheLaserEmitterFiresABeamEveryCycle) {
    struct Case {
        int motion;
        PVRTVec3 beamAt;  // emitter placed at (1000, 500)
        float angle, length;
        int hidden, life;
        float turn;       // degrees per frame
    };
    const Case cases[] = {
        {8, {1000, 513, 0}, 30, 756, 0, 30, -1.5f},
        {9, {1000, 513, 0}, -30, 756, 0, 30, 1.5f},
        {4, {1013, 513, 0}, -30, 648, 1, 25, 0.0f},
        {17, {987, 513, 0}, 20, 756, 1, 25, 0.0f},
    };
    // The cycle is ten one-tick frames, and 21 motions take in the highest one used, 17.
    AddMotions(141, 21, {10, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        CXShoot* emitter = Shoot(201, PVRTVec3(1000, 500, 0));
        emitter->SetMotion(c.motion);
        // Motions above 13 fire on frame 5 of their cycle.
        const int first = c.motion >= 14 ? 6 : 1;
        // Stops right after the firing frame, so the beam still has its starting angle when it is
        // checked.
        Frame(first);
        std::vector<CXObj*> beams = OfId(OM::ID_LIST_ENEMY_SHOT, CXIDObject::ID_SHOOT_ENEMY);
        ASSERT_EQ(beams.size(), 1u);
        auto* beam = static_cast<CXShoot*>(beams[0]);
        EXPECT_NEAR(beam->m_vPos.x, c.beamAt.x, 1e-3f);
        EXPECT_NEAR(beam->m_vPos.y, c.beamAt.y, 1e-3f);
        EXPECT_EQ(beam->m_vSize.y, c.length);
        EXPECT_EQ(beam->m_bHidden, c.hidden);
        EXPECT_EQ(beam->m_iLife, c.life);
        EXPECT_EQ(beam->m_bOBB, 1);
        EXPECT_EQ(beam->m_vRot.z, c.angle);
        Frame();
        // One frame further a turning beam has moved by its step, such as 30 to 28.5; a step of 0
        // has to leave the angle alone.
        EXPECT_FLOAT_EQ(beam->m_vRot.z, c.angle + c.turn);
        // One beam per ten-frame cycle; each lasts its life.
        Frame(9);
        EXPECT_EQ(OfId(OM::ID_LIST_ENEMY_SHOT, CXIDObject::ID_SHOOT_ENEMY).size(), 2u);
        // The beam is already ten frames old, 1 + 9, so this brings it to exactly its life. It
        // must still be there then and go in the next frame.
        Frame(c.life - 10);
        EXPECT_TRUE(Alive(beam));
        Frame();
        EXPECT_FALSE(Alive(beam));
        emitter->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        for (CXObj* b : OfId(OM::ID_LIST_ENEMY_SHOT, CXIDObject::ID_SHOOT_ENEMY)) b->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, RemovedShotsLeaveTheirEffects) {
    // The effects are drawn from these sheets, so they need their motions before a shot is
    // removed.
    AddMotions(192, 8, {6, 1});
    AddMotions(11, 14, {6, 1});
    AddMotions(35, 14, {6, 1});
    AddMotions(138, 4, {6, 1});
    struct Case {
        const char* what;
        int id;
        int list;  // -1: the recipe's
        int kind;
        int hitRemove;
        std::vector<int> sounds;
        int shotsLeft;  // new shots of leftId
        int leftId;
        int sparkles;   // effect 246
        int flashes;    // effects drawn from the hit sheet 192
        int debrisSheet, debris;
    };
    const Case cases[] = {
        {"bomb", 137, -1, 0, 0, {7}, 1, CXIDObject::ID_SHOOT_ENEMY, 0, 0, 0, 0},
        {"pet shot", 169, -1, 0, 0, {}, 0, 0, 1, 0, 0, 0},
        {"pet bomb", 170, -1, 2, 0, {}, 1, CXIDObject::ID_SHOOT_BLAST_PLAYER, 1, 0, 0, 0},
        {"enemy bomb", CXIDObject::ID_SHOOT_ENEMY, -1, 2, 0, {}, 1, CXIDObject::ID_SHOOT_BLAST_ENEMY, 0, 0, 0, 0},
        {"pet cluster", 174, -1, 0, 0, {}, 2, 175, 0, 0, 0, 0},
        {"enemy shot in its hit motion", 135, -1, 0, 0, {29}, 0, 0, 0, 1, 0, 0},
        {"splintering shot", 135, -1, 0, 0, {40}, 0, 0, 0, 0, 35, 1},
        {"knocked rock", 178, -1, 3, 1, {}, 0, 0, 1, 0, 138, 1},
        {"rock", 178, -1, 3, 0, {}, 0, 0, 1, 0, 138, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXShoot* shot = Shoot(c.id, PVRTVec3(600, 500, 0), PVRTVec3(8, 0, 0));
        // The row is picked out by its text, so the name in the table and the one here have to be
        // changed together.
        if (std::string(c.what) == "splintering shot") {
            shot->Create2D(35);
            shot->SetMotion(13);
        }
        shot->m_iShootKind = c.kind;
        shot->m_bHitRemove = c.hitRemove;
        shot->m_fAttackPower = 3;
        // Making the shot may already have played something; only the sounds after this point
        // belong to its removal.
        const size_t soundsBefore = Sounds().size();
        shot->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        // Kept in one copy, because the begin and end used below must come from the same vector.
        const std::vector<std::string> all = Sounds();
        const std::vector<std::string> sounds(all.begin() + static_cast<long>(soundsBefore), all.end());
        std::vector<std::string> expected;
        for (int s : c.sounds) expected.push_back(Wave(s));
        EXPECT_EQ(sounds, expected);
        if (c.shotsLeft) {
            int found = 0;
            for (int list : {OM::ID_LIST_ENEMY_SHOT, OM::ID_LIST_HERO_SHOT})
                for (CXObj* o : OfId(list, c.leftId)) {
                    // No frame has run since the message, so the removed shot can still be in its
                    // list and must not be counted as one it left.
                    if (o == shot) continue;
                    ++found;
                    // What a shot leaves behind strikes with the power of the shot itself, the 3
                    // set above.
                    EXPECT_EQ(static_cast<CXShoot*>(o)->m_fAttackPower, 3.0f);
                }
            EXPECT_EQ(found, c.shotsLeft);
        }
        EXPECT_EQ(OfId(OM::ID_LIST_FX, CXIDObject::ID_FX_SPARKLE).size(), static_cast<size_t>(c.sparkles));
        EXPECT_EQ(FxOf(OM::ID_LIST_FX, 192).size(), static_cast<size_t>(c.flashes));
        // Sheet 0 means that debris isn't checked; the plain rock names sheet 138 with a count of
        // 0, so there its absence is tested.
        if (c.debrisSheet) {
            EXPECT_EQ(FxOf(OM::ID_LIST_FX, c.debrisSheet).size(), static_cast<size_t>(c.debris));
        }
        // Everything made goes with this frame.
        for (int list : {OM::ID_LIST_ENEMY_SHOT, OM::ID_LIST_HERO_SHOT, OM::ID_LIST_FX})
            for (CXObj* o : manager().m_listXObj[list]) o->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
        // A second round, because removing the shots of the first one can itself leave new shots
        // and effects.
        for (int list : {OM::ID_LIST_ENEMY_SHOT, OM::ID_LIST_HERO_SHOT, OM::ID_LIST_FX})
            for (CXObj* o : manager().m_listXObj[list]) o->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(ShotTest, TheBombsExplosionAndTheClusterShotsAreSetUp) {
    AddMotions(192, 8, {6, 1});
    CXShoot* bomb = Shoot(138, PVRTVec3(600, 500, 0));
    bomb->m_XRenderDESC.m_iFlip = 1;
    bomb->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    // No frame is needed in between: the explosion is made while the delete message is handled.
    std::vector<CXObj*> blasts = OfId(OM::ID_LIST_ENEMY_SHOT, CXIDObject::ID_SHOOT_ENEMY);
    ASSERT_EQ(blasts.size(), 1u);
    auto* blast = static_cast<CXShoot*>(blasts[0]);
    EXPECT_EQ(blast->m_pVXSprite->m_iID, 192);
    EXPECT_EQ(blast->m_XRenderDESC.m_iSprite, 1);
    EXPECT_EQ(blast->m_vScale.x, 1.8f);
    EXPECT_EQ(blast->m_XRenderDESC.m_iFlip, 1);
    // With life 0 the blast goes at the first end of its animation, and kind 1 lets it pass
    // through what it hits until then.
    EXPECT_EQ(blast->m_iLife, 0);
    EXPECT_EQ(blast->m_iShootKind, 1);

    CXShoot* cluster = Shoot(174, PVRTVec3(600, 500, 0));
    cluster->m_XRenderDESC.m_iFlip = 1;
    cluster->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    std::vector<CXObj*> children = OfId(OM::ID_LIST_HERO_SHOT, 175);
    ASSERT_EQ(children.size(), 2u);
    // The two shots start 100 and 50 above the place where the cluster ended, and both fly the way
    // it faced.
    EXPECT_EQ(children[0]->m_vPos.y, 400.0f);
    EXPECT_EQ(children[1]->m_vPos.y, 450.0f);
    for (CXObj* child : children) EXPECT_EQ(child->m_vVelocity.x, -35.0f);
    Frame();
}

TEST_F(ShotTest, AFreeShotLongOutOfSightLeavesQuietlyAnAttachedOneStays) {
    Target* hero = AddTarget(OM::ID_LIST_HERO, PVRTVec3(500, 500, 0));
    camera().m_pXTarget = hero;
    camera().m_vFocus = PVRTVec3(500, 500, 0);
    CXShoot* bomb = Shoot(137, PVRTVec3(5000, 500, 0), PVRTVec3(1, 0, 0));
    // Made with the same id as a bomb's explosion, which matters for the count at the end.
    CXShoot* held = Shoot(CXIDObject::ID_SHOOT_ENEMY, PVRTVec3(5000, 500, 0));
    held->m_pXTarget = AddTarget(OM::ID_LIST_ENEMY, PVRTVec3(5000, 500, 0));
    held->m_fFollowX = 0;
    held->m_fFollowY = 0;
    // The limit is inclusive: after exactly kUnseenFrames the bomb is still there, and one more
    // frame takes it.
    Frame(CXShoot::kUnseenFrames);
    EXPECT_TRUE(Alive(bomb));
    Frame();
    EXPECT_FALSE(Alive(bomb));
    EXPECT_TRUE(Alive(held));
    // No explosion and no sound for a bomb nobody saw.
    EXPECT_TRUE(Sounds().empty());
    // The one shot found is the attached one; an explosion would make it two.
    EXPECT_TRUE(OfId(OM::ID_LIST_ENEMY_SHOT, CXIDObject::ID_SHOOT_ENEMY).size() == 1u);
}

TEST_F(ShotTest, SetShootIDDrawsTheShotFromItsSourcesSheet) {
    shottest::ShotFixture::SetBox(AddMotions(30, 14, {4, 1}), 13, -20, -40, 20, 0);
    Target* enemy = AddTarget(OM::ID_LIST_ENEMY, PVRTVec3(500, 500, 0));
    enemy->Create2D(30);
    CXShoot* shot = Shoot(CXIDObject::ID_SHOOT_ENEMY, PVRTVec3(500, 450, 0));
    shot->m_vScale = PVRTVec3(2, 2, 0);
    shot->SetShootID(enemy, 13);
    EXPECT_EQ(shot->m_pVXSprite->m_iID, 30);
    EXPECT_EQ(shot->m_XRenderDESC.m_iSprite, 13);
    // The motion's box is 40 by 40, from -20 to 20 and from -40 to 0, and the shot's scale of 2
    // makes it 80. The scale therefore has to be set before SetShootID is called.
    EXPECT_EQ(shot->m_vSize.x, 80.0f);
    EXPECT_EQ(shot->m_vSize.y, 80.0f);
    // Without a source, or one without a sheet, nothing changes.
    CXShoot* plain = Shoot(CXIDObject::ID_SHOOT_ENEMY, PVRTVec3(500, 450, 0));
    plain->SetShootID(nullptr, 13);
    plain->SetShootID(AddTarget(OM::ID_LIST_ENEMY, PVRTVec3()), 13);
    // The shot was made without a sheet and with a width of 100, and both calls have to leave it
    // so.
    EXPECT_EQ(plain->m_pVXSprite, nullptr);
    EXPECT_EQ(plain->m_vSize.x, 100.0f);
}

}  // namespace
