#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/CXSystemDevice.h"
#include "data/CXStateGlobalLoader.h"
#include "desktop/CXKeyControls.h"
#include "platform/Backend.h"
#include "platform_testing.h"

namespace {

using pf::Director;

constexpr int kTouchBegan = XTouchControl::ID_TOUCH_BEGAN;
constexpr int kTouchMoved = XTouchControl::ID_TOUCH_MOVED;
constexpr int kTouchEnded = XTouchControl::ID_TOUCH_ENDED;
constexpr float kScreenW = 1280.0f;

struct Rect {
    PVRTVec2 pos, size;
};
Rect RectOf(const PVRTVec4& r, float shiftX = 0.0f) {
    return {{r.x + shiftX, r.y}, {r.z, r.w}};
}

// The control rectangles as the hero's control step and the HUD test them.
struct Controls {
    Rect left, right, third, tap, pause;
    explicit Controls(const XControl& c)
        : left(RectOf(c.vMoveButton)),
          right(RectOf(c.vMoveButton, c.vMoveButton.z)),
          third(RectOf(c.vThirdButton)),
          tap(RectOf(c.vTapArea)),
          pause({{kScreenW - 100.0f, 0.0f}, {100.0f, 100.0f}}) {}
};

// The smallest game: its one layer feeds every touch into a touch device
// the way the game's layer does; after each frame the frame's touches are
// kept and the device emptied. Key listeners count back-key presses.
class DeviceApp : public pf::AppDelegate {
public:
    CXSystemDevice device;
    std::vector<std::vector<XTouchControl>> frames;  // the touches of each drawn frame
    std::map<int, std::vector<int>> idsByPhase;      // touch ids seen, by phase
    int backPressed = 0, backReleased = 0;

