/*
 * Steps a camera one OnTransform call at a time and checks where it ends up relative to a target
 * that the tests pose and move by hand. The target's motion number and flip decide where it is
 * held on the screen, how fast the camera eases there and whether its height becomes the new base.
 * Positions are judged as target minus camera, so the expected values are screen coordinates. The
 * projection depth is a static of CXGeometry that the camera also eases, so it is shared between
 * tests and must be reset after each.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/CXGeometry.h"
#include "world/CXRenderCamera.h"
#include "world_core_fixtures.h"

namespace {

using wtest::TestObj;

constexpr int kStand = 0, kWalk = 1, kFall = 3, kLand = 6, kAttack = 10, kAttack3 = 12, kHurt = 7;

class WorldCamera : public ::testing::Test {
protected:
    // The hero keeps a reference to the journal and writes to it when destroyed, so m_journal must
    // stay declared before m_hero.
    WorldCamera() : m_hero(m_journal, 1, 10, {2000, 600, 40}) {}
    void TearDown() override { CXGeometry::PROJ_AXIS_Z = CXGeometry::PROJ_AXIS_Z_REST; }

    void Pose(int motion, bool facingLeft) {
        m_hero.m_XRenderDESC.m_iSprite = motion;
        m_hero.m_XRenderDESC.m_iFlip = facingLeft ? 1 : 0;
    }
    void Run(int frames) {
        // The hero's own OnTransform is not called, so it stays exactly where a test puts it.
        for (int i = 0; i < frames; ++i) m_camera.OnTransform();
    }
    float ScreenX() const { return m_hero.m_vPos.x - m_camera.m_vPos.x; }
    float ScreenY() const { return m_hero.m_vPos.y - m_camera.m_vPos.y; }

    wtest::Journal m_journal;
    TestObj m_hero;
    CXRenderCamera m_camera;
};

TEST_F(WorldCamera, SetCameraJumpsToTheTarget) {
    m_camera.SetCamera(&m_hero);
    EXPECT_EQ(m_camera.m_pXTarget, &m_hero);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.x, 2000 - 640);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.y, 600 - 360);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.z, 40);
    EXPECT_FLOAT_EQ(m_camera.m_vLook.x, 640);
    EXPECT_FLOAT_EQ(m_camera.m_vLook.y, 480);
    EXPECT_FLOAT_EQ(m_camera.m_vFocus.x, 2000);
    EXPECT_FLOAT_EQ(m_camera.m_vFocus.y, 600);
}

struct HoldCase {
    const char* name;
    int motion;
    bool left;
    float screenX;
};

// Standing holds the target 100 units off the centre at 640, walking 320 units: 640 - 320 = 320
// facing right, 640 + 320 = 960 facing left. The view thus opens in the facing direction.
TEST_F(WorldCamera, SettledTheTargetIsHeldOffCentreTowardsItsBack) {
    const HoldCase cases[] = {
        {"standing, facing right", kStand, false, 540},
        {"standing, facing left", kStand, true, 740},
        {"walking right", kWalk, false, 320},
        {"walking left", kWalk, true, 960},
        {"hurt, facing left", kHurt, true, 740},
    };
    m_camera.SetCamera(&m_hero);
    for (const HoldCase& c : cases) {
        Pose(c.motion, c.left);
        // The cases share one camera, so each settles from where the previous one ended. At 5% a
        // frame the largest gap, 420 units, is long gone after 600 frames.
        Run(600);
        EXPECT_NEAR(ScreenX(), c.screenX, 0.01f) << c.name;
        EXPECT_NEAR(ScreenY(), 480, 0.01f) << c.name;
        // The focus is the screen centre.
        EXPECT_NEAR(m_camera.m_vFocus.x, m_camera.m_vPos.x + 640, 0.01f) << c.name;
        EXPECT_NEAR(m_camera.m_vFocus.y, m_camera.m_vPos.y + 360, 0.01f) << c.name;
    }
}

TEST_F(WorldCamera, AWalkingTargetIsCaughtUpWithAtFivePercentAFrame) {
    m_camera.SetCamera(&m_hero);
    Run(600);  // settled standing: camera x 2000 - 540
    Pose(kWalk, false);
    for (int i = 0; i < 5; ++i) {
        m_hero.m_vPos.x += 8;
        const float before = m_camera.m_vPos.x;
        m_camera.OnTransform();
        // The goal is the hero's x minus 320, and the step is a share of what remains. In the
        // first frame the hero is at 2008 and the camera at 1460, so the gap is 228 and the step
        // 11.4.
        EXPECT_NEAR(m_camera.m_vPos.x - before, 0.05f * (m_hero.m_vPos.x - 320 - before), 1e-3f) << i;
    }
    Pose(kStand, false);
    const float before = m_camera.m_vPos.x;
    m_camera.OnTransform();
    // Standing again moves the goal to 2040 - 540 = 1500 and raises the rate to 15%. The camera
    // has reached about 1515.4, so it now eases back by about 2.3.
    EXPECT_NEAR(m_camera.m_vPos.x - before, 0.15f * (m_hero.m_vPos.x - 540 - before), 1e-3f);
}

struct FallCase {
    const char* name;
    int motion;
    float heroY;  // the base is 600
    float rateY;
};

// The vertical step is 0.4 times a rate times the gap to the hero's y minus 480. In the air the
// rate depends on the height above the base: 0.2 beyond 150 units, 0.5 nearer or below it, and
// 0.15 at exactly 150, which belongs to neither side.
TEST_F(WorldCamera, JumpsAreFollowedGentlyAndFallsQuickly) {
    const FallCase cases[] = {
        {"high in a jump", kFall, 449, 0.2f},
        {"exactly 150 above the base", kFall, 450, 0.15f},
        {"low in a jump", kFall, 451, 0.5f},
        {"falling below the base", 5, 700, 0.5f},
        {"double jump high", 4, 300, 0.2f},
        {"air attack low", 11, 590, 0.5f},
        {"hurt, any height", kHurt, 300, 0.15f},
        {"walking, any height", kWalk, 300, 0.15f},
    };
    for (const FallCase& c : cases) {
        m_hero.m_vPos.y = 600;
        Pose(kStand, false);
        m_camera.SetCamera(&m_hero);
        // This standing frame records 600 as the base. The pose must change before the hero's
        // height does, or the base would follow the hero and the height difference would vanish.
        m_camera.OnTransform();  // base 600
        Pose(c.motion, false);
        m_hero.m_vPos.y = c.heroY;
        const float before = m_camera.m_vPos.y;
        m_camera.OnTransform();
        EXPECT_NEAR(m_camera.m_vPos.y - before, 0.4f * c.rateY * (c.heroY - 480 - before), 1e-3f) << c.name;
    }
}

TEST_F(WorldCamera, TheBaseHeightFollowsOnlyStandingWalkingLandingAndAttacking) {
    const struct {
        int motion;
        bool updates;
    } cases[] = {{kStand, true}, {kWalk, true}, {kLand, true}, {kAttack, true}, {kAttack3, true},
                 {kFall, false}, {4, false},    {5, false},    {11, false},     {kHurt, false}, {2, false}};
    m_camera.SetCamera(&m_hero);
    for (const auto& c : cases) {
        // 111 is a marker unlike the hero's height of 600, so a kept base can be told from an
        // updated one.
        m_camera.m_fBaseY = 111;
        Pose(c.motion, false);
        m_camera.OnTransform();
        EXPECT_FLOAT_EQ(m_camera.m_fBaseY, c.updates ? m_hero.m_vPos.y : 111.0f) << c.motion;
    }
}

TEST_F(WorldCamera, TheThirdAttackEasesTheDepthTowards710AndBack) {
    m_camera.SetCamera(&m_hero);
    Pose(kAttack3, false);
    float depth = 600;
    for (int i = 0; i < 10; ++i) {
        m_camera.OnTransform();
        depth += (710 - depth) * 0.1f;
        EXPECT_NEAR(CXGeometry::PROJ_AXIS_Z, depth, 1e-3f) << i;
    }
    // The same easing in closed form: the gap of 110 shrinks by a factor of 0.9 a frame, leaving
    // about 38.35 after ten frames and a depth near 671.65.
    EXPECT_NEAR(CXGeometry::PROJ_AXIS_Z, 710 - 110 * std::pow(0.9f, 10.0f), 1e-2f);
    Pose(kStand, false);
    for (int i = 0; i < 5; ++i) {
        m_camera.OnTransform();
        depth -= (depth - 600) * 0.1f;
        EXPECT_NEAR(CXGeometry::PROJ_AXIS_Z, depth, 1e-3f) << i;
    }
}

// Unlimited, the camera would settle at 100 - 540 = -440 and 200 - 480 = -280. Both coordinates
// stop at 0 instead, so the hero's screen position equals its world position.
TEST_F(WorldCamera, TheViewStopsAtTheWorldsLeftAndTopEdges) {
    m_hero.m_vPos = PVRTVec3(100, 200, 0);
    m_camera.SetCamera(&m_hero);
    Run(300);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.x, 0);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.y, 0);
    EXPECT_FLOAT_EQ(ScreenX(), 100);  // further left than the usual 540
    EXPECT_FLOAT_EQ(ScreenY(), 200);
}

TEST_F(WorldCamera, WithoutATargetNothingMovesNotEvenTheDepth) {
    m_camera.m_vPos = PVRTVec3(300, 50, 0);
    // 650 lies between rest and the attack depth, so easing in either direction would show.
    CXGeometry::PROJ_AXIS_Z = 650;
    Run(10);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.x, 300);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.y, 50);
    EXPECT_FLOAT_EQ(CXGeometry::PROJ_AXIS_Z, 650);
}

TEST_F(WorldCamera, WaitingAtAPitTheCameraStandsButTheDepthStillEases) {
    m_camera.SetCamera(&m_hero);
    Run(300);
    const PVRTVec3 settled = m_camera.m_vPos;
    m_camera.m_bFollow = 0;
    Pose(kAttack3, true);
    m_hero.m_vPos = PVRTVec3(2500, 900, 0);
    m_camera.OnTransform();
    EXPECT_FLOAT_EQ(m_camera.m_vPos.x, settled.x);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.y, settled.y);
    // One frame of easing from 600 gives 600 + 0.1 * 110 = 611, although m_bFollow is 0.
    EXPECT_NEAR(CXGeometry::PROJ_AXIS_Z, 611, 1e-3f);
    EXPECT_NEAR(m_camera.m_vFocus.x, settled.x + 640, 1e-3f);
}

TEST_F(WorldCamera, WithoutHorizontalFollowingOnlyTheHeightIsFollowed) {
    m_camera.SetCamera(&m_hero);
    Run(300);
    m_camera.m_bFollowX = 0;
    const PVRTVec3 settled = m_camera.m_vPos;
    m_hero.m_vPos = PVRTVec3(2600, 700, 0);
    Run(300);
    EXPECT_FLOAT_EQ(m_camera.m_vPos.x, settled.x);
    EXPECT_NEAR(ScreenY(), 480, 0.01f);
}

TEST_F(WorldCamera, DestroyingTheCameraPutsTheDepthBackAtRest) {
    {
        CXRenderCamera camera;
        camera.SetCamera(&m_hero);
        Pose(kAttack3, false);
        camera.OnTransform();
        // Makes sure the depth has really moved, since otherwise the check after the scope would
        // pass without the destructor doing anything.
        EXPECT_NE(CXGeometry::PROJ_AXIS_Z, 600);
    }
    EXPECT_EQ(CXGeometry::PROJ_AXIS_Z, 600);
}

}  // namespace
