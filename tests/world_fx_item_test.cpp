/*
 * Drives items through their whole life: being made, moving, being pulled or collected, and
 * leaving. A pickup is ID_MSG_DELETE carrying the collector, while the same message with nullptr
 * only discards the object. Some tests call OnCollide or OnTrace directly so that the item stays
 * where it was put; others step whole frames, where movement, delays and animation cycles count.
 * Deletion has two stages, a mark that IsDeleted reports at once and the removal by
 * OBM_MessageProc, so results are read before that call. Gold, HUD, sounds and effects outlive a
 * single case, so the table loops reset or clear the ones they check.
 */
#include <algorithm>

#include "world_fx_testing.h"

namespace {

// Pickup sparkles, auras and status effects are drawn from this sheet, and FxOf filters by it, so
// the counts below cover only effects that use it.
constexpr int kCommonSheet = BattleSlot::kFxCommon;
constexpr int kCoinSheet = 198;
constexpr int kBagSheet = 199;

class ItemTest : public fxtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Motions 0 to 12, since the magnet effects reach motion 12. With four frames in a motion,
        // an effect made with a delay of 3 has a cycle of 12 frames, which the timing tests rely
        // on.
        AddSheet(kCommonSheet, {{4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1}, {4, 1},
                                {4, 1}, {4, 1}, {4, 1}});
        AddSheet(kCoinSheet, {{4, 1}});
        AddSheet(kBagSheet, {{4, 1}});
    }

    // The position is the middle of the feet and the box extends upwards from it: the defaults
    // give x 465 to 535 and y 370 to 500, with the body centre at y 435.
    CXPlayer* Hero(PVRTVec3 pos = PVRTVec3(500, 500, 0), PVRTVec3 size = PVRTVec3(70, 130, 0)) {
        return AddCharacter(1, CXObjManager::ID_LIST_HERO, pos, size);
    }
    // A pet object of `id` at power level `level`, owned by the manager but
    // unable to collect (as pets are once set up).
    CXPlayer* Pet(int id, int level) {
        CXPlayer* pet = AddCharacter(id, CXObjManager::ID_LIST_HERO, PVRTVec3(0, 0, 0), PVRTVec3(30, 45, 0));
        // Pets share the hero list with the collectors, so without this a pet could take the items
        // a test means for the hero.
        pet->m_bCollide = 0;
        pet->m_XFileLevel.iAPLV = level;
        return pet;
    }
    int ItemCount(int id) const {
        const auto& items = m_systems->m_pXObjManager->m_listXObj[CXObjManager::ID_LIST_ITEM];
        return static_cast<int>(std::count_if(items.begin(), items.end(), [id](CXObj* o) { return o->m_iID == id; }));
    }
    // Removes every effect, so the next case counts only its own.
    void ClearFx() {
        // The message only queues an object for deletion, so the lists can be walked while it is
        // sent. The call after the loop does the actual removal.
        for (int list : {CXObjManager::ID_LIST_SHADOW, CXObjManager::ID_LIST_FX})
            for (CXObj* obj : manager().m_listXObj[list]) obj->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        manager().OBM_MessageProc();
    }
    // Sorted so that a comparison does not depend on the order in which effects were made.
    // Duplicates are kept, so an effect made twice still fails the test.
    static std::vector<int> Motions(const std::vector<CXFx*>& fx) {
        std::vector<int> motions;
        for (const CXFx* f : fx) motions.push_back(f->m_XRenderDESC.m_iSprite);
        std::sort(motions.begin(), motions.end());
        return motions;
    }
};

