/*
 * Tests the input script format and the headless run that plays it. Script text is parsed into
 * events, the run feeds them to an app frame by frame, and the tests look at what came out:
 * touches and keys at the app's listeners, pixels in a screenshot, clock values, recorded input
 * and folders on disk. Frames count from 0, and the afterFrame hook is where a test samples state
 * while the run is still alive. By the time runHeadless returns, the Director has been reset, so
 * anything needed later is copied out in that hook.
 */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/services/Clocks.h"
#include "platform/services/Recording.h"
#include "platform_testing.h"

namespace {

using pf::Director;
using pf::ScriptEvent;

// Comment lines and blank lines give no event, so eleven script lines yield nine events. The text
// also covers a trailing comment, a CRLF line end, and positions that are fractional or outside
// the frame.
TEST(ScriptTest, ParsesEventsCommentsAndBlankLines) {
    const std::string text =
        "# a scripted tap\n"
        "\n"
        "3 began 100 200\n"
        "4 moved 110.5 -20   # off the top edge\n"
        "5 ended 110.5 -20 2\n"
        "6 cancelled 1 2\r\n"
        "7 back\n"
        "8 background\n"
        "9 foreground\n"
        "10 keydown right\n"
        "12 keyup pad_start\n";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(pf::parseScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].frame, 3u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Began);
    EXPECT_FLOAT_EQ(events[0].x, 100);
    EXPECT_FLOAT_EQ(events[0].y, 200);
    // The first tap names no touch id, which makes it touch 0.
    EXPECT_EQ(events[0].touchId, 0);
    EXPECT_FLOAT_EQ(events[1].x, 110.5f);
    EXPECT_FLOAT_EQ(events[1].y, -20);
    EXPECT_EQ(events[2].touchId, 2);
    EXPECT_EQ(events[3].kind, ScriptEvent::Cancelled);
    EXPECT_EQ(events[4].kind, ScriptEvent::Back);
    EXPECT_EQ(events[5].kind, ScriptEvent::Background);
    EXPECT_EQ(events[6].kind, ScriptEvent::Foreground);
    EXPECT_EQ(events[7].kind, ScriptEvent::KeyDown);
    EXPECT_EQ(events[7].key, pf::HostKey::Right);
    EXPECT_EQ(events[8].kind, ScriptEvent::KeyUp);
    EXPECT_EQ(events[8].key, pf::HostKey::PadStart);
}

