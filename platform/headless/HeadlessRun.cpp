#include <GLES2/gl2.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Backend.h"
#include "platform/HeadlessGL.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/Launch.h"

namespace pf {

namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 30.0;  // what the test clock moves per frame

// A run without a save folder gets a fresh one, removed afterwards, so it
// starts with no save files and leaves none behind. Its name carries the
// run's process id: a run that was killed cannot remove its folder, so each
// new scratch folder first removes those of processes that are gone.
class ScratchFolder {
public:
    static constexpr const char* kPrefix = "rumbolax-headless-";

    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (!ec) removeStale(temp);
        std::string pattern = (temp / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!ec && mkdtemp(pattern.data())) m_path = pattern;
        else pf::log("runHeadless: cannot create a scratch save folder");
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    // Folders "<prefix><pid>-<suffix>" of this user whose process has ended.
    // A live process, or one of another user (kill answers EPERM), keeps its folder.
    static void removeStale(const std::filesystem::path& temp) {
        std::error_code ec;
        std::vector<std::filesystem::path> stale;
        for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(kPrefix)) continue;
            const char* digits = name.c_str() + std::strlen(kPrefix);
            char* end = nullptr;
            const long pid = std::strtol(digits, &end, 10);
            if (end == digits || *end != '-' || pid <= 0) continue;
            struct stat info {};
            if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
                continue;
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            stale.push_back(entry.path());
        }
        for (const auto& folder : stale) std::filesystem::remove_all(folder, ec);
    }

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
        } else if (kind >= ScriptEvent::Text) {
            static constexpr TextInputEvent::Kind kTyped[] = {TextInputEvent::Text, TextInputEvent::Composition,
                                                             TextInputEvent::Backspace, TextInputEvent::Return};
            if (TextInput* text = director.textInput())
                text->push({kTyped[kind - ScriptEvent::Text], first->text});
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
    // Only a run without a save folder touches the temporary folder.
    std::optional<ScratchFolder> scratch;
    if (options.saveDir.empty()) {
        scratch.emplace();
        if (scratch->path().empty()) return 1;
    }
    const std::string saveDir = scratch ? scratch->path() : options.saveDir;

    std::vector<ScriptEvent> script = options.script;
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });

    Director& director = Director::get();
    const int width = gl.width(), height = gl.height();
    int code = 0;
    if (!launchApp(app, options, makeHeadlessServices(options.dataDir, saveDir, options.clock, options.decodeThreads), width, height))
        code = 1;
    KeyTouches keys(options.keyTouches);
    auto next = script.cbegin();
    for (unsigned frame = 0; code == 0 && !director.endRequested() && (!options.maxFrames || frame < *options.maxFrames);
         ++frame) {
        // Input of this frame: the script's, then the live player's.
        auto end = std::find_if(next, script.cend(), [frame](const ScriptEvent& e) { return e.frame > frame; });
        std::vector<ScriptEvent> input(std::find_if(next, end, [frame](const ScriptEvent& e) { return e.frame == frame; }),
                                       end);
        next = end;
        if (options.liveInput) {
            std::vector<ScriptEvent> live = options.liveInput(frame);
            input.insert(input.end(), live.begin(), live.end());
        }
        for (ScriptEvent& event : input) {
            event.frame = frame;
            if (options.recordInput) options.recordInput(event);
        }
        deliver(app, keys, input.cbegin(), input.cend());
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
            // Nothing presents a surfaceless frame: without a flush the driver
            // queues every frame's commands (and their memory) until the run ends.
            glFlush();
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
