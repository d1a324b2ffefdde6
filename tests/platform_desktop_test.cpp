/*
 * Runs the desktop backend under SDL's offscreen video driver, first as a whole and then its input
 * handling alone. The run test starts a small app, takes a screenshot, ends the loop with a close
 * event and checks the picture and the frame count. The input tests skip the loop: the fixture
 * builds a DesktopInput on a real window, hands it made-up SDL events directly and records what
 * the Director's touch and key listeners receive. Environment variables and the Director are
 * shared by the whole process, so the tests put them back when they end.
 */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/HeadlessGL.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/services/DesktopServices.h"
#include "platform_testing.h"

namespace {

using pf::Director;

// Fills the frame with opaque blue, the colour that the run test looks for in the screenshot.
class ColourLayer : public pf::Layer {
public:
    void draw() override {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

// Reads the GL version at launch, when the window's context is current. An empty glVersion after
// the run means that launching never got as far as a usable context, which the test uses to tell a
// missing driver from a real failure.
class DesktopApp : public pf::AppDelegate {
public:
    std::string glVersion;
    bool applicationDidFinishLaunching() override {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        glVersion = version ? version : "";
        Director& d = Director::get();
        d.setDesignResolution(1280, 720);
        d.setAnimationInterval(1.0 / 30.0);
        auto* scene = new pf::Scene;
        auto* layer = new ColourLayer;
        scene->addChild(layer);
        // The scene holds its own reference after addChild, so the one from new is given back
        // here. The same goes for the scene itself once the director runs it.
        layer->release();
        d.runWithScene(scene);
        scene->release();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The window runs under SDL's offscreen video driver, so no display is needed.
TEST(DesktopRunTest, OpensAGles2WindowDrawsFramesAndQuitsOnTheCloseEvent) {
    // Both variables must be set before runDesktop starts SDL, which picks its drivers when a
    // subsystem is initialised.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Keeps Mesa's driver loaded across the window's life: SDL unloads it on
    // quit, and each reload leaks the driver's one-time setup (LeakSanitizer).
    pf::HeadlessGL pin(1, 1);
    pftest::TempDir dir;
    DesktopApp app;
    unsigned frames = 0;
    int frameWidth = 0;
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.saveDir = dir.file("save");
    options.frameWidth = 640;
    options.frameHeight = 360;
    options.maxFrames = 300;  // a backstop: the close event should end it long before
    options.screenshots = {{2, dir.file("desktop.png")}};
    // Frames are numbered from 0, so the count is frame + 1. The width is taken here, while the
    // run is still going on.
    options.afterFrame = [&](unsigned frame) {
        frames = frame + 1;
        frameWidth = Director::get().frameWidth();
        if (frame == 4) {
            // Only queued here; the run goes on until the loop reads its events again.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    int code = pf::runDesktop(app, options);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    // Both conditions are needed: a run that fails after the app had a context is still reported
    // as a failure.
    if (code != 0 && app.glVersion.empty()) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
    EXPECT_EQ(code, 0);
    EXPECT_NE(app.glVersion.find("OpenGL ES"), std::string::npos) << app.glVersion;
    // The close event is read before the next batch of frames; a stall may
    // have put up to three catch-up frames in the batch with frame 4.
    EXPECT_GE(frames, 5u);
    EXPECT_LE(frames, 8u);
    EXPECT_EQ(frameWidth, 640);
    SDL_Surface* shot = IMG_Load(dir.file("desktop.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, so the pixel can be read
    // byte by byte whatever format the PNG loaded as.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rgba->w, 640);
    // The middle of 640 x 360 is row 180, column 320. Rows are stepped by pitch because a surface
    // may pad them, columns by 4 bytes a pixel.
    const auto* centre = static_cast<const unsigned char*>(rgba->pixels) + 180 * rgba->pitch + 320 * 4;
    EXPECT_EQ((std::vector<int>{centre[0], centre[1], centre[2]}), (std::vector<int>{0, 0, 255}));
    SDL_FreeSurface(rgba);
    // The run must leave no scene behind in the shared Director.
    EXPECT_EQ(Director::get().runningScene(), nullptr);
}

}  // namespace

namespace {

// Counts the switches to the background and back, so that a doubled notification shows as 2.
class CountingApp : public pf::AppDelegate {
public:
    int backgrounds = 0, foregrounds = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
};

// One call of a touch listener: its phase and the touches passed together. Two touches cancelled
// in one call make one entry with two touches.
struct Seen {
    pf::TouchPhase phase;
    std::vector<pf::Touch> touches;
};

// DesktopInput on a real (offscreen) window, fed with made-up SDL events.
class DesktopInputTest : public ::testing::Test {
protected:
    // The driver is chosen before the video subsystem starts. A failed ASSERT leaves this method
    // early, and GoogleTest still calls TearDown, which is why that checks owner and window for
    // null.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 640, 360, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input = std::make_unique<pf::DesktopInput>(window, app);
        Director& d = Director::get();
        d.setDesignResolution(1280, 720);
        // Window and design size differ by exactly 2 in both directions, so the expected positions
        // are window pixels times 2, with y turned upwards.
        d.setFrameSize(640, 360);
        owner = new pf::Layer;
        pf::TouchListener l;
        l.began = [this](const std::vector<pf::Touch>& t) { seen.push_back({pf::TouchPhase::Began, t}); };
        l.moved = [this](const std::vector<pf::Touch>& t) { seen.push_back({pf::TouchPhase::Moved, t}); };
        l.ended = [this](const std::vector<pf::Touch>& t) { seen.push_back({pf::TouchPhase::Ended, t}); };
        l.cancelled = [this](const std::vector<pf::Touch>& t) { seen.push_back({pf::TouchPhase::Cancelled, t}); };
        d.addTouchListener(owner, l);
        // Presses are stored as the key code and releases as its negative, so one list keeps both
        // kinds in order.
        d.addKeyListener(owner, {[this](int k) { keys.push_back(k); }, [this](int k) { keys.push_back(-k); }});
    }
    void TearDown() override {
        if (owner) owner->release();
        // The input was built on the window, so it goes before the window, and the window before
        // the video subsystem.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
        Director::get().reset();
    }
    // Motion and button events use different members of the SDL_Event union, so only the matching
    // one is filled. The motion's button state stays 0: DesktopInput has to know the held buttons
    // from the down and up events before it.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        input->handle(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y downwards.
    void finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input->handle(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        input->handle(e);
    }

    CountingApp app;
    SDL_Window* window = nullptr;
    std::unique_ptr<pf::DesktopInput> input;
    pf::Layer* owner = nullptr;
    std::vector<Seen> seen;
    std::vector<int> keys;
};

// The touch lasts from the first button down to the last button up. Releasing the left button
// gives no event while the right one is held, so the end comes at x 340, which is 680 in the
// design.
TEST_F(DesktopInputTest, MouseIsOneFingerWhileAButtonIsHeld) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 320, 90);
    mouse(SDL_MOUSEBUTTONDOWN, 320, 90, 0, SDL_BUTTON_RIGHT);  // second button: same touch
    mouse(SDL_MOUSEMOTION, 330, 100);
    mouse(SDL_MOUSEBUTTONUP, 330, 100);
    mouse(SDL_MOUSEMOTION, 340, 100);  // right button still held
    mouse(SDL_MOUSEBUTTONUP, 340, 100, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // a touch's mouse copy
    mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, pf::TouchPhase::Began);
    EXPECT_EQ(seen[0].touches[0].id, 0);
    EXPECT_FLOAT_EQ(seen[0].touches[0].location.x, 640);  // window 640 x 360 -> design 1280 x 720
    // 90 pixels from the top are 180 in the design, and 720 - 180 = 540 counted from the bottom.
    EXPECT_FLOAT_EQ(seen[0].touches[0].location.y, 540);
    EXPECT_EQ(seen[1].phase, pf::TouchPhase::Moved);
    EXPECT_EQ(seen[2].phase, pf::TouchPhase::Moved);
    EXPECT_EQ(seen[3].phase, pf::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen[3].touches[0].location.x, 680);
}

// A finger is known by device and finger number together. Its touch id is never the mouse's 0, and
// it is free for another finger after the up event.
TEST_F(DesktopInputTest, FingersOfAnyDeviceGetTheirOwnIds) {
    finger(SDL_FINGERDOWN, 7, 100, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 100, 0.25f, 0.0f);  // same finger number, other device
    finger(SDL_FINGERMOTION, 7, 100, 0.5f, 1.0f);
    finger(SDL_FINGERUP, 7, 100, 0.5f, 1.0f);
    finger(SDL_FINGERMOTION, 7, 100, 0.1f, 0.1f);  // already up: dropped
    finger(SDL_FINGERDOWN, 7, 101, 1.0f, 1.0f);    // takes the freed id
    ASSERT_EQ(seen.size(), 5u);
    int first = seen[0].touches[0].id, second = seen[1].touches[0].id;
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(seen[0].touches[0].location.x, 640);
    // The top edge of the window is 720 in the design; the bottom edge, checked below, is 0.
    EXPECT_FLOAT_EQ(seen[1].touches[0].location.y, 720);
    EXPECT_EQ(seen[2].touches[0].id, first);
    EXPECT_FLOAT_EQ(seen[2].touches[0].location.y, 0);
    EXPECT_EQ(seen[3].phase, pf::TouchPhase::Ended);
    EXPECT_EQ(seen[4].phase, pf::TouchPhase::Began);
    EXPECT_EQ(seen[4].touches[0].id, first);
}

// Losing the focus and being minimised arrive as two events for one switch, as do the two on the
// way back, so each pair may notify the app only once.
TEST_F(DesktopInputTest, FocusAndMinimiseGoToTheBackgroundOnceAndCancelTouches) {
    finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_TRUE(input->inBackground());
    // Two begins and a single cancel that carries both the finger and the mouse touch.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, pf::TouchPhase::Cancelled);
    EXPECT_EQ(seen[2].touches.size(), 2u);
    mouse(SDL_MOUSEBUTTONUP, 10, 10);  // the cancelled press ends quietly
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(app.foregrounds, 1);
    EXPECT_EQ(seen.size(), 3u);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input->handle(key);
    key.key.repeat = 1;
    input->handle(key);  // auto-repeat is not another press
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    // Escape and the Android back key share kKeyBack, so the release of one is reported with the
    // same code as the press of the other.
    key.key.keysym.sym = SDLK_AC_BACK;
    input->handle(key);
    key.key.keysym.sym = SDLK_a;
    input->handle(key);
    EXPECT_EQ(keys, (std::vector<int>{pf::kKeyBack, -pf::kKeyBack}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A false result is how handle tells its caller to end the run.
    EXPECT_FALSE(input->handle(quit));
}

TEST_F(DesktopInputTest, KeysAndControllerButtonsHoldTheirControlsAsTouches) {
    // Each control at its own point (design, y down).
    pf::KeyTouchMap map;
    // Control c gets x = 100 * (c + 1), so a touch's position shows which control it belongs to.
    // At y 360 of 720 the flip from y down to y up changes nothing.
    for (int c = 0; c < pf::kHeldControlCount; ++c) map.points[c] = pf::Point{100.0f * (c + 1), 360.0f};
    // Replaces the fixture's input with one that asks this function for the control points. The
    // map is captured by value, so the function does not depend on the local variable.
    input = std::make_unique<pf::DesktopInput>(window, app, [map] { return map; });
    auto key = [this](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        input->handle(e);
    };
    auto pad = [this](Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        input->handle(e);
    };
    // Axis values run from -32768 to 32767. -30000 holds Left, and a return to the dead zone ends
    // the touch although the stick never reports exactly 0.
    auto stick = [this](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        input->handle(e);
    };
    key(SDL_KEYDOWN, SDLK_d);
    key(SDL_KEYDOWN, SDLK_d, 1);  // auto-repeat
    input->onFrame();              // the frame it began in
    // Only the second call gives a Moved: a touch is not moved in the frame it began in.
    input->onFrame();              // a later one: moved at its point
    key(SDL_KEYUP, SDLK_d);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    stick(-30000);
    stick(-2000);  // back in the dead zone
    key(SDL_KEYDOWN, SDLK_F12);

    const struct {
        pf::TouchPhase phase;
        pf::HeldControl control;
    } expected[] = {
        {pf::TouchPhase::Began, pf::HeldControl::Right}, {pf::TouchPhase::Moved, pf::HeldControl::Right},
        {pf::TouchPhase::Ended, pf::HeldControl::Right}, {pf::TouchPhase::Began, pf::HeldControl::Jump},
        {pf::TouchPhase::Ended, pf::HeldControl::Jump},  {pf::TouchPhase::Began, pf::HeldControl::Left},
        {pf::TouchPhase::Ended, pf::HeldControl::Left},
    };
    // Must stop the test on a mismatch, because the loop uses the index of seen for expected as
    // well. F12 adds no touch; it shows up only as the screenshot request below.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        ASSERT_EQ(seen[i].touches.size(), 1u);
        const pf::Touch& t = seen[i].touches[0];
        EXPECT_EQ(t.id, pf::KeyTouches::touchId(expected[i].control));
        EXPECT_NEAR(t.location.x, 100.0f * (static_cast<int>(expected[i].control) + 1), 1e-3);
        EXPECT_NEAR(t.location.y, 360.0f, 1e-3);  // y up: the middle stays the middle
    }
    EXPECT_TRUE(keys.empty());
    // Taking the request clears it, so one key press gives one screenshot.
    EXPECT_TRUE(input->takeScreenshotRequest());
    EXPECT_FALSE(input->takeScreenshotRequest());
}

}  // namespace

TEST_F(DesktopInputTest, TypingGoesToTheTextInputOnlyWhileItIsStarted) {
    Director::get().services().textInput = std::make_unique<pf::SdlTextInput>();
    pf::TextInput& text = *Director::get().textInput();
    // SDL keeps the text in a fixed array inside the event; snprintf cuts longer input there and
    // always ends it with a zero.
    const auto typed = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        input->handle(e);
    };
    const auto composing = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::snprintf(e.edit.text, sizeof e.edit.text, "%s", utf8);
        input->handle(e);
    };
    const auto key = [&](SDL_Keycode sym, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        input->handle(e);
    };
    typed("a");  // not started: nothing is kept
    key(SDLK_BACKSPACE);
    // Neither the letter nor the backspace may be stored for later, or they would turn up once
    // typing starts.
    EXPECT_TRUE(text.take().empty());

    text.start(360, 430, 300, 50);
    EXPECT_TRUE(SDL_IsTextInputActive());
    composing("ㅎ");
    composing("한");
    typed("한");
    typed("d");
    key(SDLK_d);  // the key of a typed letter holds no control while typing
    key(SDLK_d, SDL_KEYUP);
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    const std::vector<pf::TextInputEvent> events = text.take();
    using K = pf::TextInputEvent;
    // A Composition event carries the whole unfinished text, so the second replaces the first, and
    // the finished syllable then comes as a Text event. Backspace and Return come from key events
    // and have no text. The d key adds nothing of its own, or the letter would appear twice.
    ASSERT_EQ(events.size(), 6u);
    const K expected[] = {{K::Composition, "ㅎ"}, {K::Composition, "한"}, {K::Text, "한"},
                          {K::Text, "d"},         {K::Backspace, ""},    {K::Return, ""}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].text, expected[i].text) << i;
    }
    EXPECT_TRUE(seen.empty());
    // Escape stays the back key while typing.
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, SDL_KEYUP);
    EXPECT_FALSE(keys.empty());

    // After this, text events are dropped again, just as before start.
    text.stop();
    EXPECT_FALSE(SDL_IsTextInputActive());
    typed("x");
    EXPECT_TRUE(text.take().empty());
}