TEST_F(ItemTest, PickupPaysGoldOrStartsTheStatusWithItsSoundEffectsAndBanner) {
    struct Case {
        int id;
        float gold;
        const char* sound;  // nullptr: silent
        int banner;
        float hpBefore, hpAfter;
        // Values expected on the hero after the pickup. The timer starts from 100 and the three
        // statuses from 0, so a 1 means the status has just been started.
        int timer, power, shield, magnet;
        std::vector<int> fxMotions;      // list 14, the pickup sparkle (motion 1) included
        std::vector<int> behindMotions;  // list 8
    };
    // The three 265 rows trace the health cap with a maximum of 5: 2 becomes 3, 5 stays 5, and 4.5
    // becomes 5 rather than 5.5. The 264 row adds 60 to the timer, 100 to 160.
    const Case cases[] = {
        {254, 1, "wave04.wav", 0, 2, 2, 100, 0, 0, 0, {1}, {}},
        {255, 10, "wave04.wav", 0, 2, 2, 100, 0, 0, 0, {1}, {}},
        {256, 100, "wave04.wav", 0, 2, 2, 100, 0, 0, 0, {1}, {}},
        {262, 100, "wave04.wav", 0, 2, 2, 100, 0, 0, 0, {1}, {}},
        {263, 0, nullptr, 0, 2, 2, 100, 0, 0, 0, {1}, {}},
        {264, 0, "wave05.wav", 1, 2, 2, 160, 0, 0, 0, {1, 5}, {}},
        {265, 0, "wave05.wav", 2, 2, 3, 100, 0, 0, 0, {1, 6}, {}},
        {265, 0, "wave05.wav", 2, 5, 5, 100, 0, 0, 0, {1, 6}, {}},  // full: nothing to add
        {265, 0, "wave05.wav", 2, 4.5f, 5, 100, 0, 0, 0, {1, 6}, {}},
        {266, 0, "wave12.wav", 3, 2, 2, 100, 1, 0, 0, {1, 5}, {7}},
        {267, 0, "wave12.wav", 4, 2, 2, 100, 0, 1, 0, {1, 5, 8}, {}},
        {268, 0, "wave12.wav", 5, 2, 2, 100, 0, 0, 1, {1, 5, 9, 12}, {}},
    };
    CXPlayer* hero = Hero();
    hero->m_fMaxHP = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " hp " << c.hpBefore);
        hero->m_fHP = c.hpBefore;
        hero->m_nTimer = 100;
        hero->m_nPowerUp = hero->m_nInvincible = hero->m_nMagnet = 0;
        server().m_pResultValue[1] = 0;
        hud().m_iItemFont = 0;
        // An arbitrary non-zero tick: a banner has to restart it at 0, and a pickup without a
        // banner has to leave it at 33.
        hud().m_nItemFontTick = 33;
        m_audio->calls.clear();

        CXItem* item = CXItem::Make(c.id, hero->m_vPos);
        ASSERT_NE(item, nullptr);
        // No frame is stepped between the pickup and the checks, so the statuses and effects are
        // seen exactly as the pickup left them.
        item->OnSendMessage(CXObj::ID_MSG_DELETE, hero);

        EXPECT_TRUE(item->IsDeleted());
        EXPECT_FLOAT_EQ(server().m_pResultValue[1], c.gold);
        EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        EXPECT_EQ(hud().m_iItemFont, c.banner);
        EXPECT_EQ(hud().m_nItemFontTick, c.banner ? 0 : 33);
        EXPECT_FLOAT_EQ(hero->m_fHP, c.hpAfter);
        EXPECT_EQ(hero->m_nTimer, c.timer);
        EXPECT_EQ(hero->m_nPowerUp, c.power);
        EXPECT_EQ(hero->m_nInvincible, c.shield);
        EXPECT_EQ(hero->m_nMagnet, c.magnet);
        EXPECT_EQ(Motions(FxOf(CXObjManager::ID_LIST_FX, kCommonSheet)), c.fxMotions);
        EXPECT_EQ(Motions(FxOf(CXObjManager::ID_LIST_SHADOW, kCommonSheet)), c.behindMotions);
        manager().OBM_MessageProc();
        ClearFx();
    }
}

