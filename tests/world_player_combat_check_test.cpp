/*
 * Drives single steps of a character's frame and checks what each leaves behind: counters,
 * knock-back, effects, the countdown, weapon fire, the attack level, and the cleanup of pointers
 * when a frame ends. Tests call OnCheck, OnCreateFx, OnPlayerWeapon or SetAttackPower directly on
 * characters placed in the object manager, and raise the age themselves with IncCurTick because
 * several steps depend on it. A delete message only marks an object; Frame() then destroys it and
 * clears the pointers others hold to it. Table-driven tests share one stage, server and manager
 * across their cases, so leftovers are removed or reset inside the loop.
 */
#include <vector>

#include "world/CXBox.h"
#include "world_player_combat_testing.h"

namespace {

using combattest::CombatFixture;

using combattest::kEnemy;
using combattest::kHeroSlot;

class CombatCheckTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Four consecutive sheet slots, because the tests below create heroes 1 to 4. The sheets
        // are added before a test places its first character.
        for (int hero = 0; hero < 4; ++hero) AddCharacterSheet(kHeroSlot + hero, 0, -100, 100, 0);
        AddCharacterSheet(kEnemy + 3, 0, -100, 100, 0);
    }

    // One character frame's check, as the frame calls it, then the age grows.
    void Check(CXPlayer& c, int frames = 1) {
        // OnCheck sees the age before it grows, so from age 0 a call with 30 frames covers ages 0
        // to 29 and leaves the age at 30. The age-based expectations below count on this order.
        for (int i = 0; i < frames; ++i) {
            c.OnCheck();
            c.IncCurTick();
        }
    }

    // The weapon step of `frames` frames; returns the shots made on each.
    std::vector<int> Fire(CXPlayer& hero, int frames) {
        // Shots are counted by the growth of the hero shot list, so shots left from earlier calls
        // do not matter. Neither OnCheck nor Frame() runs here: a started cooldown stays at its
        // first value and no shot moves.
        std::vector<int> made;
        for (int i = 0; i < frames; ++i) {
            const size_t before = manager().m_listXObj[CXObjManager::ID_LIST_HERO_SHOT].size();
            hero.OnPlayerWeapon();
            made.push_back(static_cast<int>(manager().m_listXObj[CXObjManager::ID_LIST_HERO_SHOT].size() - before));
            hero.IncCurTick();
        }
        return made;
    }
};

// ---- Counters ------------------------------------------------------------

