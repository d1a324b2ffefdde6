/*
 * Follows a hit from the attacker to its last consequences: who is struck, what the blow does to
 * hit points, motion, hurt window and push, and what a death leaves in corpses, shots, score and
 * game-over state. Some tests start at OnAttack, which looks for victims; others send the attack,
 * stomp or delete message straight to the victim, or call ReleaseMotion alone, to leave the
 * earlier steps out. Messages take effect at once, but objects stay in memory until Frame()
 * destroys them. Sounds, effects and score add up over a test, so loops compare with earlier
 * counts or reset them.
 */
#include <cmath>
#include <string>

#include "world_player_combat_testing.h"

namespace {

using combattest::CombatFixture;
using M = CXObj;  // message ids

using combattest::kEnemy;
// A character's sheet slot is its id plus 3. Corpses are drawn from the same sheet, so the tests
// also find them by this number.
constexpr int kEnemySlot = kEnemy + 3;
using combattest::kHeroSlot;

class CombatTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // Every sheet before the first character: adding one moves the others.
        // Attack boxes reach 100 to the front, from the feet to 100 up.
        AddCharacterSheet(kHeroSlot, 0, -100, 100, 0);
        AddCharacterSheet(kEnemySlot, 0, -100, 100, 0);
        // Ids 22 and 29 are the special kinds in the corpse test and need sheets of their own to
        // be created there.
        for (int id : {22, 29}) AddCharacterSheet(id + 3, 0, -100, 100, 0);
        AddCharacterSheet(8 + 3, -20, -60, 100, 0);  // a death shot's box: 120 x 60
    }
};

// ---- The damage order --------------------------------------------------