TEST_F(ItemTest, PickupEffectsSparkleAwayAndTheStatusEffectsFollowTheCollector) {
    CXPlayer* hero = Hero(PVRTVec3(500, 500, 3));
    hero->m_vVelocity = PVRTVec3(20, -10, 0);
    // Placed away from the hero so that the position checks can tell an effect left at the item
    // from one attached to the collector.
    CXItem* magnet = CXItem::Make(CXItem::ID_ITEM_MAGNET, PVRTVec3(510, 480, 0));
    magnet->OnSendMessage(CXObj::ID_MSG_DELETE, hero);

    const std::vector<CXFx*> fx = FxOf(CXObjManager::ID_LIST_FX, kCommonSheet);
    ASSERT_EQ(fx.size(), 4u);
    for (const CXFx* f : fx) {
        SCOPED_TRACE(f->m_XRenderDESC.m_iSprite);
        EXPECT_EQ(f->m_iID, CXIDObject::ID_FX_GENERAL);
        switch (f->m_XRenderDESC.m_iSprite) {
            case 1:  // the pickup sparkle, left behind at the item
                EXPECT_EQ(f->m_pXTarget, nullptr);
                EXPECT_EQ(f->m_vPos.x, 510.0f);
                EXPECT_EQ(f->m_vPos.y, 480.0f);
                EXPECT_FLOAT_EQ(f->m_vScale.x, 1.8f);
                EXPECT_EQ(f->m_vScale.z, 1.0f);
                EXPECT_EQ(f->m_nFrameDelay, 3);
                EXPECT_EQ(f->m_XRenderDESC.m_iBlend, 3);
                // The sparkle drifts against the collector's movement at a fifth of its speed:
                // (20, -10) gives (-4, 2).
                EXPECT_FLOAT_EQ(f->m_vVelocity.x, -4.0f);
                EXPECT_FLOAT_EQ(f->m_vVelocity.y, 2.0f);
                break;
            case 5:  // the aura
                EXPECT_EQ(f->m_pXTarget, hero);
                EXPECT_EQ(f->m_vScale.x, 2.0f);
                EXPECT_EQ(f->m_nFrameDelay, 1);
                EXPECT_EQ(f->m_XRenderDESC.m_iBlend, 3);
                break;
            case 9:
            case 12:  // above the collector's head
                EXPECT_EQ(f->m_pXTarget, hero);
                EXPECT_FLOAT_EQ(f->m_vScale.x, 0.35f);
                EXPECT_EQ(f->m_nFrameDelay, 3);
                // The hero's box is 130 high and measured from the feet, so this is 20 above its
                // top.
                EXPECT_EQ(f->m_vOffset.y, -150.0f);
                EXPECT_EQ(f->m_vPos.z, f->m_XRenderDESC.m_iSprite == 9 ? -1210.0f : -1200.0f);
                EXPECT_EQ(f->m_XRenderDESC.m_iBlend, f->m_XRenderDESC.m_iSprite == 9 ? 0 : 3);
                break;
            default:
                ADD_FAILURE() << "unexpected motion";
        }
    }
    // The status effects stay with the hero while its status runs.
    Frame(12);
    // Twelve frames are enough for the sparkle (four frames at a delay of 3) and the aura (four at
    // a delay of 1) to end. What is left must follow the hero to its new x.
    hero->m_vPos.x = 800;
    Frame();
    const std::vector<CXFx*> kept = FxOf(CXObjManager::ID_LIST_FX, kCommonSheet);
    EXPECT_EQ(Motions(kept), (std::vector<int>{9, 12}));
    for (const CXFx* f : kept) EXPECT_EQ(f->m_vPos.x, 800.0f);
    // Then they end with their animation: four frames at three ticks each.
    hero->m_nMagnet = 0;
    // Thirteen frames have run, and the 12-frame cycles end at frames 12 and 24, so the effects go
    // in the eleventh of these frames.
    Frame(12);
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, kCommonSheet).empty());
}

// Earnings are value x level / 100: a bag worth 10 at level 5 gives 0.5, and item 260 at level 2
// gives 2.0, so it counts as 100. The heart row works out to a value of 1. Level 0 and pet 124
// earn nothing.
TEST_F(ItemTest, GoldPetEarnsAHundredthOfTheValuePerPowerLevel) {
    struct Case {
        int petId, level, itemId;
        float earned;
    };
    const Case cases[] = {
        {122, 5, CXIDObject::ID_ITEM_COIN, 0.05f},
        {122, 5, CXItem::ID_ITEM_COINBAG, 0.5f},
        {122, 2, 260, 2.0f},
        {122, 5, CXItem::ID_ITEM_HEART, 0.05f},
        {122, 0, CXIDObject::ID_ITEM_COIN, 0.0f},
        {124, 5, CXIDObject::ID_ITEM_COIN, 0.0f},
    };
    CXPlayer* hero = Hero();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.petId << " " << c.level << " " << c.itemId);
        hero->m_pXPet = Pet(c.petId, c.level);
        server().m_fGoldPet = 0;
        CXItem::Make(c.itemId, hero->m_vPos)->OnSendMessage(CXObj::ID_MSG_DELETE, hero);
        EXPECT_NEAR(server().m_fGoldPet, c.earned, 1e-5);
        hero->m_pXPet->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        // Cleared before the message pass removes the pet, so that the hero is not left pointing
        // at a freed object.
        hero->m_pXPet = nullptr;
        manager().OBM_MessageProc();
        ClearFx();
    }
}

