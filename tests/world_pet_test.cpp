// Pets: following the hero, charging, melee, shots and the beam that guards
// the hero, the passive gifts as the rest of the world applies them, the
// charge bar, and records that are short of what a pet needs.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "data/CXStateLoader.h"
#include "render_gl_support.h"
#include "world/CXPet.h"
#include "world_player_combat_testing.h"

namespace {

constexpr int kRegen = 30;            // charge maximum of the test pets, frames
constexpr float kPetPower = 2.0f;
constexpr int kChargedFrames = 2;     // motion 2 of the test sheets, one tick a frame
constexpr int kFiringFrames = 6;      // motion 10: frames 0 to 5
constexpr int kAttackFrames = kRegen + 1 + kChargedFrames + kFiringFrames;
constexpr int kSheetMotions = 14;     // the pet motions and the shot motions 12 and 13
constexpr float kEnemyHP = 50.0f;
const PVRTVec3 kHeroAt(1000, 600, 0);  // hero size 70 x 130; pet size 30 x 45

struct XPlace {
    float x, y;
};
constexpr XPlace kNormalPlace{-70, 10};
constexpr XPlace kAttackPlace{60, 10};

constexpr int Index(int pet) { return pet - CXIDObject::ID_PET01; }

// One pet record: iID, fHP, fSpeed, fSpeedAfter, fDirecAfter, RegenTick,
// Attack, then each attack's wID, fAP, fPP, fMinDist, fMaxDist and three ints.
std::string PetRecord(int pet, int regen = kRegen, int attacks = 2, float power = kPetPower) {
    std::ostringstream s;
    s << pet - 113 << " 1 0 0 0 " << regen << " " << attacks << "\n";
    for (int k = 0; k < attacks; ++k) {
        const XPlace p = k == 0 ? kNormalPlace : kAttackPlace;
        s << "  " << k << " " << power << " 0 " << p.x << " " << p.y << " 0 0 0\n";
    }
    return s.str();
}

std::string AllPets() {
    std::string table;
    for (int pet = CXIDObject::ID_PET01; pet <= CXIDObject::ID_PET14; ++pet) table += PetRecord(pet);
    return table;
}

// Where a pet of the test table stands beside the hero for a place.
PVRTVec3 PlaceBeside(const CXPlayer& hero, XPlace place) {
    const float dir = hero.m_XRenderDESC.m_iFlip ? -1.0f : 1.0f;
    return PVRTVec3(hero.m_vPos.x + place.x * dir, hero.m_vPos.y + place.y + 45.0f / 2.0f - hero.m_vSize.y,
                    hero.m_vPos.z);
}

// The world of the combat tests with a pet table, a sheet for every pet (its
// shots draw from the pet sheets too) and an inert hero the camera follows.
class PetWorld : public combattest::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        stage().m_bPlaying = 1;
        m_systems->Create(SystemsSlot::States);
        LoadPets(AllPets());
        for (int pet = CXIDObject::ID_PET01; pet <= CXIDObject::ID_PET14; ++pet) AddPetSheet(BattleSlot::kPet + Index(pet));
        // The biter's firing frames carry its bite: 40 either side, 40 up from its feet.
        const _tVXSPRITEANI& bite = m_systems->m_pXSprite->GetAppendSDF(BattleSlot::kPet)->m_pAni[CXPet::ID_MOTION_FIRING];
        for (int f = 0; f < bite.m_nFrameCount; ++f) {
            _tVXSPRITEFRAME& frame = bite.m_pFrame[f];
            frame.m_iBoxLeft = -40;
            frame.m_iBoxTop = -40;
            frame.m_iBoxRight = 40;
            frame.m_iBoxBottom = 0;
        }
        NewWorld();
    }

    void LoadPets(const std::string& table) {
        CXStateLoader& states = *m_systems->m_pXStateLoader;
        states.Release();
        states.LoadData(table + "#", CXStateLoader::ID_STATE_PET);
    }

    // Motions 0 to 13 at four frames, the charged motion at two, the firing motion at six.
    void AddPetSheet(int slot) {
        CXSprite& sprites = *m_systems->m_pXSprite;
        sprites.AppendSDF(&m_bitmap, "", slot);
        _tVXSPRITE* sheet = &sprites.m_pSprite[sprites.m_nSprite - 1];
        sheet->m_bLoaded = 1;
        sheet->m_nAni = kSheetMotions;
        sheet->m_pAni = new _tVXSPRITEANI[kSheetMotions];
        for (int m = 0; m < kSheetMotions; ++m) {
            const int frames = m == CXPet::ID_MOTION_CHARGED ? kChargedFrames : m == CXPet::ID_MOTION_FIRING ? kFiringFrames : 4;
            sheet->m_pAni[m].m_nFrameCount = frames;
            sheet->m_pAni[m].m_iFrameDelay = 1;
            sheet->m_pAni[m].m_pFrame = new _tVXSPRITEFRAME[frames];
        }
        sprites.m_ppAppend[slot] = sheet;
    }

    // Everything goes; a fresh inert hero (no state record, so it never
    // moves by itself) stands at kHeroAt facing right.
    void NewWorld() {
        manager().Release();
        m_hero = AddCharacter(CXIDObject::ID_PLAYER01, CXObjManager::ID_LIST_HERO, kHeroAt);
        camera().m_pXTarget = m_hero;
        camera().m_vFocus = kHeroAt;
    }

    // The pet as the hero makes it: the chosen pet at `level`, at the hero, attached.
    CXPet* MakePet(int pet, int level = 1) {
        server().m_XUserInfo.m_iMyPet = Index(pet);
        server().m_XUserInfo.m_XPetLevel[Index(pet)] = {level, 1};
        auto* made = dynamic_cast<CXPet*>(CXCreateObj::Set(pet));
        EXPECT_NE(made, nullptr) << pet;
        if (!made) return nullptr;
        made->m_vPos = m_hero->m_vPos;
        made->m_pXTarget = m_hero;
        m_hero->m_pXPet = made;
        return made;
    }

    // An inert enemy (no state record) at `dx` in front of the hero, on its ground.
    CXPlayer* EnemyAhead(float dx) {
        CXPlayer* enemy = AddCharacter(CXIDObject::ID_ENEMY01, CXObjManager::ID_LIST_ENEMY, kHeroAt + PVRTVec3(dx, 0, 0));
        enemy->m_fHP = enemy->m_fMaxHP = kEnemyHP;
        return enemy;
    }

    int CountOf(int list, int id) {
        int n = 0;
        for (CXObj* obj : manager().m_listXObj[list]) n += obj->m_iID == id;
        return n;
    }

    // Shots of `id` made in the last frame (updated once since).
    int NewShots(int id) {
        int n = 0;
        for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_HERO_SHOT]) n += obj->m_iID == id && obj->m_nCurTick == 1;
        return n;
    }

    CXPlayer* m_hero = nullptr;
};