TEST_F(CombatCheckTest, EveryCounterRunsFromOneToItsLimitAndBackToZero) {
    // The counter is a pointer to member, so one loop can run them all. The limit is the highest
    // value reached before the counter falls back to 0.
    struct Case {
        const char* name;
        int list;
        int CXPlayer::*counter;
        int limit;
        void (*prepare)(CXPlayer&);
    };
    auto none = [](CXPlayer&) {};
    // List 9 holds enemies and list 10 heroes. The same counter can have several limits: m_nHurt
    // ends at 5 for a plain enemy, at 20 with long hurt or super armour, and at 60 for a hero.
    const Case cases[] = {
        {"enemy hurt", 9, &CXPlayer::m_nHurt, 5, none},
        {"long-hurt enemy", 9, &CXPlayer::m_nHurt, 20, [](CXPlayer& c) {
             // This must come first, because the flag on the next line is written through
             // m_pXEnemy.
             c.CreateEnemy();
             c.m_pXEnemy->m_bLongHurt = 1;
         }},
        {"armoured enemy", 9, &CXPlayer::m_nHurt, 20, [](CXPlayer& c) { c.m_bSuperArmor = 1; }},
        {"hero hurt", 10, &CXPlayer::m_nHurt, 60, none},
        {"enemy flash", 9, &CXPlayer::m_nHitFlash, 5, none},
        {"hero flash", 10, &CXPlayer::m_nHitFlash, 60, none},
        {"enemy smoke", 9, &CXPlayer::m_nSmoke, 5, none},
        {"rage", 9, &CXPlayer::m_nRage, 90, none},
        {"landing", 9, &CXPlayer::m_iAfterLandingDelay, 8, none},
        {"pause", 9, &CXPlayer::m_nPause, 90, none},
        {"power", 10, &CXPlayer::m_nPowerUp, 450, none},
        {"shield", 10, &CXPlayer::m_nInvincible, 240, none},
        {"magnet", 10, &CXPlayer::m_nMagnet, 450, none},
        {"weapon", 10, &CXPlayer::m_nWeaponTick, 3, [](CXPlayer& c) { c.m_bPlayer = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXPlayer* ch = Character(1, c.list, PVRTVec3(500, 400, 0), kHeroSlot);
        c.prepare(*ch);
        // Zero means idle, so an effect is started by writing 1, not by setting a duration.
        ch->*c.counter = 1;
        // With a limit of 5, four checks take the counter through 2, 3, 4 and 5, and the check
        // after the loop brings it to 0. ASSERT stops at the first wrong value, as the later ones
        // would only repeat the failure.
        for (int value = 2; value <= c.limit; ++value) {
            Check(*ch);
            ASSERT_EQ(ch->*c.counter, value);
        }
        Check(*ch);
        EXPECT_EQ(ch->*c.counter, 0);
        Check(*ch);
        EXPECT_EQ(ch->*c.counter, 0);  // idle counters stay idle
        // Each case clears its own character away, so the next one starts without it in the lists.
        ch->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatCheckTest, HitFlashBlinksTheSecondPassAndRestoresTheDrawingAtItsEnd) {
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    enemy->m_nHitFlash = 1;
    std::vector<int> blends;
    // Five checks are the whole flash of an enemy. Only the checks entered with the counter at 2
    // and 3 set the blend to 3, which gives the second pass its short blink.
    for (int i = 0; i < 5; ++i) {
        Check(*enemy);
        blends.push_back(enemy->m_iHitBlend);
    }
    EXPECT_EQ(blends, (std::vector<int>{0, 3, 3, 0, 0}));  // counter values 1 to 5 before each step
    // Values that differ from the expected 0 and 255, so the test can tell a real reset from
    // fields that were never touched.
    enemy->m_XRenderDESC.m_iBlend = 7;
    enemy->m_XRenderDESC.m_fAlpha = 90;
    // 5 is the last value of an enemy's flash, so the next check is the one that ends it and
    // restores the drawing.
    enemy->m_nHitFlash = 5;
    Check(*enemy);
    EXPECT_EQ(enemy->m_nHitFlash, 0);
    EXPECT_EQ(enemy->m_iHitBlend, 0);
    EXPECT_EQ(enemy->m_XRenderDESC.m_iBlend, 0);
    EXPECT_FLOAT_EQ(enemy->m_XRenderDESC.m_fAlpha, 255);
}

TEST_F(CombatCheckTest, KnockBackCountsDownAndEndsInAFreshHurtWindow) {
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    // The knock-back drops by 1 a check: 3 becomes 1 after two checks, and the third ends it.
    // Until then no hurt window is running.
    enemy->m_fKnockBack = 3;
    Check(*enemy, 2);
    EXPECT_FLOAT_EQ(enemy->m_fKnockBack, 1);
    EXPECT_EQ(enemy->m_nHurt, 0);
    Check(*enemy);
    EXPECT_FLOAT_EQ(enemy->m_fKnockBack, 0);
    // The end of the knock-back is therefore handled before the counters step within the same
    // check. Swapping the two would leave 1 here.
    EXPECT_EQ(enemy->m_nHurt, 2);  // restarted at 1, then counted this frame
    EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 0);

    // Knocked back on ice, it ends up facing the other way.
    enemy->m_fSlideSpeed = 4;
    // A knock-back of 1 ends in the first check, but the turn comes one check later: the flip is
    // still 0 after the first and becomes 1 with the second, together with the direction -1.
    enemy->m_fKnockBack = 1;
    Check(*enemy);
    EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 0);
    Check(*enemy);
    EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 1);
    EXPECT_FLOAT_EQ(enemy->m_fDirX, -1);
    EXPECT_EQ(enemy->m_nKnockEnd, 0);
}

TEST_F(CombatCheckTest, HeroesStayInsideTheWorldsLeftEdge) {
    // Both characters start at the same x, so the different results come only from one being a
    // hero and the other an enemy.
    CXPlayer* hero = Hero(1, PVRTVec3(10, 400, 0));
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(10, 400, 0));
    Check(*hero);
    Check(*enemy);
    EXPECT_FLOAT_EQ(hero->m_vPos.x, 35);  // half its 70 width
    EXPECT_FLOAT_EQ(enemy->m_vPos.x, 10);
}

