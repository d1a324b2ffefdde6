/*
 * Checks the base object's rules one by one: starting values and movement, motion choice, frame
 * stepping, the point array, deletion by message and sprite lookup. The first tests drive a bare
 * CXObj on the stack by direct calls, so a tick or frame count is simply written into it before
 * the step. The last two run in a world fixture, because a deletion is queued in the manager and
 * Create2D reads the slots of the sprite system.
 */
#include <gtest/gtest.h>

#include "render/CXSprite.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world_core_fixtures.h"

namespace {

// A sprite definition built by hand: motion i has counts[i] frames shown
// delays[i] ticks each.
class HandSprite {
public:
    // delays must hold at least as many entries as counts, since the loop indexes both by the size
    // of counts.
    HandSprite(std::vector<int> counts, std::vector<int> delays) {
        m_anis.resize(counts.size());
        for (size_t i = 0; i < counts.size(); ++i) {
            m_anis[i].m_nFrameCount = counts[i];
            m_anis[i].m_iFrameDelay = delays[i];
        }
        // The sprite borrows the vector's storage. m_anis must not be resized after this, and a
        // copied HandSprite would still point at the original's table.
        sprite.m_pAni = m_anis.data();
        sprite.m_nAni = static_cast<int>(m_anis.size());
        sprite.m_bLoaded = 1;
    }
    _tVXSPRITEANI& Ani(int i) { return m_anis[static_cast<size_t>(i)]; }
    _tVXSPRITE sprite;

private:
    std::vector<_tVXSPRITEANI> m_anis;
};

TEST(WorldObj, StartsAliveUnmovedOpaqueAndClipped) {
    CXObj obj;
    EXPECT_FLOAT_EQ(obj.m_XRenderDESC.m_fAlpha, 255.0f);
    EXPECT_EQ(obj.m_XRenderDESC.m_iSprite, 0);
    EXPECT_EQ(obj.m_XRenderDESC.m_iBlend, 0);
    EXPECT_EQ(obj.m_XRenderDESC.m_pModules, nullptr);
    EXPECT_FLOAT_EQ(obj.m_vParallax.x, 1.0f);
    EXPECT_FLOAT_EQ(obj.m_vParallax.y, 1.0f);
    EXPECT_FLOAT_EQ(obj.m_vParallax.z, 0.0f);
    EXPECT_EQ(obj.m_nFrameDelay, 1);
    EXPECT_EQ(obj.m_bAnimate, 1);
    EXPECT_EQ(obj.m_bClipping, 1);
    EXPECT_EQ(obj.m_iObjState, CXObj::ID_OBJSTATE_ALIVE);

    // The whole velocity is added on each call, with no time step: two calls from the origin with
    // (1, -2, 3) give (2, -4, 6).
    obj.m_vVelocity = PVRTVec3(1, -2, 3);
    obj.OnTransform();
    obj.OnTransform();
    EXPECT_FLOAT_EQ(obj.m_vPos.x, 2);
    EXPECT_FLOAT_EQ(obj.m_vPos.y, -4);
    EXPECT_FLOAT_EQ(obj.m_vPos.z, 6);
}

TEST(WorldObj, SetMotionLoadsTheMotionsCountAndDelay) {
    CXObj obj;
    obj.m_XRenderDESC.m_iSprite = 2;
    obj.m_XRenderDESC.m_iFrame = 4;
    obj.SetMotion(1);  // no sprite: nothing at all
    EXPECT_EQ(obj.m_XRenderDESC.m_iSprite, 2);
    EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, 4);
    EXPECT_EQ(obj.m_nFrameCount, 0);

    HandSprite hand({1, 6, 3}, {0, 2, 5});
    obj.m_pVXSprite = &hand.sprite;
    // Going from motion 2 to motion 1 is a real change, so the frame restarts: 4 becomes 0.
    obj.SetMotion(1);
    EXPECT_EQ(obj.m_XRenderDESC.m_iSprite, 1);
    EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, 0);
    EXPECT_EQ(obj.m_nFrameCount, 6);
    EXPECT_EQ(obj.m_nFrameDelay, 2);

    // The current motion again: the frame stays, count and delay are read afresh.
    obj.m_XRenderDESC.m_iFrame = 3;
    hand.Ani(1).m_nFrameCount = 7;
    hand.Ani(1).m_iFrameDelay = 4;
    obj.SetMotion(1);
    EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, 3);
    EXPECT_EQ(obj.m_nFrameCount, 7);
    EXPECT_EQ(obj.m_nFrameDelay, 4);

    // A motion the definition lacks: nothing to step through.
    obj.SetMotion(3);
    EXPECT_EQ(obj.m_XRenderDESC.m_iSprite, 3);
    EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, 0);
    EXPECT_EQ(obj.m_nFrameCount, 0);
    // The table holds motions 0 to 2. Both ends need a check before it is indexed: 3 is one past
    // the last, and -1 would read in front of the first.
    obj.SetMotion(-1);
    EXPECT_EQ(obj.m_nFrameCount, 0);

    // A plain texture has no table: only the motion index changes.
    _tVXSPRITE plain;
    obj.m_pVXSprite = &plain;
    // The 5 is set by hand so that finding it again proves the count was left alone; a reset would
    // show as 0.
    obj.m_nFrameCount = 5;
    obj.SetMotion(0);
    EXPECT_EQ(obj.m_XRenderDESC.m_iSprite, 0);
    EXPECT_EQ(obj.m_nFrameCount, 5);
}

