/*
 * Checks the per-frame rules of the stage manager: how a stage ends, how a run is booked, how the
 * hero returns from a pit and when rain falls. The fixture builds the world, puts the hero under
 * the camera and lends the render engine a view. Tests write state straight into the stage
 * manager, the server and the view, call Update to run a number of steps, then read the results
 * from the same objects. Table-driven tests assign a fresh stage manager for each case, while
 * server state carries over unless the case sets it.
 */
#include <string>
#include <vector>

#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "platform/services/DirFileSystem.h"
#include "save/CXFileIO.h"
#include "save/CXSaveFile.h"
#include "platform_testing.h"
#include "world/CXStageManager.h"
#include "world_fx_testing.h"

namespace {

using SM = CXStageManager;

constexpr int kRainSheet = 191;

// The stage manager with a hero under the camera, the game server's run
// state, the save files on a scratch folder and a battle view whose next
// view the tests set.
class StageManagerTest : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        // Installed before the base set-up, so whatever is created from there on finds the scratch
        // folder as its file service and no real save is touched.
        pf::Director::get().services().files = std::make_unique<pf::DirFileSystem>(m_dir.path(), m_dir.path());
        WorldFixture::SetUp();
        m_systems->Create(SystemsSlot::StageManager);
        AddSheet(kRainSheet, {{1, 1}});
        m_view.m_iViewID = CXViewEntry::ID_VIEW_BATTLE;
        // The engine holds a plain pointer to a fixture member, so TearDown has to clear it before
        // the fixture goes away; otherwise the next test would start with a dangling view.
        CXRenderEngine::m_pView = &m_view;
    }
    void TearDown() override {
        CXRenderEngine::m_pView = nullptr;
        WorldFixture::TearDown();
    }

    // Returns a reference, so `stage() = CXStageManager()` resets the live manager in place and
    // the systems' pointer to it stays good.
    CXStageManager& stage() { return *m_systems->m_pXStageManager; }

    // One call of OnTransform is one frame. Only the stage manager is stepped here, so tests set
    // other inputs, such as the hero's tick, by hand.
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) stage().OnTransform();
    }

    // The hero as the hero spawner leaves it: in list 10, the camera's target.
    CXPlayer* AddHero(PVRTVec3 pos = PVRTVec3(500, 400, 0)) {
        CXPlayer* hero = AddCharacter(CXIDObject::ID_PLAYER01, CXObjManager::ID_LIST_HERO, pos);
        hero->m_bPlayer = 1;
        camera().SetCamera(hero);
        return hero;
    }

    // Looks in one list only. Rain is spread over two lists, so a full count needs two calls. The
    // pointers are borrowed and must not be used after the manager's Release.
    std::vector<CXObj*> Raindrops(int list) {
        std::vector<CXObj*> drops;
        for (CXObj* obj : manager().m_listXObj[list])
            if (obj->m_iID == CXIDObject::ID_FX_RAIN) drops.push_back(obj);
        return drops;
    }

    pftest::TempDir m_dir;
    CXViewEntry m_view;
};

