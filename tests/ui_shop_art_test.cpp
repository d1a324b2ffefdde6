// The lobby's packaged art against what the lobby draws by: every sheet the
// shop loads, with at least the animations and frames its pages name, pictures
// that cover the screen where a page lies under everything, and heroes and
// pets that can be told apart in the ranking and on the cards.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "assets_testing.h"

namespace {

using assets_testing::Definition;
using assets_testing::Module;
using assets_testing::dataPath;
using assets_testing::loadDefinition;
using assets_testing::readBytes;

struct DrawnCase {
    const char* name;
    int animation;  // an animation the lobby draws from ...
    int frames;     // ... with at least this many frames
};

TEST(ShopArt, EverySheetHasTheAnimationsAndFramesTheLobbyDraws) {
    const DrawnCase cases[] = {
        // Main page: buttons, panels, ranking rows (own, others), boost slots and their six icons,
        // the list's backdrop, small icons, the three medals.
        {"ui_shopmain01", 0, 4}, {"ui_shopmain01", 1, 3}, {"ui_shopmain01", 2, 2}, {"ui_shopmain01", 3, 3},
        {"ui_shopmain01", 4, 6}, {"ui_shopmain01", 5, 1}, {"ui_shopmain01", 6, 5}, {"ui_shopmain01", 7, 3},
        // Currencies: bar slots and the timer plate, window, three tabs twice, five cards per page, sale ribbon.
        {"ui_shopmain02", 0, 4}, {"ui_shopmain02", 1, 1}, {"ui_shopmain02", 2, 6}, {"ui_shopmain02", 3, 5},
        {"ui_shopmain02", 4, 5}, {"ui_shopmain02", 5, 5}, {"ui_shopmain02", 6, 1},
        // Stat bars (frame and three fills), the coin, gem and heart icons, the round close button.
        {"ui_shopmain03", 1, 4}, {"ui_shopmain03", 3, 3}, {"ui_shopmain03", 4, 1},
        // Lists: window, tabs, a card per hero and per pet, overlays, buttons, level-up windows, buttons,
        // the three stat plates and the price plate.
        {"ui_shopmain04", 0, 1}, {"ui_shopmain04", 1, 4}, {"ui_shopmain04", 2, 3}, {"ui_shopmain04", 3, 14},
        {"ui_shopmain04", 4, 3}, {"ui_shopmain04", 5, 4}, {"ui_shopmain04", 6, 2}, {"ui_shopmain04", 7, 4},
        {"ui_shopmain04", 8, 4},
        // Options: panel, knob and nickname frame, ON/OFF and the track's halves, credits panel and name.
        {"ui_shopmain05", 0, 1}, {"ui_shopmain05", 1, 2}, {"ui_shopmain05", 2, 4}, {"ui_shopmain05", 3, 2},
        {"ui_shopmain06", 0, 3}, {"ui_shopmain06", 1, 4},
        {"ui_shop_back", 0, 1}, {"ui_scene_back01", 0, 1}, {"ui_shop_test", 0, 1},
        // Faces: 0 for an unknown hero, then heroes 0 to 2; pets: 0 unknown, then pets 0 to 13.
        {"ui_ranking_face01", 3, 1}, {"ui_shoppet", 14, 1},
        // Zones: page, two card frames, lock, veil, mark, ZONE plate; six numbers; three cards and the rest.
        {"ui_mission1", 0, 7}, {"ui_mission1", 1, 6}, {"ui_mission2", 0, 3}, {"ui_mission2", 1, 1},
        // The popup panel, OK and cancel, and the close box.
        {"ui_popup01", 1, 2}, {"ui_popup01", 2, 1},
    };
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " animation " + std::to_string(c.animation));
        int w = 0, h = 0;
        EXPECT_TRUE(assets_testing::pngSize(readBytes(dataPath(std::string(c.name) + ".png")), w, h));
        const Definition def = loadDefinition(c.name);
        ASSERT_GT(static_cast<int>(def.animations.size()), c.animation);
        const auto& frames = def.animations[static_cast<size_t>(c.animation)].frames;
        EXPECT_GE(static_cast<int>(frames.size()), c.frames);
        for (const auto& frame : frames) EXPECT_FALSE(frame.modules.empty());
    }
}

