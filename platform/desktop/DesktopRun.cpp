#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/services/Clocks.h"
#include "platform/services/Launch.h"

namespace pf {

namespace {

constexpr const char* kWindowTitle = "Rumbolax";
constexpr const char* kSaveFolderName = "rumbolax";
constexpr unsigned kMaxCatchUpFrames = 4;  // frames run at once after a stall; the rest are dropped
constexpr int kIdleWaitMs = 100;           // event wait while the frame timer is stopped
constexpr double kFixedClockFrameSeconds = 1.0 / 30.0;  // what a fixed clock moves per frame, as headless

std::string defaultSaveDir() {
    char* pref = SDL_GetPrefPath("", kSaveFolderName);
    if (!pref) {
        pf::log("runDesktop: no user data folder (%s); saving next to the program", SDL_GetError());
        return "save/";
    }
    std::string dir(pref);
    SDL_free(pref);
    return dir;
}

// The window with its GL context, released in the right order.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

bool openWindow(Window& w, const RunOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(options.frameWidth, 1), std::max(options.frameHeight, 1),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        pf::log("runDesktop: cannot open the window (%s)", SDL_GetError());
        return false;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context || SDL_GL_MakeCurrent(w.window, w.context) != 0) {
        pf::log("runDesktop: no OpenGL ES 2.0 context (%s)", SDL_GetError());
        return false;
    }
    // Frames are paced by our own clock; a swap should not wait for the display.
    SDL_GL_SetSwapInterval(0);
    return true;
}

// F12: the frame just drawn, into the save folder, named by its frame.
void saveRequestedScreenshot(const std::string& saveDir, unsigned frame) {
    const std::string file =
        (std::filesystem::path(saveDir) / ("screenshot-" + std::to_string(frame) + ".png")).string();
    const Director& director = Director::get();
    if (saveFramebufferPng(file, director.frameWidth(), director.frameHeight())) pf::log("screenshot: %s", file.c_str());
    else pf::log("screenshot: cannot write %s", file.c_str());
}

}  // namespace

int runDesktop(AppDelegate& app, const RunOptions& options) {
    // A touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        pf::log("runDesktop: cannot start the video system (%s)", SDL_GetError());
        return 1;
    }
    // Game controllers are a bonus: without them the keyboard still plays.
    const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers) pf::log("runDesktop: no game controllers (%s)", SDL_GetError());
    int code = 0;
    {
        Window w;
        if (!openWindow(w, options)) {
            code = 1;
        } else {
            DesktopInput input(w.window, app, options.keyTouches);
            unsigned frame = 0;
            // Device events arrive before the frame they precede.
            if (options.recordInput)
                input.setRecorder([&options, &frame](const ScriptEvent& event) {
                    ScriptEvent stamped = event;
                    stamped.frame = frame;
                    options.recordInput(stamped);
                });
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(w.window, &width, &height);
            const std::string saveDir = options.saveDir.empty() ? defaultSaveDir() : options.saveDir;
            Services services = makeDefaultServices(options.dataDir, saveDir, options.decodeThreads);
            // A fixed clock moves by frames, not by the wall clock, so a window run repeats headless.
            if (options.clock) services.clock = std::make_unique<TestClock>(*options.clock);
            if (!launchApp(app, options, std::move(services), width, height)) code = 1;
            Director& director = Director::get();
            // The script's events go into SDL's queue, read at the top of the
            // frame they belong to, and come out as a device's would.
            std::vector<ScriptEvent> script = options.script;
            std::stable_sort(script.begin(), script.end(),
                             [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
            auto nextScripted = script.cbegin();
            const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
            Uint64 nextFrame = SDL_GetPerformanceCounter();
            bool open = code == 0;
            while (open && !director.endRequested() && (!options.maxFrames || frame < *options.maxFrames)) {
                for (; nextScripted != script.cend() && nextScripted->frame <= frame; ++nextScripted)
                    input.inject(*nextScripted);
                SDL_Event event;
                while (SDL_PollEvent(&event))
                    if (!input.handle(event)) open = false;
                if (!open || director.endRequested()) break;
                if (!director.isAnimating()) {
                    // Timer stopped (in the background): no frames, no answers, until it restarts.
                    SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
                    nextFrame = SDL_GetPerformanceCounter();
                    continue;
                }
                const Uint64 step = std::max<Uint64>(1, static_cast<Uint64>(director.animationInterval() * ticksPerSecond));
                Uint64 now = SDL_GetPerformanceCounter();
                if (now < nextFrame) {
                    // Wake early for input; the next pass sleeps the rest.
                    Uint32 ms = static_cast<Uint32>((nextFrame - now) * 1000 / SDL_GetPerformanceFrequency());
                    if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
                    continue;
                }
                // After a stall only the last few frames are caught up.
                if (now - nextFrame >= kMaxCatchUpFrames * step) nextFrame = now - (kMaxCatchUpFrames - 1) * step;
                for (; nextFrame <= now && director.isAnimating() && !director.endRequested() &&
                       (!options.maxFrames || frame < *options.maxFrames);
                     nextFrame += step, ++frame) {
                    pollServices();
                    if (options.liveInput)
                        for (const ScriptEvent& event : options.liveInput(frame)) input.play(event);
                    input.onFrame();
                    glViewport(0, 0, director.frameWidth(), director.frameHeight());
                    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT);
                    director.drawFrame();
                    saveScreenshots(options, frame, director.frameWidth(), director.frameHeight());
                    if (input.takeScreenshotRequest()) saveRequestedScreenshot(saveDir, frame);
                    if (options.afterFrame) options.afterFrame(frame);
                    if (auto* clock = dynamic_cast<TestClock*>(director.services().clock.get()))
                        clock->advance(kFixedClockFrameSeconds);
                }
                SDL_GL_SwapWindow(w.window);
            }
            finishRun();
        }
    }
    if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

}  // namespace pf