TEST_F(CombatCheckTest, HurtSparksOnTheFirstNineFramesOfTheHurtWindow) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    // Twelve checks against nine expected sparks: one appears on each of the first nine, and the
    // last three add none although the hero's hurt window runs on to 60.
    hero->m_nHurt = 1;
    Check(*hero, 12);
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxSparkle).size(), 9u);
    for (CXFx* spark : FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxSparkle)) {
        // The sparks stay within the hero's body, 70 wide and 130 high with its position at the
        // feet: x from 500 - 35 to 500 + 35 and y from 400 - 130 to 400, the upper ends excluded.
        EXPECT_GE(spark->m_vPos.x, 465);
        EXPECT_LT(spark->m_vPos.x, 535);
        EXPECT_GE(spark->m_vPos.y, 270);
        EXPECT_LT(spark->m_vPos.y, 400);
        EXPECT_FLOAT_EQ(spark->m_vPos.z, -1000);
    }
    // A stompable enemy shows none.
    CXPlayer* frog = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    // An m_iTypeAI of 5 marks the stompable kind. The hero's nine sparks are still listed, since
    // no frame has run, so an unchanged total means the frog added none.
    frog->m_iTypeAI = 5;
    frog->m_nHurt = 1;
    Check(*frog);
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxSparkle).size(), 9u);
}

TEST_F(CombatCheckTest, SmokePuffsWhileTheSmokeCounterRuns) {
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    enemy->m_nSmoke = 1;
    // Eight checks outlast an enemy's smoke counter, which ends after five, so the five puffs
    // expected below also show that the smoke stops.
    Check(*enemy, 8);
    int puffs = 0;
    for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_FX]) {
        // Other effects share this list, so only the smoke is counted and measured.
        if (obj->m_iID != CXIDObject::ID_FX_SMOKE) continue;
        ++puffs;
        EXPECT_FLOAT_EQ(obj->m_vVelocity.y, -3);
        // Puffs rise at 3 a frame from the lower half of the 130 high body, between 65 above the
        // feet and the feet.
        EXPECT_GE(obj->m_vPos.y, 400 - 65);
        EXPECT_LT(obj->m_vPos.y, 400);
    }
    EXPECT_EQ(puffs, 5);
    // A collision size of 0 still puffs, at the position.
    CXPlayer* flat = Enemy(kEnemy, PVRTVec3(700, 400, 0));
    // With no width or height there is no area to spread the puffs over. Nothing is asserted
    // afterwards: the check only has to complete.
    flat->m_vSize = PVRTVec3();
    flat->m_nSmoke = 1;
    Check(*flat);
}

TEST_F(CombatCheckTest, GaugeGrowsToItsMaximumWhilePlaying) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    // The gauge gains 1 a check, so five checks would reach 5 without the maximum of 3.
    hero->m_nGaugeMax = 3;
    Check(*hero, 5);
    EXPECT_EQ(hero->m_nGauge, 3);
    // A value already above the maximum is pulled down to it, not merely kept from growing.
    hero->m_nGauge = 9;
    Check(*hero);
    EXPECT_EQ(hero->m_nGauge, 3);
    hero->m_nGauge = 0;
    stage().m_bPlaying = 0;
    Check(*hero, 5);
    EXPECT_EQ(hero->m_nGauge, 0);
}

