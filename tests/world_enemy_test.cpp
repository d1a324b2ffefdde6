// Enemies in a small arena with the hero at a given distance: walking and
// turning at walls, patrols and the climb within their range, the attack
// choice by distance, delay and chance, every weapon kind on its frame, the
// fly-in and the ambusher's entrance, rage after a bomb, the removal of a
// spawned enemy left outside, drops, and both bosses fought to death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/CXStateGlobalLoader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "world/CXShoot.h"
#include "world_player_testing.h"

namespace {

using playertest::kCell;

using playertest::kFloorY;
constexpr int kGunlessHeroSlot = BattleSlot::kHero + 3;  // hero 4 has no weapon to shoot the enemies
constexpr int kMotions = 18;
constexpr int kMotionFrames = 12;  // frames of every motion, one tick each
constexpr int kBlastSlot = 192;
constexpr int kEnemiesUsed[] = {5, 6, 8, 9, 10, 11, 12, 13, 22, 24, 26, 27, 35, 39, 44, 56};

// A floor with walls 14 cells apart (x 54 to 756 is open), all inside the
// window around a hero standing at x 100.
const std::vector<std::string> kArena = {
    "", "", "", "", "", "", "", "", "",
    "#             #",
    "###############",
};
// A long open floor.
const std::vector<std::string> kField = {
    "", "", "", "", "", "", "", "", "", "",
    "##############################################################################",
};

class EnemyArena : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        // Every sheet before any object: a new sheet moves the ones drawn from.
        AddEnemySheet(kGunlessHeroSlot);
        AddEnemySheet(kBlastSlot);
        for (int id : kEnemiesUsed) AddEnemySheet(id + 3);
        m_hero.fHP = 3;
        m_hero.fSpeed = 10;
        Attacks({});
    }

    // A sheet of every motion, kMotionFrames one-tick frames with a body-sized attack box.
    void AddEnemySheet(int slot) {
        AddSheet(slot, {});
        _tVXSPRITE* sheet = m_systems->m_pXSprite->m_ppAppend[slot];
        ASSERT_NE(sheet, nullptr);
        delete[] sheet->m_pAni;
        sheet->m_nAni = kMotions;
        sheet->m_pAni = new _tVXSPRITEANI[kMotions];
        for (int a = 0; a < kMotions; ++a) {
            sheet->m_pAni[a].m_nFrameCount = kMotionFrames;
            sheet->m_pAni[a].m_iFrameDelay = 1;
            sheet->m_pAni[a].m_pFrame = new _tVXSPRITEFRAME[kMotionFrames];
            for (int f = 0; f < kMotionFrames; ++f) {
                _tVXSPRITEFRAME& fr = sheet->m_pAni[a].m_pFrame[f];
                fr.m_iBoxLeft = -20;
                fr.m_iBoxTop = -60;
                fr.m_iBoxRight = 20;
                fr.m_iBoxBottom = 0;
            }
        }
    }

    struct Attack {
        float minDist, maxDist;
        int delayInit, delay, rate;
    };
    // The enemies' record: speed 4, 5 hit points and these attacks.
    void Attacks(const std::vector<Attack>& attacks, float speed = 4.0f) {
        m_record.fHP = 5;
        m_record.fSpeed = speed;
        m_record.Attack = static_cast<int>(attacks.size());
        m_record.pXAttack = attacks.empty() ? nullptr : std::make_unique<XStateAttack[]>(attacks.size());
        for (size_t k = 0; k < attacks.size(); ++k) {
            XStateAttack& a = m_record.pXAttack[k];
            a.wID = static_cast<int>(k);
            a.fAP = 1.0f + static_cast<float>(k);
            a.fPP = 5.0f;
            a.fMinDist = attacks[k].minDist;
            a.fMaxDist = attacks[k].maxDist;
            a.iDelayInit = attacks[k].delayInit;
            a.iDelay = attacks[k].delay;
            a.iRate = attacks[k].rate;
        }
    }

    // The hero standing on the floor at x, followed by the camera.
    CXPlayer* HeroAt(float x) {
        CXPlayer* hero = Character(CXIDObject::ID_PLAYER04, CXObjManager::ID_LIST_HERO, kGunlessHeroSlot,
                                   PVRTVec3(x, kFloorY, 0), &m_hero);
        hero->m_bPlayer = 1;
        camera().m_pXTarget = hero;
        camera().m_vFocus = hero->m_vPos;
        return hero;
    }

    // Enemy `id` made by the factory (its starting values) on the floor at x, facing `dir`.
    CXPlayer* EnemyAt(int id, float x, float y = kFloorY, float dir = 1.0f) {
        auto* enemy = dynamic_cast<CXPlayer*>(CXCreateObj::Set(id));
        if (!enemy) return nullptr;
        enemy->m_vPos = PVRTVec3(x, y, 0);
        enemy->m_XRenderDESC.m_iFlip = dir < 0 ? 1 : 0;
        enemy->m_fDirX = dir;
        enemy->m_vScale = PVRTVec3(1, 1, 1);
        enemy->SetParam(&m_record);
        return enemy;
    }

    // Runs frames until `done` holds or `limit` frames have passed; the frames run.
    int RunUntil(int limit, const std::function<bool()>& done) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    std::vector<CXShoot*> Shots(int id) {
        std::vector<CXShoot*> found;
        for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_ENEMY_SHOT])
            if (obj->m_iID == id && !obj->IsDeleted()) found.push_back(static_cast<CXShoot*>(obj));
        return found;
    }
    std::vector<CXObj*> Items(int id) {
        std::vector<CXObj*> found;
        for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_ITEM])
            if (obj->m_iID == id) found.push_back(obj);
        return found;
    }

    // A hero-side blow of `power` from the hero's side of `target`.
    void Hit(CXPlayer& target, CXPlayer& hero, float power, int msg = CXObj::ID_MSG_ATTACK) {
        hero.m_fAttackPower = power;
        hero.m_fAttackPush = 0;
        target.OnSendMessage(msg, &hero);
    }

    void TearDown() override {
        pf::setLogSink(nullptr);
        PlayerWorld::TearDown();
    }

    int LogCount(const std::string& part) const {
        return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    XStatePlayer m_record;
    std::vector<std::string> m_log;
};

