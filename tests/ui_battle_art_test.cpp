// The battle's packaged art against what the battle code draws by: plain
// textures for tiles and background bands, and sprite sheets with the
// motions, frames and attack boxes that the objects use.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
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

TEST(BattleArt, BarsDrawnByPixelRectangleHoldTheirFillAndBack) {
    // The HUD cuts the fill from (0, 0, 240, 25) and the empty bar from (0, 35, 240, 25).
    for (const char* name : {"ui_game01", "ui_game02"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        ASSERT_TRUE(assets_testing::pngSize(readBytes(dataPath(std::string(name) + ".png")), w, h));
        EXPECT_GE(w, 240);
        EXPECT_GE(h, 60);
        EXPECT_TRUE(readBytes(dataPath(std::string(name) + ".sdf")).empty());
    }
}

TEST(BattleArt, EnemiesHaveTheirCorpseShotThrowAndAfterImage) {
    // Motion 9 is the corpse, 13 the shot, 14 the death throw and 17 the after-image of a landing flyer.
    const int motions[] = {9, 13, 14, 17};
    for (const char* name : {"enemy01", "enemy02", "enemy03", "enemy10", "enemy11", "enemy12", "enemy27", "enemy28", "enemy29"}) {
        SCOPED_TRACE(name);
        assets_testing::Definition def;
        ASSERT_TRUE(assets_testing::parseSdf(readBytes(dataPath(std::string(name) + ".sdf")), def));
        for (const int motion : motions) {
            SCOPED_TRACE(motion);
            ASSERT_GT(static_cast<int>(def.animations.size()), motion);
            const auto& frames = def.animations[static_cast<size_t>(motion)].frames;
            EXPECT_GE(frames.size(), 2u);
            for (const auto& frame : frames) EXPECT_FALSE(frame.modules.empty());
        }
    }
}

std::string numberedFrame(const char* stem, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", stem, n);
    return name;
}

// The enemy codes of the packaged enemy table: the number after every "iID".
std::vector<int> enemyCodes() {
    const std::vector<std::uint8_t> bytes = readBytes(dataPath("state_enemy.txt"));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<int> codes;
    std::string word, next;
    while (in >> word) {
        if (word != "iID" || !(in >> next)) continue;
        if (!next.empty() && next.find_first_not_of("0123456789") == std::string::npos) codes.push_back(std::stoi(next));
    }
    return codes;
}

TEST(BattleArt, EveryEnemyOfTheTableHasASheetWithTheFramesItsAttacksPlay) {
    // The last attack frame the enemy code acts on (a shot, a sound, a turn), by code; the others
    // land their blow by frame 3. Enemy object id = code + 4.
    const std::map<int, int> lastActingFrame = {
        {3, 4}, {5, 3}, {6, 8}, {7, 5}, {8, 3}, {10, 3}, {13, 8}, {14, 3}, {15, 3}, {19, 3},
        {20, 11}, {30, 8}, {31, 9}, {32, 3}, {34, 3},
    };
    const std::vector<int> codes = enemyCodes();
    ASSERT_GE(codes.size(), 58u);
    for (const int code : codes) {
        const std::string name = numberedFrame("enemy", code);
        SCOPED_TRACE(name);
        assets_testing::Definition def;
        ASSERT_TRUE(assets_testing::parseSdf(readBytes(dataPath(name + ".sdf")), def));
        // Motions 0 to 17: moving, jumping, hurt, the corpse, three attacks, shot, throw, loop, entry, after-image.
        ASSERT_GE(def.animations.size(), 18u);
        for (size_t m = 0; m < 18; ++m) {
            SCOPED_TRACE(m);
            EXPECT_FALSE(def.animations[m].frames.empty());
            for (const auto& frame : def.animations[m].frames) EXPECT_FALSE(frame.modules.empty());
        }
        auto it = lastActingFrame.find(code);
        const size_t needed = static_cast<size_t>(it == lastActingFrame.end() ? 3 : it->second) + 1;
        for (size_t m = 10; m <= 12; ++m) EXPECT_GE(def.animations[m].frames.size(), needed) << "motion " << m;
        // The shot is armed from its frames.
        const auto& shot = def.animations[13].frames.front();
        EXPECT_LT(shot.boxLeft, shot.boxRight);
    }
}

TEST(BattleArt, SpikedAndJumpingEnemiesAreArmedWhereTheCodeTakesTheirBox) {
    // Spiked enemies (codes 17, 18, 21) hurt on contact in motions 0, 1, 7 and 9; the jumper
    // (code 39) while it rises and falls (motions 2, 3 and 5).
    const struct {
        int code;
        std::vector<int> motions;
    } cases[] = {{17, {0, 1, 7, 9}}, {18, {0, 1, 7, 9}}, {21, {0, 1, 7, 9}}, {39, {2, 3, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        assets_testing::Definition def;
        ASSERT_TRUE(assets_testing::parseSdf(readBytes(dataPath(numberedFrame("enemy", c.code) + ".sdf")), def));
        for (const int m : c.motions) {
            ASSERT_GT(def.animations.size(), static_cast<size_t>(m));
            for (const auto& f : def.animations[static_cast<size_t>(m)].frames) {
                EXPECT_LT(f.boxLeft, f.boxRight) << "motion " << m;
                EXPECT_LT(f.boxTop, f.boxBottom) << "motion " << m;
            }
        }
    }
}

TEST(BattleArt, EveryPetHasTheMotionsPetsPlay) {
    // 0 idle, 1 moving, 2 charge spent, 10 firing (shots leave on frame 5 at the latest); pets 2 to 8
    // also carry their shots in motions 12 and 13; the biter hits with its box while firing.
    for (int pet = 1; pet <= 14; ++pet) {
        const std::string name = numberedFrame("pet", pet);
        SCOPED_TRACE(name);
        assets_testing::Definition def;
        ASSERT_TRUE(assets_testing::parseSdf(readBytes(dataPath(name + ".sdf")), def));
        ASSERT_GE(def.animations.size(), pet >= 2 && pet <= 8 ? 14u : 11u);
        for (const size_t m : {0u, 1u, 2u}) EXPECT_FALSE(def.animations[m].frames.empty());
        EXPECT_GE(def.animations[10].frames.size(), 6u);
        if (pet >= 2 && pet <= 8) {
            EXPECT_FALSE(def.animations[12].frames.empty());
            EXPECT_FALSE(def.animations[13].frames.empty());
        }
        if (pet == 1) {
            const auto& f = def.animations[10].frames[1];
            EXPECT_LT(f.boxLeft, f.boxRight);
        }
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
        // Enemy shots burst in fx_boom04's motions 3 to 7.
        {"fx_boom04", 8, 7, 2, -1},
        // The heroes' weapons play motion 0 once per shot.
        {"shoot_player01", 1, 0, 2, -1}, {"shoot_player02", 1, 0, 2, -1}, {"shoot_player03", 1, 0, 2, -1},
        // Boxes by the motions their objects start in or switch to: the vent's smoke (effect 250) is box01's
        // motion 1, both belt directions, the spring's bounce, the spikes' four sides (armed by their frames),
        // the emitter's twenty placements and its beam (14 to 19 fire on frame 5), the blocks' break,
        // the spiked ball (armed) and its pieces.
        {"box01", 2, 1, 2, -1}, {"box02", 2, 1, 2, -1}, {"box03", 2, 1, 3, -1}, {"box04", 1, 0, 1, -1},
        {"box06", 4, 3, 1, 0}, {"box06", 4, 0, 1, 0}, {"box07", 1, 0, 1, -1}, {"box08", 1, 0, 1, -1},
        {"box10", 1, 0, 1, -1}, {"box11", 1, 0, 2, -1}, {"box13", 1, 0, 2, -1}, {"box14", 1, 0, 1, -1},
        {"box15", 21, 14, 6, -1}, {"box15", 21, 20, 1, -1}, {"box16", 4, 2, 2, -1}, {"box17", 4, 2, 2, -1},
        {"box18", 4, 2, 2, -1}, {"box19", 4, 1, 2, -1}, {"box20", 1, 0, 1, -1}, {"box21", 1, 0, 1, -1},
        {"box22", 3, 0, 1, 0}, {"box22", 3, 2, 2, -1}, {"box23", 1, 0, 1, -1},
        // Box objects: 223 to 225 and 228 to 230 start in motions 0 to 2 of box objects 12 and 17.
        {"boxobj01", 1, 0, 1, -1}, {"boxobj02", 1, 0, 2, -1}, {"boxobj03", 1, 0, 1, -1}, {"boxobj05", 1, 0, 1, -1},
        {"boxobj06", 1, 0, 1, -1}, {"boxobj07", 1, 0, 1, -1}, {"boxobj08", 1, 0, 1, -1}, {"boxobj09", 1, 0, 1, -1},
        {"boxobj10", 1, 0, 1, -1}, {"boxobj11", 1, 0, 1, -1}, {"boxobj12", 3, 2, 1, -1}, {"boxobj13", 3, 2, 1, -1},
        {"boxobj14", 3, 2, 1, -1}, {"boxobj15", 1, 0, 1, -1}, {"boxobj16", 1, 0, 1, -1}, {"boxobj17", 3, 2, 1, -1},
        {"boxobj18", 3, 2, 1, -1}, {"boxobj19", 3, 2, 1, -1},
        // The HUD: arrows released and pressed (0, 1), the pause button (4), the clock (5) and its warning
        // animation (6); the portraits, one frame per hero, and the plate's frame 1; the panels' buttons
        // (result 0: panel, continue, close; pause 1: panel, resume, leave) and the stage-clear animation;
        // one item banner per banner number 1 to 6.
        {"game_ui_button", 7, 0, 2, -1}, {"game_ui_button", 7, 1, 2, -1}, {"game_ui_button", 7, 6, 2, -1},
        {"ui_game03", 2, 0, 4, -1}, {"ui_game03", 2, 1, 2, -1}, {"game_ui01", 1, 0, 1, -1},
        {"ui_combo", 1, 0, 1, -1}, {"ui_button_pause", 1, 0, 1, -1},
        {"ui_game_result", 3, 0, 3, -1}, {"ui_game_result", 3, 1, 3, -1}, {"ui_game_result", 3, 2, 2, -1},
        {"ui_item_font", 6, 5, 1, -1},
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