TEST_F(CombatTest, DamageOrderDecidesHitPointsMotionHurtWindowAndPush) {
    // Each row starts from a victim with 5 hit points in motion 0, struck by an attacker with
    // power 2 and push 6. The prepare step then changes the victim or the stage before the hit.
    struct Case {
        const char* name;
        int victimList;
        int msg;
        void (*prepare)(CXPlayer& victim, CXStageManager& stage);
        float hp;      // after the hit, from 5
        int motion;    // after the hit
        int hurt;      // m_nHurt after the hit
        float knock;   // m_fKnockBack after the hit
        int flash;     // m_nHitFlash after the hit
        int sounds;    // hurt sounds
    };
    auto none = [](CXPlayer&, CXStageManager&) {};
    // An attack respects the hurt window, invincibility, stopped play and the hit flag, while a
    // stomp gets past the first three. A stomp during the hurt window still takes 2 points, but
    // leaves the window at 3 and adds no push.
    const Case cases[] = {
        {"plain hit", 9, M::ID_MSG_ATTACK, none, 3, 7, 1, 6, 1, 1},
        {"hurt window runs", 9, M::ID_MSG_ATTACK, [](CXPlayer& v, CXStageManager&) { v.m_nHurt = 3; }, 5, 0, 3, 0, 0, 0},
        {"invincible", 9, M::ID_MSG_ATTACK, [](CXPlayer& v, CXStageManager&) { v.m_nInvincible = 1; }, 5, 0, 0, 0, 0, 0},
        {"cannot be hit", 9, M::ID_MSG_ATTACK, [](CXPlayer& v, CXStageManager&) { v.m_bHit = 0; }, 5, 0, 0, 0, 0, 0},
        {"knocked back", 9, M::ID_MSG_ATTACK, [](CXPlayer& v, CXStageManager&) { v.SetMotion(8); }, 5, 8, 0, 0, 0, 0},
        {"guard", 9, M::ID_MSG_ATTACK,
         [](CXPlayer& v, CXStageManager&) {
             // A guard takes no damage and opens no hurt window, yet it shows the hurt motion and
             // loses the knock-back it had, here 4.
             v.m_iGuard = 2;
             v.m_fKnockBack = 4;
         },
         5, 7, 0, 0, 0, 0},
        {"super armour attacking", 9, M::ID_MSG_ATTACK,
         [](CXPlayer& v, CXStageManager&) {
             // Super armour holds only with attack power and an attacking motion together. The two
             // rows after this one each lack one of them and take the full hit.
             v.m_bSuperArmor = 1;
             v.m_fAttackPower = 1;
             v.SetMotion(11);
         },
         5, 11, 0, 0, 0, 0},
        {"super armour standing", 9, M::ID_MSG_ATTACK,
         [](CXPlayer& v, CXStageManager&) {
             v.m_bSuperArmor = 1;
             v.m_fAttackPower = 1;
         },
         3, 7, 1, 6, 1, 1},
        {"super armour without power", 9, M::ID_MSG_ATTACK,
         [](CXPlayer& v, CXStageManager&) {
             v.m_bSuperArmor = 1;
             v.SetMotion(11);
         },
         3, 7, 1, 6, 1, 1},
        {"stompable side hit", 9, M::ID_MSG_ATTACK,
         [](CXPlayer& v, CXStageManager&) {
             // Struck from the side, a stompable enemy loses nothing and does not flash, but is
             // still pushed and enters its hurt window. The push is its own 10, not the attacker's
             // 6.
             v.m_iTypeAI = 5;
             v.m_fAttackPush = 10;
         },
         5, 7, 1, 10, 0, 1},
        {"stompable stomped", 9, M::ID_MSG_STOMP,
         [](CXPlayer& v, CXStageManager&) {
             v.m_iTypeAI = 5;
             v.m_fAttackPush = 10;
         },
         3, 7, 1, 10, 1, 1},
        {"stomp in the hurt window", 9, M::ID_MSG_STOMP, [](CXPlayer& v, CXStageManager&) { v.m_nHurt = 3; }, 3, 7, 3, 0,
         1, 1},
        {"stomp while invincible", 9, M::ID_MSG_STOMP, [](CXPlayer& v, CXStageManager&) { v.m_nInvincible = 9; }, 3, 7,
         1, 6, 1, 1},
        {"hero while play stopped", 10, M::ID_MSG_ATTACK, [](CXPlayer&, CXStageManager& s) { s.m_bPlaying = 0; }, 5, 0,
         0, 0, 0, 0},
        {"hero stomped while play stopped", 10, M::ID_MSG_STOMP, [](CXPlayer&, CXStageManager& s) { s.m_bPlaying = 0; },
         3, 7, 1, 6, 1, 1},
        {"enemy while play stopped", 9, M::ID_MSG_ATTACK, [](CXPlayer&, CXStageManager& s) { s.m_bPlaying = 0; }, 3, 7,
         1, 6, 1, 1},
        {"other message", 9, 4, none, 5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rows stop play, and the stage is shared, so each case starts it again.
        stage().m_bPlaying = 1;
        // The count of hurt sounds grows over the whole test, so each case looks only at its own
        // increase.
        const int soundsBefore = HurtSounds();
        CXPlayer* victim = c.victimList == 9 ? Enemy(kEnemy, PVRTVec3(500, 400, 0))
                                             : Character(2, 10, PVRTVec3(500, 400, 0), kHeroSlot);
        // The attacker belongs to the opposite list and stands 50 to the left of the victim, which
        // fixes the direction of every push below.
        CXPlayer* attacker = Character(1, c.victimList == 9 ? 10 : 9, PVRTVec3(450, 400, 0), kHeroSlot);
        attacker->m_fAttackPower = 2;
        attacker->m_fAttackPush = 6;
        // The attacker's values are already set, so prepare changes only the victim and the stage,
        // and does so just before the hit.
        c.prepare(*victim, stage());
        victim->OnSendMessage(c.msg, attacker);
        EXPECT_FLOAT_EQ(victim->m_fHP, c.hp);
        EXPECT_EQ(victim->m_XRenderDESC.m_iSprite, c.motion);
        EXPECT_EQ(victim->m_nHurt, c.hurt);
        EXPECT_FLOAT_EQ(victim->m_fKnockBack, c.knock);
        EXPECT_EQ(victim->m_nHitFlash, c.flash);
        EXPECT_EQ(HurtSounds() - soundsBefore, c.sounds);
        // Only rows where the hit itself started a push are checked further. A knock-back of 0 has
        // no direction to look at.
        if (c.knock != 0 && c.hurt == 1) {
            // Pushed away from the attacker on its left, facing it, dropping from where it is.
            EXPECT_EQ(victim->m_iKnockDir, 1);
            EXPECT_EQ(victim->m_XRenderDESC.m_iFlip, 1);
            EXPECT_FLOAT_EQ(victim->m_fJumpDown, 180);
        }
        // Without this, characters from earlier rows would still be in the lists when the next row
        // runs.
        victim->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        attacker->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, OnlyBoxesCharactersAndShotsHitWithPowerAndPush) {
    struct Case {
        int senderList;
        bool hurts;
    };
    // Boxes (6), enemies (9), heroes (10) and the two shot lists (12 and 13) hurt. Senders from
    // the other lists change nothing, although they carry the same power and push.
    const Case cases[] = {{6, true}, {9, true}, {10, true}, {12, true}, {13, true},
                          {2, false}, {5, false}, {7, false}, {14, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.senderList);
        CXPlayer* victim = Enemy(kEnemy, PVRTVec3(500, 400, 0));
        // The sender lives on the stack and is never listed. A hit reads its values during the
        // call, so it need not be known to the manager.
        CXPlayer sender;
        sender.m_iListType = c.senderList;
        sender.m_fAttackPower = 1;
        sender.m_fAttackPush = 3;
        victim->OnSendMessage(M::ID_MSG_ATTACK, &sender);
        EXPECT_FLOAT_EQ(victim->m_fHP, c.hurts ? 4 : 5);
        // The push is refused together with the damage, so a sender that cannot hurt cannot shove
        // either.
        EXPECT_FLOAT_EQ(victim->m_fKnockBack, c.hurts ? 3 : 0);
        victim->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, SecondHitInTheSameFrameDoesNothingMore) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(450, 400, 0));
    enemy->m_fAttackPower = 1;
    enemy->m_fAttackPush = 8;
    // This first hit opens the hurt window, and that is what turns the second one away. The
    // direction, push and sound below must all come from the first.
    hero->OnSendMessage(M::ID_MSG_ATTACK, enemy);
    enemy->m_vPos.x = 600;  // from the other side: would push the other way
    hero->OnSendMessage(M::ID_MSG_ATTACK, enemy);
    EXPECT_FLOAT_EQ(hero->m_fHP, 4);
    EXPECT_EQ(hero->m_iKnockDir, 1);
    EXPECT_FLOAT_EQ(hero->m_fKnockBack, 8);
    EXPECT_EQ(HurtSounds(), 1);
}

TEST_F(CombatTest, HazardsSoundLikeHazardsAndANullSenderIsSilent) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 400, 0));
    CXPlayer hazard;
    // A box of list 6 with id 199 is a hazard: its hit plays sound 1 in place of the usual hurt
    // sound.
    hazard.m_iListType = 6;
    hazard.m_iID = 199;
    hazard.m_fAttackPower = 1;
    hero->OnSendMessage(M::ID_MSG_ATTACK, &hazard);
    EXPECT_EQ(Played(1), 1);
    EXPECT_EQ(HurtSounds(), 0);

    // A stompable enemy "lands" every hit; without a sender nothing gives it a direction or a sound.
    CXPlayer* frog = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    frog->m_iTypeAI = 5;
    frog->m_fAttackPush = 10;
    // The motion still changes to 7, so the hit was handled. The push of 10 is not applied,
    // because its direction would come from the sender's position.
    frog->OnSendMessage(M::ID_MSG_ATTACK, nullptr);
    EXPECT_EQ(frog->m_XRenderDESC.m_iSprite, 7);
    EXPECT_FLOAT_EQ(frog->m_fKnockBack, 0);
    EXPECT_EQ(HurtSounds(), 0);
}