TEST_F(StageManagerTest, ClearAdvancesTheStageOnceAndRenewsTheContinues) {
    const struct {
        // The last pair is the upper limit: clearing stage 25 leaves the run at 25.
        int stage, next;
    } cases[] = {{0, 1}, {9, 10}, {24, 25}, {25, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        stage() = CXStageManager();
        server().m_iStage = c.stage;
        server().m_iGameContinue = 1;
        Update();
        stage().m_iGameOverType = SM::ID_GAMEOVER_CLEAR;
        // Standing on the goal sets the type again every frame.
        for (int i = 0; i < 5; ++i) {
            stage().m_iGameOverType = SM::ID_GAMEOVER_CLEAR;
            Update();
        }
        EXPECT_EQ(server().m_iStage, c.next);
        EXPECT_EQ(server().m_iGameContinue, CXGameServer::ID_GAME_CONTINUE);
        // The first Update ran without an end type and did not count, so only the five later
        // frames show. The stage number moved by one although the type was set again on each of
        // them.
        EXPECT_EQ(stage().m_nResultFrame, 5);
        EXPECT_EQ(stage().m_bPlaying, 0);
    }
    // A clear books nothing: the next stage follows, not the shop.
    EXPECT_EQ(server().m_XUserInfo.m_iHistage, 0);
}

TEST_F(StageManagerTest, LeavingForTheShopBooksTheRunOnce) {
    server().m_XUserInfo.m_iGold = 100;
    server().m_XUserInfo.m_iHiscore = 50;
    server().m_iStage = 4;
    server().m_pResultValue[0] = 1234.9f;
    server().m_pResultValue[1] = 30.0f;
    server().m_fGoldPet = 12.5f;
    stage().m_iGameOverType = SM::ID_GAMEOVER_LEAVE;
    Update(3);  // the HUD has not asked for the shop yet
    EXPECT_EQ(server().m_XUserInfo.m_iGold, 100);

    m_view.m_iNextViewID = CXViewEntry::ID_VIEW_SHOP;
    // Ten frames with the shop as next view, yet one booking: if each frame booked, gold would
    // reach 100 + 10 * 42 = 520 instead of 142.
    Update(10);  // the fade-out frames
    EXPECT_EQ(stage().m_bResultSent, 1);
    EXPECT_EQ(server().m_XUserInfo.m_iGold, 142);  // 100 + trunc(30 + 12.5), once
    // The result 1234.9 loses its fraction and replaces the lower old score of 50.
    EXPECT_EQ(server().m_XUserInfo.m_iHiscore, 1234);
    EXPECT_EQ(server().m_XUserInfo.m_iHistage, 4);
    // What the shop reads back: the progress file.
    auto* progress = m_games->m_pXFileIO->m_pFileGameData;
    // Loads again from disk, so the checks below prove that the booking was saved and not just
    // changed in memory.
    progress->OnLoad();
    EXPECT_EQ(progress->m_pData->m_XUserInfo.m_iGold, 142);
    EXPECT_EQ(progress->m_pData->m_XUserInfo.m_iHistage, 4);
}

TEST_F(StageManagerTest, GameOverWithoutContinuesLeftAllowsNone) {
    const struct {
        int continues;
        int type;
    } cases[] = {{3, SM::ID_GAMEOVER_CONTINUE}, {1, SM::ID_GAMEOVER_CONTINUE}, {0, SM::ID_GAMEOVER_OVER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.continues);
        stage() = CXStageManager();
        server().m_iGameContinue = c.continues;
        stage().m_iGameOverType = SM::ID_GAMEOVER_CONTINUE;
        Update();
        EXPECT_EQ(stage().m_iGameOverType, c.type);
        EXPECT_EQ(stage().m_nResultFrame, 1);
    }
}

TEST_F(StageManagerTest, PlayingStopsForGoodWithAnEndAndForAWhileAfterAPit) {
    AddHero();
    Update(3);
    EXPECT_EQ(stage().m_bPlaying, 1);
    EXPECT_EQ(stage().m_nResultFrame, 0);

    // A pit: paused, then playing again.
    stage().m_nRestart = 1;
    Update();
    EXPECT_EQ(stage().m_bPlaying, 0);
    // With the single step above this makes kRestartFrames steps, the full length of the pause.
    Update(SM::kRestartFrames - 1);
    EXPECT_EQ(stage().m_bPlaying, 1);
    EXPECT_EQ(stage().m_nRestart, 0);

    // A stage that ends while the hero waits stays ended.
    stage().m_nRestart = 1;
    Update(10);
    stage().m_iGameOverType = SM::ID_GAMEOVER_LIFE;
    // The pause runs out during these steps, but the end timer counts all of them, including those
    // spent waiting. Finishing the pause must not set the playing flag again.
    Update(SM::kRestartFrames);
    EXPECT_EQ(stage().m_nRestart, 0);
    EXPECT_EQ(stage().m_bPlaying, 0);
    EXPECT_EQ(stage().m_nResultFrame, SM::kRestartFrames);

    // The HUD restarts the end timer; it counts again from the next step.
    stage().m_iGameOverType = SM::ID_GAMEOVER_LEAVE;
    stage().m_nResultFrame = 0;
    Update(2);
    EXPECT_EQ(stage().m_nResultFrame, 2);
    EXPECT_EQ(stage().m_bPlaying, 0);
}

TEST_F(StageManagerTest, PitBringsTheHeroBackAtTheHighestReachedCheckpoint) {
    // A hero spawner keeps a drawing depth as its z; the hero comes back in its own plane.
    const PVRTVec3 spawn(100, 500, 1155);
    struct Case {
        const char* name;
        std::vector<int> reached;
        PVRTVec3 at;
    };
    // Indices count from zero: {1, 3} picks index 3 at x 1300. In {2, 4} the higher index 4 has a
    // zero position, so index 2 at x 900 is used.
    const Case cases[] = {
        {"none reached: the spawn point", {}, spawn},
        {"the highest of two", {1, 3}, PVRTVec3(1300, 480, 0)},
        {"a reached checkpoint without a position is skipped", {2, 4}, PVRTVec3(900, 460, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage() = CXStageManager();
        stage().m_vRestartPos = spawn;
        const PVRTVec3 points[SM::ID_CHECKPOINT_MAX] = {
            PVRTVec3(300, 500, 0), PVRTVec3(600, 500, 0), PVRTVec3(900, 460, 0), PVRTVec3(1300, 480, 0), PVRTVec3()};
        for (int i = 0; i < SM::ID_CHECKPOINT_MAX; ++i) stage().m_XCheckPoint[i].m_vPos = points[i];
        for (int i : c.reached) stage().m_XCheckPoint[i].m_bReached = 1;

        CXPlayer* hero = AddHero(PVRTVec3(2000, 1500, 0));
        CXPlayer* pet = AddCharacter(CXIDObject::ID_PET01, CXObjManager::ID_LIST_HERO, PVRTVec3(1900, 1500, 0));
        CXPlayer* shadow = AddCharacter(CXIDObject::ID_FX_SHADOW, CXObjManager::ID_LIST_SHADOW, PVRTVec3(2000, 900, 0));
        hero->m_pXPet = pet;
        hero->m_pXShadow = shadow;
        pet->m_nGauge = 40;
        // State left over from before the fall, set to non-zero values so that the checks after
        // the return can tell a reset from a field that was never touched.
        hero->m_XRenderDESC.m_iFlip = 1;
        hero->m_fJumpDirX = -1.0f;
        hero->m_bDoubleJump = 1;
        hero->m_nInvincible = 90;
        hero->m_nHitFlash = 4;
        hero->m_iHitBlend = 3;
        // The fall into the pit, as the ground rules make it: one hit point
        // lost, the counter started.
        hero->m_fHP = 3.0f - 1.0f;
        stage().m_nRestart = 1;

        // One step short of the end: the pause still holds, the camera has let go and the hero has
        // not moved. The next single step does the whole return.
        Update(SM::kRestartFrames - 1);
        EXPECT_EQ(stage().m_bPlaying, 0);
        EXPECT_EQ(camera().m_bFollow, 0);
        EXPECT_FLOAT_EQ(hero->m_vPos.x, 2000.0f);  // still down in the pit
        Update();
        EXPECT_EQ(stage().m_bPlaying, 1);
        EXPECT_EQ(camera().m_bFollow, 1);
        EXPECT_EQ(camera().m_pXTarget, hero);
        EXPECT_FLOAT_EQ(hero->m_vPos.x, c.at.x);
        EXPECT_FLOAT_EQ(hero->m_vPos.y, c.at.y);
        EXPECT_FLOAT_EQ(hero->m_vPos.z, 0.0f);
        // The hit point was taken at the fall (3 - 1 = 2); the return neither takes another nor
        // gives it back.
        EXPECT_FLOAT_EQ(hero->m_fHP, 2.0f);
        EXPECT_FLOAT_EQ(hero->m_fJumpDown, CXPlayer::kFallStartAngle);
        EXPECT_EQ(hero->m_XRenderDESC.m_iFlip, 0);
        EXPECT_FLOAT_EQ(hero->m_fJumpDirX, 0.0f);
        EXPECT_EQ(hero->m_bDoubleJump, 0);
        EXPECT_EQ(hero->m_nInvincible, 0);
        EXPECT_EQ(hero->m_iHitBlend, 0);
        EXPECT_EQ(hero->m_nHurt, 1);
        EXPECT_FLOAT_EQ(pet->m_vPos.x, c.at.x);
        EXPECT_EQ(pet->m_nGauge, 0);
        EXPECT_FLOAT_EQ(shadow->m_vPos.y, c.at.y);
        // The camera jumped to the hero.
        EXPECT_FLOAT_EQ(camera().m_vFocus.x, c.at.x);
        // Empties the lists so that the next case finds only its own hero, pet and shadow. AddHero
        // gives the camera a new target before the next step uses it.
        manager().Release();
    }
}

// The hero's return is skipped when there is nobody to bring back, but the counter must still run
// out, or the stage would stay paused.
TEST_F(StageManagerTest, PitWithoutAHeroOnlyEndsThePause) {
    stage().m_nRestart = 1;
    Update(SM::kRestartFrames);
    EXPECT_EQ(stage().m_nRestart, 0);
    EXPECT_EQ(stage().m_bPlaying, 1);
}

TEST_F(StageManagerTest, RainFallsOnlyOnTheRainyStageAroundTheHero) {
    const struct {
        int stage;
        int flip;
        int drops;
    } cases[] = {{9, 0, 0}, {10, 0, 6}, {10, 1, 6}, {11, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " flip " << c.flip);
        stage() = CXStageManager();
        server().m_iStage = c.stage;
        CXPlayer* hero = AddHero(PVRTVec3(2000, 800, 0));
        hero->m_XRenderDESC.m_iFlip = c.flip;
        for (int t = 0; t < 6; ++t) {
            // The tick picks the list for each drop. Ticks 0 to 5 give six drops, one per step:
            // two go behind at ticks 0 and 3, and the other four in front.
            hero->m_nCurTick = t;
            Update();
        }
        const std::vector<CXObj*> behind = Raindrops(CXObjManager::ID_LIST_BOX1);
        const std::vector<CXObj*> front = Raindrops(CXObjManager::ID_LIST_FX);
        EXPECT_EQ(behind.size() + front.size(), static_cast<size_t>(c.drops));
        if (c.drops) {
            EXPECT_EQ(behind.size(), 2u);  // ages 0 and 3
        }
        // The rain area is centred 400 ahead of the way the hero faces. From x 2000 it spans 1650
        // to 3150 unflipped and 850 to 2350 flipped; the height is 250 to 350 either way.
        const float ahead = c.flip ? -400.0f : 400.0f;
        for (const std::vector<CXObj*>* list : {&behind, &front}) {
            for (const CXObj* drop : *list) {
                EXPECT_GE(drop->m_vPos.x, 2000 + ahead - 750);
                EXPECT_LT(drop->m_vPos.x, 2000 + ahead + 750);
                EXPECT_GE(drop->m_vPos.y, 800 - 550);
                EXPECT_LT(drop->m_vPos.y, 800 - 450);
                EXPECT_GE(drop->m_vVelocity.x, -10.0f);
                EXPECT_LE(drop->m_vVelocity.x, -7.0f);
                EXPECT_GE(drop->m_vVelocity.y, 5.0f);
                EXPECT_LE(drop->m_vVelocity.y, 8.0f);
            }
        }
        manager().Release();
    }
    // Without a target nothing falls, even on the rainy stage.
    stage() = CXStageManager();
    server().m_iStage = 10;
    // Also drops the pointer to the last case's hero, which Release has already taken out of the
    // lists.
    camera().SetCamera(nullptr);
    Update(3);
    // The weather flag follows the stage number alone; the missing target stops the drops, not the
    // flag.
    EXPECT_EQ(stage().m_bWeather, 1);
    EXPECT_TRUE(Raindrops(CXObjManager::ID_LIST_FX).empty());
}

}  // namespace
