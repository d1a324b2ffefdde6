#include <string>
#include <vector>

#include "data/CXStateLoader.h"
#include "platform/Log.h"
#include "world/CXBox.h"
#include "world/CXShoot.h"
#include "world/CXStageManager.h"
#include "world_fx_testing.h"
#include "world_map_testing.h"

namespace {

using fxtest::Anim;

// Sheets of the boxes under test (their catalogue slots).
constexpr int kPropSheet = 127;  // bounce pad 187; also the smoke puff's sheet (motion 1)
constexpr int kSpringSheet = 129;
constexpr int kPlatformSheet = 131;
constexpr int kSpikeSheet = 132;
constexpr int kShuttleSheet = 133;
constexpr int kCrateSheet = 138;
constexpr int kTrapSheet = 142;  // block 202
constexpr int kFlagSheet = 155;
constexpr int kBareTrapSheet = 143;  // block 203: a sheet without the firing motion
constexpr int kRewindSheet = 156;    // one-frame motions only

using maptest::kCell;

class BoxTest : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        m_systems->Create(SystemsSlot::StageManager);
        pf::setLogSink([this](const std::string& line) {
            if (line.rfind("Warning CXBox", 0) == 0) m_warnings.push_back(line);
        });
        // Long enough that no puff ends while the test counts them.
        AddSheet(kPropSheet, {{1, 1}, {200, 1}});
        AddSheet(kSpringSheet, {{1, 1}, {3, 1}});
        AddSheet(kPlatformSheet, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
        AddSheet(kShuttleSheet, {{1, 1}});
        AddSheet(kCrateSheet, {{1, 1}, {2, 1}, {4, 1}, {3, 1}});
        AddSheet(kTrapSheet, {{1, 1}, {4, 1}, {3, 1}});
        AddSheet(kBareTrapSheet, {{1, 1}});
        AddSheet(kFlagSheet, {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}});
        AddSheet(kRewindSheet, {{1, 1}, {1, 1}});
        for (int slot : {128, 130, 137}) AddSheet(slot, {{1, 1}, {1, 1}});  // conveyor, ice, solid block
        // Spike frames: frame 0 arms a wide box, frame 1 a narrow one.
        AddSheet(kSpikeSheet, {{2, 1}, {2, 1}, {2, 1}, {2, 1}, {2, 1}});
        _tVXSPRITE* spikes = m_systems->m_pXSprite->m_ppAppend[kSpikeSheet];
        for (int m = 0; m < spikes->m_nAni; ++m) {
            _tVXSPRITEFRAME* f = spikes->m_pAni[m].m_pFrame;
            f[0].m_iBoxLeft = -100, f[0].m_iBoxTop = -20, f[0].m_iBoxRight = 100, f[0].m_iBoxBottom = 0;
            f[1].m_iBoxLeft = -10, f[1].m_iBoxTop = -5, f[1].m_iBoxRight = 10, f[1].m_iBoxBottom = 0;
        }
        m_record.fHP = 3.0f;
    }

    void TearDown() override {
        pf::setLogSink(nullptr);
        WorldFixture::TearDown();
    }

    // Box `id` placed at `pos`, in the map's `motion` when it is not -1 (as
    // the spawner does), with the object record's hit points when `record`.
    CXBox* Box(int id, PVRTVec3 pos, int motion = -1, bool record = true) {
        auto* box = dynamic_cast<CXBox*>(CXCreateObj::Set(id));
        EXPECT_NE(box, nullptr) << id;
        if (!box) return nullptr;
        box->m_vPos = pos;
        if (motion >= 0) box->SetMotion(motion);
        if (record) box->SetParam(&m_record);
        return box;
    }

    // An attacker of `list` with `power`: a hero shot, an enemy shot, a hero...
    CXPlayer* Attacker(int list, float power) {
        CXPlayer* a = list == CXObjManager::ID_LIST_HERO_SHOT || list == CXObjManager::ID_LIST_ENEMY_SHOT
                          ? new CXShoot()
                          : new CXPlayer();
        a->m_iListType = list;
        a->m_fAttackPower = power;
        CXCreateObj::AddList(a, list == CXObjManager::ID_LIST_HERO_SHOT ? CXIDObject::ID_SHOOT_PLAYER : 1);
        return a;
    }

    CXStageManager& stage() { return *m_systems->m_pXStageManager; }

    XStatePlayer m_record;
    std::vector<std::string> m_warnings;
};