TEST_F(PetWorld, EachPetChargesInItsModeAndFiresItsVolley) {
    struct Case {
        int pet;
        bool charges;
        int shot;   // object id of its shots; 0: none
        int shots;  // made by one firing motion
    };
    const Case cases[] = {
        {114, true, 0, 0},     // bites instead
        {115, true, 168, 6},   // three on frame 1, three on frame 5
        {116, true, 169, 8},   {117, true, 170, 1},  {118, true, 171, 1}, {119, true, 172, 12},
        {120, true, 173, 1},   {121, true, 174, 1},
        {122, false, 0, 0},    {123, false, 0, 0},   {124, false, 0, 0},  {125, false, 0, 0},
        {126, false, 0, 0},    {127, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pet);
        NewWorld();
        CXPet* pet = MakePet(c.pet);
        ASSERT_NE(pet, nullptr);
        int chargedAt = 0, shots = 0, highest = 0;
        for (int frame = 1; frame <= kAttackFrames + 4; ++frame) {
            Frame();
            highest = std::max(highest, pet->m_nGauge);
            if (!chargedAt && pet->m_XRenderDESC.m_iSprite == CXPet::ID_MOTION_CHARGED) chargedAt = frame;
            if (c.shot) shots += NewShots(c.shot);
        }
        // The counter runs 1 to the maximum, and the frame after that the attack starts.
        EXPECT_EQ(chargedAt, c.charges ? kRegen + 1 : 0);
        EXPECT_EQ(highest, c.charges ? kRegen : 0);
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(pet->m_bCollide, 0);
    }
}