// Movement: each type keeps its enemy where it belongs while the hero
// watches from out of every attack window.
TEST_F(EnemyArena, EachMovementTypeStaysOnItsCourse) {
    struct Case {
        const char* name;
        int id;
        int moveType;  // -1: the factory's
        float x, y;
        int frames;
        float minX, maxX, minY, maxY;  // where it must stay
        int turns;  // 1: must turn, 0: must not, -1: either
    };
    const float r = 3 * kCell;
    const float start = 400;
    const float y0 = kFloorY - 4 * kCell;  // the flyers start in the air
    const Case cases[] = {
        // Walks at 4 a frame to the right wall (inner face 756), turns, walks to the left one.
        {"walker turns at the walls", 5, -1, start, kFloorY, 400, kCell, 14 * kCell, kFloorY, kFloorY, 1},
        {"never walks", 56, -1, start, kFloorY, 200, start, start, kFloorY, kFloorY, 0},
        {"horizontal patrol", 5, 6, start, kFloorY, 300, start - r, start + r, kFloorY, kFloorY, 1},
        {"vertical patrol", 27, 7, start, y0, 300, start, start, y0 - r, y0 + r, 0},
        // It turns to the hero when it appears.
        {"climber", 27, -1, start, y0, 300, start, start, y0 - 5 * kCell, y0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeMap(kArena);
        CXPlayer* hero = HeroAt(100);
        CXPlayer* enemy = EnemyAt(c.id, c.x, c.y);
        ASSERT_NE(enemy, nullptr);
        if (c.moveType >= 0) enemy->m_iMoveType = c.moveType;
        bool turned = false, reachedLow = false, reachedHigh = false;
        const int flip0 = enemy->m_XRenderDESC.m_iFlip;
        for (int i = 0; i < c.frames; ++i) {
            Step();
            ASSERT_TRUE(Alive(enemy)) << i;
            EXPECT_GE(enemy->m_vPos.x, c.minX - 0.01f) << i;
            EXPECT_LE(enemy->m_vPos.x, c.maxX + 0.01f) << i;
            EXPECT_GE(enemy->m_vPos.y, c.minY - 0.01f) << i;
            EXPECT_LE(enemy->m_vPos.y, c.maxY + 0.01f) << i;
            turned = turned || enemy->m_XRenderDESC.m_iFlip != flip0;
            reachedLow = reachedLow || enemy->m_vPos.y <= c.minY + 5 || enemy->m_vPos.x <= c.minX + 5;
            reachedHigh = reachedHigh || enemy->m_vPos.y >= c.maxY - 5 || enemy->m_vPos.x >= c.maxX - 5;
        }
        if (c.turns >= 0) {
            EXPECT_EQ(turned, c.turns == 1);
        }
        EXPECT_TRUE(reachedLow && reachedHigh) << "it uses its whole range";
        enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Step();
        manager().Release();
    }
}

// The attack choice: the window, the first period, later periods, the
// later attack winning, and a record with more attacks than motions.
TEST_F(EnemyArena, AttacksStartByDistanceDelayAndChance) {
    struct Case {
        const char* name;
        std::vector<Attack> attacks;
        float distance;
        int frames;
        int expectMotion;  // -1: never attacks
        int expectFrame;   // the frame of its life on which it starts
    };
    const Case cases[] = {
        {"in range at once", {{0, 300, 1, 40, 100}}, 200, 10, 10, 1},
        {"first period 30", {{0, 300, 30, 30, 100}}, 200, 40, 10, 30},
        {"just past the window", {{0, 300, 1, 40, 100}}, 300, 40, -1, 0},
        {"on the window's near edge", {{200, 300, 1, 40, 100}}, 200, 10, 10, 1},
        {"never by chance 0", {{0, 300, 1, 1, 0}}, 200, 60, -1, 0},
        {"two at once: the second wins", {{0, 300, 1, 40, 100}, {0, 300, 1, 40, 100}}, 200, 10, 11, 1},
        {"a fourth attack is never used",
         {{0, 1, 1, 40, 100}, {0, 1, 1, 40, 100}, {0, 1, 1, 40, 100}, {0, 300, 1, 1, 100}}, 200, 30, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attacks(c.attacks, 0.0f);
        MakeMap(kField);
        m_log.clear();
        HeroAt(1000);
        CXPlayer* enemy = EnemyAt(56, 1000 + c.distance, kFloorY, 1.0f);  // stands; faces away
        int started = -1, motion = -1;
        for (int i = 1; i <= c.frames && started < 0; ++i) {
            Step();
            const int m = enemy->m_XRenderDESC.m_iSprite;
            if (m >= CXPlayer::ID_MOTION_ATTACK0 && m <= CXPlayer::ID_MOTION_ATTACK0 + 3) {
                started = i;
                motion = m;
            }
        }
        EXPECT_EQ(motion, c.expectMotion);
        if (c.expectMotion >= 0) {
            EXPECT_EQ(started, c.expectFrame);
            EXPECT_EQ(enemy->m_XRenderDESC.m_iFlip, 1) << "it turns to the hero";
            EXPECT_EQ(enemy->m_fAttackPower, m_record.pXAttack[c.expectMotion - 10].fAP);
        }
        EXPECT_EQ(enemy->m_nAttackTick, std::min<int>(static_cast<int>(c.attacks.size()), 3));
        const int capLines = LogCount("attacks, uses");
        EXPECT_EQ(capLines, c.attacks.size() > 3 ? 1 : 0);
        manager().Release();
    }
}

// Every weapon kind: its shot appears on the listed frame of the attack
// motion and flies the way its kind flies.
TEST_F(EnemyArena, EachWeaponFiresItsShotOnItsFrame) {
    struct Case {
        const char* name;
        int id;
        int attack;  // which attack the hero's distance selects
        int shot;
        int frame;   // the listed frame of the attack motion
        int count;   // shots of the attack
        std::function<void(CXShoot&, CXPlayer& hero, CXPlayer& enemy)> check;
    };
    const auto straight = [](CXShoot& s, CXPlayer&, CXPlayer& e) {
        EXPECT_GT((s.m_vPos.x - e.m_vPos.x) * -1.0f, 0.0f) << "in front of the enemy, which faces left";
        EXPECT_LT(s.m_vVelocity.x, 0.0f);
        EXPECT_EQ(s.m_vVelocity.y, 0.0f);
    };
    const auto lobbed = [](CXShoot& s, CXPlayer&, CXPlayer&) {
        EXPECT_GT(s.m_fJumpUp, 0.0f) << "on a rising curve";
        EXPECT_LT(s.m_vVelocity.x, 0.0f);
    };
    const auto fan = [](CXShoot& s, CXPlayer&, CXPlayer&) {
        EXPECT_LT(s.m_vVelocity.x, 0.0f);
        EXPECT_EQ(s.m_bRotate, 1);
    };
    const auto homing = [](CXShoot& s, CXPlayer& hero, CXPlayer&) { EXPECT_EQ(s.m_pXHoming, &hero); };
    const auto laid = [](CXShoot& s, CXPlayer&, CXPlayer& e) {
        EXPECT_EQ(s.m_vVelocity.x, 0.0f);
        EXPECT_NEAR(s.m_vPos.y, e.m_vPos.y, 1.0f) << "at its feet";
    };
    const auto falling = [](CXShoot& s, CXPlayer&, CXPlayer&) {
        EXPECT_GT(s.m_fJumpDown, 180.0f) << "on a falling curve";
        EXPECT_GT(s.m_vVelocity.y, 0.0f);
        EXPECT_EQ(s.m_bTileCollide, 1);
    };
    const auto climber = [](CXShoot& s, CXPlayer&, CXPlayer&) {
        EXPECT_LT(s.m_vVelocity.x, 0.0f);
        EXPECT_EQ(s.m_bTileCollide, 1);
        EXPECT_EQ(s.m_iLife, 100);
    };
    const Case cases[] = {
        {"straight", 6, 0, 133, 2, 1, straight},
        {"straight, large", 9, 0, 136, 3, 1, straight},
        {"thrown in an arc", 8, 0, 135, 2, 1, lobbed},
        {"lobbed flat", 12, 0, 139, 3, 1, lobbed},
        {"lobbed high", 12, 1, 139, 3, 1, lobbed},
        {"homing", 13, 0, 140, 2, 1, homing},
        {"bomb at the feet", 10, 0, 137, 4, 1, laid},
        {"falling bomb", 26, 0, 186, 2, 1, falling},
        {"climber's shot", 27, 0, 186, 1, 1, climber},
        {"fan of three", 35, 0, 136, 3, 3, fan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Attack 0 when the hero is 400 away, attack 1 when it is 150 away.
        Attacks({{300, 600, 1, 200, 100}, {0, 300, 1, 200, 100}}, 0.0f);
        MakeMap(kField);
        const float distance = c.attack == 0 ? 400.0f : 150.0f;
        CXPlayer* hero = HeroAt(1000);
        CXPlayer* enemy = EnemyAt(c.id, 1000 + distance, c.id == 26 ? kFloorY - 300 : kFloorY, -1.0f);
        if (c.id == 26 || c.id == 27) enemy->m_vPosOrigin = enemy->m_vPos;
        int firstFrame = -1;
        std::vector<CXShoot*> seen;
        std::vector<float> vy;
        RunUntil(20, [&] {
            for (CXShoot* s : Shots(c.shot)) {
                if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
                // Seen in the frame it was fired, after its own first update.
                if (firstFrame < 0) firstFrame = enemy->m_XRenderDESC.m_iFrame - 1;
                seen.push_back(s);
                vy.push_back(s->m_vVelocity.y);
                EXPECT_EQ(s->m_pVXSprite, enemy->m_pVXSprite) << "drawn from the enemy";
                EXPECT_EQ(s->m_fAttackPower, m_record.pXAttack[c.attack].fAP);
                c.check(*s, *hero, *enemy);
            }
            return enemy->m_XRenderDESC.m_iSprite == CXPlayer::ID_MOTION_STAND && firstFrame >= 0;
        });
        EXPECT_EQ(static_cast<int>(seen.size()), c.count);
        EXPECT_EQ(firstFrame, c.frame);
        if (c.count == 3) {
            std::sort(vy.begin(), vy.end());
            EXPECT_LT(vy[0], vy[1]);
            EXPECT_LT(vy[1], vy[2]) << "a fan: three heights";
        }
        manager().Release();
    }
}

// A homing shot steers to the hero, and is unharmed when the hero goes.
TEST_F(EnemyArena, AHomingShotSteersAndForgetsARemovedHero) {
    Attacks({{0, 600, 1, 500, 100}}, 0.0f);
    MakeMap(kField);
    CXPlayer* hero = HeroAt(1000);
    CXPlayer* enemy = EnemyAt(13, 1400, kFloorY, -1.0f);
    ASSERT_GT(RunUntil(10, [&] { return !Shots(140).empty(); }), 0);
    CXShoot* shot = Shots(140).front();
    ASSERT_EQ(shot->m_pXHoming, hero);
    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Step(3);
    EXPECT_EQ(shot->m_pXHoming, nullptr);
    (void)enemy;
}

// Rage after the bomb: the layer turns its back and runs 1.5 times as fast.
TEST_F(EnemyArena, ABombLayerTurnsAndRagesAfterItsBomb) {
    Attacks({{0, 300, 1, 500, 100}}, 4.0f);
    MakeMap(kField);
    HeroAt(1000);
    CXPlayer* enemy = EnemyAt(10, 1200, kFloorY, -1.0f);
    ASSERT_GT(RunUntil(20, [&] { return enemy->m_nRage != 0; }), 0);
    EXPECT_EQ(Shots(137).size(), 1u);
    EXPECT_EQ(enemy->GetDirectX(), 1.0f) << "it turned its back on the hero";
    RunUntil(10, [&] { return enemy->m_XRenderDESC.m_iSprite == CXPlayer::ID_MOTION_WALK; });
    const float x0 = enemy->m_vPos.x;
    Step();
    EXPECT_FLOAT_EQ(enemy->m_vPos.x - x0, 4.0f * 1.5f);
}

// The fly-in arcs in, lands facing the hero and leaves a trail behind it;
// the ambusher appears with its entrance.
TEST_F(EnemyArena, FlyersLandAndAmbushersMakeAnEntrance) {
    MakeMap(kField);
    CXPlayer* hero = HeroAt(1000);
    CXPlayer* flyer = EnemyAt(5, 1500, kFloorY - 300, -1.0f);
    flyer->m_iTypeAI = 1;
    Step();
    EXPECT_EQ(flyer->m_XRenderDESC.m_iSprite, CXPlayer::ID_MOTION_ENTRY);
    const float x1 = flyer->m_vPos.x;
    Step();
    EXPECT_FLOAT_EQ(flyer->m_vPos.x - x1, -25.0f);
    const int landed = RunUntil(40, [&] { return flyer->m_iTypeAI == 0; });
    ASSERT_GT(landed, 0);
    EXPECT_LE(landed, 31);
    EXPECT_EQ(flyer->m_XRenderDESC.m_iSprite, CXPlayer::ID_MOTION_STAND);
    EXPECT_EQ(flyer->GetDirectX(), hero->m_vPos.x > flyer->m_vPos.x ? 1.0f : -1.0f) << "it faces the hero";
    bool trail = false;
    for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_SHADOW])
        trail = trail || (obj->m_iID == CXIDObject::ID_FX_GENERAL && obj->m_XRenderDESC.m_iSprite == 17);
    EXPECT_TRUE(trail);
    EXPECT_TRUE(RunUntil(60, [&] { return flyer->m_fJumpDown == 0.0f; }) > 0) << "it falls to the floor";

    CXPlayer* ambusher = EnemyAt(39, 1300, kFloorY, -1.0f);
    Step();
    bool entrance = false;
    for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_FX])
        entrance = entrance || (obj->m_pVXSprite == ambusher->m_pVXSprite &&
                                obj->m_XRenderDESC.m_iSprite == CXPlayer::ID_MOTION_ENTRY);
    EXPECT_TRUE(entrance);
    (void)hero;
}

