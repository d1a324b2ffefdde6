#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CXAppDelegate.h"
#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "platform/Backend.h"
#include "platform/HeadlessGL.h"
#include "platform_testing.h"

namespace {

// RGBA of a pixel of a PNG file (design-sized frame).
std::vector<int> pixelOf(const std::string& file, int x, int y) {
    SDL_Surface* shot = IMG_Load(file.c_str());
    if (!shot) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
    std::vector<int> out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return out;
}

// The play command's path: the game in a real window (SDL's offscreen
// video driver, so no display is needed) shows the logo over white and
// quits cleanly when the window is closed.
TEST(DesktopGame, ShowsTheLogoAndQuitsWhenTheWindowCloses) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pf::HeadlessGL pin(1, 1);  // keeps Mesa's driver loaded across SDL's quit
    pftest::TempDir dir;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = dir.file("save");
    options.maxFrames = 200;  // a backstop: the close event ends the run first
    options.screenshots = {{30, dir.file("logo.png")}};
    int viewAtClose = 0;
    options.afterFrame = [&](unsigned frame) {
        if (frame != 31) return;
        viewAtClose = CXRenderEngine::m_pView ? CXRenderEngine::m_pView->m_iViewID : 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    CXAppDelegate app;
    const int code = pf::runDesktop(app, options);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(viewAtClose, CXViewEntry::ID_VIEW_LOGO);
    // After the fade-in the logo's white background shows at the corner.
    EXPECT_EQ(pixelOf(dir.file("logo.png"), 2, 2), (std::vector<int>{255, 255, 255}));
    // Closing ended the game: the view and the scene are gone.
    EXPECT_EQ(CXRenderEngine::m_pView, nullptr);
    EXPECT_EQ(pf::Director::get().runningScene(), nullptr);
}

}  // namespace