TEST_F(PetWorld, AnEnemyAtSomeDistanceIsHitOnlyWithinThePetsReach) {
    struct Case {
        int pet;
        float dx;  // enemy in front of the hero
        bool hit;
    };
    const Case cases[] = {
        {114, 40, true},   {114, 400, false},  // the bite reaches the hero's front
        {115, 300, true},  {115, 1000, false},
        {117, 300, true},  {117, 1000, false},
        {118, 0, true},    {118, 400, false},  // the blast is 400 wide around the pet
        {119, 200, true},  {119, 1000, false},
        {120, 0, true},    {120, 500, false},  // the beam covers the hero
        {122, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pet << " at " << c.dx);
        NewWorld();
        MakePet(c.pet);
        CXPlayer* enemy = EnemyAhead(c.dx);
        Frame(2 * kAttackFrames);
        EXPECT_EQ(enemy->m_fHP < kEnemyHP, c.hit);
        if (c.hit) {
            EXPECT_EQ(enemy->m_fHP, kEnemyHP - kPetPower);
        }
    }
}

TEST_F(PetWorld, TheBeamGuardsTheHeroWhileItLastsAndGoesWithTheHero) {
    CXPet* pet = MakePet(120);
    for (int i = 0; i < kAttackFrames && !m_hero->m_pXGuard; ++i) Frame();
    CXObj* beam = m_hero->m_pXGuard;
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->m_iID, 173);
    EXPECT_EQ(beam->m_iListType, CXObjManager::ID_LIST_HERO_SHOT);

    // It keeps its side of the hero, mirrored when the hero turns.
    const float side = beam->m_vPos.x - m_hero->m_vPos.x;
    m_hero->m_vPos.x += 100;
    m_hero->m_XRenderDESC.m_iFlip = 1;
    Frame();
    EXPECT_NEAR(beam->m_vPos.x - m_hero->m_vPos.x, -side, 1e-3);

    // While it lasts the pet never charges and never shows its bar.
    for (int i = 0; i < 3 * kAttackFrames; ++i) {
        Frame();
        ASSERT_EQ(pet->m_nGauge, 0) << i;
        ASSERT_NE(pet->m_XRenderDESC.m_iSprite, CXPet::ID_MOTION_CHARGED) << i;
    }
    EXPECT_EQ(CountOf(CXObjManager::ID_LIST_HERO_SHOT, 173), 1);
    EXPECT_EQ(m_hero->m_pXGuard, beam);

    // The hero's removal takes the beam and the pet along.
    m_hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(beam));
    EXPECT_FALSE(Alive(pet));
    Frame(5);
}