// An enemy far outside stands still; only a repeating spawner's enemy
// goes, once older than the settings' age, and without a score.
TEST_F(EnemyArena, AClippedSpawnedEnemyGoesAfterItsAge) {
    const int age = CXStateGlobalLoader::kDefaultClipping.iClipDeleteEnemy;
    for (int spawned : {1, 0}) {
        SCOPED_TRACE(spawned);
        MakeMap(kField);
        HeroAt(200);
        // Outside the 918 window, inside the 1080 update window.
        CXPlayer* enemy = EnemyAt(5, 200 + 1000, kFloorY, -1.0f);
        enemy->m_bSpawned = spawned;
        const float x0 = enemy->m_vPos.x;
        Step(age);
        EXPECT_TRUE(Alive(enemy));
        EXPECT_EQ(enemy->m_vPos.x, x0);
        Step(2);
        EXPECT_EQ(Alive(enemy), spawned == 0);
        EXPECT_EQ(server().m_pResultValue[0], 0.0f);
        manager().Release();
    }
}

// Exploding enemies burst on a damaging hit.
TEST_F(EnemyArena, ExplodingEnemiesBurstWhenHit) {
    MakeMap(kField);
    CXPlayer* hero = HeroAt(1000);
    for (int id : {22, 44}) {
        SCOPED_TRACE(id);
        CXPlayer* enemy = EnemyAt(id, 1100, kFloorY, -1.0f);
        Step();
        const size_t before = Shots(CXIDObject::ID_SHOOT_ENEMY).size();
        // The mine's guard only gives way to a stomp.
        Hit(*enemy, *hero, 1, id == 22 ? CXObj::ID_MSG_STOMP : CXObj::ID_MSG_ATTACK);
        EXPECT_EQ(Shots(CXIDObject::ID_SHOOT_ENEMY).size(), before + 1);
    }
}