TEST(ShopArt, TexturesDrawnWithoutDefinitionsArePlainPictures) {
    // The stat bars are cut by pixel rectangle from ui_game01; the nickname box stretches ui_editbox.
    struct Case {
        const char* name;
        int width, height;  // at least
    };
    for (const Case& c : {Case{"ui_game01", 240, 60}, Case{"ui_editbox", 40, 40}}) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        ASSERT_TRUE(assets_testing::pngSize(readBytes(dataPath(std::string(c.name) + ".png")), w, h));
        EXPECT_GE(w, c.width);
        EXPECT_GE(h, c.height);
        EXPECT_TRUE(readBytes(dataPath(std::string(c.name) + ".sdf")).empty());
    }
}

TEST(ShopArt, PageBackgroundsCoverTheScreenFromItsCentre) {
    // Drawn at (640, 360): the picture must reach every edge of the 1280 x 720 screen.
    struct Case {
        const char* name;
        int animation, frame;
    };
    for (const Case& c : {Case{"ui_shop_back", 0, 0}, Case{"ui_scene_back01", 0, 0}, Case{"ui_mission1", 0, 0}}) {
        SCOPED_TRACE(c.name);
        const Definition def = loadDefinition(c.name);
        ASSERT_GT(def.animations.size(), static_cast<size_t>(c.animation));
        const Module& m = def.animations[static_cast<size_t>(c.animation)].frames.at(static_cast<size_t>(c.frame)).modules.at(0);
        EXPECT_LE(640 + m.offsetX, 0);
        EXPECT_LE(360 + m.offsetY, 0);
        EXPECT_GE(640 + m.offsetX + (m.right - m.left), 1280);
        EXPECT_GE(360 + m.offsetY + (m.bottom - m.top), 720);
    }
}

TEST(ShopArt, RankingRowsFitTheListFromTheirCorner) {
    // Rows are drawn at (33, 170 + 103 i) inside the list area (30, 170, 585, 524), 103 apart.
    const Definition def = loadDefinition("ui_shopmain01");
    ASSERT_GE(def.animations.size(), 3u);
    for (const auto& frame : def.animations[2].frames) {
        const Module& m = frame.modules.at(0);
        EXPECT_GE(33 + m.offsetX, 30);
        EXPECT_LE(33 + m.offsetX + (m.right - m.left), 30 + 585);
        EXPECT_GE(m.offsetY, 0);
        EXPECT_LE(m.offsetY + (m.bottom - m.top), 103);
    }
}

TEST(ShopArt, HeroesAndPetsCanBeToldApart) {
    // Identical pictures are packed once, so two characters drawn alike would share a source rectangle.
    struct Case {
        const char* name;
        int first, last, frameAnimation;  // animations first..last, or frames first..last of frameAnimation
    };
    const Case cases[] = {
        {"ui_ranking_face01", 0, 3, -1}, {"ui_shoppet", 0, 14, -1},
        {"ui_shopmain04", 0, 2, 2}, {"ui_shopmain04", 0, 13, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Definition def = loadDefinition(c.name);
        std::set<std::tuple<int, int, int, int>> seen;
        for (int i = c.first; i <= c.last; ++i) {
            const auto& frames = c.frameAnimation < 0 ? def.animations.at(static_cast<size_t>(i)).frames
                                                      : def.animations.at(static_cast<size_t>(c.frameAnimation)).frames;
            const auto& frame = frames.at(c.frameAnimation < 0 ? 0 : static_cast<size_t>(i));
            const Module& m = frame.modules.at(0);
            EXPECT_TRUE(seen.insert({m.left, m.top, m.right, m.bottom}).second) << i;
        }
    }
}

}  // namespace