TEST_F(CombatTest, HeroShotBouncingOffAStompableEnemyCountsItsHitsAgain) {
    CXPlayer* frog = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    frog->m_iTypeAI = 5;
    // Set returns a more general object pointer, so the cast both gives access to the shot's
    // fields and checks that the id makes a shot.
    auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(CXIDObject::ID_SHOOT_PLAYER));
    ASSERT_NE(shot, nullptr);
    // Kind 4 is what a hero's weapon gives its shots. The bounce changes it to 0, and the side hit
    // costs the frog no hit points even with a power of 3.
    shot->m_iShootKind = 4;
    shot->m_fAttackPower = 3;
    frog->OnSendMessage(M::ID_MSG_ATTACK, shot);
    EXPECT_FLOAT_EQ(frog->m_fHP, 5);
    EXPECT_EQ(shot->m_iShootKind, 0);
}

// ---- Attacks, stomps and side hits ---------------------------------------

TEST_F(CombatTest, AttackBoxesHitOnlyInArmedMotionsAndMirrorWithTheFacing) {
    // The edges count as contact. Facing right, the box ends at 600, and an enemy at 640 begins at
    // 640 - 40 = 600 and is hit, while 640.001 misses. Facing left, it covers 400 to 500, so 540
    // and 360 just touch, and 540.001 and 359.99 do not.
    struct Case {
        int motion;
        int typeAI;
        int flip;
        float enemyX;
        bool hits;
    };
    // The hero's box runs from its x to x + 100 (facing right) or x - 100 to x (facing left);
    // the enemy's 80-wide body is centred on its x.
    const Case cases[] = {
        {10, 0, 0, 540, true},  {10, 0, 0, 640, true},   {10, 0, 0, 640.001f, false}, {10, 0, 1, 540.001f, false},
        {10, 0, 1, 540, true},  {10, 0, 1, 460, true},  {10, 0, 1, 360, true},   {10, 0, 1, 359.99f, false},  {0, 0, 0, 540, false},
        {1, 0, 0, 540, false},  {7, 0, 0, 540, false},   {3, 0, 0, 540, true},        {5, 0, 0, 540, true},
        {11, 0, 0, 540, true},  {12, 0, 0, 540, true},   {0, 3, 0, 540, true},        {9, 3, 0, 540, true},
        {2, 3, 0, 540, false},  {2, 6, 0, 540, true},    {4, 6, 0, 540, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.motion << " ai " << c.typeAI << " flip " << c.flip << " x " << c.enemyX);
        CXPlayer* hero = Character(1, 10, PVRTVec3(500, 400, 0), kHeroSlot);
        hero->SetMotion(c.motion);
        // The AI type changes which motions are armed: type 3 strikes even in motions 0 and 9, and
        // type 6 in motion 2, but neither in every motion.
        hero->m_iTypeAI = c.typeAI;
        hero->m_XRenderDESC.m_iFlip = c.flip;
        hero->m_fAttackPower = 1;
        hero->m_vSize = PVRTVec3(80, 150, 0);
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(c.enemyX, 400, 0));
        enemy->m_vSize = PVRTVec3(80, 150, 0);
        // Only the hero attacks here. The enemy has no power set, so the loss of one point can
        // only come from this call.
        hero->OnAttack();
        EXPECT_FLOAT_EQ(enemy->m_fHP, c.hits ? 4 : 5);
        hero->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        enemy->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, EnemiesAttackHeroesAndSkipTheInvincibleAndTheUntouchable) {
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
    enemy->SetMotion(10);
    enemy->m_fAttackPower = 1;
    CXPlayer* hero = Hero(1, PVRTVec3(550, 400, 0));
    CXPlayer* shielded = Character(2, 10, PVRTVec3(550, 400, 0), kHeroSlot);
    // Everyone stands at x 550 within the enemy's reach, so each survivor is spared for a reason
    // of its own: a running shield here, collision switched off for the next, and being an enemy
    // itself for the last.
    shielded->m_nInvincible = 5;
    CXPlayer* ghost = Character(3, 10, PVRTVec3(550, 400, 0), kHeroSlot);
    ghost->m_bCollide = 0;
    CXPlayer* other = Enemy(kEnemy, PVRTVec3(550, 400, 0));
    enemy->OnAttack();
    EXPECT_FLOAT_EQ(hero->m_fHP, 4);
    EXPECT_FLOAT_EQ(shielded->m_fHP, 5);
    EXPECT_FLOAT_EQ(ghost->m_fHP, 5);
    EXPECT_FLOAT_EQ(other->m_fHP, 5);
}