TEST_F(CombatCheckTest, IceAndDustBoxesRaiseEffectsUnderTheCharacter) {
    auto* ice = new CXBox();
    ice->m_iListType = CXObjManager::ID_LIST_BOX3;
    CXCreateObj::AddList(ice, 190);
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    hero->m_pXRide = ice;
    hero->SetMotion(1);
    // A turn is seen by comparing this frame's flip with the previous frame's, so the test sets
    // both descriptions by hand. Here 0 against 1 is a turn.
    hero->m_XRenderDESCPrev.m_iFlip = 0;
    hero->m_XRenderDESC.m_iFlip = 1;  // turned this frame
    hero->OnCreateFx();
    hero->m_XRenderDESCPrev.m_iFlip = 1;  // no turn
    hero->OnCreateFx();
    // OnCreateFx ran twice but only the call with the turn counts, so there is one sound and one
    // effect, carrying the new facing.
    EXPECT_EQ(Played(39), 1);
    auto turns = FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxCommon);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]->m_XRenderDESC.m_iSprite, 13);
    EXPECT_EQ(turns[0]->m_XRenderDESC.m_iFlip, 1);

    auto* dust = new CXBox();
    dust->m_iListType = CXObjManager::ID_LIST_BOX3;
    CXCreateObj::AddList(dust, 209);
    hero->m_pXRide = dust;
    // The dust follows the age, so it is restarted at 0 to make the frames predictable. The 24
    // calls cover ages 0 to 23, and the two puffs join the turn effect from the ice for a total of
    // 3.
    hero->m_nCurTick = 0;
    for (int i = 0; i < 24; ++i) {
        hero->OnCreateFx();
        hero->IncCurTick();
    }
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxCommon).size(), 3u);  // ages 0 and 12
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxCommon).back()->m_XRenderDESC.m_iSprite, 14);
}

// ---- The countdown -------------------------------------------------------

TEST_F(CombatCheckTest, CountdownDropsOnceASecondAndRunningOutCostsAHitPoint) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    hero->m_nTimer = 1;
    hero->m_nTimerMax = 40;
    // Arbitrary starting values for the display, chosen to differ from the 6 and 0 that the end of
    // the countdown must write.
    hud().m_iItemFont = 2;
    hud().m_nItemFontTick = 33;
    Check(*hero, 30);  // ages 0 to 29: age 0 does not count
    EXPECT_EQ(hero->m_nTimer, 1);
    Check(*hero);      // age 30
    EXPECT_EQ(hero->m_nTimer, 0);
    // Reaching 0 costs nothing yet. Only the next drop, below 0, takes a hit point and refills the
    // countdown to its maximum of 40.
    EXPECT_FLOAT_EQ(hero->m_fHP, 5);
    Check(*hero, 30);  // age 60: below 0
    EXPECT_EQ(hero->m_nTimer, 40);
    EXPECT_FLOAT_EQ(hero->m_fHP, 4);
    // The lost point shows the hurt motion 7 but brings no knock-back, unlike a hit from a pushing
    // enemy.
    EXPECT_EQ(hero->m_XRenderDESC.m_iSprite, 7);
    EXPECT_FLOAT_EQ(hero->m_fKnockBack, 0);
    EXPECT_EQ(hud().m_iItemFont, 6);
    EXPECT_EQ(hud().m_nItemFontTick, 0);

    // Not while play stops, and never for other characters.
    stage().m_bPlaying = 0;
    // These 30 checks cover ages 61 to 90. Age 90 is a multiple of 30 and would have dropped the
    // countdown to 39 if play were running.
    Check(*hero, 30);
    EXPECT_EQ(hero->m_nTimer, 40);
    stage().m_bPlaying = 1;
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    enemy->m_nTimer = 0;
    // Ages 0 to 60 include two drops, at 30 and 60. A hero starting from 0 would already have run
    // out at the first.
    Check(*enemy, 61);
    EXPECT_EQ(enemy->m_nTimer, 0);
}

TEST_F(CombatCheckTest, CountdownRunningOutOnTheLastHitPointEndsTheHero) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0), 1);
    hero->m_nTimer = 0;
    // Jumping to age 30 makes a single OnCheck a countdown step. The timer goes from 0 to below 0
    // and takes the one hit point this hero has.
    hero->m_nCurTick = 30;
    hero->OnCheck();
    // The hero is only marked at this point and can still be read. It is destroyed by the frame
    // that follows.
    EXPECT_TRUE(hero->IsDeleted());
    EXPECT_EQ(stage().m_iGameOverType, CXStageManager::ID_GAMEOVER_CONTINUE);
    Frame();
    EXPECT_FALSE(Alive(hero));
}

// ---- The heroes' weapons -------------------------------------------------