// Drops: about 6 in 100 deaths; a heart only for a hurt hero, power only
// without power, a shield only without a shield.
TEST_F(EnemyArena, OrdinaryEnemiesDropByTheTable) {
    MakeMap(kField);
    CXPlayer* hero = HeroAt(1000);
    struct Case {
        const char* name;
        std::function<void(CXPlayer&)> set;
        int never;  // the item that must not come
    };
    const Case cases[] = {
        {"full hit points", [](CXPlayer& h) { h.m_fHP = h.m_fMaxHP; }, CXItem::ID_ITEM_HEART},
        {"power running", [](CXPlayer& h) { h.m_nPowerUp = 5; }, CXItem::ID_ITEM_POWER},
        {"shield running", [](CXPlayer& h) { h.m_nInvincible = 5; }, CXItem::ID_ITEM_SHIELD},
    };
    constexpr int kDeaths = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::srand(7);
        int drops = 0;
        std::vector<int> seen;
        for (int i = 0; i < kDeaths; ++i) {
            c.set(*hero);
            CXPlayer* enemy = EnemyAt(5, 1100, kFloorY, -1.0f);
            enemy->m_pXTarget = hero;
            enemy->CreateItems();
            for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_ITEM]) {
                ++drops;
                seen.push_back(obj->m_iID);
                auto* item = static_cast<CXItem*>(obj);
                EXPECT_EQ(item->m_iCollectDelay, 10);
                EXPECT_EQ(item->m_iLife, 100);
                EXPECT_FLOAT_EQ(item->m_vPos.y, enemy->m_vPos.y - enemy->m_vSize.y);
                obj->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
            }
            enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
            manager().OBM_MessageProc();
        }
        EXPECT_GT(drops, kDeaths * 6 / 100 / 2);
        EXPECT_LT(drops, kDeaths * 6 / 100 * 2);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c.never), 0);
        EXPECT_GT(std::count(seen.begin(), seen.end(), CXItem::ID_ITEM_CLOCK), 0);
    }
    // A hurt hero without power or shield gets every kind in time.
    hero->m_fHP = 1;
    hero->m_nPowerUp = hero->m_nInvincible = 0;
    std::vector<int> seen;
    for (int i = 0; i < kDeaths; ++i) {
        CXPlayer* enemy = EnemyAt(5, 1100, kFloorY, -1.0f);
        enemy->m_pXTarget = hero;
        enemy->CreateItems();
        for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_ITEM]) {
            seen.push_back(obj->m_iID);
            obj->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        }
        enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        manager().OBM_MessageProc();
    }
    for (int id : {264, 265, 266, 267, 268, 255}) EXPECT_GT(std::count(seen.begin(), seen.end(), id), 0) << id;
}