    bool applicationDidFinishLaunching() override {
        Director& d = Director::get();
        d.setDesignResolution(1280, 720);
        auto* scene = new pf::Scene;
        auto* layer = new pf::Layer;
        auto feed = [this](int phase) {
            return [this, phase](const std::vector<pf::Touch>& touches) {
                for (const pf::Touch& t : touches) {
                    device.Set(phase, {t.location.x, t.location.y}, {t.previous.x, t.previous.y});
                    idsByPhase[phase].push_back(t.id);
                }
            };
        };
        d.addTouchListener(layer, {feed(kTouchBegan), feed(kTouchMoved), feed(kTouchEnded), feed(kTouchEnded)});
        d.addKeyListener(layer, {[this](int k) { backPressed += k == pf::kKeyBack; },
                                 [this](int k) { backReleased += k == pf::kKeyBack; }});
        scene->addChild(layer);
        layer->release();
        d.runWithScene(scene);
        scene->release();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A headless run of `frameCount` frames with the script and key map given.
void RunScript(DeviceApp& app, const std::string& text, unsigned frameCount, pf::KeyTouchSource source) {
    pftest::TempDir dir;
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.frameWidth = 640;  // frame pixels differ from design points
    options.frameHeight = 360;
    options.maxFrames = frameCount;
    std::string error;
    ASSERT_TRUE(pf::parseScript(text, options.script, error)) << error;
    options.keyTouches = std::move(source);
    options.afterFrame = [&app](unsigned) {
        std::vector<XTouchControl> touches;
        for (const XTouchControl* t : app.device.Touches()) touches.push_back(*t);
        app.frames.push_back(touches);
        app.device.Release();
    };
    ASSERT_EQ(pf::runHeadless(app, options), 0);
}

int Touched(const std::vector<XTouchControl>& frame, int phases, const Rect& r) {
    CXSystemDevice device;
    for (const XTouchControl& t : frame) device.Set(t.m_iPhase, {t.m_vPos.x, 720.0f - t.m_vPos.y}, {0, 0});
    return device.IsTouched(phases, r.pos, r.size, nullptr);
}

pf::KeyTouchMap DefaultMap() {
    return KeyTouchesOf(CXStateGlobalLoader::kDefaultControl, kScreenW);
}

TEST(KeyControls, EveryPointLiesInItsOwnControlAndNoOther) {
    // The packaged settings and the built-in ones.
    CXStateGlobalLoader packaged;
    std::ifstream in(std::string(RUMBOLAX_TEST_SOURCE_DIR) + "/../data/tables/state_global.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    packaged.LoadData(text.str());
    ASSERT_TRUE(packaged.m_pXControl);
    for (const XControl* control : {&packaged.GetControl(), &CXStateGlobalLoader::kDefaultControl}) {
        const Controls rects(*control);
        const pf::KeyTouchMap map = KeyTouchesOf(*control, kScreenW);
        const Rect* own[pf::kHeldControlCount] = {&rects.left, &rects.right, &rects.tap, &rects.third, &rects.pause};
        for (int c = 0; c < pf::kHeldControlCount; ++c) {
            SCOPED_TRACE(c);
            ASSERT_TRUE(map.points[c]);
            const PVRTVec2 at(map.points[c]->x, map.points[c]->y);
            for (int other = 0; other < pf::kHeldControlCount; ++other) {
                // A tap counts only below the top strip of 100.
                const bool inside = CXSystemDevice::InRect(at, own[other]->pos, own[other]->size) &&
                                    (other != static_cast<int>(pf::HeldControl::Jump) || at.y >= 100.0f);
                // The third button lies inside the tap area: a finger on it
                // taps too, and so does its key.
                const bool overlap =
                    c == static_cast<int>(pf::HeldControl::Third) && other == static_cast<int>(pf::HeldControl::Jump);
                if (other == c) {
                    EXPECT_TRUE(inside);
                } else if (!overlap) {
                    EXPECT_FALSE(inside) << "inside control " << other;
                }
            }
        }
    }
}

TEST(KeyControls, AHeldKeyTouchesItsButtonEveryFrameUntilReleased) {
    DeviceApp app;
    // Right is held by two keys for a while; the third button is tapped.
    RunScript(app,
        "2 keydown right\n"
        "5 keydown x\n"
        "6 keyup x\n"
        "10 keydown d\n"
        "20 keyup d\n"
        "32 keyup right\n"
        "33 keyup right\n",  // a second release changes nothing
        36, DefaultMap);
    ASSERT_EQ(app.frames.size(), 36u);
    const Controls rects(CXStateGlobalLoader::kDefaultControl);
    for (unsigned f = 0; f < app.frames.size(); ++f) {
        SCOPED_TRACE(f);
        const auto& frame = app.frames[f];
        auto inside = [&frame](int phases, const Rect& r) {
            return Touched(frame, phases, r) == CXSystemDevice::ID_TOUCH_INSIDE;
        };
        const bool held = f >= 2 && f < 32;
        EXPECT_EQ(inside(kTouchBegan | kTouchMoved, rects.right), held);
        EXPECT_EQ(inside(kTouchBegan, rects.right), f == 2);
        EXPECT_EQ(inside(kTouchEnded, rects.right), f == 32);
        EXPECT_FALSE(inside(kTouchBegan | kTouchMoved | kTouchEnded, rects.left));
        EXPECT_EQ(inside(kTouchBegan, rects.third), f == 5);
        EXPECT_EQ(inside(kTouchEnded, rects.third), f == 6);
        if (f > 32) {
            EXPECT_TRUE(frame.empty());
        }
    }
    // Two touches with their own ids; each began and ended once.
    ASSERT_EQ(app.idsByPhase[kTouchBegan].size(), 2u);
    EXPECT_NE(app.idsByPhase[kTouchBegan][0], app.idsByPhase[kTouchBegan][1]);
    EXPECT_EQ(app.idsByPhase[kTouchEnded].size(), 2u);
    EXPECT_EQ(app.backPressed, 0);
}

TEST(KeyControls, AKeyHeldWhenTheBattleEndsLetsGoOfItsControl) {
    DeviceApp app;
    int frame = 0;
    // The battle's controls exist for the first five frames.
    RunScript(app, "1 keydown left\n9 keyup left\n", 12, [&frame] {
        return ++frame <= 5 ? DefaultMap() : pf::KeyTouchMap{};
    });
    ASSERT_EQ(app.idsByPhase[kTouchEnded].size(), 1u);  // cancelled once, the release changes nothing
    EXPECT_EQ(app.idsByPhase[kTouchMoved].size(), 3u);
    for (unsigned f = 6; f < app.frames.size(); ++f) EXPECT_TRUE(app.frames[f].empty()) << f;
}

TEST(KeyControls, EscapeIsThePauseButtonInABattleAndTheBackKeyElsewhere) {
    const std::string script = "3 keydown escape\n4 keyup escape\n6 keydown p\n7 keyup p\n9 keydown right\n10 keyup right\n";
    const Controls rects(CXStateGlobalLoader::kDefaultControl);
    {
        SCOPED_TRACE("battle");
        DeviceApp app;
        RunScript(app, script, 12, DefaultMap);
        EXPECT_EQ(app.backPressed, 0);
        EXPECT_EQ(Touched(app.frames[3], kTouchBegan, rects.pause), CXSystemDevice::ID_TOUCH_INSIDE);
        EXPECT_EQ(Touched(app.frames[4], kTouchEnded, rects.pause), CXSystemDevice::ID_TOUCH_INSIDE);
        EXPECT_EQ(Touched(app.frames[6], kTouchBegan, rects.pause), CXSystemDevice::ID_TOUCH_INSIDE);
    }
    {
        SCOPED_TRACE("no battle");
        DeviceApp app;
        RunScript(app, script, 12, [] { return pf::KeyTouchMap{}; });
        EXPECT_EQ(app.backPressed, 1);
        EXPECT_EQ(app.backReleased, 1);
        EXPECT_TRUE(app.idsByPhase.empty());  // P and the arrows hold nothing
    }
}

}  // namespace