TEST_F(BoxTest, PlatformRunsItsCourseAndTurnsOnBothEnds) {
    struct Case {
        int motion;
        PVRTVec3 offset;  // first-frame placement
        float dx, dy;     // direction of the first leg
        int cells;
    };
    const Case cases[] = {
        {0, PVRTVec3(-27, 13.5f, 0), 1, 0, 8},  {1, PVRTVec3(-27, 13.5f, 0), 1, 0, 16},
        {2, PVRTVec3(0, 27, 0), 0, -1, 8},      {3, PVRTVec3(0, 27, 0), 0, -1, 16},
        {4, PVRTVec3(27, 13.5f, 0), -1, 0, 8},  {5, PVRTVec3(27, 13.5f, 0), -1, 0, 16},
        {6, PVRTVec3(0, -27, 0), 0, 1, 8},      {7, PVRTVec3(0, -27, 0), 0, 1, 16},
    };
    const PVRTVec3 placed(2000, 2000, -1100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "motion " << c.motion);
        CXBox* platform = Box(191, placed, c.motion);
        const int leg = static_cast<int>(c.cells * kCell / 8.0f);  // frames per leg at 8 a frame
        // Frames after the start -> distance from the start along the course.
        const struct {
            int frames;
            float along;
        } marks[] = {
            {1, 8},                       // moves off at once
            {leg, c.cells * kCell},       // reaches the far end exactly
            {leg + 1, c.cells * kCell},   // passes it, is put back, turns
            {leg + 2, c.cells * kCell - 8},
            {2 * leg + 1, 0},             // back at the start
            {2 * leg + 2, 0},             // turns again
            {2 * leg + 3, 8},
        };
        int done = 0;
        for (const auto& mark : marks) {
            Frame(mark.frames - done);
            done = mark.frames;
            const PVRTVec3 start = placed + c.offset;
            EXPECT_EQ(platform->m_vPosOrigin.x, start.x);
            EXPECT_EQ(platform->m_vPosOrigin.y, start.y);
            EXPECT_FLOAT_EQ(platform->m_vPos.x, start.x + c.dx * mark.along) << mark.frames;
            EXPECT_FLOAT_EQ(platform->m_vPos.y, start.y + c.dy * mark.along) << mark.frames;
        }
        platform->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(BoxTest, ShuttleTurnsOnItsFirstFrameAndEveryFortyFrames) {
    struct Case {
        int id;
        float factorySpeed;  // the recipe's y velocity
    };
    for (const Case c : {Case{193, 4}, Case{194, -5}}) {
        SCOPED_TRACE(c.id);
        const PVRTVec3 start(500, 500, 0);
        CXBox* shuttle = Box(c.id, start);
        const float v = c.factorySpeed;
        // Frames -> y moved; the first leg runs against the factory velocity.
        const struct {
            int frames;
            float dy;
        } marks[] = {{1, -v}, {40, -40 * v}, {41, -39 * v}, {80, 0}, {81, -v}};
        int done = 0;
        for (const auto& mark : marks) {
            Frame(mark.frames - done);
            done = mark.frames;
            EXPECT_FLOAT_EQ(shuttle->m_vPos.y, start.y + mark.dy) << mark.frames;
            EXPECT_EQ(shuttle->m_vPos.x, start.x);
        }
    }
}

TEST_F(BoxTest, FirstFramePlacesSpikesAgainstTheirSideAndSetsTheConveyorsDirection) {
    struct Case {
        int motion;
        PVRTVec3 moved;
    };
    const Case cases[] = {
        {0, PVRTVec3(0, -27, 0)}, {1, PVRTVec3(-26, -27, 0)}, {2, PVRTVec3(-27, 28, 0)},
        {3, PVRTVec3(27, 28, 0)}, {4, PVRTVec3(0, 0, 0)},  // no side: the recipe's (empty) offset
    };
    const PVRTVec3 cell(300, 300, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        CXBox* trap = Box(192, cell, c.motion);
        Frame();
        EXPECT_FLOAT_EQ(trap->m_vPos.x, cell.x + c.moved.x);
        EXPECT_FLOAT_EQ(trap->m_vPos.y, cell.y + c.moved.y);
        EXPECT_EQ(trap->m_vSize.x, 0.0f);  // it hurts through its attack box alone
        EXPECT_EQ(trap->m_vSize.y, 27.0f);
        EXPECT_EQ(trap->m_vAttackRect.z, 200.0f);
        Frame();
        EXPECT_EQ(trap->m_vAttackRect.z, 20.0f);  // re-armed from the frame now shown
        EXPECT_EQ(trap->m_vAttackRect.y, -5.0f);
        Frame(20);
        EXPECT_FLOAT_EQ(trap->m_vPos.x, cell.x + c.moved.x);  // placed once only
    }
    for (const auto& [motion, conveyor] : {std::pair{0, -1.0f}, std::pair{1, 1.0f}}) {
        CXBox* belt = Box(188, cell, motion);
        Frame();
        EXPECT_EQ(belt->m_fConveyor, conveyor) << motion;
    }
}

TEST_F(BoxTest, SmokingPropsPuffEveryFifteenFramesOnTheirTop) {
    struct Case {
        int id;
        int boxEffect;
        int puffs;  // after 31 frames: ages 0, 15 and 30
    };
    const Case cases[] = {{187, 1, 3}, {189, 1, 3}, {187, 0, 0}, {190, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " effect " << c.boxEffect);
        CXBox* prop = Box(c.id, PVRTVec3(700, 600, -1000));
        prop->m_bBoxEffect = c.boxEffect;
        Frame(31);
        const std::vector<CXFx*> puffs = FxOf(CXObjManager::ID_LIST_FX, kPropSheet);
        ASSERT_EQ(static_cast<int>(puffs.size()), c.puffs);
        for (const CXFx* puff : puffs) {
            EXPECT_EQ(puff->m_iID, 250);
            EXPECT_EQ(puff->m_vPos.x, 700.0f);
            EXPECT_EQ(puff->m_vPos.y, 600.0f - puff->m_vSize.y);
            EXPECT_EQ(puff->m_vPos.z, -1000.0f);
        }
        for (CXFx* puff : puffs) puff->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        prop->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(BoxTest, PeriodicBlockFiresUntilLandingsBreakIt) {
    CXBox* block = Box(202, PVRTVec3(400, 400, 0));
    ASSERT_EQ(block->m_fHP, 3.0f);
    // What a hero's landing does to the block: one hit point, motion 2 at 0.
    const auto land = [block] {
        block->m_fHP -= 1.0f;
        if (block->m_fHP > 0.0f) return;
        block->m_fHP = 0.0f;
        block->SetMotion(CXBox::ID_MOTION_BREAK);
    };
    // Motion over the first 61 frames: fires at ages 0, 30 and 60 and plays once.
    const auto firings = [&](int frames) {
        std::vector<int> starts;
        for (int f = 0; f < frames; ++f) {
            const int before = block->m_XRenderDESC.m_iSprite;
            Frame();
            if (before != 1 && block->m_XRenderDESC.m_iSprite == 1) starts.push_back(f);
        }
        return starts;
    };
    EXPECT_EQ(firings(61), (std::vector<int>{0, 30, 60}));
    Frame(10);
    EXPECT_EQ(block->m_XRenderDESC.m_iSprite, 0);  // a firing ends with its last frame

    land();
    land();  // worn: still a working trap
    EXPECT_EQ(firings(30), (std::vector<int>{19}));

    land();  // broken: it holds the last frame of its breaking motion for good
    EXPECT_EQ(firings(90), std::vector<int>{});
    EXPECT_EQ(block->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_BREAK);
    EXPECT_EQ(block->m_XRenderDESC.m_iFrame, 2);
    EXPECT_TRUE(Alive(block));
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(BoxTest, OnlyTheHeroSideWearsACrateDown) {
    struct Case {
        const char* who;
        int list;
        float power;
        bool breakable;
        float hpAfter;
    };
    const Case cases[] = {
        {"hero shot", CXObjManager::ID_LIST_HERO_SHOT, 2, true, 1},
        {"hero", CXObjManager::ID_LIST_HERO, 2, true, 1},
        {"box", CXObjManager::ID_LIST_BOX3, 2, true, 1},
        {"enemy shot", CXObjManager::ID_LIST_ENEMY_SHOT, 2, true, 3},
        {"enemy", CXObjManager::ID_LIST_ENEMY, 2, true, 3},
        {"powerless hero shot", CXObjManager::ID_LIST_HERO_SHOT, 0, true, 3},
        {"hero shot on a solid box", CXObjManager::ID_LIST_HERO_SHOT, 2, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        CXBox* crate = Box(198, PVRTVec3(900, 500, 0));
        crate->m_bBreakable = c.breakable;
        CXPlayer* attacker = Attacker(c.list, c.power);
        crate->OnSendMessage(CXObj::ID_MSG_ATTACK, attacker);
        EXPECT_EQ(crate->m_fHP, c.hpAfter);
        EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, c.hpAfter < 3 ? CXBox::ID_MOTION_HURT : 0);
        crate->OnSendMessage(CXObj::ID_MSG_ATTACK, nullptr);  // no sender, no power
        EXPECT_EQ(crate->m_fHP, c.hpAfter);
        crate->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        attacker->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(BoxTest, CrateShowsItsWoundsAndBreaksIntoDebris) {
    CXBox* crate = Box(198, PVRTVec3(900, 500, -20));
    crate->m_vScale = PVRTVec3(1.5f, 1.5f, 0);
    CXPlayer* shot = Attacker(CXObjManager::ID_LIST_HERO_SHOT, 2);
    Frame();
    crate->OnSendMessage(CXObj::ID_MSG_ATTACK, shot);
    EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_HURT);
    Frame(3);  // the hurt motion plays once and the crate stays worn
    EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_RUN);
    Frame(10);
    EXPECT_EQ(crate->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_RUN);
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, kCrateSheet).empty());

    crate->OnSendMessage(CXObj::ID_MSG_ATTACK, shot);
    EXPECT_EQ(crate->m_fHP, 0.0f);
    crate->OnSendMessage(CXObj::ID_MSG_ATTACK, shot);  // a second hit in the same frame adds nothing
    const std::vector<CXFx*> debris = FxOf(CXObjManager::ID_LIST_FX, kCrateSheet);
    ASSERT_EQ(debris.size(), 1u);
    EXPECT_EQ(debris[0]->m_XRenderDESC.m_iSprite, CXBox::ID_MOTION_BREAK);
    EXPECT_EQ(debris[0]->m_vPos.x, 900.0f);
    EXPECT_EQ(debris[0]->m_vPos.y, 500.0f);
    EXPECT_EQ(debris[0]->m_vPos.z, -20.0f);
    EXPECT_EQ(debris[0]->m_vScale.x, 1.5f);
    Frame();
    EXPECT_FALSE(Alive(crate));
    EXPECT_TRUE(Alive(debris[0]));

    // Removal breaks a crate the same way; a solid box just goes.
    CXBox* other = Box(198, PVRTVec3(100, 100, 0));
    other->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, kCrateSheet).size(), 2u);
    CXBox* solid = Box(197, PVRTVec3(100, 100, 0));
    solid->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, 137).empty());
    Frame();
    EXPECT_FALSE(Alive(other));
    EXPECT_FALSE(Alive(solid));
}