TEST_F(CombatTest, RotatedBodiesCollideByTheirCollisionBoxes) {
    CXPlayer* hero = Character(1, 10, PVRTVec3(500, 400, 0), kHeroSlot);
    hero->SetMotion(10);
    hero->m_fAttackPower = 1;
    hero->m_bOBB = 1;
    // With its position at the feet, the body covers x 450 to 550 and y 380 to 400, centred on y
    // 390. That centre is the pivot for the rotation below.
    hero->m_vSize = PVRTVec3(100, 20, 0);
    // Behind the hero's back, where the attack box never reaches, but inside its body.
    CXPlayer* near = Enemy(kEnemy, PVRTVec3(460, 400, 0));
    near->m_vSize = PVRTVec3(10, 10, 0);
    CXPlayer* far = Enemy(kEnemy, PVRTVec3(560, 400, 0));
    // This one covers 555 to 565, within the attack box of 500 to 600 but outside the body that
    // ends at 550. It is spared, so with m_bOBB set the body decides and not the attack box.
    far->m_vSize = PVRTVec3(10, 10, 0);
    hero->OnAttack();
    EXPECT_FLOAT_EQ(near->m_fHP, 4);
    EXPECT_FLOAT_EQ(far->m_fHP, 5);
    // Standing upright (90 degrees) the body reaches 50 up from its centre.
    near->m_fHP = far->m_fHP = 5;
    // Turned by 90 degrees, the 100 long body covers y 340 to 440. The moved enemy covers 435 to
    // 445 and overlaps the lowest 5; unrotated, the body would end at 400 and miss it.
    hero->m_vRot.z = 90;
    far->m_vPos = PVRTVec3(500, 445, 0);  // body centre 50 below the hero's 390
    hero->OnAttack();
    EXPECT_FLOAT_EQ(far->m_fHP, 4);
}

TEST_F(CombatTest, FallingOntoEnemiesStompsAndBouncesSideHitsDoNot) {
    struct Case {
        const char* name;
        int motion;
        float jumpDown;
        int typeAI;
        float enemyHP;     // after, from 5
        float enemyKnock;
        float heroHP;      // after, from 5
        bool bounces;
        int stompSounds;   // sound 15
    };
    // A stomp takes the hero's power, 5 - 2 = 3, and makes the hero bounce. AI type 3 stands for
    // spikes: the enemy is hurt, but the hero pays one point and the stomp sound is missing.
    const Case cases[] = {
        {"falling on an enemy", 3, 200, 0, 3, 0, 5, true, 1},
        {"falling on a stompable", 3, 200, 5, 3, 10, 5, true, 1},
        {"falling on spikes", 3, 200, 3, 3, 0, 4, true, 0},
        {"side attack on a stompable", 10, 0, 5, 5, 10, 5, false, 0},
        {"side attack on an enemy", 10, 0, 0, 3, 0, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stompsBefore = Played(15);
        CXPlayer* hero = Hero(1, PVRTVec3(500, 300, 0));
        hero->SetMotion(c.motion);
        hero->m_fJumpDown = c.jumpDown;
        // A speed other than 0, so the test can see that the bounce clears it.
        hero->m_fJumpSpeed = 30;
        hero->m_fAttackPower = 2;
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(540, 360, 0));
        enemy->m_iTypeAI = c.typeAI;
        enemy->m_fAttackPower = 1;
        // The push belongs to the stompable enemy itself, which explains the 10 in its two rows
        // and the 0 in the others.
        enemy->m_fAttackPush = c.typeAI == 5 ? 10 : 0;
        // Flashes of earlier rows may still be in the list, so the count is taken just before the
        // attack and exactly one more is expected after it.
        const size_t fxBefore = FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxCommon).size();
        hero->OnAttack();
        EXPECT_FLOAT_EQ(enemy->m_fHP, c.enemyHP);
        EXPECT_FLOAT_EQ(enemy->m_fKnockBack, c.enemyKnock);
        EXPECT_FLOAT_EQ(hero->m_fHP, c.heroHP);
        // These three values together are the start of a bounce: rising again, no longer falling,
        // and at step 21.
        EXPECT_EQ(hero->m_fJumpUp == 1 && hero->m_fJumpDown == 0 && hero->m_fJumpStep == 21, c.bounces);
        if (c.bounces) {
            EXPECT_FLOAT_EQ(hero->m_fJumpSpeed, 0);
        }
        EXPECT_EQ(Played(15) - stompsBefore, c.stompSounds);
        // The stomp flash over the enemy's head, for falls and side hits alike.
        const auto flashes = FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxCommon);
        ASSERT_EQ(flashes.size(), fxBefore + 1);
        // The enemy's feet are at 360 and its body is 130 high, so the flash appears at 230.
        EXPECT_FLOAT_EQ(flashes.back()->m_vPos.y, 360 - 130);
        hero->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        enemy->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, StompingAnEnemyToDeathSoundsLikeAKill) {
    CXPlayer* hero = Hero(1, PVRTVec3(500, 300, 0));
    hero->SetMotion(3);
    hero->m_fJumpDown = 200;
    hero->m_fAttackPower = 2;
    // Two hit points against a power of 2: the stomp kills, and the kill sound 10 replaces the
    // stomp sound 15 instead of joining it.
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(540, 360, 0), 2);
    hero->OnAttack();
    EXPECT_TRUE(enemy->IsDeleted());
    EXPECT_EQ(Played(10), 1);
    EXPECT_EQ(Played(15), 0);
}