// Edges that just meet count as touching. Half a coin is 37.5, so at x 427.5 its right edge is
// exactly 465, the hero's left edge; at 427.4 it falls short. The same sum gives 537.5 at the feet
// and 332.5 at the head. Both m_bCollide and m_bHit must be set as well.
TEST_F(ItemTest, CollectedOnTouchingAHeroOrPetThatCanCollide) {
    struct Case {
        float x, y;
        int collide, hit;
        bool collected;
    };
    // The hero's box: x 465 to 535, y 370 to 500; the coin is 75 x 75 around its position.
    const Case cases[] = {
        {500, 450, 1, 1, true},
        {427.5f, 450, 1, 1, true},  // touching the left edge
        {427.4f, 450, 1, 1, false},
        {500, 537.5f, 1, 1, true},  // touching the feet
        {500, 537.6f, 1, 1, false},
        {500, 332.5f, 1, 1, true},  // touching the head
        {500, 332.4f, 1, 1, false},
        {500, 450, 0, 1, false},
        {500, 450, 1, 0, false},
    };
    CXPlayer* hero = Hero();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " " << c.collide << c.hit);
        hero->m_bCollide = c.collide;
        hero->m_bHit = c.hit;
        CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(c.x, c.y, 0));
        coin->OnCollide();
        // Read before OBM_MessageProc runs, while a collected coin is marked as deleted but can
        // still be examined.
        EXPECT_EQ(coin->IsDeleted(), c.collected);
        EXPECT_EQ(FxOf(CXObjManager::ID_LIST_FX, kCommonSheet).size(), c.collected ? 1u : 0u);
        coin->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        manager().OBM_MessageProc();
        ClearFx();
    }
}

TEST_F(ItemTest, TwoCollectorsTouchingTakeTheItemOnce) {
    CXPlayer* first = Hero();
    CXPlayer* second = Hero();
    // The only difference between the two heroes, whose boxes are the same. A sparkle made for
    // this one would drift at -10, so a velocity of 0 identifies the first as the collector.
    second->m_vVelocity = PVRTVec3(50, 0, 0);
    CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(500, 450, 0));
    coin->OnCollide();
    const std::vector<CXFx*> fx = FxOf(CXObjManager::ID_LIST_FX, kCommonSheet);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->m_vVelocity.x, 0.0f);  // the first collector's, not the second's
    EXPECT_FLOAT_EQ(server().m_pResultValue[1], 1.0f);
    EXPECT_EQ(Sounds().size(), 1u);
    // A removed collector takes nothing.
    first->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    second->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    CXItem* other = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(500, 450, 0));
    // No message pass has run since the heroes were deleted, so they are only marked, and
    // OnCollide has to go by that mark.
    other->OnCollide();
    EXPECT_FALSE(other->IsDeleted());
}

TEST_F(ItemTest, EnemyDropIsCollectableFromItsTenthFrame) {
    // A hero box that the drop cannot leave on its way up.
    CXPlayer* hero = Hero(PVRTVec3(500, 1500, 0), PVRTVec3(2000, 2000, 0));
    CXItem* drop = CXItem::MakeDrop(CXItem::ID_ITEM_COINBAG, PVRTVec3(500, 800, 0));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->m_iCollectDelay, 10);
    EXPECT_EQ(drop->m_iLife, 100);
    // Ten frames pass without a pickup although the hero is touching; the next frame collects the
    // drop.
    Frame(10);
    ASSERT_TRUE(Alive(drop));
    EXPECT_LT(drop->m_vPos.y, 800.0f);  // it popped up
    EXPECT_EQ(server().m_pResultValue[1], 0.0f);
    Frame();
    EXPECT_FALSE(Alive(drop));
    EXPECT_FLOAT_EQ(server().m_pResultValue[1], 10.0f);
    EXPECT_TRUE(Alive(hero));
}