// The wait starts at 2 so that the three outcomes differ: 2 means the step did nothing, 3 means it
// waited one more tick, 0 means the frame advanced and the wait was reset.
struct StepCase {
    const char* name;
    int count, delay, animate, tick;
    int frame, wait;  // after one step from frame 0, wait 2
};

TEST(WorldObj, FramesStepOnTheObjectsOwnTick) {
    const StepCase cases[] = {
        {"one-frame motion never advances", 1, 1, 1, 0, 0, 2},
        {"no frames", 0, 1, 1, 0, 0, 2},
        {"not animated", 5, 1, 0, 0, 0, 2},
        {"tick a multiple of the delay", 5, 3, 1, 6, 1, 0},
        {"tick between multiples waits", 5, 3, 1, 7, 0, 3},
        {"delay 0 steps every frame", 5, 0, 1, 7, 1, 0},
        {"tick 0 steps at once", 5, 4, 1, 0, 1, 0},
    };
    for (const StepCase& c : cases) {
        CXObj obj;
        obj.m_nFrameCount = c.count;
        obj.m_nFrameDelay = c.delay;
        obj.m_bAnimate = c.animate;
        obj.m_nCurTick = c.tick;
        obj.m_nFrameWait = 2;
        // With delay 3, tick 6 divides evenly and gives frame 1, wait 0; tick 7 leaves a
        // remainder, so the frame stays 0 and the wait becomes 3. Delay 0 must be handled before
        // any division by it.
        obj.OnAnimation();
        EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, c.frame) << c.name;
        EXPECT_EQ(obj.m_nFrameWait, c.wait) << c.name;
    }
    // The base never wraps: the drawing code and the classes decide.
    CXObj obj;
    obj.m_nFrameCount = 2;
    obj.m_nFrameDelay = 0;
    // Delay 0 steps on each call, so five calls reach frame 5 in a motion of two frames. Code that
    // indexes a table with m_iFrame must bring it into range first.
    for (int i = 0; i < 5; ++i) obj.OnAnimation();
    EXPECT_EQ(obj.m_XRenderDESC.m_iFrame, 5);
}

TEST(WorldObj, CreateModuleAllocatesZeroedPointsOnlyForAPositiveCount) {
    CXObj obj;
    obj.CreateModule(0);
    EXPECT_EQ(obj.m_pModule, nullptr);
    EXPECT_EQ(obj.m_nModule, 0);
    obj.CreateModule(-2);
    EXPECT_EQ(obj.m_pModule, nullptr);
    obj.CreateModule(3);
    ASSERT_NE(obj.m_pModule, nullptr);
    EXPECT_EQ(obj.m_nModule, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(obj.m_pModule[i].x, 0.0f);
        EXPECT_EQ(obj.m_pModule[i].y, 0.0f);
    }
    obj.CreateModule(1);  // replaces the points, the old ones are freed
    EXPECT_EQ(obj.m_nModule, 1);
}

class WorldObjInWorld : public wtest::WorldTest {};

TEST_F(WorldObjInWorld, MessageThreeQueuesOnceAndOtherMessagesAreIgnored) {
    wtest::TestObj* obj = Add(1, CXObjManager::ID_LIST_ITEM);
    obj->OnSendMessage(CXObj::ID_MSG_ATTACK, obj);
    obj->OnSendMessage(CXObj::ID_MSG_STOMP, obj);
    obj->OnSendMessage(99, obj);
    EXPECT_EQ(obj->m_iObjState, CXObj::ID_OBJSTATE_ALIVE);
    EXPECT_TRUE(Manager().m_vecXDelete.empty());
    obj->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    // The second request finds the object already marked as deleted and adds nothing; a second
    // entry would make the manager handle the same pointer twice. The null sender shows that this
    // message works without one.
    obj->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    EXPECT_EQ(obj->m_iObjState, CXObj::ID_OBJSTATE_DELETED);
    EXPECT_EQ(Manager().m_vecXDelete, std::vector<CXObj*>{obj});
}

TEST_F(WorldObjInWorld, Create2DTakesTheSpriteOfASlot) {
    m_systems->Create(SystemsSlot::Sprite);
    CXSprite& sprites = *m_systems->m_pXSprite;
    _MyBitmap bitmap;
    sprites.AppendSDF(&bitmap, "", 3);
    sprites.MakeAppendSdf(5);
    CXObj obj;
    EXPECT_EQ(obj.Create2D(3), sprites.GetAppendSDF(3));
    EXPECT_NE(obj.m_pVXSprite, nullptr);
    // The slot's sprite keeps the address of this local bitmap and not a copy, so the bitmap has
    // to stay alive while the sprite is used.
    EXPECT_EQ(obj.m_pVXSprite->m_pBitmap, &bitmap);
    EXPECT_EQ(obj.Create2D(4), nullptr);  // an empty slot
    // A failed lookup also clears the sprite taken from slot 3, so the object does not go on
    // drawing its old picture.
    EXPECT_EQ(obj.m_pVXSprite, nullptr);
    EXPECT_EQ(obj.Create2D(50), nullptr);
}

}  // namespace