TEST_F(CombatCheckTest, EachHerosWeaponFiresByItsPeriodWithItsScale) {
    struct Case {
        int hero;
        int level;
        int period;   // frames
        float scale;
        float speed;
        float reach;  // forward offset
        float width, height;  // at scale 1
    };
    // The periods fit 10 less half the level, rounded down: level 9 gives 6, level 4 gives 8 and
    // level 1 still 10. Level 20 gives 3 rather than 0, and hero 1's scale is 2.0 at both level 9
    // and level 20, so neither value follows the level without end.
    const Case cases[] = {
        {1, 0, 10, 0.7f, 10, 80, 160, 110},   {1, 9, 6, 2.0f, 37, 170, 160, 110},
        {2, 0, 10, 0.4f, 1, 100, 140, 180},   {2, 9, 6, 1.3f, 28, 190, 140, 180},
        {3, 0, 10, 0.8f, 20, 40, 200, 120},   {3, 4, 8, 1.2f, 40, 60, 200, 120},
        {3, 1, 10, 0.9f, 25, 45, 200, 120},   {1, 20, 3, 2.0f, 70, 280, 160, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << " level " << c.level);
        CXPlayer* hero = Hero(c.hero, PVRTVec3(500, 400, 0));
        // The level is written straight into the hero and SetAttackPower is not called, so the
        // table's level is used unchanged.
        hero->m_XFileLevel.iAPLV = c.level;
        hero->m_fAttackPower = 3;
        hero->m_fAttackPush = 2;
        hero->m_XRenderDESC.m_iFlip = 1;
        CXPlayer* pet = Character(114, 10, PVRTVec3(480, 400, 0), BattleSlot::kPet);
        hero->m_pXPet = pet;
        const std::vector<int> made = Fire(*hero, 3 * c.period);
        // Shots fall on the ages divisible by the period, starting with age 0, so three periods
        // give exactly three shots.
        for (int age = 0; age < 3 * c.period; ++age) EXPECT_EQ(made[age], age % c.period == 0 ? 1 : 0) << age;
        // A shot sets the cooldown to 1. It is still 1 because only OnCheck would advance it, and
        // Fire does not call that.
        EXPECT_EQ(hero->m_nWeaponTick, 1);

        const auto shots = ListOf<CXShoot>(CXObjManager::ID_LIST_HERO_SHOT);
        ASSERT_EQ(shots.size(), 3u);
        const CXShoot& shot = *shots[0];
        EXPECT_EQ(shot.m_pVXSprite->m_iID, 194 + c.hero);
        EXPECT_NEAR(shot.m_vScale.x, c.scale, 1e-5);
        // The box is the full size times the scale: hero 1 at level 0 gets 160 x 0.7 = 112 by 110
        // x 0.7 = 77.
        EXPECT_NEAR(shot.m_vSize.x, c.width * c.scale, 1e-3);
        EXPECT_NEAR(shot.m_vSize.y, c.height * c.scale, 1e-3);
        // Speed and offset stay positive although the hero faces left: a shot attached to its hero
        // keeps them unmirrored, with the facing carried by the flip alone.
        EXPECT_FLOAT_EQ(shot.m_vVelocity.x, c.speed);
        EXPECT_FLOAT_EQ(shot.m_vOffset.x, c.reach);
        // 10 above the middle of the 130 high body, whose position is at the feet.
        EXPECT_FLOAT_EQ(shot.m_vOffset.y, -10 - 65);
        EXPECT_FLOAT_EQ(shot.m_vPos.y, 400 - 10 - 65);
        EXPECT_EQ(shot.m_pXTarget, hero);
        EXPECT_EQ(shot.m_pXPet, pet);
        EXPECT_EQ(shot.m_iShootKind, 4);
        EXPECT_EQ(shot.m_iLife, 0);
        EXPECT_EQ(shot.m_XRenderDESC.m_iFlip, 1);
        EXPECT_FLOAT_EQ(shot.m_fAttackPower, 3);
        EXPECT_FLOAT_EQ(shot.m_fSpeedFromVX, 1);

        // Removing the hero removes its pet and, at the end of the frame, its attached shots.
        hero->m_bPlayer = 0;
        hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
        EXPECT_TRUE(manager().m_listXObj[CXObjManager::ID_LIST_HERO_SHOT].empty());
        EXPECT_FALSE(Alive(pet));
    }
}