TEST_F(CombatTest, FallingOntoAnEnemyShotMarksItForRemovalUnlessItPassesThrough) {
    // Kinds 3 and 0 can be stomped, while 1 and 2 pass through and give the hero nothing to bounce
    // on.
    for (int kind : {3, 0, 1, 2}) {
        SCOPED_TRACE(kind);
        CXPlayer* hero = Hero(1, PVRTVec3(500, 300, 0));
        hero->SetMotion(3);
        hero->m_fJumpDown = 200;
        hero->m_fAttackPower = 1;
        auto* shot = dynamic_cast<CXShoot*>(CXCreateObj::Set(178));
        ASSERT_NE(shot, nullptr);
        // The hero falls with its feet at 300 and the shot is a little ahead at 540, within the
        // reach of 100 to the front.
        shot->m_vPos = PVRTVec3(540, 320, 0);
        shot->m_iShootKind = kind;
        hero->OnAttack();
        const bool stomps = kind == 3 || kind == 0;
        // A stomped shot only gets its removal mark here. The loop deletes it explicitly
        // afterwards, so it cannot be met by the next hero.
        EXPECT_EQ(shot->m_bHitRemove, stomps ? 1 : 0);
        EXPECT_EQ(hero->m_fJumpStep == 21, stomps);
        hero->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        shot->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

// ---- Death, corpse and score ---------------------------------------------

TEST_F(CombatTest, AKilledEnemyLeavesACorpseFlyingAwayAndScores) {
    CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0));
    hero->m_fAttackPower = 3;
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0), 3);
    enemy->m_XRenderDESC.m_iFlip = 0;
    enemy->OnSendMessage(M::ID_MSG_ATTACK, hero);
    EXPECT_TRUE(enemy->IsDeleted());
    EXPECT_FLOAT_EQ(enemy->m_fHP, 0);
    EXPECT_EQ(HurtSounds(), 1);  // the death cry; the hit itself makes no second sound

    // The corpse is an effect that uses the enemy's own sheet, so it is found by the enemy's slot
    // in the effect list.
    const auto corpses = FxOf(CXObjManager::ID_LIST_FX, kEnemySlot);
    ASSERT_EQ(corpses.size(), 1u);
    const CXFx& corpse = *corpses[0];
    EXPECT_EQ(corpse.m_XRenderDESC.m_iSprite, 9);
    EXPECT_EQ(corpse.m_XRenderDESC.m_iFlip, 1);  // it faces the hero on its left
    // The corpse flies away from the killer: the hero stands on the left, so the speed to the
    // right is positive, and the negative vertical speed lifts it.
    EXPECT_FLOAT_EQ(corpse.m_vVelocity.x, 30);
    EXPECT_FLOAT_EQ(corpse.m_vVelocity.y, -30);
    EXPECT_EQ(corpse.m_iLifeTick, 50);
    EXPECT_EQ(corpse.m_iStartDelay, 5);
    EXPECT_EQ(corpse.m_bHoldLast, 1);

    // A kill is worth 100 for each maximum hit point, here 3 x 100, and the floating text shows
    // the same amount.
    EXPECT_FLOAT_EQ(server().m_pResultValue[0], 300);
    EXPECT_EQ(hud().m_iCombo, 1);
    bool text = false;
    for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_FX]) {
        // The list holds general objects, so the cast picks out the effects before their text is
        // read.
        auto* fx = dynamic_cast<CXFx*>(obj);
        if (fx && fx->m_iID == CXIDObject::ID_FX_TEXT) {
            text = true;
            EXPECT_EQ(fx->m_strText, "+300");
            EXPECT_FLOAT_EQ(fx->m_vPos.y, 400 - 130);
            EXPECT_FLOAT_EQ(fx->m_vVelocity.y, -20);
        }
    }
    EXPECT_TRUE(text);
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, 188).size(), 1u);
    Frame();
    EXPECT_FALSE(Alive(enemy));
}

