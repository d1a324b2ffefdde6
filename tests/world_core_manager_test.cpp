/*
 * Runs the object manager on journal-writing objects and checks which are updated, drawn, checked
 * and destroyed, and in what order. OnTransform walks the lists, tests objects against windows
 * around the camera focus and gathers this frame's drawables; OnRender2D draws those, and
 * OBM_MessageProc runs the end-of-frame checks and then carries out queued deletions. The three
 * must run in that order, as Frame does. Deletion is deferred, so an object stays valid for the
 * rest of its frame, and it must then vanish from the lists, the drawables and the camera
 * together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/CXObjManager.h"
#include "world_core_fixtures.h"

namespace {

using wtest::TestObj;
using Tags = std::vector<int>;

// Outside the windows used here on both axes, so an object placed here is handled only if its list
// or state exempts it.
const PVRTVec3 kFar(100000.0f, -100000.0f, 0.0f);
// The update order, which is not the numeric one: list 8 waits until list 13 is done, although it
// is drawn between 7 and 9.
constexpr int kProcessed[] = {0, 1, 2, 5, 6, 7, 9, 10, 12, 13, 8, 14, 15};

class WorldManager : public wtest::WorldTest {};

TEST_F(WorldManager, WindowsComeFromTheSettingsAndTheTileSize) {
    // The tile window is counted in cells, 20 + 6 = 26 by 12 + 4 = 16, while the clip window below
    // is in world units, 756 by 486.
    EXPECT_FLOAT_EQ(Manager().m_vTileWindow.x, 1080.0f / 54.0f + 6.0f);
    EXPECT_FLOAT_EQ(Manager().m_vTileWindow.y, 648.0f / 54.0f + 4.0f);
    EXPECT_FLOAT_EQ(Manager().m_vClipWindow.x, 14.0f * 54.0f);
    EXPECT_FLOAT_EQ(Manager().m_vClipWindow.y, 9.0f * 54.0f);
}

// Without a target no window applies. The id 232 matters for list 0, where it makes an object
// subject to the drawing window once a target exists.
TEST_F(WorldManager, WithoutACameraTargetEveryListIsUpdatedAndDrawnInItsOrder) {
    // Tag = list type; every object far from everything.
    for (int type = 0; type < CXObjManager::ID_LIST_MAX; ++type) Add(type, type, kFar)->m_iID = 232;
    Frame();
    // The grids' lists 3, 4 and 11 are not walked as lists.
    EXPECT_EQ(m_journal.Tags('T'), Tags(std::begin(kProcessed), std::end(kProcessed)));
    // Drawn in list order, each animated right after it is drawn.
    const Tags drawn = {0, 1, 2, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15};
    EXPECT_EQ(m_journal.Tags('R'), drawn);
    EXPECT_EQ(m_journal.Tags('A'), drawn);
    for (size_t i = 0, r = 0; i < m_journal.events.size(); ++i) {
        if (m_journal.events[i].what != 'R') continue;
        // Stops the test before the next line reads past the end of the journal.
        ASSERT_LT(i + 1, m_journal.events.size());
        EXPECT_EQ(m_journal.events[i + 1], (wtest::Event{'A', drawn[r++]}));
    }
    for (int type : kProcessed) EXPECT_EQ(Manager().m_listXObj[type].front()->m_nCurTick, 1) << type;
    EXPECT_EQ(Manager().m_listXObj[3].front()->m_nCurTick, 0);
}

// Lists 0, 1 and 7 are updated and drawn but get no end-of-frame check.
TEST_F(WorldManager, EndOfFrameChecksWalkOnlyTheirListsInOrder) {
    for (int type = 0; type < CXObjManager::ID_LIST_MAX; ++type) Add(type, type);
    Manager().OBM_MessageProc();
    EXPECT_EQ(m_journal.Tags('C'), (Tags{2, 5, 6, 8, 9, 10, 12, 13, 14, 15}));
}

// The hero's shot goes into a list that is walked later, so it is updated and drawn in the same
// frame. The new effect joins the list being walked, so it must wait for the next frame, even for
// drawing, because the drawables are gathered during the update.
TEST_F(WorldManager, ObjectsMadeDuringAWalkWaitUnlessTheirListComesLater) {
    TestObj* hero = Add(1, CXObjManager::ID_LIST_HERO);
    TestObj* fx = Add(2, CXObjManager::ID_LIST_FX);
    hero->onTransform = [this](TestObj& self) {
        // The hook runs before the tick advances, so it sees 0 in the first update only and each
        // maker adds one object.
        if (self.m_nCurTick == 0) Add(10, CXObjManager::ID_LIST_HERO_SHOT);
    };
    fx->onTransform = [this](TestObj& self) {
        if (self.m_nCurTick == 0) Add(20, CXObjManager::ID_LIST_FX);
    };
    Frame();
    EXPECT_EQ(m_journal.Tags('T'), (Tags{1, 10, 2}));
    EXPECT_EQ(m_journal.Tags('R'), (Tags{1, 10, 2}));
    m_journal.Clear();
    Frame();
    EXPECT_EQ(m_journal.Tags('T'), (Tags{1, 10, 2, 20}));
}

struct WindowCase {
    const char* name;
    int listType;
    // The offset from the focus. A window's size is the reach to each side, not the full width,
    // and the border itself is inside: 1080 passes and 1080.5 fails.
    float dx, dy;
    int id;  // object id; 232 is a spawner
    // Copied to m_bClipping; 0 exempts the object from the windows, for drawing as well as
    // updating.
    int clipping;
    bool updated, drawn;
};

// Around the focus (5000, 3000): vMapSort (1080, 648), 1.5 times it
// (1620, 972), the clip window (756, 486).
TEST_F(WorldManager, UpdateAndDrawingWindowsPerList) {
    // Updating and drawing are tested separately. An item 756.5 away is still updated, being
    // within 1080, but is past the clip window and not drawn. Lists 12 and 14 are updated at any
    // distance and limited only when drawn, while the box lists 2 and 5 use the window 1.5 times
    // as wide.
    const WindowCase cases[] = {
        {"background far away", 0, 100000, 0, 0, 1, true, true},
        {"spawner in the background list, on the border", 0, 1080, 648, 232, 1, true, true},
        {"spawner in the background list, outside", 0, 1080.5f, 0, 232, 1, true, false},
        {"spawner on the border", 1, -1080, -648, 0, 1, true, true},
        {"spawner just outside", 1, 1080.5f, 0, 0, 1, false, false},
        {"first boxes on the wide border", 2, 1620, 972, 0, 1, true, true},
        {"first boxes outside the wide window", 2, 1620.5f, 0, 0, 1, false, false},
        {"second boxes below the wide window", 5, 0, 972.5f, 0, 1, false, false},
        {"second boxes past vMapSort but inside the wide window", 5, 1500, 0, 0, 1, true, true},
        {"third boxes on the border, drawn untested", 6, -1080, 648, 0, 1, true, true},
        {"third boxes above the window", 6, 0, -648.5f, 0, 1, false, false},
        {"item on the clip border", 7, 756, -486, 0, 1, true, true},
        {"item past the clip window", 7, 756.5f, 0, 0, 1, true, false},
        {"item outside vMapSort", 7, 1080.5f, 0, 0, 1, false, false},
        {"unclipped item far away", 7, 100000, 0, 0, 0, true, true},
        {"shadow below the clip window", 8, 0, 486.5f, 0, 1, true, false},
        {"enemy on the border", 9, 1080, 0, 0, 1, true, true},
        {"enemy outside", 9, 0, -649, 0, 1, false, false},
        {"unclipped enemy far away", 9, -100000, 0, 0, 0, true, true},
        {"hero far left", 10, -1081, 0, 0, 1, false, false},
        {"pet on the border, drawn untested", 10, 1080, -648, 0, 1, true, true},
        {"enemy shot far away", 12, 100000, 0, 0, 1, true, false},
        {"hero shot on the clip border", 13, -756, 486, 0, 1, true, true},
        {"effect far away", 14, 0, 100000, 0, 1, true, false},
        {"spare list on the wide border", 15, -1620, -972, 0, 1, true, true},
        {"spare list far away", 15, 100000, 0, 0, 1, false, false},
    };
    // Tag -1 keeps the target apart from the case objects, whose tags are their indices in the
    // table.
    TestObj* target = Add(-1, CXObjManager::ID_LIST_HERO, {5000, 3000, 0});
    Follow(target, {5000, 3000, 0});
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const WindowCase& c = cases[i];
        TestObj* obj = Add(i, c.listType, {5000 + c.dx, 3000 + c.dy, 0});
        obj->m_iID = c.id;
        obj->m_bClipping = c.clipping;
    }
    Manager().OnTransform();
    Manager().OnRender2D();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const WindowCase& c = cases[i];
        EXPECT_EQ(m_journal.Count('T', i), c.updated ? 1 : 0) << c.name;
        EXPECT_EQ(m_journal.Count('R', i), c.drawn ? 1 : 0) << c.name;
    }
}

// Following an object with id 271 exempts the enemy list from clipping, while spawners and other
// objects in the hero's list are still cut off. The exemption depends on the target's id at the
// time of the call, so changing the id ends it at once.
TEST_F(WorldManager, EnemiesAreNeverClippedWhileTheDeadHeroAnchorIsFollowed) {
    TestObj* anchor = Add(1, CXObjManager::ID_LIST_HERO, {0, 0, 0});
    anchor->m_iID = 271;
    Follow(anchor, {0, 0, 0});
    TestObj* enemy = Add(2, CXObjManager::ID_LIST_ENEMY, kFar);
    TestObj* spawner = Add(3, CXObjManager::ID_LIST_SPAWNER, kFar);
    TestObj* pet = Add(4, CXObjManager::ID_LIST_HERO, kFar);
    Manager().OnTransform();
    Manager().OnRender2D();
    // The enemy comes before the anchor because list 9 is walked before list 10.
    EXPECT_EQ(m_journal.Tags('T'), (Tags{2, 1}));
    EXPECT_EQ(m_journal.Tags('R'), (Tags{2, 1}));
    EXPECT_EQ(Manager().IsClipping(enemy, anchor, {10, 10}), 0);
    EXPECT_EQ(Manager().IsClipping(spawner, anchor, {10, 10}), 1);
    EXPECT_EQ(Manager().IsClipping(pet, anchor, {10, 10}), 1);

    // Any other target: the enemy is clipped again.
    anchor->m_iID = 1;
    m_journal.Clear();
    Manager().OnTransform();
    EXPECT_EQ(m_journal.Tags('T'), (Tags{1}));
    EXPECT_EQ(Manager().IsClipping(enemy, anchor, {10, 10}), 1);
}

// IsClipping returns 1 for an object outside the window. The reference is normally the other
// object's position, but for the camera's target it is the focus, so the hero at (0, 0) counts as
// standing at (1000, 1000) once followed.
TEST_F(WorldManager, IsClippingMeasuresFromTheFocusForTheTargetAndKeepsBordersInside) {
    TestObj* hero = Add(1, CXObjManager::ID_LIST_HERO, {0, 0, 0});
    TestObj* other = Add(2, CXObjManager::ID_LIST_ENEMY, {1000, 1000, 0});
    TestObj* obj = Add(3, CXObjManager::ID_LIST_ITEM, {1100, 1050, 0});
    const PVRTVec2 half(100, 50);
    // Without a target the hero is an object like any other.
    EXPECT_EQ(Manager().IsClipping(obj, hero, half), 1);
    EXPECT_EQ(Manager().IsClipping(obj, other, half), 0);  // exactly on the corner
    Follow(hero, {1000, 1000, 0});
    EXPECT_EQ(Manager().IsClipping(obj, hero, half), 0);
    obj->m_vPos.y = 1050.5f;
    EXPECT_EQ(Manager().IsClipping(obj, hero, half), 1);
    // The same test against a plain point. The depth of 99999 plays no part: y is off by 50.5 and
    // the window allows 50. On the next line the point moves down by 1, which leaves 49.5.
    EXPECT_EQ(Manager().IsClipping(obj, PVRTVec3(1000, 1000, 99999), half), 1);
    EXPECT_EQ(Manager().IsClipping(obj, PVRTVec3(1000, 1001, -5), half), 0);
    obj->m_bClipping = 0;
    EXPECT_EQ(Manager().IsClipping(obj, hero, half), 0);
    EXPECT_EQ(Manager().IsClipping(obj, PVRTVec3(), half), 0);
    // A null object or a null reference counts as not clipped. The cast on the next line selects
    // the object overload instead of the one that takes a point.
    EXPECT_EQ(Manager().IsClipping(nullptr, hero, half), 0);
    EXPECT_EQ(Manager().IsClipping(hero, static_cast<CXObj*>(nullptr), half), 0);
    EXPECT_EQ(Manager().IsClipping(nullptr, PVRTVec3(), half), 0);
}

// A larger z is further back and goes first, so depth 20 leads and -3 comes last. The three
// objects at depth 10 keep their insertion order, which takes a stable sort. Enemies are not
// sorted.
TEST_F(WorldManager, BoxesAndEffectsAreUpdatedAndDrawnBackToFrontKeepingTiesInOrder) {
    const float depths[] = {5, 10, 5, 20, 10, -3, 10};
    for (int type : {CXObjManager::ID_LIST_BOX3, CXObjManager::ID_LIST_FX, CXObjManager::ID_LIST_ENEMY})
        for (int i = 0; i < 7; ++i) Add(type * 10 + i, type, {0, 0, depths[i]});
    Frame();
    const Tags boxes = {63, 61, 64, 66, 60, 62, 65};
    const Tags enemies = {90, 91, 92, 93, 94, 95, 96};
    const Tags effects = {143, 141, 144, 146, 140, 142, 145};
    Tags updated = boxes;
    updated.insert(updated.end(), enemies.begin(), enemies.end());
    updated.insert(updated.end(), effects.begin(), effects.end());
    EXPECT_EQ(m_journal.Tags('T'), updated);
    EXPECT_EQ(m_journal.Tags('R'), updated);
    // The lists themselves keep their order.
    EXPECT_EQ(Manager().m_listXObj[CXObjManager::ID_LIST_FX].front()->m_vPos.z, 5.0f);
    EXPECT_EQ(Manager().m_listXObj[CXObjManager::ID_LIST_FX].back()->m_vPos.z, 10.0f);
}

// The position while drawing is the world position minus the camera times the parallax. The
// background object moves by 400 * 0.25 = 100 and 200 * 0.5 = 100, the hero by the whole camera
// offset, and z stays as it is. Afterwards the world position must be back, or the shift would add
// up from frame to frame.
TEST_F(WorldManager, DrawingShiftsByTheCameraTimesTheParallaxAndRestoresThePosition) {
    TestObj* hero = Add(1, CXObjManager::ID_LIST_HERO, {900, 500, 7});
    TestObj* far = Add(2, CXObjManager::ID_LIST_BACKGND, {2048, 744, 3});
    far->m_vParallax = PVRTVec3(0.25f, 0.5f, 0);
    Follow(hero, {900, 500, 0}, {400, 200, 0});
    Manager().OnTransform();
    Manager().OnRender2D();
    EXPECT_EQ(m_journal.Tags('R'), (Tags{2, 1}));
    EXPECT_FLOAT_EQ(hero->drawnAt.x, 500.0f);
    EXPECT_FLOAT_EQ(hero->drawnAt.y, 300.0f);
    EXPECT_FLOAT_EQ(hero->drawnAt.z, 7.0f);
    EXPECT_FLOAT_EQ(far->drawnAt.x, 2048.0f - 100.0f);
    EXPECT_FLOAT_EQ(far->drawnAt.y, 744.0f - 100.0f);
    EXPECT_FLOAT_EQ(hero->m_vPos.x, 900.0f);
    EXPECT_FLOAT_EQ(hero->m_vPos.y, 500.0f);
    EXPECT_FLOAT_EQ(far->m_vPos.x, 2048.0f);
    EXPECT_FLOAT_EQ(far->m_vPos.z, 3.0f);
}

// The enemy's list is walked before the effect's, so the effect is already marked deleted when its
// own update comes, and it is still updated. The second message must not queue it again.
TEST_F(WorldManager, ObjectsQueuedForDeletionLiveToTheEndOfTheFrameAndGoOnce) {
    TestObj* enemy = Add(1, CXObjManager::ID_LIST_ENEMY);
    TestObj* effect = Add(2, CXObjManager::ID_LIST_FX);
    TestObj* keep = Add(3, CXObjManager::ID_LIST_FX);
    // The enemy removes the effect twice during its update.
    enemy->onTransform = [effect](TestObj& self) {
        effect->OnSendMessage(CXObj::ID_MSG_DELETE, &self);
        effect->OnSendMessage(CXObj::ID_MSG_DELETE, &self);
    };
    Manager().OnTransform();
    EXPECT_EQ(Manager().m_vecXDelete.size(), 1u);
    EXPECT_EQ(effect->m_iObjState, CXObj::ID_OBJSTATE_DELETED);
    Manager().OnRender2D();
    // Still updated, drawn and checked in its frame.
    EXPECT_EQ(m_journal.Count('T', 2), 1);
    EXPECT_EQ(m_journal.Count('R', 2), 1);
    EXPECT_EQ(m_journal.Count('D', 2), 0);
    // The effect is freed here, so from now on it is judged through the journal and not through
    // its pointer.
    Manager().OBM_MessageProc();
    EXPECT_EQ(m_journal.Count('C', 2), 1);
    EXPECT_EQ(m_journal.Count('D', 2), 1);
    EXPECT_TRUE(Manager().m_vecXDelete.empty());
    EXPECT_EQ(Manager().m_listXObj[CXObjManager::ID_LIST_FX], std::vector<CXObj*>{keep});
    // Gone from this frame's drawables too.
    EXPECT_EQ(Manager().m_nXSort[CXObjManager::ID_LIST_FX], 1);
    // The surviving effect has moved up to the front of the drawables, and the count has shrunk
    // with it.
    EXPECT_EQ(Manager().m_vecXSort[CXObjManager::ID_LIST_FX].front().m_pObj, keep);
}

// Duplicates can come from two sides: the object stands in two lists and several times in the
// deletion queue. Each entry has to be unlinked, but the object freed once.
TEST_F(WorldManager, AnObjectIsUnlinkedFromEveryListAndTheCameraAndDestroyedOnce) {
    TestObj* hero = Add(1, CXObjManager::ID_LIST_HERO);
    TestObj* other = Add(2, CXObjManager::ID_LIST_HERO);
    Manager().m_listXObj[CXObjManager::ID_LIST_ENEMY].push_back(hero);  // a second entry, by hand
    Follow(hero, {});
    Frame();
    // Queued three times, straight to the manager, plus an empty entry.
    Manager().OBM_SendDelObjMsg(hero);
    Manager().OBM_SendDelObjMsg(nullptr);
    Manager().OBM_SendDelObjMsg(hero);
    // Pushing straight into the queue bypasses OBM_SendDelObjMsg, so the deletion pass itself must
    // cope with empty and repeated entries.
    Manager().m_vecXDelete.push_back(nullptr);
    Manager().m_vecXDelete.push_back(hero);
    // An object that removes itself at the end-of-frame check goes in the same pass.
    other->onCheck = [](TestObj& self) { self.OnSendMessage(CXObj::ID_MSG_DELETE, nullptr); };
    Manager().OBM_MessageProc();
    EXPECT_EQ(m_journal.Count('D', 1), 1);
    EXPECT_EQ(m_journal.Count('D', 2), 1);
    for (const auto& list : Manager().m_listXObj) EXPECT_TRUE(list.empty());
    for (int n : Manager().m_nXSort) EXPECT_EQ(n, 0);
    // The camera holds a plain pointer to its target, which would dangle after the deletion if it
    // were not cleared.
    EXPECT_EQ(Camera().m_pXTarget, nullptr);
    // The next frame runs on what is left.
    Frame();
}

// The three objects reach their end differently: the effect in the frame's deletion pass, the hero
// through Release from its list, and the enemy through Release while it is both listed and queued,
// which must not free it twice.
TEST_F(WorldManager, ReleaseDestroysEverythingAndForgetsTheCameraTarget) {
    TestObj* hero = Add(1, CXObjManager::ID_LIST_HERO);
    Add(2, CXObjManager::ID_LIST_FX)->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    Follow(hero, {});
    Frame();
    Add(3, CXObjManager::ID_LIST_ENEMY)->OnSendMessage(CXObj::ID_MSG_DELETE, nullptr);
    // Fills the drawables again without emptying the deletion queue, so Release has both to clear.
    Manager().OnTransform();
    Manager().Release();
    EXPECT_EQ(m_journal.Count('D', 1), 1);
    EXPECT_EQ(m_journal.Count('D', 2), 1);
    EXPECT_EQ(m_journal.Count('D', 3), 1);
    EXPECT_TRUE(Manager().m_vecXDelete.empty());
    EXPECT_EQ(Camera().m_pXTarget, nullptr);
    for (int n : Manager().m_nXSort) EXPECT_EQ(n, 0);
    // The manager must remain usable after Release; this frame runs on empty lists.
    Frame();
}

}  // namespace
