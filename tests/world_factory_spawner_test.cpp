// Spawners: which record a code names, when enemies appear (outside the
// player's view, the repeat period, never while the dead-hero anchor is
// followed), where heroes and objects are put, the resume after a continue;
// and the per-frame steps of map tiles and background layers.

#include <gtest/gtest.h>

#include <vector>

#include "world/CXBackGnd.h"
#include "world/CXBox.h"
#include "world/CXCreateObj.h"
#include "world/CXFx.h"
#include "world/CXMapTile.h"
#include "world/CXObject.h"
#include "world/CXPlayer.h"
#include "world_factory_fixtures.h"
#include "world_map_testing.h"

namespace {

using maptest::kCell;

class SpawnerTest : public factorytest::WorldFactoryTest {
protected:
    // A spawner as the stage map makes it.
    CXObject* MakeSpawner(int code, PVRTVec3 pos, int flip = 0, int param = 0) {
        auto* spawner = dynamic_cast<CXObject*>(CXCreateObj::Set(232));
        EXPECT_NE(spawner, nullptr);
        spawner->m_vPos = pos;
        spawner->m_vSize = PVRTVec3(kCell, kCell, 0.0f);
        spawner->m_iID = code;
        spawner->m_XRenderDESC.m_iFlip = flip;
        spawner->m_XRenderDESC.m_iSprite = param;
        spawner->SetObj(spawner);
        return spawner;
    }

    // The hero the camera follows, at `pos`, with the camera focus on it.
    CXObj* FollowHero(PVRTVec3 pos) {
        CXObj* hero = CXCreateObj::Set(1);
        hero->m_vPos = pos;
        Camera().SetCamera(hero);
        Camera().m_vFocus = pos;
        return hero;
    }

    // One update as the object manager runs it.
    static void Tick(CXObject* spawner) {
        spawner->OnTransform();
        spawner->IncCurTick();
    }

    CXPlayer* LastEnemy() { return List(9).empty() ? nullptr : dynamic_cast<CXPlayer*>(List(9).back()); }
};

const PVRTVec3 kHeroPos(2000.0f, 500.0f, 0.0f);

TEST_F(SpawnerTest, EnemyAppearsOnlyOutsideTheCreationWindow) {
    CXObj* hero = FollowHero(kHeroPos);
    CXObject* spawner = MakeSpawner(1, kHeroPos + PVRTVec3(500, 0, 0));
    EXPECT_EQ(spawner->m_iRegenKind, CXObject::ID_REGEN_ENEMY);
    EXPECT_TRUE(List(9).empty());  // enemy spawners wait for their updates

    Tick(spawner);
    Tick(spawner);
    EXPECT_TRUE(List(9).empty());
    EXPECT_EQ(spawner->m_pXTarget, hero);

    // The camera moves on: the spawner now lies 800 from the focus.
    Camera().m_vFocus = kHeroPos - PVRTVec3(300, 0, 0);
    Tick(spawner);
    CXPlayer* enemy = LastEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->m_iID, 5);
    EXPECT_FLOAT_EQ(enemy->m_vPos.x, spawner->m_vPos.x + kCell / 2);
    EXPECT_FLOAT_EQ(enemy->m_vPos.y, spawner->m_vPos.y - 2);
    EXPECT_FLOAT_EQ(enemy->m_fJumpDown, 180.0f);
    EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 1);  // right of the hero: faces left
    EXPECT_FLOAT_EQ(enemy->m_fDirX, -1.0f);
    EXPECT_EQ(enemy->m_pXStatePlayer, spawner->m_pXState);
    EXPECT_FLOAT_EQ(enemy->m_fHP, 3.0f);
    EXPECT_FLOAT_EQ(enemy->m_fMaxHP, 3.0f);
    EXPECT_FLOAT_EQ(enemy->m_fSpeed, 4.0f);
    EXPECT_FLOAT_EQ(enemy->m_fSpeedBase, 4.0f);

    // Once-only: the spawner removes itself and its enemy may not be culled.
    EXPECT_EQ(enemy->m_bSpawned, 0);
    EXPECT_TRUE(spawner->IsDeleted());
    Tick(spawner);
    EXPECT_EQ(List(9).size(), 1u);
}

