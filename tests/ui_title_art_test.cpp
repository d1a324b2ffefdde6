// The title's packaged art against what the title draws by: the sheets it
// loads carry at least the animations and frames it names, the picture
// fills the screen between the black bars, and the buttons cover the
// rectangles their taps are tested in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets_testing.h"

namespace {

using assets_testing::Definition;
using assets_testing::Module;
using assets_testing::dataPath;
using assets_testing::loadDefinition;
using assets_testing::readBytes;

TEST(TitleArt, TheSheetsHaveTheAnimationsAndFramesTheTitleDraws) {
    struct Case {
        const char* name;
        int animation, frames;  // at least this many frames
    };
    const Case cases[] = {
        // Background, sparkles and logo; start; social button; the +1 gem hint (it cycles, so more than one).
        {"ui_title01", 0, 3}, {"ui_title01", 1, 1}, {"ui_title01", 2, 1}, {"ui_title01", 3, 2},
        // The popup panel, then OK and cancel.
        {"ui_popup01", 0, 1}, {"ui_popup01", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " animation " + std::to_string(c.animation));
        const Definition def = loadDefinition(c.name);
        ASSERT_GT(static_cast<int>(def.animations.size()), c.animation);
        const auto& frames = def.animations[static_cast<size_t>(c.animation)].frames;
        EXPECT_GE(static_cast<int>(frames.size()), c.frames);
        for (const auto& frame : frames) EXPECT_FALSE(frame.modules.empty());
    }
}

// The extent of a frame's modules drawn at (x, y).
struct Extent {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
};
Extent extentOf(const Definition& def, int animation, int frame, int x, int y) {
    Extent e;
    for (const Module& m : def.animations.at(static_cast<size_t>(animation)).frames.at(static_cast<size_t>(frame)).modules) {
        e.left = std::min(e.left, x + m.offsetX);
        e.top = std::min(e.top, y + m.offsetY);
        e.right = std::max(e.right, x + m.offsetX + (m.right - m.left));
        e.bottom = std::max(e.bottom, y + m.offsetY + (m.bottom - m.top));
    }
    return e;
}

TEST(TitleArt, ThePictureFillsTheScreenBetweenTheBarsAndButtonsCoverTheirTaps) {
    const Definition title = loadDefinition("ui_title01");
    const Definition popup = loadDefinition("ui_popup01");
    struct Case {
        const char* what;
        const Definition& def;
        int animation, frame, x, y;     // drawn at
        int left, top, right, bottom;   // must cover
    };
    const Case cases[] = {
        {"background", title, 0, 0, 0, -60, 0, 60, 1280, 660},
        {"start", title, 1, 0, 640, 475, 480 + 8, 433 + 8, 800 - 8, 517 - 8},
        {"social", title, 2, 0, 1210, 590, 1156 + 8, 536 + 8, 1264 - 8, 644 - 8},
        {"cancel", popup, 1, 1, 540, 470, 445 + 8, 435 + 8, 635 - 8, 510 - 8},
        {"ok", popup, 1, 0, 745, 470, 650 + 8, 435 + 8, 840 - 8, 510 - 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Extent e = extentOf(c.def, c.animation, c.frame, c.x, c.y);
        EXPECT_LE(e.left, c.left);
        EXPECT_LE(e.top, c.top);
        EXPECT_GE(e.right, c.right);
        EXPECT_GE(e.bottom, c.bottom);
    }
}

}  // namespace