TEST_F(CombatCheckTest, HeroThreeInTheAirAddsAFreeHalfShot) {
    CXPlayer* hero = Hero(3, PVRTVec3(500, 400, 0));
    hero->m_XFileLevel.iAPLV = 4;  // scale 1.2, reach 60, speed 40
    hero->m_fAttackPower = 3;
    hero->m_XRenderDESC.m_iFlip = 1;
    hero->SetMotion(2);
    hero->m_vVelocity.y = -12;
    // The attached shot comes first in the list and the free one second, which is why the free one
    // is read at index 1 below.
    EXPECT_EQ(Fire(*hero, 1)[0], 2);
    const auto shots = ListOf<CXShoot>(CXObjManager::ID_LIST_HERO_SHOT);
    ASSERT_EQ(shots.size(), 2u);
    const CXShoot& free = *shots[1];
    EXPECT_EQ(free.m_pXTarget, nullptr);
    // The free shot has half the scale, 1.2 / 2 = 0.6, and its size follows: 200 x 0.6 = 120 by
    // 120 x 0.6 = 72. Its attack power is halved too, from 3 to 1.5.
    EXPECT_NEAR(free.m_vScale.x, 0.6f, 1e-5);
    EXPECT_NEAR(free.m_vSize.x, 120, 1e-3);
    EXPECT_NEAR(free.m_vSize.y, 72, 1e-3);
    // Without a target to follow, the shot stores world values, so facing left shows in the signs:
    // it starts at 500 - 36 = 464 and flies at -40.
    EXPECT_NEAR(free.m_vPos.x, 500 - 60 * 0.6f, 1e-3);
    EXPECT_FLOAT_EQ(free.m_vPos.y, 400 - 75);
    EXPECT_FLOAT_EQ(free.m_vVelocity.x, -40);
    EXPECT_FLOAT_EQ(free.m_fAttackPower, 1.5f);
    EXPECT_EQ(free.m_pVXSprite->m_iID, 197);

    // Heroes 1 and 2 in the air fire one shot.
    CXPlayer* other = Hero(1, PVRTVec3(500, 400, 0));
    other->SetMotion(3);
    other->m_vVelocity.y = 8;
    EXPECT_EQ(Fire(*other, 1)[0], 1);
}