TEST_F(SpawnerTest, InsideTheWindowOnlyParameterTwoNearTheHeroCreates) {
    struct Case {
        PVRTVec3 offset;
        int param;
        bool creates;
    };
    const Case cases[] = {
        {{500, 0, 0}, 0, false},   {{640, 0, 0}, 2, true},   {{641, 0, 0}, 2, false},
        {{0, 300, 0}, 2, true},    {{-500, 0, 0}, 1, false}, {{700, 400, 0}, 0, false},  // on the border: inside
        {{701, 0, 0}, 0, true},    {{-701, 0, 0}, 3, true},  {{0, -401, 0}, 0, true},
        {{600, 0, 300}, 2, false},  // depth counts in the distance
    };
    FollowHero(kHeroPos);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z
                                        << " param " << c.param);
        const size_t before = List(9).size();
        CXObject* spawner = MakeSpawner(1, kHeroPos + c.offset, 0, c.param);
        Tick(spawner);
        EXPECT_EQ(List(9).size(), before + (c.creates ? 1 : 0));
    }
}

TEST_F(SpawnerTest, RepeatingSpawnerCreatesAtItsFirstAllowedFrameThenEveryPeriod) {
    CXObj* hero = FollowHero(kHeroPos);
    CXObject* spawner = MakeSpawner(2, kHeroPos + PVRTVec3(900, 0, 0), 0, 5);
    ASSERT_EQ(spawner->m_nRegenTick, 300);
    std::vector<int> createdAt;
    for (int tick = 0; tick <= 900; ++tick) {
        const size_t before = List(9).size();
        Tick(spawner);
        if (List(9).size() > before) createdAt.push_back(tick);
    }
    EXPECT_EQ(createdAt, (std::vector<int>{1, 300, 600, 900}));
    EXPECT_EQ(spawner->m_nRegenCount, 4);
    EXPECT_FALSE(spawner->IsDeleted());

    CXPlayer* enemy = LastEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->m_iID, 6);
    EXPECT_EQ(enemy->m_bSpawned, 1);
    // A standing enemy (speed 0) takes the map's facing, not the hero's side.
    EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 0);
    EXPECT_FLOAT_EQ(enemy->m_fDirX, -1.0f);
    EXPECT_EQ(enemy->m_iTypeAI, 5);  // the spawner's parameter
    EXPECT_EQ(spawner->m_pXTarget, hero);
}