TEST_F(CombatTest, CorpseSpeedByKindAndTheKilledSide) {
    struct Case {
        int id;
        float speed;  // m_fSpeed
        int typeAI;
        int guard;
        bool corpse;
        float vx;
    };
    // The killer is always on the right, so a flying corpse goes left at -30. Without speed of its
    // own an enemy drops in place, unless its AI type is 4. Id 29 drops in place even when it has
    // speed, and id 22 leaves no corpse here.
    const Case cases[] = {
        {kEnemy, 8, 0, 0, true, -30},  // killed from the right: flies left
        {kEnemy, 0, 0, 0, true, 0},    // a standing enemy drops where it is
        {kEnemy, 0, 4, 0, true, -30},
        {29, 8, 0, 0, true, 0},
        {22, 8, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CXPlayer* enemy = Enemy(c.id, PVRTVec3(500, 400, 0), 1);
        enemy->m_fSpeed = c.speed;
        enemy->m_iTypeAI = c.typeAI;
        CXPlayer killer;
        killer.m_iListType = 10;
        killer.m_vPos = PVRTVec3(600, 400, 0);
        enemy->m_iGuard = c.guard;
        // Called directly, so only the corpse is tested: no damage is dealt and no message is sent
        // to the enemy.
        enemy->ReleaseMotion(&killer);
        const auto corpses = FxOf(CXObjManager::ID_LIST_FX, c.id + 3);
        ASSERT_EQ(corpses.size(), c.corpse ? 1u : 0u);
        if (c.corpse) {
            EXPECT_FLOAT_EQ(corpses[0]->m_vVelocity.x, c.vx);
            // Only a flying corpse gets a life of 50; one that drops in place has 0.
            EXPECT_EQ(corpses[0]->m_iLifeTick, c.vx != 0 ? 50 : 0);
            // Several rows use the same id, so the corpse must go before the next row counts its
            // own.
            corpses[0]->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        }
        enemy->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, DeathShotsAreThrownInTheFacingDirection) {
    for (int flip : {0, 1}) {
        CXPlayer* enemy = Enemy(8, PVRTVec3(500, 400, 0), 1);
        enemy->m_XRenderDESC.m_iFlip = flip;
        // Set on the enemy to show that the shot inherits its push, read back as 7 below.
        enemy->m_fAttackPush = 7;
        CXPlayer killer;
        killer.m_iListType = 10;
        enemy->ReleaseMotion(&killer);
        const auto shots = ListOf<CXShoot>(CXObjManager::ID_LIST_ENEMY_SHOT);
        ASSERT_EQ(shots.size(), 1u);
        const CXShoot& shot = *shots[0];
        // The throw follows the enemy's facing and not the killer's side: the killer never gets a
        // position, yet the direction changes with the flip.
        EXPECT_FLOAT_EQ(shot.m_vVelocity.x, flip ? -24 : 24);
        EXPECT_EQ(shot.m_XRenderDESC.m_iSprite, 14);
        EXPECT_EQ(shot.m_pVXSprite->m_iID, 8 + 3);
        EXPECT_FLOAT_EQ(shot.m_fAttackPower, 1);
        EXPECT_FLOAT_EQ(shot.m_fAttackPush, 7);
        // Kind 3 is one a hero can stomp, as the test with the falling hero shows.
        EXPECT_EQ(shot.m_iShootKind, 3);
        EXPECT_FLOAT_EQ(shot.m_vSize.x, 120);  // the frame's attack box
        EXPECT_FLOAT_EQ(shot.m_vSize.y, 60);
        shots[0]->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        enemy->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, StompedToDeathWithoutBeingStompableVanishesWithoutACorpse) {
    CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0));
    hero->m_fAttackPower = 9;
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0), 1);
    // The same killing blow by attack would leave a corpse and a death cry. By stomp, an enemy
    // that is not stompable leaves neither, but its one hit point still scores 100.
    enemy->OnSendMessage(M::ID_MSG_STOMP, hero);
    EXPECT_TRUE(enemy->IsDeleted());
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, kEnemySlot).empty());
    EXPECT_EQ(HurtSounds(), 0);
    EXPECT_FLOAT_EQ(server().m_pResultValue[0], 100);  // it still scores
}

