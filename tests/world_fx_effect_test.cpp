#include <cmath>

#include "world_fx_testing.h"

namespace {

using fxtest::Anim;

constexpr int kEffectSheet = 192;  // a hit-effect sheet: motion 0 has six frames
constexpr int kAuraSheet = BattleSlot::kFxCommon;

class EffectTest : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AddSheet(kEffectSheet, {{6, 3}, {1, 1}});
        // The common sheet: motions 0 to 12, the auras with four frames.
        AddSheet(kAuraSheet, {{4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1},
                              {4, 1}, {4, 1}, {4, 1}});
        AddSheet(BattleSlot::kFxSparkle, {{10, 1}, {10, 1}, {10, 1}});
    }

    CXFx* Hit(PVRTVec3 pos = PVRTVec3(400, 400, 0)) {
        return CXFx::MakeSprite(kEffectSheet, 0, pos, PVRTVec3(1, 1, 1), 3);
    }
};

TEST_F(EffectTest, LifeZeroEndsRightAfterTheLastFrameHasBeenShown) {
    CXFx* fx = Hit();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->m_nFrameCount, 6);
    EXPECT_EQ(fx->m_nFrameDelay, 3);
    // Each of the six frames is shown for three frames of the world.
    for (int tick = 1; tick <= 17; ++tick) {
        Frame();
        ASSERT_TRUE(Alive(fx)) << tick;
        EXPECT_EQ(fx->m_XRenderDESC.m_iFrame, tick / 3) << tick;
    }
    Frame();
    EXPECT_FALSE(Alive(fx));
}

TEST_F(EffectTest, EndOfAnimationHoldsOrRewindsAndRespectsLifeAndEndRemove) {
    struct Case {
        int holdLast, endRemove, lifeTick;
        int framesAlive;  // -1: still alive after 60 frames
        int frameAfter18;
    };
    // The end is checked when the animation runs out: every 18 frames when
    // it rewinds, every 3 when it holds its last frame.
    const Case cases[] = {
        {0, 1, 0, 17, -1},   // removed with its last frame
        {0, 1, 30, 35, 0},   // rewinds, and ends with the first cycle past its life
        {1, 1, 30, 32, 5},   // holds the last frame, and ends on the first check past it
        {0, 0, 0, -1, 0},    // loops until something sets m_bEndRemove
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holdLast << c.endRemove << c.lifeTick);
        CXFx* fx = Hit();
        fx->m_bHoldLast = c.holdLast;
        fx->m_bEndRemove = c.endRemove;
        fx->m_iLifeTick = c.lifeTick;
        int frames = 0;
        while (frames < 60) {
            Frame();
            if (!Alive(fx)) break;
            ++frames;
            if (frames == 18) {
                EXPECT_EQ(fx->m_XRenderDESC.m_iFrame, c.frameAfter18);
            }
        }
        if (c.framesAlive < 0) {
            EXPECT_EQ(frames, 60);
            fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
            Frame();
        } else {
            EXPECT_EQ(frames, c.framesAlive);
        }
    }
}

TEST_F(EffectTest, FadeOutStepsTheBlendModeDownOncePastItsLife) {
    CXFx* fx = CXFx::MakeSprite(kEffectSheet, 1, PVRTVec3(400, 400, 0), PVRTVec3(1, 1, 1), 3);
    fx->m_iLifeTick = 5;
    fx->SetDeleteAlpha(10);
    std::vector<int> blends;
    while (Alive(fx)) {
        Frame();
        if (Alive(fx)) blends.push_back(fx->m_XRenderDESC.m_iBlend);
    }
    // Ages 1 to 5 keep the mode; then 9 down to 4; the step to 3 removes it.
    EXPECT_EQ(blends, (std::vector<int>{3, 3, 3, 3, 3, 9, 8, 7, 6, 5, 4}));
}