// Text after the keyword is taken raw apart from the line end, so a CRLF does not leave a carriage
// return in the typed string.
TEST(ScriptTest, TypedTextKeepsItsSpacesAndBytes) {
    const std::string text =
        "3 text  two words \n"  // one space separates; the rest is typed, spaces included
        "4 text 닉네임\r\n"
        "5 compose ㄴ\n"
        "6 compose\n"  // the composition ends
        "7 backspace\n"
        "8 return\n";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(pf::parseScript(text, events, error)) << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, ScriptEvent::Text);
    EXPECT_EQ(events[0].text, " two words ");
    EXPECT_EQ(events[1].text, "닉네임");
    EXPECT_EQ(events[2].kind, ScriptEvent::Compose);
    EXPECT_EQ(events[2].text, "ㄴ");
    // A bare "compose" is valid and carries an empty string, whereas a bare "text" is an error, as
    // the list below shows.
    EXPECT_EQ(events[3].text, "");
    EXPECT_EQ(events[4].kind, ScriptEvent::Backspace);
    EXPECT_EQ(events[5].kind, ScriptEvent::Return);

    for (const char* bad : {"3 text", "3 backspace 1 2", "3 return now"}) {
        EXPECT_FALSE(pf::parseScript(bad, events, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(ScriptTest, BadLineIsNamedByNumber) {
    // An escape is judged before a comment: in the last case the pair of backslashes is one typed
    // backslash, the escaped '#' is typed too, and just the backslash at the very end is left
    // over. "back" takes either nothing or a full X Y pair, so one number is refused and so is a
    // third.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"x began 1 2", "frame number"},   {"-1 began 1 2", "frame number"}, {"3 tap 1 2", "unknown event 'tap'"},
        {"3", "missing event"},            {"3 began 1", "needs X and Y"},    {"3 moved a b", "needs X and Y"},
        {"3 ended 1 2 three", "touch id"}, {"3 back 1", "takes no arguments or X Y"}, {"3 back 1 2 3", "unexpected '3'"},  {"3 began 1 2 4 5", "unexpected '5'"},
        {"3 keydown", "'keydown' needs a key name"}, {"3 keyup Right", "unknown key 'Right'"},
        {"3 keydown left right", "unexpected 'right'"},
        {"3 text a\\q", "unknown escape '\\q'"}, {"3 compose \\", "lone '\\'"},
        {"3 text ends in\\\r", "lone '\\'"},  // the line end is not the escaped letter
        {"3 text odd \\\\\\# tail \\", "lone '\\'"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        // The bad line sits third, behind a valid event and a comment, so the reported number must
        // count comment lines as well.
        std::string text = std::string("0 began 1 1\n# fine\n") + c.line + "\n9 ended 1 1\n";
        EXPECT_FALSE(pf::parseScript(text, events, error)) << c.line;
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_TRUE(events.empty());
    }
}

// Fills a rectangle of the frame (GL coordinates, y up) with one colour.
class PaintLayer : public pf::Layer {
public:
    int x = 0, y = 0, w = 0, h = 0;
    float r = 0, g = 0, b = 0;
    void draw() override {
        // glClear ignores the viewport but obeys the scissor box, which is what makes it fill a
        // rectangle. The test is switched off again afterwards because a later clear of the whole
        // frame would otherwise be cut to this box.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

// The smallest game: one scene with one layer; background stops the timer.
class TestApp : public pf::AppDelegate {
public:
    // Borrowed: the scene owns the layer once applicationDidFinishLaunching has released it, so
    // the pointer is good just while the scene lives.
    PaintLayer* layer = nullptr;
    std::vector<std::vector<pf::Touch>> began, moved, ended, cancelled;
    std::vector<int> keysPressed, keysReleased;
    int backgrounds = 0, foregrounds = 0;
    // Runs at the end of launching, when the layer exists and the scene is running, so a test can
    // set up the layer before the first frame is drawn.
    std::function<void()> onLaunch;

    bool applicationDidFinishLaunching() override {
        Director& d = Director::get();
        d.setDesignResolution(1280, 720);
        d.setAnimationInterval(1.0 / 30.0);
        auto* scene = new pf::Scene;
        layer = new PaintLayer;
        pf::TouchListener touches;
        touches.began = [this](const std::vector<pf::Touch>& t) { began.push_back(t); };
        touches.moved = [this](const std::vector<pf::Touch>& t) { moved.push_back(t); };
        touches.ended = [this](const std::vector<pf::Touch>& t) { ended.push_back(t); };
        touches.cancelled = [this](const std::vector<pf::Touch>& t) { cancelled.push_back(t); };
        d.addTouchListener(layer, touches);
        // The first callback takes presses and the second takes releases.
        d.addKeyListener(layer, {[this](int k) { keysPressed.push_back(k); }, [this](int k) { keysReleased.push_back(k); }});
        scene->addChild(layer);
        // The scene holds its own reference after addChild, and the Director holds the scene after
        // runWithScene, so the creator's references are given up here and below.
        layer->release();
        d.runWithScene(scene);
        scene->release();
        if (onLaunch) onLaunch();
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // This is what makes the run skip drawing while in the background; startAnimation below
        // undoes it.
        Director::get().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::get().startAnimation();
    }
};

// A parse error marks the test as failed but does not stop it; the caller then goes on with an
// empty list.
std::vector<ScriptEvent> script(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(pf::parseScript(text, events, error)) << error;
    return events;
}

TEST(HeadlessRunTest, ScreenshotShowsWhatTheFrameDrew) {
    pftest::TempDir dir;
    TestApp app;
    app.onLaunch = [&] {
        // Lower-left quarter (GL y up) in green.
        app.layer->x = 0;
        app.layer->y = 0;
        app.layer->w = 160;
        app.layer->h = 90;
        app.layer->g = 1.0f;
    };
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.saveDir = dir.file("save");
    options.frameWidth = 320;
    options.frameHeight = 180;
    // Frames 0 to 2 are run, so the screenshot of frame 2 is taken on the last one.
    options.maxFrames = 3;
    options.screenshots = {{2, dir.file("shot.png")}};
    ASSERT_EQ(pf::runHeadless(app, options), 0);

    SDL_Surface* loaded = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, so the pixel reader
    // below can index them directly.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 320);
    ASSERT_EQ(shot->h, 180);
    auto pixel = [shot](int x, int y) {  // rows top to bottom
        // A row may be padded, so the step from row to row is pitch, not width * 4.
        const auto* p = static_cast<const unsigned char*>(shot->pixels) + y * shot->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(10, 170), (std::vector<int>{0, 255, 0, 255}));  // bottom-left: painted
    // Image rows run top to bottom while the painted box was given with y up: GL rows 0 to 89
    // become image rows 179 to 90. This pixel is therefore the top right corner of the box, and
    // column 160 and row 89 are the first ones outside it.
    EXPECT_EQ(pixel(159, 90), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(160, 170), (std::vector<int>{0, 0, 0, 255}));  // right of it: cleared to black
    EXPECT_EQ(pixel(10, 89), (std::vector<int>{0, 0, 0, 255}));    // above it
    SDL_FreeSurface(shot);
    EXPECT_EQ(Director::get().runningScene(), nullptr);  // reset on return
}

TEST(HeadlessRunTest, ScriptTouchesArriveInDesignCoordinatesAtTheirFrame) {
    pftest::TempDir dir;
    TestApp app;
    std::vector<unsigned> beganAt;
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.frameWidth = 1920;  // exact fit from 1280 x 720 design
    options.frameHeight = 1080;
    options.maxFrames = 6;
    // Positions in a script are design units with y down, whatever the frame size: "100 200"
    // reaches the listener as (100, 720 - 200 = 520).
    options.script = script(
        "4 ended 300 650\n"  // out of order in the file: sorted by frame
        "1 began 100 200 0\n"
        "1 began 1280 0 1\n"
        "2 moved 300 650\n"
        "3 cancelled 1280 0 1\n"
        "5 back\n");
    unsigned frameSeen = 0;
    options.afterFrame = [&](unsigned frame) {
        // Notes the frame in which a began event first shows up; afterFrame runs after the input
        // of its frame has been delivered.
        if (app.began.size() > beganAt.size()) beganAt.push_back(frame);
        frameSeen = frame;
    };
    ASSERT_EQ(pf::runHeadless(app, options), 0);
    // Six frames are numbered 0 to 5.
    EXPECT_EQ(frameSeen, 5u);

    ASSERT_EQ(app.began.size(), 1u);  // both fingers in one event
    EXPECT_EQ(beganAt, (std::vector<unsigned>{1}));
    ASSERT_EQ(app.began[0].size(), 2u);
    EXPECT_NEAR(app.began[0][0].location.x, 100, 1e-3);
    EXPECT_NEAR(app.began[0][0].location.y, 520, 1e-3);  // y up
    EXPECT_EQ(app.began[0][1].id, 1);
    EXPECT_NEAR(app.began[0][1].location.x, 1280, 1e-3);
    EXPECT_NEAR(app.began[0][1].location.y, 720, 1e-3);
    ASSERT_EQ(app.moved.size(), 1u);
    // The move names no touch id and so continues touch 0, whose previous y is the 520 where it
    // began.
    EXPECT_NEAR(app.moved[0][0].previous.y, 520, 1e-3);
    EXPECT_NEAR(app.moved[0][0].location.y, 70, 1e-3);
    ASSERT_EQ(app.cancelled.size(), 1u);
    EXPECT_EQ(app.cancelled[0][0].id, 1);
    ASSERT_EQ(app.ended.size(), 1u);
    // One "back" line makes both a press and a release.
    EXPECT_EQ(app.keysPressed, (std::vector<int>{pf::kKeyBack}));
    EXPECT_EQ(app.keysReleased, (std::vector<int>{pf::kKeyBack}));
}

TEST(ScriptTest, FormattedEventsReadBackTheSame) {
    // Every kind, with positions whose floats need all nine digits.
    const std::string text =
        "0 began 100.333336 0.1 3\n"
        "2 moved 1279.99988 719.5 1000\n"
        "2 ended 0 0 0\n"
        "3 cancelled 640 -12.25 7\n"
        "4 back\n"
        "5 background\n"
        "5 foreground\n"
        "6 keydown pad_start\n"
        "9 keyup stick_right\n"
        "10 text  two  spaces kept \n"
        "11 compose\n"
        "12 compose \xED\x95\x9C\n"
        "13 backspace\n"
        "13 return\n";
    // The text is parsed, written out and parsed again, and the two parsed lists are compared.
    // Comparing events rather than strings leaves the writer free to spell a line differently, for
    // instance a touch id of 0.
    const std::vector<ScriptEvent> events = script(text);
    ASSERT_EQ(events.size(), 14u);
    std::string written;
    for (const ScriptEvent& e : events) written += pf::formatScriptEvent(e) + "\n";
    const std::vector<ScriptEvent> again = script(written);
    ASSERT_EQ(again.size(), events.size()) << written;
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(written);
        EXPECT_EQ(again[i].frame, events[i].frame);
        EXPECT_EQ(again[i].kind, events[i].kind);
        EXPECT_EQ(again[i].x, events[i].x);  // bit for bit
        EXPECT_EQ(again[i].y, events[i].y);
        EXPECT_EQ(again[i].touchId, events[i].touchId);
        // The key is compared for key events alone, since other lines do not name one.
        if (events[i].kind == ScriptEvent::KeyDown || events[i].kind == ScriptEvent::KeyUp) {
            EXPECT_EQ(again[i].key, events[i].key);
        }
        EXPECT_EQ(again[i].text, events[i].text);
    }

    // Typed text holding what would end the line or start a comment is
    // written escaped, and reads back as typed with a comment after it.
    const struct {
        // The raw string is what the player typed, and the other is the exact script line expected
        // for it. A backslash is doubled, so a typed backslash followed by n comes back as two
        // characters and not as a line feed.
        ScriptEvent::Kind kind;
        const char* typed;
        const char* written;
    } typed[] = {
        {ScriptEvent::Text, "#1 fan", "7 text \\#1 fan"},
        {ScriptEvent::Text, "two\nlines", "7 text two\\nlines"},
        {ScriptEvent::Compose, "C:\\dir", "7 compose C:\\\\dir"},
        {ScriptEvent::Text, "ends in \\", "7 text ends in \\\\"},  // then the comment's '#'
        {ScriptEvent::Text, "\\#", "7 text \\\\\\#"},
        {ScriptEvent::Text, "crlf\r\n", "7 text crlf\\r\\n"},
        {ScriptEvent::Text, " \\n is not a line feed ", "7 text  \\\\n is not a line feed "},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.written);
        ScriptEvent e;
        e.frame = 7;
        e.kind = t.kind;
        e.text = t.typed;
        const std::string line = pf::formatScriptEvent(e);
        EXPECT_EQ(line, t.written);
        // The comment is glued straight onto the written line. That is the hard case for text
        // ending in a backslash: it is written doubled, so the pair is read as one backslash and
        // the '#' still starts the comment. A trailing space before the '#' stays part of the
        // text.
        const std::vector<ScriptEvent> read = script(line + "# a comment\r\n");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].kind, t.kind);
        EXPECT_EQ(read[0].text, t.typed);
    }
}

// What a test app saw of one run: each touch event as phase, frame, id, x, y.
std::vector<std::string> touchLog(const std::string& scriptText, std::function<std::vector<ScriptEvent>(unsigned)> live,
                                  std::vector<ScriptEvent>* recorded) {
    // An empty live function means no live input, and a null recorded pointer means nothing is
    // recorded; the replay run uses both.
    pftest::TempDir dir;
    TestApp app;
    std::vector<std::string> log;
    unsigned frame = 0;
    auto keep = [&](const char* phase) {
        // The phase is captured by value because it is a parameter of the outer lambda, which has
        // returned by the time touches arrive. The log and the frame counter are locals of
        // touchLog and outlast the run, so references are enough.
        return [&log, &frame, phase](const std::vector<pf::Touch>& touches) {
            for (const pf::Touch& t : touches)
                log.push_back(std::string(phase) + " " + std::to_string(frame) + " " + std::to_string(t.id) + " " +
                              std::to_string(t.location.x) + " " + std::to_string(t.location.y));
        };
    };
    app.onLaunch = [&] {
        // A second listener on the same layer, next to the one TestApp adds for itself; both
        // receive the touches.
        pf::TouchListener touches{keep("began"), keep("moved"), keep("ended"), keep("cancelled")};
        Director::get().addTouchListener(app.layer, touches);
    };
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.frameWidth = 320;
    options.frameHeight = 180;
    options.maxFrames = 8;
    options.script = script(scriptText);
    // Holding the Right control acts as a finger at this point. The map is the same in both runs,
    // so a recorded key event turns into the same touches on replay.
    options.keyTouches = [] {
        pf::KeyTouchMap map;
        map.points[static_cast<int>(pf::HeldControl::Right)] = pf::Point{270, 630};
        return map;
    };
    options.liveInput = std::move(live);
    if (recorded) options.recordInput = [recorded](const ScriptEvent& e) { recorded->push_back(e); };
    // Stores the number of the frame about to start, so a touch arriving during frame 3 is logged
    // as 3. For frame 0 the initial value serves.
    options.afterFrame = [&frame](unsigned f) { frame = f + 1; };
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    return log;
}

TEST(HeadlessRunTest, LiveInputFollowsTheScriptAndTheRecordReplaysTheSameTouches) {
    // The live player holds right from frame 2 to 5 and taps at frame 3.
    auto live = [](unsigned frame) {
        std::vector<ScriptEvent> out;
        // The frame field is left unset: the run stamps a live event with the frame in which it
        // asked for it.
        ScriptEvent e;
        if (frame == 2 || frame == 5) {
            e.kind = frame == 2 ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
            e.key = pf::HostKey::Right;
            out.push_back(e);
        }
        if (frame == 3) {
            e.kind = ScriptEvent::Began;
            e.x = 901.5f;
            e.y = 77.25f;
            e.touchId = 4;
            out.push_back(e);
        }
        return out;
    };
    std::vector<ScriptEvent> recorded;
    const std::vector<std::string> first = touchLog("3 began 10 20 1\n4 ended 10 20 1\n", live, &recorded);
    // The script's touch comes before the live one of the same frame; each is stamped with its frame.
    ASSERT_EQ(recorded.size(), 5u);
    // In order: key down, the script's began, the live began, the script's ended, key up. The held
    // key is recorded as its two key events and not as the touches it produces.
    const unsigned frames[] = {2, 3, 3, 4, 5};
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(recorded[i].frame, frames[i]) << i;
    EXPECT_EQ(recorded[1].touchId, 1);
    EXPECT_EQ(recorded[2].touchId, 4);

    std::string text;
    for (const ScriptEvent& e : recorded) text += pf::formatScriptEvent(e) + "\n";
    // The record is now the whole script and there is no live source, yet the log must match entry
    // for entry. At least seven entries are expected: three from touches 1 and 4, and four from
    // the key held over frames 2 to 5, which begins, moves twice and ends.
    EXPECT_EQ(touchLog(text, {}, nullptr), first) << text;
    // The held key made touches of its own: begun, moved every frame, ended.
    EXPECT_GE(first.size(), 7u);
}

TEST(HeadlessRunTest, BackgroundStopsFramesAndTheClockKeepsGoing) {
    pftest::TempDir dir;
    TestApp app;
    std::vector<unsigned> drawn;
    std::vector<std::int64_t> times;
    pf::RunOptions options;
    options.dataDir = dir.path();
    options.maxFrames = 61;
    options.clock = 1'700'000'000;
    // The second "background" arrives while already stopped. It still reaches the app, hence the
    // count of 2, and a single "foreground" is enough to resume.
    options.script = script("3 background\n4 background\n30 foreground\n");
    options.afterFrame = [&](unsigned frame) {
        drawn.push_back(frame);
        times.push_back(Director::get().clock().now());
    };
    ASSERT_EQ(pf::runHeadless(app, options), 0);
    EXPECT_EQ(app.backgrounds, 2);
    EXPECT_EQ(app.foregrounds, 1);
    // Skipped frames count towards maxFrames, so 61 frames with 27 skipped leave 34 calls of
    // afterFrame, the last one for frame 60.
    ASSERT_EQ(drawn.size(), 61u - 27u);  // frames 3 to 29 not drawn
    EXPECT_EQ(drawn[2], 2u);
    EXPECT_EQ(drawn[3], 30u);
    // 1/30 s per frame, drawn or not: frame 30 is one second later, frame 60 two.
    EXPECT_EQ(times.front(), 1'700'000'000);
    // Index 3 is frame 30, the first one drawn after the gap: 30 frames at 1/30 s make one second.
    EXPECT_EQ(times[3], 1'700'000'001);
    EXPECT_EQ(times.back(), 1'700'000'002);
}

TEST(HeadlessRunTest, EndRequestStopsAfterTheFrameAndConfigureSeesTheServices) {
    pftest::TempDir dir;
    TestApp app;
    std::string writable;
    unsigned last = 0;
    pf::RunOptions options;
    options.dataDir = dir.path();  // no save folder: a scratch one
    // Swaps in a host that notes calls instead of making them. The hook runs before the app needs
    // its services, so the test can look the same object up later through the Director.
    options.configure = [](pf::Services& s) { s.host = std::make_unique<pf::RecordingHostRuntime>(); };
    options.afterFrame = [&](unsigned frame) {
        last = frame;
        Director& d = Director::get();
        writable = d.files().writablePath();
        if (frame == 4) {
            int arg = 7;
            d.host().callStaticVoid("com/x/Host", "OnRequest", "(I)V", &arg);
            // A cast to a reference throws if the host is of another type, so a replacement that
            // did not take effect fails the test here.
            auto& host = dynamic_cast<pf::RecordingHostRuntime&>(d.host());
            ASSERT_EQ(host.calls.size(), 1u);
            EXPECT_EQ(host.calls[0].intArg, 7);
            EXPECT_TRUE(std::filesystem::is_directory(writable));
            d.end();
        }
    };
    ASSERT_EQ(pf::runHeadless(app, options), 0);  // no maxFrames: the end request stops it
    // The request made during frame 4 lets that frame finish and no frame 5 follows.
    EXPECT_EQ(last, 4u);
    ASSERT_FALSE(writable.empty());
    EXPECT_EQ(writable.back(), '/');
    EXPECT_FALSE(std::filesystem::exists(writable));  // the scratch folder is gone
    EXPECT_FALSE(Director::get().endRequested());
}

// The temporary folder of this process is `dir` while the object lives.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& dir) {
        // The value is copied, since the string getenv returns may be changed or freed by the
        // setenv that follows.
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (m_old) setenv("TMPDIR", m_old->c_str(), 1);
        else unsetenv("TMPDIR");
    }

private:
    // Empty when the variable was not set at all, which is different from being set to an empty
    // string; the destructor then unsets it rather than restoring "".
    std::optional<std::string> m_old;
};

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = fork();
    // The child leaves through _exit so that it does not run the parent's exit handlers or flush
    // its copied output buffers.
    if (child == 0) _exit(0);
    // Waiting also reaps the child. Until then it would remain as a zombie, and its id would still
    // look like that of an existing process.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(HeadlessRunTest, OnlyARunWithoutASaveFolderMakesAScratchOneAndItClearsThoseOfEndedRuns) {
    pftest::TempDir tmp, saves;
    // A killed run's folder, a running one's (this process) and someone else's.
    const std::string killed = "rumbolax-headless-" + std::to_string(endedProcess()) + "-Ab12Cd";
    const std::string running = "rumbolax-headless-" + std::to_string(getpid()) + "-Ef34Gh";
    tmp.write(killed + "/xfile_option.xpp", "old");
    tmp.write(running + "/xfile_option.xpp", "live");
    tmp.write("rumbolax-headless-notes/keep.txt", "kept");
    // Three names: one with the id of an ended process, one with the id of this live process, and
    // one with no process id in it.
    const std::set<std::string> before = namesIn(tmp.path());
    ASSERT_EQ(before.size(), 3u);

    struct Case {
        const char* name;
        std::string saveDir;
    };
    // The order matters: the run with a save folder must leave the killed run's folder alone, and
    // so it is still there for the second run to clear.
    for (const Case& c : {Case{"save folder given", saves.path()}, Case{"no save folder", ""}}) {
        SCOPED_TRACE(c.name);
        std::set<std::string> during;
        std::string writable;
        TestApp app;
        pf::RunOptions options;
        options.dataDir = tmp.path();
        options.saveDir = c.saveDir;
        options.maxFrames = 3;
        options.afterFrame = [&](unsigned) {
            // Overwritten on each frame, so what remains is the listing from the last frame, while
            // the run's own folder still exists.
            during = namesIn(tmp.path());
            writable = Director::get().files().writablePath();
        };
        {
            // Limited to the run itself, so the real temporary folder is back in place before the
            // checks.
            ScopedTmpdir scoped(tmp.path());
            ASSERT_EQ(pf::runHeadless(app, options), 0);
        }
        if (!c.saveDir.empty()) {
            EXPECT_EQ(writable, c.saveDir);
            EXPECT_EQ(during, before);  // not even for a moment
            EXPECT_EQ(namesIn(tmp.path()), before);
            continue;
        }
        // The killed run's folder went before this run's was made; this
        // run's own went at its end.
        std::set<std::string> expected = before;
        expected.erase(killed);
        // The writable path ends in '/', so its own filename would be empty; parent_path strips
        // the slash first.
        const std::string own = std::filesystem::path(writable).parent_path().filename().string();
        EXPECT_TRUE(own.starts_with("rumbolax-headless-" + std::to_string(getpid()) + "-")) << own;
        expected.insert(own);
        EXPECT_EQ(during, expected);
        // After the run, the folder of the live process and the one without an id remain.
        expected.erase(own);
        EXPECT_EQ(namesIn(tmp.path()), expected);
    }
}

}  // namespace