// Both bosses: a body box while alive, super armour while attacking, and
// a coin fountain for their fountain's frames when they fall.
TEST_F(EnemyArena, BossesFightToDeathAndLeaveTheirFountains) {
    struct Case {
        int id;
        int fountainFrames;
    };
    for (const Case& c : {Case{11, 30}, Case{24, 50}}) {
        SCOPED_TRACE(c.id);
        Attacks({{0, 400, 1, 60, 100}}, 2.0f);
        MakeMap(kField);
        CXPlayer* hero = HeroAt(1000);
        CXPlayer* boss = EnemyAt(c.id, 1300, kFloorY, -1.0f);
        ASSERT_NE(boss, nullptr);
        boss->m_vSize = PVRTVec3(270, 378, 0);
        Step();
        bool bodyBox = false;
        for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_BOX3]) bodyBox = bodyBox || obj->m_iID == 270;
        EXPECT_TRUE(bodyBox);
        ASSERT_GT(RunUntil(5, [&] { return boss->m_XRenderDESC.m_iSprite == CXPlayer::ID_MOTION_ATTACK0; }), 0);
        Hit(*boss, *hero, 10);
        EXPECT_EQ(boss->m_fHP, 5.0f) << "super armour while attacking";
        boss->SetMotion(CXPlayer::ID_MOTION_STAND);
        boss->m_fAttackPower = 0;
        // Blows far enough apart to pass the hurt window, until it falls.
        int blows = 0;
        while (!boss->IsDeleted() && blows < 20) {
            boss->SetMotion(CXPlayer::ID_MOTION_STAND);
            boss->m_nHurt = 0;
            Hit(*boss, *hero, 1);
            ++blows;
        }
        EXPECT_EQ(blows, 5);
        ASSERT_EQ(Items(CXIDObject::ID_ITEM_FOUNTAIN).size(), 1u);
        auto* fountain = static_cast<CXItem*>(Items(CXIDObject::ID_ITEM_FOUNTAIN).front());
        EXPECT_EQ(fountain->m_vSize.x, 270.0f);
        EXPECT_TRUE(Items(265).empty() && Items(264).empty()) << "bosses drop nothing else";
        hero->m_vPos.x = 400;  // out of the shower, so that no coin is picked up
        int frames = 0;
        while (Alive(fountain) && frames < 100) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.fountainFrames + 1);
        EXPECT_GE(static_cast<int>(Items(CXIDObject::ID_ITEM_COIN).size()), c.fountainFrames - 2);
        manager().Release();
    }
}

}  // namespace