TEST_F(EffectTest, FloatingScoreRisesSlowsStandsThenFades) {
    CXFx* text = CXFx::Make(CXIDObject::ID_FX_TEXT, PVRTVec3(300, 500, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_bVisible, 0);
    EXPECT_EQ(text->m_iLifeTick, 40);
    text->m_vVelocity.y = -20;
    text->SetFont(4, "+300", PVRTVec3(0, 0, 60));
    EXPECT_EQ(text->m_strText, "+300");
    EXPECT_EQ(text->m_fTextSize, 60.0f);

    std::vector<float> ys;
    std::vector<int> blends;
    int life = 0;
    int frames = 0;
    while (frames < 100) {
        Frame();
        ++frames;
        if (!Alive(text)) break;
        ys.push_back(text->m_vPos.y);
        blends.push_back(text->m_XRenderDESC.m_iBlend);
        life = text->m_iLifeTick;
    }
    ASSERT_GE(ys.size(), 6u);
    EXPECT_EQ(std::vector<float>(ys.begin(), ys.begin() + 6), (std::vector<float>{480, 465, 455, 450, 450, 450}));
    // Stands for ten frames after the fourth, then fades 17 .. 4 and is removed.
    EXPECT_EQ(life, 14);
    EXPECT_EQ(frames, 29);
    EXPECT_EQ(blends[13], 0);
    EXPECT_EQ(blends[14], 17);
    EXPECT_EQ(blends.back(), 4);
}

TEST_F(EffectTest, MovesOnlyAfterItsStartDelaySpinsAndGrows) {
    CXFx* corpse = Hit();
    corpse->m_vVelocity = PVRTVec3(10, -10, 0);
    corpse->m_iStartDelay = 5;
    corpse->m_fSpin = 15;
    corpse->m_bEndRemove = 0;
    CXFx* grow = CXFx::Make(240, PVRTVec3(0, 0, 0));
    ASSERT_NE(grow, nullptr);
    grow->m_bEndRemove = 0;
    grow->m_vScale = PVRTVec3(0.9f, 0.5f, 1);

    Frame(5);
    EXPECT_EQ(corpse->m_vPos.x, 400.0f);
    EXPECT_FLOAT_EQ(corpse->m_vRot.z, 75.0f);
    Frame(2);
    EXPECT_EQ(corpse->m_vPos.x, 420.0f);
    EXPECT_EQ(corpse->m_vPos.y, 380.0f);
    // Effect 240 grows by 0.02 a frame and never past full size.
    EXPECT_FLOAT_EQ(grow->m_vScale.x, 1.0f);
    EXPECT_NEAR(grow->m_vScale.y, 0.64f, 1e-5);
    corpse->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    grow->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
}

TEST_F(EffectTest, FollowsCharactersWithTheirFacingAndOffset) {
    struct Case {
        int followFlip;
        int targetFlip;
        int ownFlip;
        float followY;
        float x, y;
        int flip;
    };
    const Case cases[] = {
        {1, 0, 1, 1, 1030, 480, 0},   // takes the target's facing
        {1, 1, 0, 1, 970, 480, 1},    // facing left mirrors the x offset
        {0, 1, 0, 1, 1030, 480, 0},   // keeps its own facing
        {0, 0, 1, 1, 970, 480, 1},
        {1, 0, 0, 0, 1030, 100, 0},   // y not followed: keeps its own
    };
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(1000, 500, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.followFlip << c.targetFlip << c.ownFlip << c.followY);
        hero->m_XRenderDESC.m_iFlip = c.targetFlip;
        CXFx* fx = Hit(PVRTVec3(0, 100, 0));
        fx->m_bEndRemove = 0;
        fx->Follow(hero, PVRTVec3(30, -20, -5));
        fx->m_bFollowFlip = c.followFlip;
        fx->m_XRenderDESC.m_iFlip = c.ownFlip;
        fx->m_fFollowY = c.followY;
        Frame();
        EXPECT_EQ(fx->m_vPos.x, c.x);
        EXPECT_EQ(fx->m_vPos.y, c.y);
        EXPECT_EQ(fx->m_vPos.z, 2.0f);
        EXPECT_EQ(fx->m_XRenderDESC.m_iFlip, c.flip);
        fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        Frame();
    }
}

TEST_F(EffectTest, OnlyCharactersAreFollowed) {
    CXFx* lead = Hit(PVRTVec3(50, 60, 0));
    lead->m_bEndRemove = 0;
    CXFx* fx = Hit(PVRTVec3(0, 0, 0));
    fx->m_bEndRemove = 0;
    fx->Follow(lead, PVRTVec3());
    Frame(3);
    EXPECT_EQ(fx->m_vPos.x, 0.0f);
    EXPECT_EQ(fx->m_vPos.y, 0.0f);
    lead->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    // A removed lead still ends its follower.
    EXPECT_FALSE(Alive(fx));
}