// No hero is added, so only the drop's life can end it. Frame 100 also completes a cycle, but an
// age equal to the life is not yet past it. Expiring is not a pickup: no gold, sound or sparkle.
TEST_F(ItemTest, UncollectedDropExpiresAtTheEndOfAnAnimationCycleWithoutEffect) {
    CXItem* drop = CXItem::MakeDrop(CXItem::ID_ITEM_COINBAG, PVRTVec3(500, 800, 0));
    ASSERT_EQ(drop->m_nFrameCount, 4);
    // Cycles end every four frames; the first end past age 100 is at 104.
    Frame(103);
    ASSERT_TRUE(Alive(drop));
    Frame();
    EXPECT_FALSE(Alive(drop));
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, kCommonSheet).empty());
    EXPECT_EQ(server().m_pResultValue[1], 0.0f);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ItemTest, FountainCoinSpinsWhileItFallsAndThenHangsStill) {
    // Two coins that differ only in m_bSpin, so any difference in their paths comes from that
    // flag. Collecting is off, as the test is about movement alone.
    auto makeCoin = [](int spin) {
        CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(300, 300, 0));
        coin->m_bCollect = 0;
        coin->m_fCurveAngle = 2;
        coin->m_fCurveSpeed = 3;
        coin->m_bSpin = spin;
        return coin;
    };
    CXItem* spinning = makeCoin(1);
    CXItem* plain = makeCoin(0);
    // Ten frames up, then the fall from 180 degrees, 19 a frame.
    Frame(10);
    EXPECT_LT(spinning->m_vPos.y, 300.0f);
    EXPECT_EQ(spinning->m_fFallAngle, 0.0f);
    // The spin turns the coin by 40 degrees a frame, ten times so far.
    EXPECT_FLOAT_EQ(spinning->m_vRot.y, 400.0f);
    EXPECT_EQ(plain->m_vRot.y, 0.0f);
    Frame();
    EXPECT_EQ(spinning->m_fCurveAngle, 0.0f);
    EXPECT_EQ(spinning->m_fFallAngle, 199.0f);
    EXPECT_EQ(spinning->m_fCurveSpeed, 2.5f);  // the fall restarts the speed
    float lastY = spinning->m_vPos.y;
    // The fall angle goes from 199 to 351 in these eight frames (8 x 19 = 152), so the coin is
    // still falling after the last one. The next step would make 370, and passing 360 ends the
    // fall and resets both angles to 0.
    for (int i = 0; i < 8; ++i) {
        Frame();
        EXPECT_GT(spinning->m_vPos.y, lastY);
        EXPECT_NE(spinning->m_vRot.y, 0.0f);
        lastY = spinning->m_vPos.y;
    }
    Frame();  // the fall angle passes 360
    EXPECT_EQ(spinning->m_fFallAngle, 0.0f);
    EXPECT_EQ(spinning->m_vRot.y, 0.0f);
    const PVRTVec3 still = spinning->m_vPos;
    const float plainY = plain->m_vPos.y;
    Frame(5);
    EXPECT_EQ(spinning->m_vPos.x, still.x);
    EXPECT_EQ(spinning->m_vPos.y, still.y);
    EXPECT_GT(plain->m_vPos.y, plainY);  // without spin it keeps falling
}

// The count of 30 is both the number of coins and the number of frames the fountain works: it is
// still there after frame 30, and frame 31 removes it without making another coin.
TEST_F(ItemTest, CoinFountainShowersOneCoinAFrameThenLeavesWithoutPickup) {
    CXItem* fountain = CXItem::MakeFountain(PVRTVec3(1000, 800, 0), PVRTVec3(270, 378, 0), 30);
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->m_bVisible, 0);
    EXPECT_EQ(fountain->m_bCollect, 0);

    Frame();
    ASSERT_EQ(ItemCount(CXIDObject::ID_ITEM_COIN), 1);
    const CXItem* coin = nullptr;
    for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_ITEM])
        if (obj->m_iID == CXIDObject::ID_ITEM_COIN) coin = static_cast<CXItem*>(obj);
    // Coins start within half the fountain's width of its centre: 1000 - 135 to 1000 + 135.
    EXPECT_GE(coin->m_vPos.x, 865.0f);
    EXPECT_LT(coin->m_vPos.x, 1135.0f);
    // Vertically a coin starts 50 above the fountain's position plus a random part of half its
    // height (378 / 2 = 189), so between 561 and 750.
    EXPECT_GT(coin->m_vPos.y, 800.0f - 189.0f - 50.0f);
    EXPECT_LE(coin->m_vPos.y, 750.0f);
    EXPECT_EQ(coin->m_fCurveAngle, 2.0f);
    EXPECT_EQ(coin->m_fCurveSpeed, 3.0f);
    EXPECT_EQ(coin->m_bSpin, 1);
    EXPECT_FLOAT_EQ(coin->m_vScale.x, 0.96f);
    EXPECT_GE(coin->m_vVelocity.x, -10.0f);
    EXPECT_LE(coin->m_vVelocity.x, 10.0f);

    Frame(29);
    EXPECT_TRUE(Alive(fountain));
    Frame();
    EXPECT_FALSE(Alive(fountain));
    EXPECT_EQ(ItemCount(CXIDObject::ID_ITEM_COIN), 30);
    EXPECT_TRUE(FxOf(CXObjManager::ID_LIST_FX, kCommonSheet).empty());
    EXPECT_TRUE(Sounds().empty());
}