TEST_F(BoxTest, CheckpointFlagRisesAndFliesWhenItsOrALaterCheckpointIsReached) {
    struct Case {
        int flag;
        std::vector<int> reached;
        bool flies;
        bool sound;
    };
    const Case cases[] = {
        {1, {}, false, false},
        {1, {1}, true, true},
        {1, {3}, true, false},  // a later checkpoint reached first takes it down silently
        {3, {1}, false, false},
        {3, {1, 3}, true, true},
        {0, {0}, true, true},
        {0, {4}, true, false},
        {4, {0, 2}, false, false},
        {4, {4}, true, true},
    };
    const PVRTVec3 start(1200, 400, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " reached " << testing::PrintToString(c.reached));
        for (XCheckPoint& point : stage().m_XCheckPoint) point.m_bReached = 0;
        m_audio->calls.clear();
        CXBox* flag = Box(215, start, c.flag, false);
        Frame(5);
        EXPECT_EQ(flag->m_iFlyTick, 0);
        for (int r : c.reached) stage().m_XCheckPoint[r].m_bReached = 1;
        Frame(29);
        ASSERT_TRUE(Alive(flag));
        EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{"wave53.wav"} : std::vector<std::string>{});
        if (!c.flies) {
            EXPECT_EQ(flag->m_XRenderDESC.m_iFrame, 0);
            EXPECT_EQ(flag->m_vPos.x, start.x);
            EXPECT_EQ(flag->m_vPos.y, start.y);
            flag->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
            Frame();
            continue;
        }
        // Raised, and 29 frames up and to the right, spinning.
        EXPECT_EQ(flag->m_XRenderDESC.m_iFrame, 1);
        EXPECT_FLOAT_EQ(flag->m_vPos.x, start.x + 29 * 25);
        EXPECT_FLOAT_EQ(flag->m_vPos.y, start.y - 29 * 20);
        EXPECT_FLOAT_EQ(flag->m_vRot.z, 29 * 60);
        Frame();
        EXPECT_FALSE(Alive(flag));  // gone after its thirtieth frame in the air
    }
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(BoxTest, FlagWhoseSheetRewindsFliesOnce) {
    // One-frame motions send the raised frame back to 0 at once.
    stage().m_XCheckPoint[1].m_bReached = 1;
    CXBox* flag = Box(215, PVRTVec3(0, 0, 0), -1, false);
    flag->Create2D(kRewindSheet);
    flag->SetMotion(1);
    Frame(29);
    EXPECT_TRUE(Alive(flag));
    EXPECT_EQ(Sounds().size(), 1u);
    Frame();
    EXPECT_FALSE(Alive(flag));
}