TEST_F(PetWorld, ABeamRemovedOnItsOwnIsForgottenAndThePetChargesAgain) {
    CXPet* pet = MakePet(121);
    for (int i = 0; i < kAttackFrames && !m_hero->m_pXGuard; ++i) Frame();
    CXObj* beam = m_hero->m_pXGuard;
    ASSERT_NE(beam, nullptr);
    // The firing ends; the held beam keeps the charge at 0.
    for (int i = 0; i < kFiringFrames; ++i) Frame();
    ASSERT_EQ(pet->m_XRenderDESC.m_iSprite, CXPet::ID_MOTION_MOVING);
    EXPECT_EQ(pet->m_nGauge, 0);
    // As a box removes it.
    beam->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(beam));
    EXPECT_EQ(m_hero->m_pXGuard, nullptr);

    int chargedAfter = 0;
    for (int frame = 1; frame <= kAttackFrames && !chargedAfter; ++frame) {
        Frame();
        if (pet->m_XRenderDESC.m_iSprite == CXPet::ID_MOTION_CHARGED) chargedAfter = frame;
    }
    EXPECT_EQ(chargedAfter, kRegen + 1);
    for (int i = 0; i < kChargedFrames + kFiringFrames && !m_hero->m_pXGuard; ++i) Frame();
    EXPECT_NE(m_hero->m_pXGuard, nullptr);
}

TEST_F(PetWorld, TheGoldPetsShareGrowsWithItsLevel) {
    struct Case {
        int pet, level, item;
        float share;
    };
    const Case cases[] = {
        {122, 5, 254, 0.05f},  // coin: 1 x 5 x 0.01
        {122, 5, 255, 0.5f},   // bag of 10
        {122, 5, 256, 5.0f},   // bar of 100
        {122, 0, 254, 0.0f},
        {121, 5, 255, 0.0f},   // another pet earns nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pet << " level " << c.level << " item " << c.item);
        NewWorld();
        server().m_fGoldPet = 0.0f;
        MakePet(c.pet, c.level);
        Frame();  // the pet learns its level on its first frame
        CXItem::Make(c.item, m_hero->m_vPos - PVRTVec3(0, 40, 0));
        Frame();
        EXPECT_NEAR(server().m_fGoldPet, c.share, 1e-4);
    }
}

TEST_F(PetWorld, TheMagnetPetsReachGrowsWithItsLevel) {
    struct Case {
        int pet, level;
        float distance;  // from the hero's body centre
        bool pulled;
    };
    const Case cases[] = {
        {126, 5, 299, true}, {126, 5, 301, false},  // 200 x 1.5
        {126, 0, 199, true}, {126, 0, 201, false},
        {122, 5, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pet << " level " << c.level << " at " << c.distance);
        NewWorld();
        MakePet(c.pet, c.level);
        Frame();
        const PVRTVec3 centre = m_hero->m_vPos - PVRTVec3(0, m_hero->m_vSize.y / 2.0f, 0);
        CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, centre + PVRTVec3(c.distance, 0, 0));
        Frame();
        EXPECT_EQ(coin->m_bTrace, c.pulled ? 1 : 0);
    }
}

TEST_F(PetWorld, ScorePetsRaiseTheScoreOfADefeatedEnemyByLevel) {
    struct Case {
        int pet, level;
        float score;  // enemy of 5 hit points: 500 without a bonus
    };
    const Case cases[] = {
        {124, 10, 575}, {125, 10, 550}, {127, 10, 550}, {124, 0, 500}, {126, 10, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pet << " level " << c.level);
        NewWorld();
        MakePet(c.pet, c.level);
        Frame();
        server().m_pResultValue[0] = 0;
        hud().m_iCombo = 0;
        CXPlayer* enemy = EnemyAhead(200);
        enemy->m_fHP = enemy->m_fMaxHP = 5;
        m_hero->m_fAttackPower = 10;
        enemy->OnSendMessage(CXObj::ID_MSG_ATTACK, m_hero);
        EXPECT_NEAR(server().m_pResultValue[0], c.score, 0.01);
    }
}

