#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Backend.h"
#include "platform/HeadlessGL.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/Launch.h"

namespace pf {

namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 30.0;  // what the test clock moves per frame

// A run without a save folder gets a fresh one, removed afterwards, so it
// starts with no save files and leaves none behind.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rumbolax-headless-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        else pf::log("runHeadless: cannot create a scratch save folder");
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

TouchPhase phaseOf(ScriptEvent::Kind kind) {
    switch (kind) {
        case ScriptEvent::Began: return TouchPhase::Began;
        case ScriptEvent::Moved: return TouchPhase::Moved;
        case ScriptEvent::Ended: return TouchPhase::Ended;
        default: return TouchPhase::Cancelled;
    }
}

bool isTouch(ScriptEvent::Kind kind) { return kind <= ScriptEvent::Cancelled; }

// Delivers events [first, last) of one frame: touches of the same kind that
// follow one another arrive together, as one multi-touch event.
void deliver(AppDelegate& app, KeyTouches& keys, std::vector<ScriptEvent>::const_iterator first,
             std::vector<ScriptEvent>::const_iterator last) {
    Director& director = Director::get();
    const float toPixelsX = static_cast<float>(director.frameWidth()) / director.designWidth();
    const float toPixelsY = static_cast<float>(director.frameHeight()) / director.designHeight();
    while (first != last) {
        ScriptEvent::Kind kind = first->kind;
        if (isTouch(kind)) {
            std::vector<Director::RawTouch> touches;
            for (; first != last && first->kind == kind; ++first)
                touches.push_back({first->touchId, first->x * toPixelsX, first->y * toPixelsY});
            director.dispatchTouches(phaseOf(kind), touches);
            continue;
        }
        if (kind == ScriptEvent::KeyDown) {
            keys.keyDown(first->key);
        } else if (kind == ScriptEvent::KeyUp) {
            keys.keyUp(first->key);
        } else if (kind == ScriptEvent::Back) {
            director.dispatchKey(true, kKeyBack);
            director.dispatchKey(false, kKeyBack);
        } else if (kind == ScriptEvent::Background) {
            keys.cancelAll();
            app.applicationDidEnterBackground();
        } else {
            app.applicationWillEnterForeground();
        }
        ++first;
    }
}

}  // namespace

int runHeadless(AppDelegate& app, const RunOptions& options) {
    HeadlessGL gl(options.frameWidth, options.frameHeight);
    if (!gl.ok()) {
        pf::log("runHeadless: no GL context (EGL surfaceless rendering is not available)");
        return 1;
    }
    ScratchFolder scratch;
    if (options.saveDir.empty() && scratch.path().empty()) return 1;
    const std::string saveDir = options.saveDir.empty() ? scratch.path() : options.saveDir;

    std::vector<ScriptEvent> script = options.script;
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });

    Director& director = Director::get();
    const int width = gl.width(), height = gl.height();
    int code = 0;
    if (!launchApp(app, options, makeHeadlessServices(options.dataDir, saveDir, options.clock), width, height))
        code = 1;
    KeyTouches keys(options.keyTouches);
    auto next = script.cbegin();
    for (unsigned frame = 0; code == 0 && !director.endRequested() && (!options.maxFrames || frame < *options.maxFrames);
         ++frame) {
        // Input of this frame.
        auto end = std::find_if(next, script.cend(), [frame](const ScriptEvent& e) { return e.frame > frame; });
        deliver(app, keys, std::find_if(next, end, [frame](const ScriptEvent& e) { return e.frame == frame; }), end);
        next = end;
        keys.onFrame();  // held keys touch again
        // The answers that arrived since the last frame, then the frame itself;
        // neither while the timer is stopped (in the background).
        const bool drawn = director.isAnimating();
        if (drawn) {
            pollServices();
            gl.makeCurrent();
            glViewport(0, 0, width, height);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            director.drawFrame();
        }
        gl.makeCurrent();
        saveScreenshots(options, frame, width, height);
        if (drawn && options.afterFrame) options.afterFrame(frame);
        // Time moves on in the background too.
        if (auto* clock = dynamic_cast<TestClock*>(director.services().clock.get()))
            clock->advance(kHeadlessFrameSeconds);
    }
    gl.makeCurrent();
    finishRun();
    return code;
}

}  // namespace pf
