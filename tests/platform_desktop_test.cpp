#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Backend.h"
#include "platform_testing.h"

namespace {

using pf::Director;

class ColourLayer : public pf::Layer {
public:
    void draw() override {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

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
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    options.afterFrame = [&](unsigned frame) {
        frames = frame + 1;
        frameWidth = Director::get().frameWidth();
        if (frame == 4) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    int code = pf::runDesktop(app, options);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    if (code != 0 && app.glVersion.empty()) GTEST_SKIP() << "no OpenGL ES context under the offscreen video driver";
    EXPECT_EQ(code, 0);
    EXPECT_NE(app.glVersion.find("OpenGL ES"), std::string::npos) << app.glVersion;
    EXPECT_EQ(frames, 5u);
    EXPECT_EQ(frameWidth, 640);
    EXPECT_TRUE(std::filesystem::exists(dir.file("desktop.png")));
    EXPECT_EQ(Director::get().runningScene(), nullptr);
}

}  // namespace
