#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "app/CXAppDelegate.h"
#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform_testing.h"

namespace {

using Kind = pf::ScriptEvent::Kind;

// The picture of one frame, read back from the headless framebuffer.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // GL order: bottom row first

    // Design coordinates (y down) on a 1280 x 720 frame.
    int brightness(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return p[0] + p[1] + p[2];
    }
    // Mean brightness over a grid of samples.
    double mean() const {
        double sum = 0;
        int n = 0;
        for (int y = 8; y < height; y += 16)
            for (int x = 8; x < width; x += 16, ++n) sum += brightness(x, y);
        return sum / n;
    }
    int darkestIn(int x0, int y0, int x1, int y1) const {
        int best = 765;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::min(best, brightness(x, y));
        return best;
    }
    int brightestIn(int x0, int y0, int x1, int y1) const {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, brightness(x, y));
        return best;
    }
};

ScreenPicture grab() {
    ScreenPicture p;
    p.width = pf::Director::get().frameWidth();
    p.height = pf::Director::get().frameHeight();
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

struct PlayedPictures {
    std::map<unsigned, ScreenPicture> frames;  // the frames asked for
    ScreenPicture shopLoading, battleLoading;  // the first frame of each loading view
};

// Plays title -> shop -> battle headless and keeps the pictures asked for.
PlayedPictures play(const std::vector<unsigned>& wanted) {
    PlayedPictures run;
    pftest::TempDir saves;
    pf::RunOptions options;
    options.dataDir = RUMBOLAX_TEST_DATA_DIR;
    options.saveDir = saves.path();
    options.maxFrames = 280;
    options.clock = 1700000000;
    // Start on the title's 30th frame (after its fade-in), then the shop's,
    // then the first zone on the mission page.
    options.script = {{137, Kind::Began, 640, 475}, {138, Kind::Ended, 640, 475},
                      {200, Kind::Began, 1100, 620}, {201, Kind::Ended, 1100, 620},
                      {215, Kind::Began, 300, 360},  {216, Kind::Ended, 300, 360}};
    options.afterFrame = [&](unsigned frame) {
        for (unsigned f : wanted)
            if (f == frame) run.frames[frame] = grab();
        const CXViewEntry* view = CXRenderEngine::m_pView;
        if (!view || view->m_iState != CXViewEntry::ID_STATE_LOADING || view->m_nTick != 0) return;
        if (view->m_iViewID == CXViewEntry::ID_VIEW_SHOP && run.shopLoading.rgba.empty()) run.shopLoading = grab();
        if (view->m_iViewID == CXViewEntry::ID_VIEW_BATTLE && run.battleLoading.rgba.empty())
            run.battleLoading = grab();
    };
    CXAppDelegate app;
    EXPECT_EQ(pf::runHeadless(app, options), 0);
    return run;
}

TEST(Screens, LogoFadesTitleShowsAndLoadingScreensCarryTheirIndicators) {
    const PlayedPictures run = play({2, 50, 92, 95, 136, 140});
    // The logo over white, the picture in the middle.
    const ScreenPicture& logo = run.frames.at(50);
    EXPECT_EQ(logo.brightness(4, 4), 765);
    EXPECT_LT(logo.darkestIn(520, 170, 760, 410), 300);
    // It opens black and fades out from frame 91.
    EXPECT_LT(run.frames.at(2).mean(), 100.0);
    EXPECT_LT(run.frames.at(95).mean(), run.frames.at(92).mean() - 20.0);
    // The title is visible after its fade-in, with its black bars (the
    // frame before its white flash).
    const ScreenPicture& title = run.frames.at(136);
    EXPECT_GT(title.mean(), 200.0);
    EXPECT_EQ(title.brightness(640, 20), 0);
    // From its 30th frame a white flash fades over everything, the bars too.
    EXPECT_GT(run.frames.at(140).brightness(640, 20), 400);

    // Both loading screens show the corner indicator on their first frame;
    // only the battle's has the centre panel with the stage label.
    ASSERT_FALSE(run.shopLoading.rgba.empty());
    ASSERT_FALSE(run.battleLoading.rgba.empty());
    EXPECT_GT(run.shopLoading.brightestIn(940, 640, 1230, 700), 300);
    EXPECT_EQ(run.shopLoading.brightestIn(500, 300, 780, 420), 0);
    EXPECT_GT(run.battleLoading.brightestIn(940, 640, 1230, 700), 300);
    EXPECT_GT(run.battleLoading.brightestIn(520, 380, 760, 430), 400);  // "1 - 1"
}

}  // namespace