TEST_F(EffectTest, ShadowStaysOnTheGroundLineWhileItsCharacterJumps) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(600, 500, 0));
    CXFx* shadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, hero->m_vPos);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->m_iListType, CXObjManager::ID_LIST_SHADOW);
    shadow->Follow(hero, PVRTVec3());
    Frame();
    EXPECT_EQ(shadow->m_vScale.x, 1.0f);
    EXPECT_EQ(shadow->m_bVisible, 1);

    // Rising: the shadow stays at the ground line and shrinks away.
    hero->m_XRenderDESC.m_iSprite = CXPlayer::ID_MOTION_JUMP;
    hero->m_fJumpUp = 1;
    float lastScale = 1.0f;
    for (int i = 0; i < 4; ++i) {
        hero->m_vPos += PVRTVec3(5, -40, 0);
        Frame();
        EXPECT_EQ(shadow->m_vPos.y, 500.0f);
        EXPECT_EQ(shadow->m_vPos.x, hero->m_vPos.x);
        EXPECT_LT(shadow->m_vScale.x, lastScale);
        EXPECT_EQ(shadow->m_bVisible, 1);
        lastScale = shadow->m_vScale.x;
    }
    Frame(2);
    EXPECT_EQ(shadow->m_vScale.x, 0.0f);
    EXPECT_EQ(shadow->m_bVisible, 0);

    // Falling: hidden, still on the ground line; an ordinary motion in the
    // air changes nothing.
    hero->m_fJumpUp = 0;
    hero->m_fJumpDown = 200;
    for (int motion : {CXPlayer::ID_MOTION_FALL, CXPlayer::ID_MOTION_STAND}) {
        hero->m_XRenderDESC.m_iSprite = motion;
        hero->m_vPos.y = 420;
        Frame();
        EXPECT_EQ(shadow->m_bVisible, 0);
        EXPECT_EQ(shadow->m_vPos.y, 500.0f);
    }

    // Landing on a higher ledge in an ordinary motion: full size and the new ground line.
    hero->m_fJumpDown = 0;
    hero->m_XRenderDESC.m_iSprite = CXPlayer::ID_MOTION_LAND;
    Frame();
    EXPECT_EQ(shadow->m_vScale.x, 1.0f);
    EXPECT_EQ(shadow->m_vScale.y, 1.0f);
    EXPECT_EQ(shadow->m_bVisible, 1);
    EXPECT_EQ(shadow->m_vPos.y, 420.0f);

    // Hurt, knocked back and the looping motions hide it.
    for (int motion : {7, 8, 13, 16}) {
        hero->m_XRenderDESC.m_iSprite = motion;
        Frame();
        EXPECT_EQ(shadow->m_bVisible, 0) << motion;
    }
}

TEST_F(EffectTest, PowerAuraLoopsWhileTheStatusRunsBlinksNearItsEndAndThenEnds) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(600, 500, 0));
    hero->m_nPowerUp = 1;
    CXFx* aura = CXFx::MakeSprite(kAuraSheet, 7, hero->m_vPos, PVRTVec3(0.6f, 0.6f, 1), 3);
    aura->Follow(hero, PVRTVec3());
    for (int i = 0; i < 40; ++i) {
        Frame();
        ++hero->m_nPowerUp;
        ASSERT_TRUE(Alive(aura));
        EXPECT_EQ(aura->m_bVisible, 1);
    }
    hero->m_nPowerUp = 361;
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        Frame();
        ASSERT_TRUE(Alive(aura));
        shown.push_back(aura->m_bVisible);
    }
    // Past 360 it blinks: shown on every other frame.
    EXPECT_NE(shown[0], shown[1]);
    for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 2]);
    // Once the status is over the aura ends with its animation cycle.
    hero->m_nPowerUp = 0;
    int frames = 0;
    while (Alive(aura) && frames < 10) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(Alive(aura));
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 4);
}

TEST_F(EffectTest, ShieldAndMagnetAurasFollowTheirStatus) {
    struct Case {
        int motion;
        int CXPlayer::*status;
        int runningValue;
        bool blinks;
    };
    const Case cases[] = {
        {8, &CXPlayer::m_nInvincible, 150, false},
        {8, &CXPlayer::m_nInvincible, 151, true},
        {9, &CXPlayer::m_nMagnet, 449, false},
        {12, &CXPlayer::m_nMagnet, 449, false},
    };
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(600, 500, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.motion << " " << c.runningValue);
        hero->*c.status = c.runningValue;
        CXFx* aura = CXFx::MakeSprite(kAuraSheet, c.motion, hero->m_vPos, PVRTVec3(1, 1, 1), 3);
        aura->Follow(hero, PVRTVec3(0, 20, 0));
        bool hidden = false;
        for (int i = 0; i < 12; ++i) {
            Frame();
            ASSERT_TRUE(Alive(aura));
            hidden = hidden || aura->m_bVisible == 0;
        }
        EXPECT_EQ(hidden, c.blinks);
        EXPECT_EQ(aura->m_vPos.y, 520.0f);
        hero->*c.status = 0;
        Frame(5);
        EXPECT_FALSE(Alive(aura));
    }
}

