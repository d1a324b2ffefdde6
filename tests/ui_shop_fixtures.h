#pragma once

// Runs the whole game headless from the shop (the title's start skipped) on
// a prepared save, and drives it with a list of steps: each waits for its
// condition after a frame, then acts (taps, checks). Taps go in as the
// engine's touches, so the next frame sees them.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/CXAppDelegate.h"
#include "app/CXRenderEngine.h"
#include "app/CXViewEntry.h"
#include "net/CXGameServer.h"
#include "platform/Backend.h"
#include "platform/Director.h"
#include "platform_testing.h"
#include "registry/CXDoors.h"
#include "ui/CXRenderShopUI.h"

namespace shoptest {

// Design points of buttons the sessions press.
constexpr float kTitleStartX = 640, kTitleStartY = 475;
constexpr float kCard0X = 300, kCard0Y = 360;
constexpr float kSettledMissionScroll = -65.0f;  // the mission page's scroll once its list has come in

// Offsets of the progress file (an 8-byte header, then the user-info block).
constexpr std::size_t kGems = 72, kGold = 76, kHearts = 80, kHeartTime = 84, kHiscore = 96, kHistage = 100;
constexpr std::size_t kMyHero = 104, kMyPet = 108, kGameReward = 112, kNickName = 352;
constexpr std::size_t HeroAP(int c) { return 116 + 8 * static_cast<std::size_t>(c); }
constexpr std::size_t HeroHP(int c) { return 120 + 8 * static_cast<std::size_t>(c); }
constexpr std::size_t PetAP(int p) { return 180 + 8 * static_cast<std::size_t>(p); }
constexpr std::int64_t kClock = 1700000000;

inline void Put32(std::vector<unsigned char>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}
inline std::int32_t Get32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::int32_t value = 0;
    if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A progress file: the defaults of a first start with the given changes.
struct XSave {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(416, 0);
    XSave() {
        Set(kGems, 5).Set(kHearts, 5).Set(kMyHero, 1).Set(kMyPet, 13);
        Set(HeroAP(1), 1).Set(HeroHP(1), 1).Set(PetAP(13), 1).Set(PetAP(13) + 4, 1);
    }
    XSave& Set(std::size_t offset, std::int32_t value) {
        Put32(bytes, offset, value);
        return *this;
    }
};

// The game as launched, opening the shop instead of the logo.
class ShopApp : public CXAppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        if (!CXAppDelegate::applicationDidFinishLaunching()) return false;
        CXRenderEngine::NewView(CXViewEntry::ID_VIEW_SHOP);
        return true;
    }
};

struct Step {
    std::function<bool()> ready;  // checked after every frame
    std::function<void()> act;    // once, after the frame it became ready
};

class ShopRun {
public:
    explicit ShopRun(const XSave& save) {
        std::ofstream(m_saves.file("xfile_gamedata.xpp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(save.bytes.data()), static_cast<std::streamsize>(save.bytes.size()));
    }

    // Runs until every step acted or `frames` ran; true when every step did.
    bool Run(std::vector<Step> steps, unsigned frames) {
        pf::RunOptions options;
        options.dataDir = RUMBOLAX_TEST_DATA_DIR;
        options.saveDir = m_saves.path();
        options.maxFrames = frames;
        options.clock = kClock;
        std::size_t next = 0;
        options.afterFrame = [&](unsigned frame) {
            m_frame = frame;
            if (next < steps.size() && steps[next].ready()) {
                steps[next].act();
                ++next;
            }
            if (next == steps.size()) pf::Director::get().end();
        };
        ShopApp app;
        EXPECT_EQ(pf::runHeadless(app, options), 0);
        if (next < steps.size()) ADD_FAILURE() << "step " << next << " never became ready";
        return next == steps.size();
    }

    std::vector<unsigned char> File(const std::string& name) const {
        std::ifstream in(m_saves.file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<unsigned char> Progress() const { return File("xfile_gamedata.xpp"); }
    unsigned Frame() const { return m_frame; }

private:
    pftest::TempDir m_saves;
    unsigned m_frame = 0;
};

// A finger down and up at a design point: a click on the next frame.
inline void Tap(float x, float y) {
    pf::Director& director = pf::Director::get();
    director.dispatchTouches(pf::TouchPhase::Began, {{0, x, y}});
    director.dispatchTouches(pf::TouchPhase::Ended, {{0, x, y}});
}

inline CXViewEntry* View() { return CXRenderEngine::m_pView; }
inline CXGameServer& Server() { return *doors::GameServer(); }

// The view `id` runs and accepts touches (past its input hold-off and its fade-in).
inline bool Running(int id, unsigned ticks = 40) {
    const CXViewEntry* view = View();
    return view && view->m_iViewID == id && view->m_iState == CXViewEntry::ID_STATE_RUNNING &&
           view->m_nTick > ticks && !view->IsNextView();
}
inline bool ShopPage(int page) {
    const CXRenderShopUI* shop = doors::ShopUI();
    return Running(CXViewEntry::ID_VIEW_SHOP) && shop && shop->m_iShopState == page;
}

// The current frame's picture, design coordinates (y down) on a 1280 x 720 frame.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture Grab() {
        Picture p;
        p.width = pf::Director::get().frameWidth();
        p.height = pf::Director::get().frameHeight();
        p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
        glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
        return p;
    }
    int Brightness(int x, int y) const {
        const unsigned char* px = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        return px[0] + px[1] + px[2];
    }
    int BrightestIn(int x0, int y0, int x1, int y1) const {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, Brightness(x, y));
        return best;
    }
    int DarkestIn(int x0, int y0, int x1, int y1) const {
        int least = 3 * 255;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) least = std::min(least, Brightness(x, y));
        return least;
    }
};

}  // namespace shoptest