TEST_F(CombatTest, ScoreFollowsTheComboTheBoostAndThePet) {
    struct Case {
        const char* name;
        int comboBefore;
        int boost;
        int petId;  // 0: none
        int petLevel;
        float score;  // for an enemy of 2 maximum hit points
    };
    // An enemy with 2 hit points is worth 200. From the second kill on, each kill of the combo
    // adds a tenth: the 2nd gives 200 x 1.2 = 240 and the 29th 200 x 3.9 = 780, and from the 30th
    // it stays at 200 x 4 = 800. The boost doubles the result. At level 10, pet 124 adds 15
    // percent and pets 125 and 127 add 10 percent.
    const Case cases[] = {
        {"first kill", 0, 0, 0, 0, 200},
        {"second of a combo", 1, 0, 0, 0, 240},
        {"third", 2, 0, 0, 0, 260},
        {"29th", 28, 0, 0, 0, 780},
        {"30th", 29, 0, 0, 0, 800},
        {"31st", 30, 0, 0, 0, 800},
        {"later", 45, 0, 0, 0, 800},
        {"boost", 0, 1, 0, 0, 400},
        {"boost in a combo", 1, 1, 0, 0, 480},
        {"pet 124", 0, 0, 124, 10, 230},
        {"pet 125", 0, 0, 125, 10, 220},
        {"pet 127", 0, 0, 127, 10, 220},
        {"another pet", 0, 0, 126, 10, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().m_pResultValue[0] = 0;
        server().m_bBoostItem[2] = c.boost;
        // The combo is set directly, so the row for the 30th kill needs one kill and not thirty.
        hud().m_iCombo = c.comboBefore;
        // A half-run combo timer. The kill must set it back to 0, which keeps the combo going.
        hud().m_nComboTick = 30;
        CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0));
        hero->m_fAttackPower = 5;
        if (c.petId) {
            CXPlayer* pet = Character(c.petId, 10, PVRTVec3(380, 400, 0), BattleSlot::kPet);
            pet->m_XFileLevel.iAPLV = c.petLevel;
            hero->m_pXPet = pet;
        }
        // The hero's power of 5 is more than these 2 hit points. The score follows the enemy's
        // maximum and not the damage dealt.
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0), 2);
        enemy->OnSendMessage(M::ID_MSG_ATTACK, hero);
        EXPECT_NEAR(server().m_pResultValue[0], c.score, 0.01);
        EXPECT_EQ(hud().m_iCombo, c.comboBefore + 1);
        EXPECT_EQ(hud().m_nComboTick, 0);
        hero->m_bPlayer = 0;  // leave without the hero's end
        hero->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, OnlyHeroesAndTheirShotsScoreAndOnlyWhilePlaying) {
    struct Case {
        int killerList;
        int playing;
        bool scores;
    };
    // Lists 10 and 13, the heroes and their shots, score while play runs. The third row repeats a
    // hero with play stopped and gets nothing.
    const Case cases[] = {{10, 1, true}, {13, 1, true}, {10, 0, false}, {9, 1, false}, {12, 1, false}, {6, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.killerList << " playing " << c.playing);
        server().m_pResultValue[0] = 0;
        hud().m_iCombo = 0;
        stage().m_bPlaying = c.playing;
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0), 1);
        CXPlayer killer;
        killer.m_iListType = c.killerList;
        // A delete message with a sender counts as a kill by that sender, without any damage
        // first. The score depends on the list the sender belongs to.
        enemy->OnSendMessage(M::ID_MSG_DELETE, &killer);
        EXPECT_FLOAT_EQ(server().m_pResultValue[0], c.scores ? 100 : 0);
        EXPECT_EQ(hud().m_iCombo, c.scores ? 1 : 0);
        Frame();
    }
    // A removal without a killer (leaving the view) scores nothing.
    stage().m_bPlaying = 1;
    server().m_pResultValue[0] = 0;
    Enemy(kEnemy, PVRTVec3(500, 400, 0), 1)->OnSendMessage(M::ID_MSG_DELETE, nullptr);
    EXPECT_FLOAT_EQ(server().m_pResultValue[0], 0);
}

TEST_F(CombatTest, LaterMessagesToADeadCharacterAreIgnored) {
    CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0));
    hero->m_fAttackPower = 5;
    CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0), 1);
    enemy->OnSendMessage(M::ID_MSG_ATTACK, hero);
    // The enemy is already marked but still in memory until a frame ends, so it can receive
    // messages. A second kill would show as 200 points, two corpses or a combo of 2.
    enemy->OnSendMessage(M::ID_MSG_ATTACK, hero);
    enemy->OnSendMessage(M::ID_MSG_DELETE, hero);
    EXPECT_FLOAT_EQ(server().m_pResultValue[0], 100);
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, kEnemySlot).size(), 1u);
    EXPECT_EQ(hud().m_iCombo, 1);
}

