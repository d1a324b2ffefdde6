// The battle's packaged art against what the battle code draws by: plain
// textures for tiles and background bands, and sprite sheets with the
// motions, frames and attack boxes that the objects use.

#include <gtest/gtest.h>

#include <string>

#include "assets_testing.h"

namespace {

using assets_testing::dataPath;
using assets_testing::readBytes;

TEST(BattleArt, TileSheetsAndBackgroundBandsArePlainTexturesOfTheRightWidth) {
    struct Case {
        const char* name;
        int width;
        int cell;  // the height is whole cells of this size
    };
    const Case cases[] = {
        {"tile_stage01", 540, 54},   {"tile_stage02", 540, 54},   {"tile_stage03", 540, 54},
        {"backgnd01_01", 2048, 1},   {"backgnd01_02", 2048, 1},   {"backgnd02_01", 2048, 1},
        {"backgnd02_02", 2048, 1},   {"backgnd03_01", 2048, 1},   {"backgnd03_02", 2048, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        ASSERT_TRUE(assets_testing::pngSize(readBytes(dataPath(std::string(c.name) + ".png")), w, h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h % c.cell, 0);
        // With a definition the game would draw these as animation frames instead of by rectangle.
        EXPECT_TRUE(readBytes(dataPath(std::string(c.name) + ".sdf")).empty());
    }
}

struct SheetCase {
    const char* name;
    int animations;   // at least
    int motion;       // a motion the code plays ...
    int frames;       // ... with at least this many frames
    int boxedFrame;   // a frame of that motion that must carry an attack box, or -1
};

TEST(BattleArt, SpriteSheetsHaveTheMotionsAndAttackBoxesTheObjectsUse) {
    const SheetCase cases[] = {
        // Heroes: 17 motions.
        {"player01", 17, 10, 3, -1}, {"player02", 17, 10, 3, -1}, {"player03", 17, 10, 3, -1}, {"player04", 17, 10, 3, -1},
        // Enemies: the blow lands on frame 2 (the golems' second blow on frame 4); their shots are armed from motion 13.
        {"enemy01", 17, 10, 5, 2}, {"enemy02", 17, 13, 1, 0}, {"enemy03", 17, 10, 6, 4},
        {"enemy10", 17, 10, 5, 3}, {"enemy11", 17, 10, 6, 2}, {"enemy12", 17, 14, 1, 0},
        {"enemy27", 17, 10, 5, 2}, {"enemy28", 17, 13, 1, 0}, {"enemy29", 17, 10, 6, 2},
        // Pets fire in motion 10.
        {"pet01", 11, 10, 3, -1}, {"pet14", 11, 10, 3, -1},
        // Boxes: the crate's pieces are motion 2, its hit motion 3; the platform's course is its motion 0-7;
        // the checkpoint flag is raised on frame 1 of the motion of its checkpoint.
        {"box12", 4, 2, 3, -1}, {"box05", 8, 7, 1, -1}, {"box09", 1, 0, 1, -1}, {"boxobj04", 5, 4, 2, -1},
        // Effects by the motions the world plays from them.
        {"fx_base01", 15, 14, 2, -1}, {"fx_base02", 3, 2, 2, -1}, {"fx_attack02", 2, 1, 2, -1},
        {"fx_attack02", 2, 0, 1, 0}, {"fx_boom04", 3, 2, 2, 1}, {"fx_hit01", 1, 0, 2, -1},
        {"fx_target03", 1, 0, 1, -1}, {"fx_boom03", 1, 0, 1, -1}, {"fx_gold01", 1, 0, 2, -1},
        {"fx_arrowgo", 1, 0, 1, -1},
        // Items: the coin spins; the power-ups are items 264-268.
        {"ui_item01", 1, 0, 4, -1}, {"ui_item02", 1, 0, 1, -1}, {"ui_item_effective01", 1, 0, 2, -1},
        {"ui_item_effective05", 1, 0, 2, -1},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        EXPECT_TRUE(assets_testing::pngSize(readBytes(dataPath(std::string(c.name) + ".png")), w, h));
        assets_testing::Definition def;
        ASSERT_TRUE(assets_testing::parseSdf(readBytes(dataPath(std::string(c.name) + ".sdf")), def));
        EXPECT_GE(static_cast<int>(def.animations.size()), c.animations);
        ASSERT_GT(static_cast<int>(def.animations.size()), c.motion);
        const auto& frames = def.animations[static_cast<size_t>(c.motion)].frames;
        EXPECT_GE(static_cast<int>(frames.size()), c.frames);
        for (const auto& frame : frames) EXPECT_FALSE(frame.modules.empty());
        if (c.boxedFrame >= 0) {
            ASSERT_GT(static_cast<int>(frames.size()), c.boxedFrame);
            const auto& f = frames[static_cast<size_t>(c.boxedFrame)];
            EXPECT_LT(f.boxLeft, f.boxRight);
            EXPECT_LT(f.boxTop, f.boxBottom);
        }
    }
}

}  // namespace