TEST_F(EffectTest, SparklesAroundTheEffectUntilTheirTick) {
    CXFx* fx = Hit(PVRTVec3(500, 600, 0));
    fx->m_bEndRemove = 0;
    fx->m_iSparkleTick = 3;
    Frame(6);
    const std::vector<CXFx*> sparkles = FxOf(CXObjManager::ID_LIST_FX, BattleSlot::kFxSparkle);
    ASSERT_EQ(sparkles.size(), 3u);
    for (const CXFx* s : sparkles) {
        EXPECT_EQ(s->m_iID, CXIDObject::ID_FX_GENERAL);
        EXPECT_GE(s->m_XRenderDESC.m_iSprite, 0);
        EXPECT_LT(s->m_XRenderDESC.m_iSprite, 3);
        EXPECT_EQ(s->m_XRenderDESC.m_iBlend, 3);
        EXPECT_EQ(s->m_vPos.z, -1000.0f);
        EXPECT_GE(s->m_vPos.x, 460.0f);  // the effect's 80 x 150 box
        EXPECT_LT(s->m_vPos.x, 540.0f);
        EXPECT_GE(s->m_vPos.y, 450.0f);
        EXPECT_LT(s->m_vPos.y, 600.0f);
        EXPECT_GE(s->m_vScale.x, 0.5f);
        EXPECT_LE(s->m_vScale.x, 0.95f + 1e-5f);
        EXPECT_EQ(s->m_vScale.x, s->m_vScale.z);
    }
    fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
}

TEST_F(EffectTest, NotAnimatedDebrisStillEndsAfterItsLife) {
    CXFx* debris = Hit();
    debris->m_bAnimate = 0;
    debris->m_iLifeTick = 50;
    Frame(50);
    EXPECT_TRUE(Alive(debris));
    EXPECT_EQ(debris->m_XRenderDESC.m_iFrame, 0);
    Frame();
    EXPECT_FALSE(Alive(debris));
}

TEST_F(EffectTest, EffectsThatLeaveTheDrawingWindowEndWithTheirLife) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(0, 0, 0));
    camera().m_pXTarget = hero;
    camera().m_vFocus = PVRTVec3(0, 0, 0);
    CXFx* flying = Hit(PVRTVec3(0, 0, 0));
    flying->m_vVelocity = PVRTVec3(0, -100, 0);  // out of the window in a few frames
    flying->m_iLifeTick = 30;
    CXFx* far = Hit(PVRTVec3(5000, 0, 0));
    CXFx* attached = Hit(PVRTVec3(5000, 0, 0));
    attached->m_fFollowX = attached->m_fFollowY = attached->m_fFollowZ = 0;
    attached->Follow(hero, PVRTVec3());

    Frame();
    EXPECT_FALSE(Alive(far));  // never seen, its animation would never end
    Frame(29);
    EXPECT_TRUE(Alive(flying));
    EXPECT_LT(flying->m_vPos.y, -1000.0f);
    Frame();
    EXPECT_FALSE(Alive(flying));
    EXPECT_TRUE(Alive(attached));  // ends with its owner, not with its life
    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(attached));
}

// The owner pointers of effects must never outlive their owners: these run
// under the address sanitizer too.
TEST_F(EffectTest, RemovedOwnerEndsItsFollowersBeforeItIsFreed) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(600, 500, 0));
    CXFx* shadow = CXFx::Make(CXIDObject::ID_FX_SHADOW, hero->m_vPos);
    shadow->Follow(hero, PVRTVec3());
    // A follower of a follower, made first so it is checked first.
    CXFx* outer = Hit();
    outer->m_bEndRemove = 0;
    CXFx* inner = Hit();
    inner->m_bEndRemove = 0;
    outer->Follow(inner, PVRTVec3());
    inner->Follow(hero, PVRTVec3());
    Frame();

    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(hero));
    EXPECT_FALSE(Alive(shadow));
    EXPECT_FALSE(Alive(inner));
    EXPECT_FALSE(Alive(outer));
    Frame(3);
}

TEST_F(EffectTest, HiddenHeroReappearsWhenTheEffectEndsUnlessItWasRemoved) {
    CXPlayer* hero = AddCharacter(1, CXObjManager::ID_LIST_HERO, PVRTVec3(600, 500, 0));
    hero->m_bVisible = 0;
    CXFx* fx = Hit();
    fx->m_pXHide = hero;
    Frame(17);
    EXPECT_EQ(hero->m_bVisible, 0);
    Frame();
    EXPECT_FALSE(Alive(fx));
    EXPECT_EQ(hero->m_bVisible, 1);

    hero->m_bVisible = 0;
    CXFx* later = Hit();
    later->m_pXHide = hero;
    hero->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Frame();
    EXPECT_FALSE(Alive(hero));
    EXPECT_EQ(later->m_pXHide, nullptr);
    Frame(20);
    EXPECT_FALSE(Alive(later));
}

TEST_F(EffectTest, DeletedEffectIgnoresFurtherMessages) {
    CXFx* fx = Hit();
    fx->OnSendMessage(CXObj::ID_MSG_ATTACK, nullptr);
    EXPECT_FALSE(fx->IsDeleted());
    fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    fx->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    EXPECT_EQ(std::count(manager().m_vecXDelete.begin(), manager().m_vecXDelete.end(), fx), 1);
    Frame();
    EXPECT_FALSE(Alive(fx));
}

}  // namespace