TEST_F(BoxTest, BodyBoxFollowsItsCharacterAndGoesWithIt) {
    CXPlayer* enemy = AddCharacter(7, CXObjManager::ID_LIST_ENEMY, PVRTVec3(800, 600, -5));
    CXBox* body = Box(CXIDObject::ID_BOX_BODY, enemy->m_vPos, -1, false);
    body->m_pXTarget = enemy;
    Frame();
    EXPECT_EQ(body->m_vPos.x, 800.0f);
    enemy->m_vPos = PVRTVec3(850, 580, -5);
    Frame();
    EXPECT_EQ(body->m_vPos.x, 850.0f);
    EXPECT_EQ(body->m_vPos.y, 580.0f);

    // Attached with offsets: x mirrored by the owner's facing.
    body->m_vOffset = PVRTVec3(30, -10, 0);
    body->m_fAttachX = 1.0f;
    Frame();
    EXPECT_EQ(body->m_vPos.x, 880.0f);
    EXPECT_EQ(body->m_vPos.y, 580.0f);
    enemy->m_XRenderDESC.m_iFlip = 1;
    body->m_fAttachY = 1.0f;
    Frame();
    EXPECT_EQ(body->m_vPos.x, 820.0f);
    EXPECT_EQ(body->m_vPos.y, 570.0f);

    enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(enemy));
    EXPECT_FALSE(Alive(body));
    EXPECT_TRUE(m_warnings.empty());  // the body box has no sprite on purpose
}