TEST_F(CombatTest, ExplodingEnemiesBlastOnEveryDamagingHit) {
    // Id 44 is the exploding kind. It has 5 hit points and loses 1, so the blast comes from being
    // hurt and not from dying.
    CXPlayer* bomb = Enemy(44, PVRTVec3(500, 400, 0), 5);
    bomb->m_fAttackPower = 2;
    bomb->m_fAttackPush = 4;
    CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0));
    hero->m_fAttackPower = 1;
    bomb->OnSendMessage(M::ID_MSG_ATTACK, hero);
    const auto blasts = ListOf<CXShoot>(CXObjManager::ID_LIST_ENEMY_SHOT);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->m_pVXSprite->m_iID, 192);
    EXPECT_EQ(blasts[0]->m_XRenderDESC.m_iSprite, 2);
    EXPECT_FLOAT_EQ(blasts[0]->m_vPos.y, 400 - 65 - 25);  // 25 above the body's centre
    // The blast carries the bomb's own power of 2, not the hero's 1 that set it off.
    EXPECT_FLOAT_EQ(blasts[0]->m_fAttackPower, 2);
    // Kind 1 is one of those a falling hero cannot stomp.
    EXPECT_EQ(blasts[0]->m_iShootKind, 1);
    EXPECT_EQ(blasts[0]->m_bRearm, 1);
    EXPECT_EQ(Played(7), 1);
    // No damage (the hurt window), no blast.
    bomb->OnSendMessage(M::ID_MSG_ATTACK, hero);
    EXPECT_EQ(ListOf<CXShoot>(CXObjManager::ID_LIST_ENEMY_SHOT).size(), 1u);
}

// ---- The hero's death ----------------------------------------------------

TEST_F(CombatTest, HeroDeathLeavesTheGameOverTypeForTheExtraLife) {
    struct Case {
        int lives;
        int gameOver;
        int livesAfter;
    };
    // The extra life is always taken, even when there is none: from 0 it goes to -1 and the game
    // offers to continue, while 1 or more leaves the state for a life and one fewer.
    const Case cases[] = {{0, CXStageManager::ID_GAMEOVER_CONTINUE, -1},
                          {1, CXStageManager::ID_GAMEOVER_LIFE, 0},
                          {2, CXStageManager::ID_GAMEOVER_LIFE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // Each row sets the stage and the saved values again, because the previous death wrote to
        // them. The restart count of 7 and the saved 3 hit points are there to be seen cleared to
        // 0.
        stage().m_iGameOverType = 0;
        stage().m_nResultFrame = 0;
        stage().m_nRestart = 7;
        server().m_bBoostItem[4] = c.lives;
        server().m_fSaveHP = 3;
        CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0), 1);
        // The gauge is saved on death, unlike the hit points, so 42 must reach the server.
        hero->m_nGauge = 42;
        CXPlayer* pet = Character(114, 10, PVRTVec3(380, 400, 0), BattleSlot::kPet);
        hero->m_pXPet = pet;
        CXFx* shadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, hero->m_vPos);
        ASSERT_NE(shadow, nullptr);
        shadow->Follow(hero, PVRTVec3());
        hero->m_pXShadow = shadow;
        CXPlayer* enemy = Enemy(kEnemy, PVRTVec3(500, 400, 0));
        enemy->m_nCurTick = 1;  // past the first update, which takes the camera's target
        enemy->m_fAttackPower = 1;
        enemy->m_pXTarget = hero;

        hero->OnSendMessage(M::ID_MSG_ATTACK, enemy);
        EXPECT_TRUE(hero->IsDeleted());
        // The companions are marked and the hero's pointer to its pet cleared within the same
        // message, so nothing is left waiting for the end of the frame.
        EXPECT_TRUE(pet->IsDeleted());
        EXPECT_TRUE(shadow->IsDeleted());
        EXPECT_EQ(hero->m_pXPet, nullptr);
        EXPECT_EQ(hero->m_pXStatePlayer, nullptr);
        EXPECT_EQ(stage().m_iGameOverType, c.gameOver);
        EXPECT_EQ(stage().m_nResultFrame, 1);
        EXPECT_EQ(stage().m_nRestart, 0);
        EXPECT_EQ(server().m_bBoostItem[4], c.livesAfter);
        EXPECT_FLOAT_EQ(server().m_fSaveHP, 0);
        EXPECT_EQ(server().m_nSaveGauge, 42);
        ASSERT_NE(camera().m_pXTarget, nullptr);
        EXPECT_EQ(camera().m_pXTarget->m_iID, CXIDObject::ID_PLAYER_DEAD);
        EXPECT_FLOAT_EQ(camera().m_pXTarget->m_vPos.y, 390);
        EXPECT_EQ(m_audio->callsOf(pf::AudioCall::PlayMusic).back().path, CXMusic::MusicName(4) + ".mp3");

        Frame();
        EXPECT_FALSE(Alive(hero));
        EXPECT_FALSE(Alive(pet));
        EXPECT_FALSE(Alive(shadow));
        EXPECT_EQ(enemy->m_pXTarget, nullptr);  // dropped before the hero was destroyed
        CXObj* anchor = camera().m_pXTarget;
        enemy->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        anchor->OnSendMessage(M::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(CombatTest, EndTimerAlreadyRunningIsKept) {
    // A death normally starts this count at 1. Once it runs, a later death must not set it back,
    // or the end of the stage would be delayed.
    stage().m_nResultFrame = 12;
    CXPlayer* hero = Hero(1, PVRTVec3(400, 400, 0), 1);
    hero->OnSendMessage(M::ID_MSG_DELETE, nullptr);
    EXPECT_EQ(stage().m_nResultFrame, 12);
}

}  // namespace