TEST_F(SpawnerTest, NoEnemyWithoutAFollowedLiveHero) {
    struct Case {
        const char* what;
        void (*setup)(CXRenderCamera&, CXObj* hero, CXObj* anchor);
    };
    const Case cases[] = {
        {"dead-hero anchor followed", [](CXRenderCamera& c, CXObj*, CXObj* anchor) { c.m_pXTarget = anchor; }},
        {"no camera target", [](CXRenderCamera& c, CXObj*, CXObj*) { c.m_pXTarget = nullptr; }},
        {"camera not following", [](CXRenderCamera& c, CXObj*, CXObj*) { c.m_bFollow = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXObj* hero = FollowHero(kHeroPos);
        CXObj* anchor = CXCreateObj::Set(271);
        anchor->m_vPos = kHeroPos;
        c.setup(Camera(), hero, anchor);
        CXObject* spawner = MakeSpawner(2, kHeroPos + PVRTVec3(900, 0, 0));
        for (int tick = 0; tick < 5; ++tick) Tick(spawner);
        EXPECT_TRUE(List(9).empty());
        Camera().m_bFollow = 1;
    }
}

TEST_F(SpawnerTest, HeroLeavesTheAnchorPhaseWithoutNewEnemies) {
    // The hero dies after the spawner remembered it: the anchor takes over
    // the camera, the hero object goes, and the spawner never touches it.
    CXObj* hero = FollowHero(kHeroPos);
    CXObject* spawner = MakeSpawner(2, kHeroPos + PVRTVec3(900, 0, 0));
    Tick(spawner);
    Tick(spawner);
    ASSERT_EQ(List(9).size(), 1u);
    CXObj* anchor = CXCreateObj::Set(271);
    CXObj* later = CXCreateObj::Set(2);  // made first, so it cannot take the old hero's place
    Camera().m_pXTarget = anchor;
    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Manager().OBM_MessageProc();
    Camera().m_pXTarget = later;
    for (int tick = 0; tick < 600; ++tick) Tick(spawner);
    EXPECT_EQ(List(9).size(), 1u);
}

TEST_F(SpawnerTest, HeroSpawnerUsesTheChosenHeroAndBecomesTheCameraTarget) {
    Server().m_XUserInfo.m_iMyCharacter = 2;
    const PVRTVec3 cell(270, 540, 12);
    CXObject* spawner = MakeSpawner(1001, cell, 1);
    EXPECT_EQ(spawner->m_iRegenKind, CXObject::ID_REGEN_HERO);
    ASSERT_EQ(List(10).size(), 1u);
    auto* hero = dynamic_cast<CXPlayer*>(List(10).front());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_iID, 3);  // code 1001 + hero index 2: record iID 3
    EXPECT_EQ(hero->m_bPlayer, 1);
    EXPECT_FLOAT_EQ(hero->m_vPos.x, 270 + kCell / 2);
    EXPECT_FLOAT_EQ(hero->m_vPos.y, 538);
    EXPECT_EQ(hero->m_XRenderDESC.m_iFlip, 0);  // heroes face right whatever the map says
    EXPECT_FLOAT_EQ(hero->m_fDirX, 1.0f);
    EXPECT_FLOAT_EQ(hero->m_fJumpDown, 180.0f);
    EXPECT_FLOAT_EQ(hero->m_fHP, 7.0f);
    EXPECT_EQ(hero->m_nInvincible, 0);
    EXPECT_EQ(Camera().m_pXTarget, hero);
    EXPECT_FLOAT_EQ(Camera().m_vPos.x, hero->m_vPos.x - 640);
    EXPECT_FLOAT_EQ(Stage().m_vRestartPos.x, cell.x);
    EXPECT_FLOAT_EQ(Stage().m_vRestartPos.y, cell.y);
    EXPECT_FLOAT_EQ(Stage().m_vRestartPos.z, cell.z);
    EXPECT_TRUE(List(14).empty());
    EXPECT_TRUE(spawner->IsDeleted());
    EXPECT_TRUE(LogLines("OnCreateRegen").empty());
}

TEST_F(SpawnerTest, ContinuedRunResumesAtTheStoredPositionInvulnerable) {
    Server().m_XRegen.m_bRegen = 1;
    Server().m_XRegen.m_vPos = PVRTVec3(1000, 200, 0);
    const PVRTVec3 cell(270, 540, 0);
    MakeSpawner(1001, cell);

    ASSERT_EQ(List(10).size(), 1u);
    auto* hero = dynamic_cast<CXPlayer*>(List(10).front());
    EXPECT_FLOAT_EQ(hero->m_vPos.x, 1000 + kCell / 2);
    EXPECT_FLOAT_EQ(hero->m_vPos.y, 198);
    EXPECT_EQ(Server().m_XRegen.m_bRegen, 0);
    EXPECT_FLOAT_EQ(Server().m_XRegen.m_vPos.x, 0);
    EXPECT_FLOAT_EQ(Server().m_XRegen.m_vPos.y, 0);
    // The restart point stays the map's hero cell.
    EXPECT_FLOAT_EQ(Stage().m_vRestartPos.x, cell.x);
    EXPECT_FLOAT_EQ(Stage().m_vRestartPos.y, cell.y);
    EXPECT_EQ(hero->m_nInvincible, 1);  // the counter runs to 240 in the character check
    EXPECT_EQ(LogLines("OnCreateRegen 젬으로 컨티뉴를 하면, 특정위치로 이동. ").size(), 1u);

    ASSERT_EQ(List(14).size(), 1u);
    auto* revive = dynamic_cast<CXFx*>(List(14).front());
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->m_iID, 249);
    EXPECT_EQ(revive->m_pVXSprite, Slot(184));
    EXPECT_EQ(revive->m_XRenderDESC.m_iSprite, 8);
    EXPECT_EQ(revive->m_XRenderDESC.m_iBlend, 3);
    EXPECT_EQ(revive->m_nFrameDelay, 3);
    EXPECT_FLOAT_EQ(revive->m_vPos.z, -1150);
    EXPECT_FLOAT_EQ(revive->m_vScale.x, 1);
    EXPECT_EQ(revive->m_pXTarget, hero);
    EXPECT_FLOAT_EQ(revive->m_vOffset.y, 20);
}

