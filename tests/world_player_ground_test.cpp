/*
 * Places a hero or an enemy on small text maps, runs the world frame by frame and checks where the
 * character ends up and which state it leaves on tiles, boxes and the stage manager. A map string
 * is one row of cells and y grows downwards, so a character standing on row 10 has its feet at
 * exactly 10 * kCell. The usual order is map, then boxes and characters, then input, then frames,
 * and the checks read object fields directly. Tests that loop over cases clear the objects or
 * remove the hero at the end of a pass, because leftovers would take part in the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world_player_testing.h"

namespace {

using playertest::kCell;
using playertest::kLeft;
using playertest::kRight;

// Both helpers advance the world themselves, so the frames they use also count for every other
// object in it.
class PlayerGround : public playertest::PlayerWorld {
protected:
    // Frames until the character stands (both jump angles 0), at most `limit`.
    void Settle(CXPlayer* c, int limit = 60) {
        // A frame runs before the first check, so a character that was just placed is not taken
        // for a standing one. Running out of frames is not reported: the function simply returns,
        // and the caller has to check the position afterwards.
        for (int i = 0; i < limit; ++i) {
            Step();
            // Zero jump angles alone are not enough; the vertical velocity must have gone as well.
            if (c->m_fJumpUp == 0.0f && c->m_fJumpDown == 0.0f && c->m_vVelocity.y == 0.0f) return;
        }
    }
    // The highest point (smallest y) over `frames` frames.
    float Apex(CXPlayer* c, int frames) {
        // Starts from the current height, so a character that only falls yields its starting y
        // rather than a lower point.
        float top = c->m_vPos.y;
        for (int i = 0; i < frames; ++i) {
            Step();
            top = std::min(top, c->m_vPos.y);
        }
        return top;
    }
};

TEST_F(PlayerGround, AFallingHeroLandsOnTheFloorAndWalksAcrossItBothWays) {
    // The ledge covers columns 10 to 19 of row 7 and the floor is row 10, so the hero dropped at
    // column 15 has five cells of ledge on its left.
    MakeMap({"", "", "", "", "", "", "",
             "..........##########....",
             "........................",
             "........................",
             "########################"});
    CXPlayer* hero = Hero(PVRTVec3(15 * kCell, 100, 0), true);
    Settle(hero);
    EXPECT_EQ(hero->m_vPos.y, 7 * kCell);
    EXPECT_EQ(hero->m_XRenderDESC.m_iSprite, CXPlayer::ID_MOTION_LAND);
    // Tile seams do not drop it, either way.
    for (int button : {kLeft, kRight, kLeft}) {
        Hold(button);
        // The height is compared in every frame, since a drop at a seam could be corrected one
        // frame later and would not show at the end.
        for (int i = 0; i < 12; ++i) {
            Step();
            EXPECT_EQ(hero->m_vPos.y, 7 * kCell);
            EXPECT_EQ(hero->m_fJumpDown, 0.0f);
        }
        ReleaseAll();
    }
    // Walking off the ledge's left end: a fall, then the lower floor.
    Hold(kLeft);
    // Stops in the first frame in which the height changes; the limit of 40 keeps a hero that
    // never leaves the ledge from looping forever.
    for (int i = 0; i < 40 && hero->m_vPos.y == 7 * kCell; ++i) Step();
    ReleaseAll();
    // The ledge ends at x = 10 * kCell. The fall may begin up to 35 units before the hero's x
    // reaches that edge, but not earlier.
    EXPECT_LT(hero->m_vPos.x, 10 * kCell + 35);
    Settle(hero);
    EXPECT_EQ(hero->m_vPos.y, 10 * kCell);
}

TEST_F(PlayerGround, SlopesCarryAWalkerUpAndDownAndStopAtTheirHalves) {
    struct Case {
        const char* name;
        std::string row;  // row 9, above the floor at row 10
        float startCol;
        int button;
        // The names refer to the number, not to the height on screen: lowest is the smaller y, the
        // ledge top, and highest is the floor.
        float lowest, highest;  // bounds of y while on the slope
    };
    // In the first row the slope fills columns 4 and 5 and the ledge starts at column 6, so y goes
    // from 10 cells to 9 over two tiles. The second row mirrors this, with the slope in columns 8
    // and 9 and the walker coming from the right.
    const Case cases[] = {
        {"rising right, walked up", "....ab########", 1.5f, kRight, 9 * kCell, 10 * kCell},
        {"rising left, walked up", "########dc....", 12.5f, kLeft, 9 * kCell, 10 * kCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMap({"", "", "", "", "", "", "", "", "", c.row, "##############"});
        CXPlayer* hero = Hero(PVRTVec3(c.startCol * kCell, 10 * kCell, 0));
        Step();
        Hold(c.button);
        std::vector<float> ys;
        for (int i = 0; i < 70; ++i) {
            Step();
            ys.push_back(hero->m_vPos.y);
        }
        ReleaseAll();
        // Up the slope and onto the ledge at its top, never below the floor.
        for (float y : ys) {
            EXPECT_LE(y, c.highest);
            EXPECT_GE(y, c.lowest);
        }
        EXPECT_EQ(ys.back(), 9 * kCell);
        // On the lower half tile the walker rises but stays below its centre.
        const bool climbed = std::any_of(ys.begin(), ys.end(), [](float y) { return y > 9.5f * kCell && y < 10 * kCell; });
        // A y strictly between 9.5 and 10 cells proves the walker was carried up gradually; a jump
        // straight from floor to ledge would satisfy the other checks.
        EXPECT_TRUE(climbed);
        manager().Release();
    }
}

TEST_F(PlayerGround, OneWayPlatformsAreLandedOnFromAboveAndPassedFromBelow) {
    MakeMap({"", "", "", "", "", "", "", "",
             "....------....",
             "..............",
             "##############"});
    CXPlayer* hero = Hero(PVRTVec3(7 * kCell, 10 * kCell, 0));
    Step();
    hud().m_XControlState.m_bTap = 1;
    Step();
    bool above = false;
    // The two results tell the failures apart: a platform that blocks from below leaves above
    // false, and one that does not catch the hero leaves y at the floor, 10 cells, instead of 8.
    for (int i = 0; i < 30; ++i) {
        Step();
        above = above || hero->m_vPos.y < 8 * kCell;
        if (hero->m_fJumpDown == 0.0f && hero->m_fJumpUp == 0.0f) break;
    }
    EXPECT_TRUE(above);  // the feet passed the platform
    EXPECT_EQ(hero->m_vPos.y, 8 * kCell);
}

TEST_F(PlayerGround, ASlowDropOntoAOneWayPlatformStartsTheLandingCounter) {
    struct Case {
        float drop;  // the last frame's fall onto the platform
        int counter;
    };
    // A landing starts the counter (1) and the same update's check advances it.
    const Case cases[] = {{14.0f, 2}, {20.0f, 0}};
    MakeMap({"", "", "", "", "", "", "....------....", "", "", "", "##############"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        // The feet start drop - 2 units above the platform, so the fall would end 2 units below
        // its top. For a drop of 14 they start 12 above, the speed grows from 10 to 14, and the
        // landing has to bring them back to exactly 6 cells.
        CXPlayer* hero = Hero(PVRTVec3(7 * kCell, 6 * kCell - c.drop + 2, 0));
        hero->m_nCurTick = 1;  // past the first update
        hero->m_fJumpDown = 300;
        hero->m_fJumpSpeed = c.drop - 4;  // grows by 4 this frame, fully downwards
        hero->SetMotion(CXPlayer::ID_MOTION_FALL);
        Step();
        EXPECT_EQ(hero->m_vPos.y, 6 * kCell);
        EXPECT_EQ(hero->m_iAfterLandingDelay, c.counter);
        // Only the hero goes, because the map is laid once before the loop and serves both cases.
        RemoveHero(hero);
    }
}

TEST_F(PlayerGround, WallsStopWalkersEnemiesTurnAndOnlyEnemiesMeetEnemyWalls) {
    struct Case {
        const char* name;
        char wall;
        bool enemy;
        bool stopped;
    };
    const Case cases[] = {
        {"hero at a wall", '#', false, true},
        {"enemy at a wall", '#', true, true},
        {"enemy at an enemy wall", 'W', true, true},
        {"hero through an enemy wall", 'W', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row = "..............";
        row[8] = c.wall;
        MakeMap({"", "", "", "", "", "", "", "", "", row, "##############"});
        CXPlayer* walker = c.enemy ? Enemy(PVRTVec3(5 * kCell, 10 * kCell, 0)) : Hero(PVRTVec3(5 * kCell, 10 * kCell, 0));
        Step();
        if (!c.enemy) Hold(kRight);
        // The walker starts at column 5 and the wall stands in column 8, so 40 frames must be
        // enough to reach it and, for the hero at the enemy wall, to get past column 9.
        for (int i = 0; i < 40; ++i) {
            // Its decisions are not this test's: the enemy drifts right until it turns.
            if (c.enemy && walker->m_XRenderDESC.m_iFlip == 0) walker->m_vSlide.x = 4;
            Step();
        }
        ReleaseAll();
        const float wallLeft = 8 * kCell;
        if (c.stopped) {
            // Compares the walker's right edge, its x plus half its width, with the wall's left
            // side and tolerates an overlap of 10 units.
            EXPECT_LE(walker->m_vPos.x + walker->m_vSize.x / 2, wallLeft + 10);
        } else {
            EXPECT_GT(walker->m_vPos.x, wallLeft + kCell);
        }
        if (c.enemy) {
            EXPECT_EQ(walker->m_XRenderDESC.m_iFlip, 1);  // turned around
        }
        EXPECT_EQ(walker->m_vPos.y, 10 * kCell);
        manager().Release();
    }
}

TEST_F(PlayerGround, AHeadOnACeilingEndsTheRise) {
    MakeMap({"", "", "", "", "", "", "######", "", "", "", "######"});
    CXPlayer* hero = Hero(PVRTVec3(3 * kCell, 10 * kCell, 0));
    Step();
    hud().m_XControlState.m_bTap = 1;
    float top = hero->m_vPos.y;
    bool fell = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        top = std::min(top, hero->m_vPos.y);
        // Remembered across frames, because the hero is back on the floor with no fall left by the
        // time of the checks.
        fell = fell || hero->m_fJumpDown != 0.0f;
    }
    EXPECT_TRUE(fell);
    // The position is at the feet, so the head is y minus the height. The ceiling is row 6, whose
    // lower edge lies at 7 cells; one unit of slack is allowed.
    EXPECT_GE(top - hero->m_vSize.y, 7 * kCell - 1);  // the head never went into the ceiling row
    EXPECT_EQ(hero->m_vPos.y, 10 * kCell);
}

TEST_F(PlayerGround, GoalPitAndCheckpointTilesReportToTheStage) {
    struct Case {
        const char* name;
        char tile;
        bool player;
        float hp;
        int gameOver, restart, reached;  // reached: checkpoint index, -1 none
    };
    // The pit depends on the hit points: with 3 it counts one restart and leaves the game-over
    // type at 0, with 0 it sets the continue type and counts no restart. Goal and checkpoint
    // ignore a hero without the player flag.
    const Case cases[] = {
        {"goal", 'G', true, 3, CXStageManager::ID_GAMEOVER_CLEAR, 0, -1},
        {"goal, not the player's hero", 'G', false, 3, 0, 0, -1},
        {"pit", 'P', true, 3, 0, 1, -1},
        {"pit without hit points", 'P', true, 0, CXStageManager::ID_GAMEOVER_CONTINUE, 0, -1},
        {"checkpoint 0", '0', true, 3, 0, 0, 0},
        {"checkpoint 2", '2', true, 3, 0, 0, 2},
        {"checkpoint 4", '4', true, 3, 0, 0, 4},
        {"checkpoint, not the player's hero", '3', false, 3, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game-over type, restart count and checkpoints live in the stage manager, so without
        // a new one a result would carry over into the following cases.
        stage() = CXStageManager();
        std::string row = "..............";
        row[5] = c.tile;
        MakeMap({"", "", "", "", "", "", "", "", "", row, "##############"});
        CXPlayer* hero = Hero(PVRTVec3(5.5f * kCell, 10 * kCell, 0));
        hero->m_bPlayer = c.player;
        hero->m_nCurTick = 1;  // past the first update, which would refill the hit points
        hero->m_fHP = c.hp;
        Step();
        EXPECT_EQ(stage().m_iGameOverType, c.gameOver);
        EXPECT_EQ(stage().m_nRestart, c.restart);
        // Goes through all checkpoints, so marking a wrong one fails too; -1 matches no index and
        // demands that none is reached.
        for (int k = 0; k < CXStageManager::ID_CHECKPOINT_MAX; ++k)
            EXPECT_EQ(stage().m_XCheckPoint[k].m_bReached, k == c.reached ? 1 : 0) << k;
        manager().Release();
    }
}

TEST_F(PlayerGround, HiddenAndGlowingTilesReactToACharacterInsideThem) {
    MakeMap({"", "", "", "", "", "", "", "", "", ".....hg.......", "##############"});
    // An x of 6 cells is the seam between columns 5 and 6, so one hero touches the hidden and the
    // glowing tile together.
    Hero(PVRTVec3(6 * kCell, 9 * kCell, 0));  // feet on the tiles' top edge, above their centres
    manager().OnTransform();  // the update alone: the tiles show their reaction until their next update
    EXPECT_EQ(TileAt(9, 5)->m_bVisible, 0);
    EXPECT_EQ(TileAt(9, 6)->m_XRenderDESC.m_iBlend, 10);
}

TEST_F(PlayerGround, SpringsAndBouncePadsThrowAFallingHeroHigh) {
    MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    // A normal jump from the floor, for comparison.
    CXPlayer* ref = Hero(PVRTVec3(2 * kCell, 10 * kCell, 0));
    Step();
    hud().m_XControlState.m_bTap = 1;
    // Rise is floor height minus the smallest y, which makes it positive although y shrinks on the
    // way up.
    const float normalRise = 10 * kCell - Apex(ref, 20);
    manager().Release();
    MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});

    for (int id : {189, 187}) {
        SCOPED_TRACE(id);
        CXBox* pad = Box(id, PVRTVec3(7 * kCell, 10 * kCell, 0), PVRTVec3(108, 30, 0));
        CXPlayer* hero = Hero(PVRTVec3(7 * kCell, 10 * kCell - 200, 0), true);
        for (int i = 0; i < 30 && hero->m_fJumpUp == 0.0f; ++i) Step();
        // Stops the test here if the pad never threw the hero, since the apex checks below would
        // then measure nothing useful.
        ASSERT_NE(hero->m_fJumpUp, 0.0f);
        // Pad 189 must switch its sprite, set the deceleration to 0.5 and beat the normal jump;
        // for 187 it is enough to get more than 100 units above the floor.
        if (id == 189) {
            EXPECT_EQ(pad->m_XRenderDESC.m_iSprite, 1);
            EXPECT_EQ(hero->m_fJumpDecel, 0.5f);
            EXPECT_LT(Apex(hero, 40), 10 * kCell - normalRise);
        } else {
            EXPECT_LT(Apex(hero, 40), 10 * kCell - 100);
        }
        manager().Release();
        MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    }
}

TEST_F(PlayerGround, ConveyorsMudAndIceMoveAStandingOrWalkingHero) {
    MakeMap({"", "", "", "", "", "", "", "", "", "", "iiiiiiiiiiiiiiiiiiiiiiii##########################"});
    // Ice: walking, then letting go: the hero slides on, slower each frame, then stops.
    CXPlayer* hero = Hero(PVRTVec3(3 * kCell, 10 * kCell, 0));
    Step();
    Hold(kRight);
    Step(6);
    ReleaseAll();
    std::vector<float> xs;
    for (int i = 0; i < 30; ++i) {
        Step();
        xs.push_back(hero->m_vPos.x);
    }
    std::vector<float> steps;
    for (size_t i = 1; i < xs.size(); ++i) steps.push_back(xs[i] - xs[i - 1]);
    // The entry at index 1 is the move between the second and third frame after letting go.
    // Slowing is checked from there on, so the very first difference is left out.
    EXPECT_GT(steps[1], 0.0f);
    for (size_t i = 2; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1]);
    EXPECT_EQ(steps.back(), 0.0f);
    manager().Release();

    // A conveyor carrying left at 0.42 of the hero's speed.
    MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    CXBox* belt = Box(188, PVRTVec3(7 * kCell, 10 * kCell, 0), PVRTVec3(300, 20, 0));
    belt->m_fConveyor = -1;
    hero = Hero(PVRTVec3(7 * kCell, 10 * kCell, 0));
    // Two frames pass before x0 is taken, so the measured stretch covers only five frames of
    // steady carrying: 5 * 0.42, or 2.1 times the hero's speed, to the left.
    Step(2);
    const float x0 = hero->m_vPos.x;
    Step(5);
    EXPECT_NEAR(hero->m_vPos.x - x0, -5 * playertest::kHeroSpeed * 0.42f, 1e-3);
    EXPECT_EQ(hero->m_vPos.y, 10 * kCell);
}

TEST_F(PlayerGround, ABreakableBlockCountsItsLandingsAndThrowsTheHeroOffWhenItBreaks) {
    MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    // The block outlives the loop passes while a new hero drops each time, so its hit points run
    // down over the three landings.
    CXBox* block = Box(202, PVRTVec3(7 * kCell, 8 * kCell, 0), PVRTVec3(108, 54, 0));
    // A box's position is its bottom edge, so the surface to land on is its height, 54, further
    // up.
    const float top = 8 * kCell - 54;
    std::vector<float> hp;
    bool bounced = false;
    for (int landing = 0; landing < 3; ++landing) {
        CXPlayer* hero = Hero(PVRTVec3(7 * kCell, top - 100, 0), true);
        // The i == 0 part forces one frame even if the new hero has no fall angle yet. The loop
        // then ends on a landing or on a throw, as both clear the fall.
        for (int i = 0; i < 30 && (hero->m_fJumpDown != 0.0f || i == 0); ++i) Step();
        hp.push_back(block->m_fHP);
        bounced = hero->m_fJumpUp != 0.0f;
        // Holds for the third landing too: the throw is already set in that frame but has not
        // moved the hero yet.
        EXPECT_EQ(hero->m_vPos.y, top);
        EXPECT_EQ(bounced, landing == 2);
        RemoveHero(hero);
    }
    EXPECT_EQ(hp, (std::vector<float>{2, 1, 0}));
    EXPECT_EQ(block->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_BREAK);
}

TEST_F(PlayerGround, ABoxMovingDownCatchesACharacterItsOldPlaceCovered) {
    struct Case {
        float gap;  // feet above the box's new top
        bool caught;
    };
    // The lift moves down 20 units, so its old top was 20 above the new one. Feet at a gap of 19
    // were 1 unit inside the old place and at 20 exactly on its top, and both are caught; at 21
    // they were 1 unit clear of it.
    const Case cases[] = {{19.0f, true}, {20.0f, true}, {21.0f, false}};
    MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // Boxes move before characters: this update brings the lift down to 6 cells.
        CXBox* lift = Box(CXIDObject::ID_BOX_CRATE, PVRTVec3(7 * kCell, 6 * kCell - 20, 0));
        lift->m_vVelocity.y = 20;
        CXPlayer* hero = Hero(PVRTVec3(7 * kCell, 6 * kCell - 54 - c.gap, 0));
        hero->m_nCurTick = 1;
        hero->m_bCollideMap = 1;
        manager().OnTransform();
        EXPECT_EQ(hero->m_pXRide == lift, c.caught);
        manager().Release();
        MakeMap({"", "", "", "", "", "", "", "", "", "", "##############"});
    }
}

}  // namespace