TEST_F(CombatCheckTest, WeaponHoldsFireWhenTheHeroCannotShoot) {
    struct Case {
        const char* name;
        int hero;
        void (*prepare)(CXPlayer&, CXStageManager&, CXRenderCamera&);
    };
    const Case cases[] = {
        {"hero 4", 4, [](CXPlayer&, CXStageManager&, CXRenderCamera&) {}},
        {"leaving", 1, [](CXPlayer&, CXStageManager& s, CXRenderCamera&) { s.m_iGameOverType = 1; }},
        {"cleared", 1, [](CXPlayer&, CXStageManager& s, CXRenderCamera&) { s.m_iGameOverType = 5; }},
        {"cleared 6", 1, [](CXPlayer&, CXStageManager& s, CXRenderCamera&) { s.m_iGameOverType = 6; }},
        {"back from a pit", 1, [](CXPlayer&, CXStageManager& s, CXRenderCamera&) { s.m_nRestart = 3; }},
        {"not followed", 1, [](CXPlayer&, CXStageManager&, CXRenderCamera& c) { c.m_pXTarget = nullptr; }},
        {"no state record", 1, [](CXPlayer& h, CXStageManager&, CXRenderCamera&) { h.m_pXStatePlayer = nullptr; }},
        {"hurt", 1, [](CXPlayer& h, CXStageManager&, CXRenderCamera&) { h.SetMotion(7); }},
        {"attacking", 1, [](CXPlayer& h, CXStageManager&, CXRenderCamera&) { h.SetMotion(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed the shared stage, so both fields are cleared before
        // the next hero is prepared.
        stage().m_iGameOverType = 0;
        stage().m_nRestart = 0;
        CXPlayer* hero = Hero(c.hero, PVRTVec3(500, 400, 0));
        c.prepare(*hero, stage(), camera());
        // Twenty frames include at least two firing ages even at the longest period in the weapon
        // table, 10, so no shot at all means the weapon is held.
        const std::vector<int> made = Fire(*hero, 20);
        for (int n : made) EXPECT_EQ(n, 0);
        hero->m_bPlayer = 0;
        hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
    // A game over (2) or a life left (4) does not stop it.
    for (int type : {2, 4}) {
        stage().m_iGameOverType = type;
        CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
        EXPECT_EQ(Fire(*hero, 1)[0], 1);
    }
}

TEST_F(CombatCheckTest, CooldownShowsTheWeaponModulesForThreeFrames) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    // The cooldown runs 1, 2, 3 and back to 0, so three checks hide the module, the third being
    // the one that ends it. The fourth finds it idle and leaves the flag alone.
    hero->m_nWeaponTick = 1;
    std::vector<int> modules;
    for (int i = 0; i < 4; ++i) {
        hero->m_bModule = 1;  // what the start of the update sets
        Check(*hero);
        modules.push_back(hero->m_bModule);
    }
    EXPECT_EQ(modules, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(CombatCheckTest, EffectiveAttackLevelFromTheSavedLevelPowerUpAndBoost) {
    struct Case {
        int savedLevel;
        int powerUp;
        int boost;
        int motion;
        int level;
        float power;  // first attack 2 + level, only in motions 0-5 and 10-12
    };
    // The level is the saved level less 1, plus 1 for the boost, kept between 0 and 9: 5 with the
    // boost gives 5, and 10 with it gives 9, not 10. A running power-up gives 9 whatever was
    // saved. The power is then 2 plus the level, or 0 in motions 6, 7, 8 and 16.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 2},  {0, 0, 0, 0, 0, 2},  {5, 0, 0, 1, 4, 6},   {5, 0, 1, 3, 5, 7},
        {10, 0, 1, 0, 9, 11}, {3, 1, 0, 0, 9, 11}, {3, 1, 1, 12, 9, 11}, {3, 0, 0, 7, 2, 0},
        {3, 0, 0, 8, 2, 0},  {3, 0, 0, 6, 2, 0},  {3, 0, 0, 16, 2, 0},
    };
    // The chosen character counts from 0, so index 2 belongs to hero 3, the one created in the
    // loop.
    server().m_XUserInfo.m_iMyCharacter = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.savedLevel << " " << c.powerUp << " " << c.boost << " " << c.motion);
        server().m_XUserInfo.m_XCharactorLevel[2].iAPLV = c.savedLevel;
        server().m_bBoostItem[3] = c.boost;
        CXPlayer* hero = Hero(3, PVRTVec3(500, 400, 0));
        hero->m_nPowerUp = c.powerUp;
        hero->SetMotion(c.motion);
        hero->SetAttackPower();
        EXPECT_EQ(hero->m_XFileLevel.iAPLV, c.level);
        EXPECT_FLOAT_EQ(hero->m_fAttackPower, c.power);
    }
    // A damaged save choosing no hero gives level 0.
    server().m_XUserInfo.m_iMyCharacter = 99;
    // With no boost to add a level, the 0 expected below can only come from the missing choice.
    server().m_bBoostItem[3] = 0;
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    hero->SetAttackPower();
    EXPECT_EQ(hero->m_XFileLevel.iAPLV, 0);
}

// ---- The end-of-frame check ------------------------------------------------

TEST_F(CombatCheckTest, RemovedPartnersAreForgottenAndAVanishedPlatformDropsOnlyAStandingCharacter) {
    struct Case {
        const char* name;
        int boxList;
        bool ride;  // on m_pXRide, else m_pXBlockBox
        float jumpUp;
        bool falls;
    };
    // A character still moving up is not dropped. Riding matters too: a vanished box of list 5
    // drops a character blocked by it, but not one that rides it.
    const Case cases[] = {
        {"standing on a platform", 6, true, 0, true},
        {"jumping off a platform", 6, true, 30, false},
        {"standing on a box object", 5, true, 0, false},
        {"standing on a block", 6, false, 0, true},
        {"standing on a block object", 5, false, 0, true},
        {"jumping off a block", 6, false, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = new CXBox();
        box->m_iListType = c.boxList;
        CXCreateObj::AddList(box, 198);
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
        enemy->m_fJumpUp = c.jumpUp;
        // Sliding values are set so the test can see them cleared along with the lost box, whether
        // or not the character falls.
        enemy->m_fSlideSpeed = 3;
        enemy->m_vSlide = PVRTVec3(2, 0, 0);
        (c.ride ? enemy->m_pXRide : enemy->m_pXBlockBox) = box;
        // The qualified call runs the base class handler and skips any override in CXBox.
        box->CXObj::OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);  // removed, whatever a box shows as it goes
        Frame();
        EXPECT_FALSE(Alive(box));
        EXPECT_EQ(enemy->m_pXRide, nullptr);
        EXPECT_EQ(enemy->m_pXBlockBox, nullptr);
        EXPECT_FLOAT_EQ(enemy->m_fSlideSpeed, 0);
        EXPECT_FLOAT_EQ(enemy->m_vSlide.x, 0);
        // A fall is both the start flag and the initial drop of 180, so the cases that must not
        // fall may lack either one.
        EXPECT_EQ(enemy->m_bFallStart == 1 && enemy->m_fJumpDown == 180, c.falls);
        enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatCheckTest, CompanionsLeaveWithTheCharacterAndNoPointerOutlivesItsObject) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(600, 400, 0), 1);
    // Both past their first update, which would make companions of their own.
    hero->m_nCurTick = enemy->m_nCurTick = 1;
    enemy->m_pXTarget = hero;
    CXFx* shadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, enemy->m_vPos);
    ASSERT_NE(shadow, nullptr);
    shadow->Follow(enemy, PVRTVec3());
    enemy->m_pXShadow = shadow;
    // The manager takes over objects made with new once they are listed. The test never deletes
    // them, and Frame() destroys them after their delete message.
    auto* guard = new CXPlayer();
    guard->m_iListType = CXObjManager::ID_LIST_HERO;
    CXCreateObj::AddList(guard, 114);
    hero->m_pXGuard = guard;
    CXFx* heroShadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, hero->m_vPos);
    heroShadow->Follow(hero, PVRTVec3());
    hero->m_pXShadow = heroShadow;

    // The enemy dies; its shadow goes with it.
    hero->m_fAttackPower = 1;
    // One point of power against one hit point kills at once. The shadow is marked and the enemy's
    // pointer to it cleared inside the message, before any frame ends.
    enemy->OnSendMessage(CXObj::ID_MSG_ATTACK, hero);
    EXPECT_TRUE(shadow->IsDeleted());
    EXPECT_EQ(enemy->m_pXShadow, nullptr);

    // The guard and the hero's shadow go on their own: the hero forgets them.
    guard->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    // Here the companions go first and the hero stays. Nobody tells the hero directly, so its two
    // pointers are cleared only when the frame ends.
    heroShadow->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(enemy));
    EXPECT_FALSE(Alive(shadow));
    EXPECT_EQ(hero->m_pXGuard, nullptr);
    EXPECT_EQ(hero->m_pXShadow, nullptr);

    // The hero's own end then touches nothing that is gone.
    hero->m_fHP = 0.5f;
    // The hero has half a point left, less than the killer's power of 1, so the hit ends it while
    // its guard and shadow pointers are already null.
    CXPlayer* killer = Enemy(kEnemy, PVRTVec3(600, 400, 0));
    killer->m_nCurTick = 1;
    killer->m_fAttackPower = 1;
    killer->m_pXTarget = hero;
    hero->OnSendMessage(CXObj::ID_MSG_ATTACK, killer);
    Frame();
    EXPECT_FALSE(Alive(hero));
    EXPECT_EQ(killer->m_pXTarget, nullptr);
}

TEST_F(CombatCheckTest, TheHerosHitPointsAndGaugeAreSavedAtTheEndOfEveryFrame) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0), 4);
    hero->m_nCurTick = 1;  // past the first update, which takes both from the run state
    hero->m_nGauge = 17;
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(600, 400, 0), 2);
    // A value the hero never has: if the enemy's gauge were saved, 99 or 100 would show up instead
    // of 18.
    enemy->m_nGauge = 99;
    Frame();
    EXPECT_FLOAT_EQ(server().m_fSaveHP, 4);
    EXPECT_EQ(server().m_nSaveGauge, 18);  // the gauge grew by its one a frame first
}

}  // namespace