TEST_F(SpawnerTest, ContinueWithoutStoredPositionStartsAtTheCell) {
    Server().m_XRegen.m_bRegen = 1;
    MakeSpawner(1001, PVRTVec3(270, 540, 0));
    auto* hero = dynamic_cast<CXPlayer*>(List(10).front());
    EXPECT_FLOAT_EQ(hero->m_vPos.x, 270 + kCell / 2);
    EXPECT_EQ(hero->m_nInvincible, 1);
    EXPECT_EQ(Server().m_XRegen.m_bRegen, 0);
    EXPECT_EQ(List(14).size(), 1u);
}

TEST_F(SpawnerTest, ObjectSpawnerPlacesItsBoxAtTheCellCentreFacingAway) {
    // Code 512: record 12 of the object table, the crate (id 198, offset 10, 27).
    CXObject* spawner = MakeSpawner(512, PVRTVec3(540, 270, 5), 1, 2);
    EXPECT_EQ(spawner->m_iRegenKind, CXObject::ID_REGEN_OBJECT);
    ASSERT_EQ(List(6).size(), 1u);
    auto* crate = dynamic_cast<CXBox*>(List(6).front());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->m_iID, 198);
    EXPECT_FLOAT_EQ(crate->m_vPos.x, 540 + 27 + 10);
    EXPECT_FLOAT_EQ(crate->m_vPos.y, 270 + 27 + 27);
    EXPECT_FLOAT_EQ(crate->m_vPos.z, 0 + (0 - 5) - 1);
    EXPECT_EQ(crate->m_XRenderDESC.m_iFlip, 0);  // the map marked it facing left
    EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, 1);  // parameter 2: motion 1
    EXPECT_FLOAT_EQ(crate->m_fJumpDown, 0.0f);
    EXPECT_FLOAT_EQ(crate->m_fHP, 3.0f);
    EXPECT_EQ(crate->m_bSpawned, 0);
    EXPECT_TRUE(spawner->IsDeleted());
}

TEST_F(SpawnerTest, SpawnersWithoutAUsableRecordCreateNothing) {
    FollowHero(kHeroPos);
    const size_t before = ObjectCount();
    CXObject* repeating = MakeSpawner(513, PVRTVec3(0, 0, 0));  // an object record that repeats
    CXObject* unknown = MakeSpawner(777, PVRTVec3(0, 0, 0));
    CXObject* noEnemy = MakeSpawner(40, kHeroPos + PVRTVec3(900, 0, 0));
    for (int tick = 0; tick < 3; ++tick) {
        Tick(repeating);
        Tick(unknown);
        Tick(noEnemy);
    }
    EXPECT_EQ(ObjectCount(), before + 3);  // the three spawners themselves
    EXPECT_EQ(unknown->m_pXState, nullptr);
    EXPECT_FALSE(repeating->IsDeleted());
    EXPECT_EQ(LogLines("Warning CXObject::SetObj").size(), 2u);
}

TEST_F(SpawnerTest, TileRestoresVisibilityAndBlendOnEveryUpdate) {
    auto* tile = dynamic_cast<CXMapTile*>(CXCreateObj::SetGroup(231, 4));
    ASSERT_NE(tile, nullptr);
    tile->m_XRenderDESC.m_iBlend = 10;
    tile->m_bVisible = 0;
    tile->m_vVelocity = PVRTVec3(1, 2, 0);
    tile->OnTransform();
    EXPECT_EQ(tile->m_XRenderDESC.m_iBlend, 0);
    EXPECT_EQ(tile->m_bVisible, 1);
    EXPECT_FLOAT_EQ(tile->m_vPos.x, 1);
    EXPECT_FLOAT_EQ(tile->m_vPos.y, 2);
    // Up, down, left, right.
    const float faces[12] = {0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(tile->m_pVector[i], faces[i]) << i;
}

TEST_F(SpawnerTest, BackgroundMovesByItsVelocity) {
    CXObj* back = CXCreateObj::Set(233);
    back->m_vVelocity = PVRTVec3(-3, 0, 0);
    back->OnTransform();
    back->OnTransform();
    EXPECT_FLOAT_EQ(back->m_vPos.x, -6);
}

}  // namespace