TEST_F(PetWorld, TheHeroMakesItsPetAndTheTimePetStretchesItsTimerByLevel) {
    struct Case {
        int chosen, level;
        int timer;  // seconds, 100 without the gift
    };
    const Case cases[] = {
        {Index(123), 5, 150}, {Index(123), 0, 100}, {Index(122), 5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pet index " << c.chosen << " level " << c.level);
        manager().Release();
        server().m_XUserInfo.m_iMyPet = c.chosen;
        server().m_XUserInfo.m_XPetLevel[c.chosen] = {c.level, 1};
        CXPlayer* hero = Hero(CXIDObject::ID_PLAYER01, kHeroAt);
        Frame(2);
        EXPECT_EQ(hero->m_nTimerMax, c.timer);
        auto* pet = dynamic_cast<CXPet*>(hero->m_pXPet);
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->m_iID, CXIDObject::ID_PET01 + c.chosen);
        EXPECT_EQ(pet->m_pXTarget, hero);
        EXPECT_EQ(pet->m_XFileLevel.iAPLV, c.level);
    }
}

TEST_F(PetWorld, ThePetEasesToItsPlaceBesideTheHeroATenthOfTheWayAFrame) {
    struct Case {
        int pet;
        int flip;          // the hero's facing
        int motion;        // held by the pet
        bool moves;
        XPlace place;
    };
    const Case cases[] = {
        {114, 0, CXPet::ID_MOTION_IDLE, true, kNormalPlace},
        {114, 1, CXPet::ID_MOTION_IDLE, true, kNormalPlace},      // mirrored
        {114, 0, CXPet::ID_MOTION_CHARGED, true, kAttackPlace},
        {116, 1, CXPet::ID_MOTION_FIRING, true, kAttackPlace},
        {117, 0, CXPet::ID_MOTION_CHARGED, true, kNormalPlace},
        {117, 0, CXPet::ID_MOTION_FIRING, false, {}},
        {118, 0, CXPet::ID_MOTION_CHARGED, true, kAttackPlace},
        {119, 1, CXPet::ID_MOTION_FIRING, false, {}},
        {120, 0, CXPet::ID_MOTION_FIRING, true, kNormalPlace},
        {126, 1, CXPet::ID_MOTION_IDLE, true, kNormalPlace},
    };
    // No attack of its own interrupts the walk.
    std::string table;
    for (int pet = CXIDObject::ID_PET01; pet <= CXIDObject::ID_PET14; ++pet) table += PetRecord(pet, 1000);
    LoadPets(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pet << " flip " << c.flip << " motion " << c.motion);
        NewWorld();
        m_hero->m_XRenderDESC.m_iFlip = c.flip;
        CXPet* pet = MakePet(c.pet);
        const PVRTVec3 start = kHeroAt + PVRTVec3(300, -200, 0);
        pet->m_vPos = start;
        pet->SetMotion(c.motion);
        pet->m_bAnimate = 0;  // the motion stays
        Frame();
        if (!c.moves) {
            Frame(60);
            EXPECT_EQ(pet->m_vPos.x, start.x);
            EXPECT_EQ(pet->m_vPos.y, start.y);
            continue;
        }
        const PVRTVec3 place = PlaceBeside(*m_hero, c.place);
        EXPECT_NEAR(pet->m_vPos.x, start.x + 0.1f * (place.x - start.x), 1e-3);
        EXPECT_NEAR(pet->m_vPos.y, start.y + 0.1f * (place.y - start.y), 1e-3);
        EXPECT_EQ(pet->m_XRenderDESC.m_iFlip, c.flip);
        Frame(80);
        EXPECT_NEAR(pet->m_vPos.x, place.x, 1e-3);
        EXPECT_NEAR(pet->m_vPos.y, place.y, 1e-3);
    }
}

TEST_F(PetWorld, APetNeverTakesTheHerosPickups) {
    // A clock where the pet is made, far from the hero, before the pet's first update.
    m_hero->m_vPos.x += 500;
    CXPet* pet = MakePet(122);
    pet->m_vPos = kHeroAt;
    CXItem* clock = CXItem::Make(264, kHeroAt - PVRTVec3(0, 20, 0));
    Frame();
    EXPECT_TRUE(Alive(clock));
    EXPECT_EQ(pet->m_nTimer, 100);
}