// The status reaches 600, with 600 itself outside. Pet 126 reaches 200 at level 0 and 300 at level
// 5. When both are present the status decides: a coin at 599 is pulled although the pet alone
// would reach only 200. Pet 122 pulls nothing at any distance tried here.
TEST_F(ItemTest, MagnetPullsItemsWithinItsReachOfTheHerosBodyCentre) {
    struct Case {
        int magnet;
        int petId, petLevel;
        float distance;
        bool pulled;
    };
    const Case cases[] = {
        {1, 0, 0, 599, true},   {1, 0, 0, 600, false},
        {0, 126, 5, 299, true}, {0, 126, 5, 301, false},  // 200 x 1.5
        {0, 126, 0, 199, true}, {0, 126, 0, 201, false},
        {1, 126, 0, 599, true},                           // the status wins
        {0, 122, 9, 10, false}, {0, 0, 0, 10, false},
    };
    // Body centre (1000, 435).
    CXPlayer* hero = Hero(PVRTVec3(1000, 500, 0));
    // The reach is measured from the camera's target, so being in the hero list is not enough to
    // attract items.
    camera().m_pXTarget = hero;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnet << " " << c.petId << " " << c.petLevel << " " << c.distance);
        hero->m_nMagnet = c.magnet;
        hero->m_pXPet = c.petId ? Pet(c.petId, c.petLevel) : nullptr;
        // Level with the body centre (500 - 130 / 2 = 435), so the distance is purely horizontal
        // and the pull must have no y part.
        CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(1000 + c.distance, 435, 0));
        // Set to a value other than 0 to show that the sparkle takes over the coin's facing.
        coin->m_XRenderDESC.m_iFlip = 1;
        coin->OnTrace();
        EXPECT_EQ(coin->m_bTrace, c.pulled ? 1 : 0);
        if (c.pulled) {
            // The pull speed grows with the distance, at 0.15 of it a frame: 599 gives -89.85,
            // towards the hero on the left.
            EXPECT_FLOAT_EQ(coin->m_vVelocity.x, -0.15f * c.distance);
            EXPECT_EQ(coin->m_vVelocity.y, 0.0f);
            int count = 0;
            for (CXObj* obj : manager().m_listXObj[CXObjManager::ID_LIST_FX]) {
                auto* fx = dynamic_cast<CXFx*>(obj);
                if (!fx || fx->m_iID != CXIDObject::ID_FX_SPARKLE) continue;
                ++count;
                EXPECT_EQ(fx->m_vPos.x, coin->m_vPos.x);
                EXPECT_EQ(fx->m_vScale.x, 0.5f);
                EXPECT_EQ(fx->m_vScale.z, 0.0f);
                EXPECT_EQ(fx->m_XRenderDESC.m_iFlip, 1);
            }
            EXPECT_EQ(count, 1);
            // Once pulled it stays pulled.
            hero->m_nMagnet = 0;
            hero->m_pXPet = nullptr;
            // Neither the status nor a pet is left at this point, so the flag can only still be
            // set because OnTrace does not withdraw a pull that has begun.
            coin->OnTrace();
            EXPECT_EQ(coin->m_bTrace, 1);
        }
        coin->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        if (hero->m_pXPet) hero->m_pXPet->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
        manager().OBM_MessageProc();
        ClearFx();
    }
}

// At a distance of 10 with the status running, this coin would be well within reach, so the
// missing camera target is the only thing that stops the pull.
TEST_F(ItemTest, NothingIsPulledWithoutACameraTarget) {
    CXPlayer* hero = Hero(PVRTVec3(1000, 500, 0));
    hero->m_nMagnet = 1;
    CXItem* coin = CXItem::Make(CXIDObject::ID_ITEM_COIN, PVRTVec3(1010, 435, 0));
    coin->OnTrace();
    EXPECT_EQ(coin->m_bTrace, 0);
}

}  // namespace
