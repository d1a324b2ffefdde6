/*
 * Follows touches, keys and draw calls through the platform layer, with small node classes that
 * log what reaches them. Touches go in as frame pixels with y down and come out at a layer's
 * listener in design units with y up. The Director is one shared object, so the fixture resets it
 * on both sides of a test. The node tests build trees by hand and follow reference counts: the
 * creator holds one reference and a parent holds another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Director.h"
#include "platform/Node.h"

namespace {

using pf::Director;
using pf::Touch;
using pf::TouchPhase;

// Without the resets, a listener, a frame size or an open touch left by one test would carry over
// into the next.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Director::get().reset(); }
    void TearDown() override { Director::get().reset(); }
};

class ListeningLayer : public pf::Layer {
public:
    std::vector<std::vector<Touch>> began, moved, ended;
    // The callbacks capture this, which works because the Director drops a layer's listeners when
    // the layer is destroyed.
    void listen() {
        pf::TouchListener l;
        l.began = [this](const std::vector<Touch>& t) { began.push_back(t); };
        l.moved = [this](const std::vector<Touch>& t) { moved.push_back(t); };
        l.ended = [this](const std::vector<Touch>& t) { ended.push_back(t); };
        Director::get().addTouchListener(this, l);
    }
};

struct FitCase {
    int frameW, frameH;
    float px, py;           // frame pixels, y down
    float designX, designY; // y up
};

TEST_F(DirectorTest, ExactFitMapsFramePixelsToDesignYUp) {
    // The axes scale independently, so a wider frame is stretched, not letterboxed: in 2560 x 1080
    // the pixel (1280, 270) gives x = 1280 * 1280 / 2560 = 640 and y = 720 - 270 * 720 / 1080 =
    // 540.
    const FitCase cases[] = {
        {1280, 720, 0, 0, 0, 720},          {1280, 720, 1280, 720, 1280, 0},
        {1920, 1080, 960, 540, 640, 360},   {1920, 1080, 192, 108, 128, 648},
        {2560, 1080, 2560, 0, 1280, 720},   {2560, 1080, 640, 1080, 320, 0},
        {2560, 1080, 1280, 270, 640, 540},
    };
    for (const FitCase& c : cases) {
        Director& d = Director::get();
        d.setDesignResolution(1280, 720);
        d.setFrameSize(c.frameW, c.frameH);
        auto* layer = new ListeningLayer;
        layer->listen();
        d.dispatchTouches(TouchPhase::Began, {{3, c.px, c.py}});
        ASSERT_EQ(layer->began.size(), 1u);
        const Touch& t = layer->began[0][0];
        EXPECT_EQ(t.id, 3);
        EXPECT_FLOAT_EQ(t.location.x, c.designX) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(t.location.y, c.designY) << c.frameW << "x" << c.frameH;
        // Ending touch 3 and then releasing the layer leaves the next case with no open touch and
        // no old listener.
        d.dispatchTouches(TouchPhase::Ended, {{3, c.px, c.py}});
        layer->release();
    }
}

TEST_F(DirectorTest, TracksPreviousLocationPerTouchUntilItEnds) {
    Director& d = Director::get();
    d.setFrameSize(1280, 720);
    auto* layer = new ListeningLayer;
    layer->listen();
    d.dispatchTouches(TouchPhase::Began, {{1, 100, 100}, {2, 500, 500}});
    d.dispatchTouches(TouchPhase::Moved, {{1, 110, 120}});
    // The event keeps the order given here, so moved[1][0] is touch 2 and moved[1][1] is touch 1.
    d.dispatchTouches(TouchPhase::Moved, {{2, 520, 500}, {1, 130, 140}});
    d.dispatchTouches(TouchPhase::Ended, {{1, 130, 140}});
    // A new touch reusing id 1 starts fresh: previous == location.
    d.dispatchTouches(TouchPhase::Began, {{1, 10, 10}});

    ASSERT_EQ(layer->began.size(), 2u);
    EXPECT_FLOAT_EQ(layer->began[0][1].previous.y, 220);  // y up: 720 - 500
    ASSERT_EQ(layer->moved.size(), 2u);
    EXPECT_FLOAT_EQ(layer->moved[0][0].previous.x, 100);
    EXPECT_FLOAT_EQ(layer->moved[0][0].location.y, 600);
    EXPECT_FLOAT_EQ(layer->moved[1][0].previous.x, 500);  // touch 2 untouched by touch 1's move
    EXPECT_FLOAT_EQ(layer->moved[1][1].previous.x, 110);
    ASSERT_EQ(layer->ended.size(), 1u);
    EXPECT_FLOAT_EQ(layer->ended[0][0].previous.x, 130);
    EXPECT_FLOAT_EQ(layer->began[1][0].previous.x, 10);
    EXPECT_FLOAT_EQ(layer->began[1][0].previous.y, 710);
    layer->release();
}

TEST_F(DirectorTest, ListenersGoWithTheirLayer) {
    Director& d = Director::get();
    auto* scene = new pf::Scene;
    auto* layer = new ListeningLayer;
    layer->listen();
    int keys = 0;
    // Dispatching with false means a key release and runs the second callback; the null first one
    // would take presses.
    d.addKeyListener(layer, {nullptr, [&keys](int key) { keys += key; }});
    scene->addChild(layer);
    layer->release();  // the scene holds it now
    d.runWithScene(scene);
    scene->release();

    d.dispatchKey(false, pf::kKeyBack);
    EXPECT_EQ(keys, pf::kKeyBack);
    layer->removeFromParent();  // last reference: the layer is destroyed
    d.dispatchKey(false, pf::kKeyBack);
    d.dispatchTouches(TouchPhase::Began, {{0, 1, 1}});  // must not reach the dead layer
    EXPECT_EQ(keys, pf::kKeyBack);
}

TEST_F(DirectorTest, ListenerMayDestroyItsLayerDuringDispatch) {
    Director& d = Director::get();
    auto* layer = new ListeningLayer;
    int calls = 0;
    pf::TouchListener l;
    // This drops the last reference, so the layer dies inside its own callback. The captured
    // variables live on the test's stack and outlast it.
    l.began = [&](const std::vector<Touch>&) {
        ++calls;
        layer->release();
    };
    d.addTouchListener(layer, l);
    d.addTouchListener(layer, l);  // a second listener of the same layer is dropped with it
    d.dispatchTouches(TouchPhase::Began, {{0, 1, 1}});
    d.dispatchTouches(TouchPhase::Began, {{0, 1, 1}});
    EXPECT_EQ(calls, 1);
}

class DrawOrderNode : public pf::Node {
public:
    DrawOrderNode(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
    void draw() override { m_log.push_back(m_id); }

private:
    std::vector<int>& m_log;
    int m_id;
};

TEST(NodeTest, ZOrderDrawsNegativeChildrenBeforeTheParentAndKeepsInsertionOrder) {
    std::vector<int> drawn;
    auto* root = new DrawOrderNode(drawn, 0);
    // Negative z draws before the parent, zero and above after it, and equal z keeps insertion
    // order: 5 (-3), 2 (-1), the root, 3 and 6 (0), then 1 and 4 (5).
    const int children[][2] = {{1, 5}, {2, -1}, {3, 0}, {4, 5}, {5, -3}, {6, 0}};  // id, z
    for (const auto& c : children) {
        auto* child = new DrawOrderNode(drawn, c[0]);
        // The tag is 100 + id, so tag 103 below finds child 3.
        root->addChild(child, c[1], 100 + c[0]);
        child->release();
    }
    root->visit();
    EXPECT_EQ(drawn, (std::vector<int>{5, 2, 0, 3, 6, 1, 4}));

    drawn.clear();
    root->getChildByTag(103)->setVisible(false);
    root->visit();
    EXPECT_EQ(drawn, (std::vector<int>{5, 2, 0, 6, 1, 4}));
    root->release();
}

TEST(NodeTest, TagsAndParentsAndReferenceCounts) {
    auto* root = new pf::Node;
    auto* a = new pf::Node;
    auto* b = new pf::Node;
    root->addChild(a, 0, 7);
    root->addChild(b, 0, 7);
    root->addChild(a, 1, 9);  // already has a parent: ignored
    EXPECT_EQ(root->getChildByTag(7), a);  // first child with the tag
    // The ignored call did not retag the child, so nothing answers to 9.
    EXPECT_EQ(root->getChildByTag(9), nullptr);
    EXPECT_EQ(root->getChildByTag(pf::Node::kNoTag), nullptr);
    // One reference comes from new and one from root; the ignored addChild took none.
    EXPECT_EQ(a->refCount(), 2);
    EXPECT_EQ(a->parent(), root);
    a->removeFromParent();
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(root->getChildByTag(7), b);
    a->release();
    b->release();
    root->release();  // deletes b with it (ASan would catch a leak or double free)
}

}  // namespace
