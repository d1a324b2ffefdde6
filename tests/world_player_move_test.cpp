/*
 * Drives characters over a flat text map one world frame at a time and checks where they end up,
 * which motion they show and what they make. Step drops the touches and clears the tap after its
 * frame, while JumpOf runs bare frames and clears the tap itself, so that it can record the state
 * after each one. Tables that make a new hero per row end the row with RemoveHero, because losing
 * the hero also changes the stage and the camera. y grows downwards, so a rising hero has a
 * falling y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform_testing.h"
#include "world_player_testing.h"

namespace {

using playertest::kCell;
using playertest::kHeroSpeed;
using playertest::kLeft;
using playertest::kRight;
using playertest::kFloorY;

// A floor along row 10 (top at y 540), walls far away.
const std::vector<std::string> kFlat = {
    "", "", "", "", "", "", "", "", "", "",
    "##############################################",
};

class PlayerMove : public playertest::PlayerWorld {};

// One jump from standing, frame by frame after the tap.
struct Track {
    // The vectors run in parallel: index i holds the state after frame i + 1, so y[0] is already
    // the result of the tap's own frame.
    std::vector<float> y, x, speed;
    std::vector<int> motion;
    int riseFrames = 0;
};

// The tap is the first frame's; the HUD clears it after drawing.
Track JumpOf(const std::function<void()>& frame, CXRenderUI& hud, CXPlayer* hero, int frames) {
    Track t;
    // One frame alone may see the tap. Left set, it would ask for another jump in the frames after
    // it and spoil the track.
    hud.m_XControlState.m_bTap = 1;
    for (int i = 0; i < frames; ++i) {
        const float before = hero->m_vPos.y;
        frame();
        hud.m_XControlState.m_bTap = 0;
        t.y.push_back(hero->m_vPos.y);
        t.x.push_back(hero->m_vPos.x);
        t.speed.push_back(hero->m_fJumpSpeed);
        t.motion.push_back(hero->m_XRenderDESC.m_iSprite);
        if (hero->m_vPos.y < before) ++t.riseFrames;
    }
    return t;
}

TEST_F(PlayerMove, ATapOnFlatGroundJumpsAndLandsAtTheSameHeight) {
    struct Case {
        const char* name;
        int held;      // button held while walking before the tap, -1 none
        float drift;   // sign of the x movement during the jump
    };
    const Case cases[] = {
        {"straight up", -1, 0.0f},
        {"walking right", kRight, 1.0f},
        {"walking left", kLeft, -1.0f},
    };
    MakeMap(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXPlayer* hero = Hero(PVRTVec3(1200, kFloorY, 0));
        Step();
        if (c.held >= 0) Hold(c.held);
        Step(2);
        // The buttons are let go before the tap, so the drift checked below is carried over from
        // the walk and not steered in the air.
        ReleaseAll();
        ASSERT_EQ(hero->m_vPos.y, kFloorY);
        const float x0 = hero->m_vPos.x;
        Track t = JumpOf([this] { Frame(); }, hud(), hero, 40);
        // Eight frames up, then down onto the same floor, landing.
        EXPECT_EQ(t.riseFrames, 8);
        // Frame 0 has no earlier entry and is compared with the floor, so the very frame of the
        // tap must already lift the hero.
        for (int i = 0; i < 8; ++i) EXPECT_LT(t.y[i], i == 0 ? kFloorY : t.y[i - 1]) << i;
        EXPECT_EQ(t.motion[0], CXPlayer::ID_MOTION_JUMP);
        EXPECT_EQ(t.y.back(), kFloorY);
        EXPECT_LT(*std::min_element(t.y.begin(), t.y.end()), kFloorY - 150.0f);
        for (float v : t.speed) EXPECT_LE(v, 50.0f);
        // The landing motion is searched for in the whole track, since it may have given way to
        // another one by the last frame.
        EXPECT_NE(std::find(t.motion.begin(), t.motion.end(), CXPlayer::ID_MOTION_LAND), t.motion.end());
        // Multiplying by the drift's sign lets one check serve both directions: a move of -120 to
        // the left gives 120, which is over 100.
        const float moved = t.x.back() - x0;
        if (c.drift == 0.0f)
            EXPECT_EQ(moved, 0.0f);
        else
            EXPECT_GT(moved * c.drift, 100.0f);
        RemoveHero(hero);
    }
}

// Pairs of rows sit on either side of each limit: a fall takes the second jump while m_fJumpDown
// is below 350, a rise while m_fJumpUp is above 10.
TEST_F(PlayerMove, ASecondJumpIsTakenOnlyInsideItsWindow) {
    struct Case {
        const char* name;
        int motion;
        float up, down;
        bool second;
    };
    const Case cases[] = {
        {"falling at 349", CXPlayer::ID_MOTION_FALL, 0, 349, true},
        {"falling at 350", CXPlayer::ID_MOTION_FALL, 0, 350, false},
        {"steered fall at 349", CXPlayer::ID_MOTION_FALL_STEER, 0, 349, true},
        {"falling in another motion", CXPlayer::ID_MOTION_STAND, 0, 300, false},
        {"rising at 10.5", CXPlayer::ID_MOTION_JUMP, 10.5f, 0, true},
        {"rising at 10", CXPlayer::ID_MOTION_JUMP, 10, 0, false},
    };
    MakeMap(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At y 100 the floor is 440 away, which keeps the landing from interfering with the tap.
        CXPlayer* hero = Hero(PVRTVec3(600, 100, 0));  // high above the floor
        // The first update does the hero's set-up, so it has to run before the motion and the jump
        // angles are forced.
        Step();
        hero->SetMotion(c.motion);
        hero->m_fJumpUp = c.up;
        hero->m_fJumpDown = c.down;
        // Asked for in the fall, it starts at once; in the rise it waits past 120 degrees.
        const Track t = JumpOf([this] { Frame(); }, hud(), hero, 12);
        const bool second = std::find(t.motion.begin(), t.motion.end(), CXPlayer::ID_MOTION_JUMP2) != t.motion.end();
        EXPECT_EQ(second, c.second);
        RemoveHero(hero);
    }
}

TEST_F(PlayerMove, ButtonsFollowTouchesWithinReachAndExcludeEachOther) {
    // The built-in layout: left button (0, 540, 180, 180), right (180, 540, 180, 180).
    struct Event {
        int phase;
        float x, y;
    };
    struct Case {
        const char* name;
        // The outer vector is the sequence of frames, the inner one the touches that arrive within
        // a frame.
        std::vector<std::vector<Event>> frames;
        int left, right;
        float leftX;  // the stored point of the left button
    };
    constexpr int B = XTouchControl::ID_TOUCH_BEGAN, M = XTouchControl::ID_TOUCH_MOVED, E = XTouchControl::ID_TOUCH_ENDED;
    // Reach is measured from the stored point, which follows the finger. In the followed row the
    // press at 90 moves to 170; the end at 460 is then 290 away and releases, though it is 370
    // from the first press.
    const Case cases[] = {
        {"press left", {{{B, 90, 630}}}, 1, 0, 90},
        {"a move onto the button presses it", {{{M, 90, 630}}}, 1, 0, 90},
        {"press right", {{{B, 270, 630}}}, 0, 1, 0},
        {"right after left releases left", {{{B, 90, 630}}, {{B, 270, 630}}}, 0, 1, 0},
        {"left after right releases right", {{{B, 270, 630}}, {{B, 90, 630}}}, 1, 0, 90},
        {"a move 299 away follows", {{{B, 90, 630}}, {{M, 389, 630}}}, 1, 0, 389},
        {"a move 300 away is ignored", {{{B, 90, 630}}, {{M, 390, 630}}}, 1, 0, 90},
        {"an end 299 away releases", {{{B, 90, 630}}, {{E, 389, 630}}}, 0, 0, 0},
        {"an end 300 away keeps it", {{{B, 90, 630}}, {{E, 390, 630}}}, 1, 0, 90},
        {"followed, then released near the new point", {{{B, 90, 630}}, {{M, 170, 630}}, {{E, 460, 630}}}, 0, 0, 0},
        {"a move across the right button takes it", {{{B, 90, 630}}, {{M, 300, 630}}}, 0, 1, 0},
        {"a touch outside presses nothing", {{{B, 700, 630}}}, 0, 0, 0},
    };
    MakeMap(kFlat);
    CXPlayer* hero = Hero(PVRTVec3(1200, kFloorY, 0));
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One hero serves the whole table, so a button left pressed by the row before has to be
        // cleared here.
        ReleaseAll();
        for (const std::vector<Event>& frame : c.frames) {
            for (const Event& e : frame) Touch(e.phase, e.x, e.y);
            Step();
        }
        const XControlState& control = hud().m_XControlState;
        EXPECT_EQ(control.m_XButton[kLeft].m_bPress, c.left);
        EXPECT_EQ(control.m_XButton[kRight].m_bPress, c.right);
        EXPECT_EQ(control.m_XButton[kLeft].m_fX, c.leftX);
    }
    ASSERT_NE(hero, nullptr);
}

TEST_F(PlayerMove, ControlsAreClearedWhenPlayStopsAndKeptWhilePaused) {
    MakeMap(kFlat);
    CXPlayer* hero = Hero(PVRTVec3(1200, kFloorY, 0));
    Step();
    Hold(kLeft);
    hud().m_bPause = 1;
    // This touch lies on the right button and would release the left one during play; both staying
    // as they were shows that the pause ignored it.
    Touch(XTouchControl::ID_TOUCH_BEGAN, 270, 630);
    Step();
    EXPECT_EQ(hud().m_XControlState.m_XButton[kLeft].m_bPress, 1);
    EXPECT_EQ(hud().m_XControlState.m_XButton[kRight].m_bPress, 0);
    // The pause is lifted first, so that the clearing below can only come from m_bPlaying.
    hud().m_bPause = 0;
    stage().m_bPlaying = 0;
    Touch(XTouchControl::ID_TOUCH_BEGAN, 270, 630);
    Step();
    EXPECT_EQ(hud().m_XControlState.m_XButton[kLeft].m_bPress, 0);
    EXPECT_EQ(hud().m_XControlState.m_XButton[kRight].m_bPress, 0);
    ASSERT_NE(hero, nullptr);
}

TEST_F(PlayerMove, TheHeroWalksByItsButtonsAndRightWinsWhenBothAreHeld) {
    struct Case {
        const char* name;
        bool left, right;
        float dx;
        int flip;
    };
    const Case cases[] = {
        {"left", true, false, -kHeroSpeed, 1},
        {"right", false, true, kHeroSpeed, 0},
        {"both", true, true, kHeroSpeed, 0},
        {"none", false, false, 0, 0},
    };
    MakeMap(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXPlayer* hero = Hero(PVRTVec3(1200, kFloorY, 0));
        Step();
        ReleaseAll();
        // Hold writes the pressed flag directly. Touches could not set up the row with both, since
        // pressing one button by touch releases the other.
        if (c.left) Hold(kLeft);
        if (c.right) Hold(kRight);
        const float x0 = hero->m_vPos.x;
        Step(5);
        // Exact comparison works because the positions and speeds are whole numbers: five frames
        // at 10 give 50, with the first frame already at full speed.
        EXPECT_EQ(hero->m_vPos.x - x0, 5 * c.dx);
        EXPECT_EQ(hero->m_vPos.y, kFloorY);
        EXPECT_EQ(hero->m_XRenderDESC.m_iFlip, c.flip);
        EXPECT_EQ(hero->m_XRenderDESC.m_iSprite, c.dx == 0 ? CXPlayer::ID_MOTION_STAND : CXPlayer::ID_MOTION_WALK);
        ReleaseAll();
        RemoveHero(hero);
    }
}

TEST_F(PlayerMove, AFallingHeroStaysPutWhileThePauseMenuIsOpen) {
    MakeMap(kFlat);
    CXPlayer* hero = Hero(PVRTVec3(600, 200, 0), true);
    Step(2);
    ASSERT_EQ(hero->m_XRenderDESC.m_iSprite, CXPlayer::ID_MOTION_FALL);
    const PVRTVec3 at = hero->m_vPos;
    hud().m_bPause = 1;
    Step(5);
    EXPECT_EQ(hero->m_vPos.x, at.x);
    EXPECT_EQ(hero->m_vPos.y, at.y);
    hud().m_bPause = 0;
    // Thirty frames are enough to fall the rest of the way, and the hero must end exactly on the
    // floor's edge, not inside it.
    Step(30);
    EXPECT_EQ(hero->m_vPos.y, kFloorY);
}

TEST_F(PlayerMove, AKnockedBackEnemyIsPushedAgainstItsFacing) {
    MakeMap(kFlat);
    for (int flip : {0, 1}) {
        SCOPED_TRACE(flip);
        CXPlayer* enemy = Enemy(PVRTVec3(1200, kFloorY, 0));
        Step();
        enemy->m_XRenderDESC.m_iFlip = flip;
        enemy->SetMotion(CXPlayer::ID_MOTION_HURT);
        enemy->m_fKnockBack = 10;
        Step();
        // Flip 0 faces right, so a knock-back of 10 takes the enemy from 1200 to 1190; flip 1
        // mirrors it to 1210.
        EXPECT_EQ(enemy->m_vPos.x, flip == 0 ? 1190.0f : 1210.0f);
        enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Step();
    }
}

TEST_F(PlayerMove, AfterAClearTheHeroRunsToTheExitJumpsInAndVanishes) {
    MakeMap(kFlat);
    CXPlayer* hero = Hero(PVRTVec3(600, kFloorY, 0));
    Box(CXIDObject::ID_BOX_EXIT, PVRTVec3(1300, kFloorY, 0));
    Step();
    stage().m_iGameOverType = CXStageManager::ID_GAMEOVER_CLEAR;
    stage().m_bPlaying = 0;
    const float x0 = hero->m_vPos.x;
    Step();
    // The run to the exit goes at 20 a frame, twice the walking speed, and begins in the first
    // frame after the clear.
    EXPECT_EQ(hero->m_vPos.x - x0, 20.0f);
    bool jumped = false;
    // The exit is 700 away, 35 frames at that speed; the limit of 60 leaves time for the jump and
    // ends the loop if the hero never vanishes.
    for (int i = 0; i < 60 && hero->m_bVisible; ++i) {
        Step();
        // Once seen, the rise stays noted, whatever m_fJumpUp holds when the loop ends.
        jumped = jumped || hero->m_fJumpUp != 0.0f;
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(hero->m_bVisible, 0);
    EXPECT_EQ(camera().m_bFollowX, 0);
    const auto& fx = manager().m_listXObj[CXObjManager::ID_LIST_FX];
    EXPECT_EQ(std::count_if(fx.begin(), fx.end(), [](const CXObj* o) { return o->m_iID == 242; }), 1);
}

TEST_F(PlayerMove, TheFirstUpdateFillsTheHerosModuleKeysAndMakesItsCompanions) {
    MakeMap(kFlat);
    // Pet and boost are set before the hero's first update, because that is when the companion is
    // made and the hit points are worked out.
    server().m_XUserInfo.m_iMyPet = 2;
    server().m_bBoostItem[0] = 1;  // one more hit point
    CXPlayer* hero = Hero(PVRTVec3(600, kFloorY, 0));
    hero->CreateModule(3);
    Step();
    EXPECT_EQ(hero->m_pModule[0].x, 10.0f);
    EXPECT_EQ(hero->m_pModule[0].y, 1195.0f);
    EXPECT_EQ(hero->m_pModule[2].x, 296.0f);
    EXPECT_EQ(hero->m_pModule[2].y, 1089.0f);
    EXPECT_EQ(hero->m_bModule, 1);
    ASSERT_NE(hero->m_pXPet, nullptr);
    EXPECT_EQ(hero->m_pXPet->m_iID, CXIDObject::ID_PET01 + 2);
    ASSERT_NE(hero->m_pXShadow, nullptr);
    EXPECT_EQ(hero->m_pXShadow->m_iID, CXIDObject::ID_FX_SHADOW);
    // Record 3, energy level 1 (the new player's), the boost: 4; saved in the run state too.
    EXPECT_EQ(hero->m_fMaxHP, 4.0f);
    EXPECT_EQ(hero->m_fHP, 4.0f);
    EXPECT_EQ(server().m_fSaveHP, 4.0f);
}

TEST_F(PlayerMove, APetIndexPastTheCatalogueMakesNoPet) {
    MakeMap(kFlat);
    // 13 is the last index with a pet and 14 the first without; 20 and -1 lie well past and below
    // the range.
    for (const int pet : {13, 14, 20, -1}) {
        SCOPED_TRACE(pet);
        server().m_XUserInfo.m_iMyPet = pet;
        // A new capture for each row keeps the errors of earlier rows out of the count.
        pftest::LogCapture log;
        CXPlayer* hero = Hero(PVRTVec3(600, kFloorY, 0));
        Step();
        const bool known = pet >= 0 && pet <= 13;
        // An assertion that stops the test, since the next check reads through the pet pointer.
        ASSERT_EQ(hero->m_pXPet != nullptr, known);
        if (known) {
            EXPECT_EQ(hero->m_pXPet->m_iID, CXIDObject::ID_PET01 + pet);
        }
        const auto errors = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.find("out of range") != std::string::npos;
        });
        EXPECT_EQ(errors, known ? 0 : 1);
        RemoveHero(hero);
    }
}

}  // namespace