TEST_F(BoxTest, BodyBoxOutsideTheUpdateWindowStillGoesWithItsCharacter) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(0, 0, 0));
    camera().m_pXTarget = hero;
    CXPlayer* enemy = AddCharacter(7, CXObjManager::ID_LIST_ENEMY, PVRTVec3(90000, 600, 0));
    CXBox* body = Box(CXIDObject::ID_BOX_BODY, enemy->m_vPos, -1, false);
    body->m_pXTarget = enemy;
    Frame(3);
    EXPECT_EQ(body->m_nCurTick, 0);  // far from the camera: not updated
    enemy->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(body));
    Frame(2);  // nothing left that points at the character
}

TEST_F(BoxTest, BadDataGivesOneLineAndABoxThatGoesOn) {
    // A crate without its state record breaks at its first hit.
    CXBox* crate = Box(198, PVRTVec3(100, 100, 0), -1, false);
    Frame(3);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_NE(m_warnings[0].find("no state record"), std::string::npos);
    crate->OnSendMessage(CXObj::ID_MSG_ATTACK, Attacker(CXObjManager::ID_LIST_HERO_SHOT, 1));
    Frame();
    EXPECT_FALSE(Alive(crate));

    // A trap whose sheet lacks the firing motion: one line, and it keeps its cycle.
    m_warnings.clear();
    CXBox* trap = Box(203, PVRTVec3(100, 100, 0));
    Frame(91);
    EXPECT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(trap->m_XRenderDESC.m_iSprite, 0);

    // A box whose sheet is missing altogether still runs its course.
    m_warnings.clear();
    CXBox* shuttle = Box(193, PVRTVec3(100, 100, 0));
    shuttle->m_pVXSprite = nullptr;
    Frame(10);
    EXPECT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(shuttle->m_vPos.y, 60.0f);

    // A platform without a course stands; a flag for no checkpoint stays planted.
    m_warnings.clear();
    CXBox* platform = Box(191, PVRTVec3(100, 100, 0), 9);
    stage().m_XCheckPoint[4].m_bReached = 1;
    CXBox* flag = Box(215, PVRTVec3(100, 100, 0), 5, false);
    Frame(40);
    EXPECT_EQ(m_warnings.size(), 2u);
    EXPECT_EQ(platform->m_vPos.x, 100.0f);
    EXPECT_EQ(platform->m_vPos.y, 127.0f);  // the recipe's placement
    EXPECT_TRUE(Alive(flag));
    EXPECT_EQ(flag->m_vPos.x, 100.0f);
}

}  // namespace