TEST_F(PetWorld, HitsOnAPetChangeNothing) {
    CXPet* pet = MakePet(115);
    Frame();
    const float hp = pet->m_fHP;
    CXPlayer* enemy = EnemyAhead(0);
    enemy->m_fAttackPower = 5;
    for (int msg : {CXObj::ID_MSG_ATTACK, CXObj::ID_MSG_STOMP}) pet->OnSendMessage(msg, enemy);
    Frame();
    EXPECT_TRUE(Alive(pet));
    EXPECT_EQ(pet->m_fHP, hp);
    EXPECT_NE(pet->m_XRenderDESC.m_iSprite, CXPlayer::ID_MOTION_HURT);
    EXPECT_EQ(HurtSounds(), 0);
}

TEST_F(PetWorld, RecordsShortOfWhatAPetNeedsLogOnceAndKeepThePetSafe) {
    struct Case {
        const char* name;
        std::string table;
        int pet;
        int chosen;        // the save's pet index
        const char* line;  // the start of the one line logged
        bool charges;
        float power;
    };
    const Case cases[] = {
        {"no record", PetRecord(115), 116, Index(116), "Error CXPet::Initialize ", false, 0},
        {"one attack", PetRecord(115, kRegen, 1), 115, Index(115), "Warning CXPet::Initialize pet 2 has 1 ", true,
         kPetPower},
        {"no attack", PetRecord(115, kRegen, 0), 115, Index(115), "Warning CXPet::Initialize pet 2 has 0 ", true, 0},
        {"charge maximum 0", PetRecord(115, 0), 115, Index(115), "Warning CXPet::Initialize pet 2 charge maximum 0",
         true, kPetPower},
        {"pet index past the level table", AllPets(), 115, XUserInfo::ID_PET_MAX,
         "Error CXPet::Initialize pet index 21", true, kPetPower},
        {"negative pet index", AllPets(), 115, -1, "Error CXPet::Initialize pet index -1", true, kPetPower},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadPets(c.table);
        NewWorld();
        CXPet* pet = MakePet(c.pet, 3);
        server().m_XUserInfo.m_iMyPet = c.chosen;
        rtest::LogCapture log;
        int charged = 0;
        for (int i = 0; i < kAttackFrames; ++i) {
            Frame();
            charged += pet->m_XRenderDESC.m_iSprite == CXPet::ID_MOTION_CHARGED && pet->m_XRenderDESC.m_iFrame == 1;
        }
        int lines = 0, matching = 0;
        for (const std::string& line : log.lines) {
            const bool complaint = line.rfind("Error CXPet", 0) == 0 || line.rfind("Warning CXPet", 0) == 0;
            lines += complaint;
            matching += complaint && line.rfind(c.line, 0) == 0;
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(matching, 1);
        EXPECT_EQ(charged > 0, c.charges);
        EXPECT_EQ(pet->m_fAttackPower, c.power);
        const bool chosenInTable = c.chosen >= 0 && c.chosen < XUserInfo::ID_PET_MAX;
        EXPECT_EQ(pet->m_XFileLevel.iAPLV, chosenInTable ? 3 : 0);
        // A record too short for the second place keeps the pet beside the
        // hero, even in motions that use it.
        EXPECT_LT((pet->m_vPos - kHeroAt).length(), 200.0f);
    }
    // A charge maximum of 0 counts as 1: the attack comes on the second frame.
    LoadPets(PetRecord(115, 0));
    NewWorld();
    CXPet* pet = MakePet(115);
    Frame();
    EXPECT_EQ(pet->m_XRenderDESC.m_iSprite, CXPet::ID_MOTION_MOVING);
    Frame();
    EXPECT_EQ(pet->m_XRenderDESC.m_iSprite, CXPet::ID_MOTION_CHARGED);
}

// The charge bar on a real frame: a 240 x 60 bar image whose top rows (the
// fill) are green and whose bottom rows (the frame) are red, in slot 208.
class PetBarDraw : public rtest::GLFrame {
protected:
    static constexpr int kBarSlot = 208;

    void SetUp() override {
        GLFrame::SetUp();
        if (IsSkipped()) return;
        pf::Bitmap bar;
        bar.width = 240;
        bar.height = 60;
        bar.rgba.resize(static_cast<size_t>(bar.width) * bar.height * 4);
        for (int y = 0; y < bar.height; ++y)
            for (int x = 0; x < bar.width; ++x) {
                const rtest::Rgba c = y < 30 ? kGreen : kRed;
                for (int k = 0; k < 4; ++k) bar.rgba[(static_cast<size_t>(y) * bar.width + x) * 4 + k] = static_cast<unsigned char>(c[k]);
            }
        m_images->images["ui_game01.png"] = bar;
        m_systems = std::make_unique<CXSystems>();
        m_systems->Create(SystemsSlot::Sprite);
        m_systems->m_pXSprite->Load("ui_game01", kBarSlot, nullptr);
        m_systems->m_pXSprite->MakeAppendSdf(BattleSlot::kCount);
        m_pet.m_vPos = PVRTVec3(400, 300, 0);  // the bar spans x 376 to 424, y 310 to 315
    }
    void TearDown() override { m_systems.reset(); }

    // Draws the pet on a fresh grey frame; the bar's fill width in pixels
    // along its middle row, or -1 when no bar shows.
    int DrawnFill() {
        Clear(50);
        m_pet.OnRender2D();
        Read();
        if (Near(At(400, 312), kBack) && Near(At(377, 312), kBack)) return -1;
        int fill = 0;
        while (fill < 48 && Near(At(376 + fill, 312), kGreen, 40)) ++fill;
        // What the fill leaves is the frame.
        for (int x = 376 + fill + 1; x < 423; ++x)
            if (!Near(At(x, 312), kRed, 40)) return -2;
        return fill;
    }

    static constexpr rtest::Rgba kGreen{0, 255, 0, 255};
    static constexpr rtest::Rgba kRed{255, 0, 0, 255};
    static constexpr rtest::Rgba kBack{50, 50, 50, 255};

    std::unique_ptr<CXSystems> m_systems;
    CXPet m_pet;
};

TEST_F(PetBarDraw, TheBarFillsWithTheChargeAndHidesWhileSpentOrPassive) {
    struct Case {
        int mode, motion, gauge, max;
        int fill;  // pixels; -1 hidden
    };
    const Case cases[] = {
        {0, 0, 45, 90, 24},   {1, 1, 90, 90, 48},   {2, 0, 9, 90, 4},
        {0, 0, 1, 0, 48},     // a maximum of 0 counts as 1
        {0, 0, 0, 90, -1},    {0, CXPet::ID_MOTION_CHARGED, 45, 90, -1},
        {1, CXPet::ID_MOTION_FIRING, 45, 90, -1},  {3, 0, 45, 90, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " motion " << c.motion << " " << c.gauge << "/" << c.max);
        m_pet.m_iPetMode = c.mode;
        m_pet.m_XRenderDESC.m_iSprite = c.motion;
        m_pet.m_nGauge = c.gauge;
        m_pet.m_nGaugeMax = c.max;
        const int fill = DrawnFill();
        if (c.fill < 0)
            EXPECT_EQ(fill, -1);
        else
            EXPECT_NEAR(fill, c.fill, 1);
    }
}

TEST_F(PetBarDraw, WithoutTheBarImageNothingIsDrawn) {
    CXSprite& sprites = *m_systems->m_pXSprite;
    sprites.m_ppAppend[kBarSlot] = nullptr;
    m_pet.m_nGauge = 45;
    m_pet.m_nGaugeMax = 90;
    EXPECT_EQ(DrawnFill(), -1);
}

}  // namespace
