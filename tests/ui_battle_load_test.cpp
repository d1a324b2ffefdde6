// The battle view's loading: two frames under the loading screen, the
// pictures of the hero, the pet, the zone and the stage, the stage's map and
// its background bands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CXMapLoader.h"
#include "ui/CXViewBattle.h"
#include "ui_battle_fixtures.h"
#include "world/CXObj.h"
#include "world/CXObjManager.h"
#include "world/CXSpriteSlots.h"

namespace {

using battletest::RunBattle;
using battletest::SlotImage;
using battletest::Systems;
using battletest::View;

// Log lines that start with `prefix`, in order.
std::vector<std::string> Lines(const pftest::LogCapture& log, const std::string& prefix) {
    std::vector<std::string> out;
    // A match can only begin at position 0 here, so this is a prefix test, and a line holding the
    // text further in is skipped.
    for (const std::string& line : log.lines)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST(BattleLoading, TheFirstFrameShowsOnlyTheLoadingScreenAndTheSecondLoadsEverything) {
    // Tick 99 and sprite count -1 match no expected value, so a frame whose callback never ran
    // fails the checks.
    struct Seen {
        int state = -1, showLoading = -1, sprites = -1;
        unsigned tick = 99;
    } frames[2];
    // The callback's frame number indexes the array directly, so the frame count passed here must
    // not exceed the array's size of 2.
    RunBattle({0}, 2, [&](unsigned frame) {
        frames[frame] = {View().m_iState, View().m_bShowLoading, Systems().m_pXSprite->m_nSprite, View().m_nTick};
    });
    EXPECT_EQ(frames[0].state, CXViewEntry::ID_STATE_LOADING);
    EXPECT_EQ(frames[0].showLoading, 1);
    EXPECT_EQ(frames[0].sprites, 0);
    EXPECT_EQ(frames[0].tick, 0u);
    EXPECT_EQ(frames[1].state, CXViewEntry::ID_STATE_RUNNING);
    EXPECT_GT(frames[1].sprites, 30);
    EXPECT_EQ(frames[1].tick, 1u);
}

TEST(BattleLoading, AStageOfTheSecondZoneLoadsThatZonesPicturesAndItsOwnMap) {
    std::string far, near, tiles;
    // The two pairs start apart, 0 against -1, so the comparisons at the end cannot pass on
    // untouched values.
    int rows = 0, cols = 0, mapRows = -1, mapCols = -1;
    // Stage indexes count from 0 while file names count from 1: stage 13 is tile_stage14, and its
    // zone pictures carry the number 02.
    RunBattle({13}, 2, [&](unsigned frame) {
        if (frame != 1) return;
        near = SlotImage(0);
        far = SlotImage(1);
        tiles = SlotImage(BattleSlot::kTiles);
        rows = Systems().m_pXMapLoader->m_iRowCount;
        cols = Systems().m_pXMapLoader->m_iColCount;
        // The packaged map of the fourteenth stage, read on its own.
        CXMapLoader map;
        map.Load("tile_stage14");
        mapRows = map.m_iRowCount;
        mapCols = map.m_iColCount;
    });
    EXPECT_EQ(near, "backgnd02_01.png");
    EXPECT_EQ(far, "backgnd02_02.png");
    EXPECT_EQ(tiles, "tile_stage02.png");
    EXPECT_EQ(rows, 82);
    // Only the row count is pinned to a number; the width is checked against the separately loaded
    // map below.
    EXPECT_GT(cols, 0);
    EXPECT_EQ(rows, mapRows);
    EXPECT_EQ(cols, mapCols);
}

TEST(BattleLoading, TheChosenHeroAndPetGoToTheirSlots) {
    struct Case {
        int hero, pet;
        int heroSlot, petSlot;
        const char *heroImage, *petImage;
    };
    // A slot is a base plus the choice, and an image number is the choice plus one: hero 3 gives
    // slot 4 + 3 = 7 and player04, pet 13 gives slot 113 + 13 = 126 and pet14.
    const Case cases[] = {{0, 0, 4, 113, "player01.png", "pet01.png"}, {3, 13, 7, 126, "player04.png", "pet14.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        // Each case needs its own capture, or the second would also count the first one's pet
        // line.
        pftest::LogCapture log;
        std::vector<std::string> heroSlots;
        std::string pet;
        RunBattle({0, c.hero, c.pet}, 2, [&](unsigned frame) {
            if (frame != 1) return;
            // All four hero slots are read, not just the chosen one, so that a second hero loaded
            // by mistake shows up as a non-empty name.
            for (int slot = BattleSlot::kHero; slot < BattleSlot::kHero + 4; ++slot)
                heroSlots.push_back(SlotImage(slot));
            pet = SlotImage(c.petSlot);
        });
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(heroSlots[static_cast<size_t>(i)], i == c.hero ? c.heroImage : "") << "slot " << 4 + i;
        EXPECT_EQ(pet, c.petImage);
        EXPECT_EQ(Lines(log, "Pet Loading: ").size(), 1u);
        EXPECT_EQ(Lines(log, "Pet Loading: ").front(), "Pet Loading: " + std::to_string(c.pet) + " ");
    }
}

TEST(BattleLoading, AChoiceOutsideTheCatalogueLoadsNoSpriteForIt) {
    pftest::LogCapture log;
    int sprites = 0;
    bool negative = false;
    RunBattle({0}, 2, [&](unsigned frame) {
        // As a damaged save would leave it, before the second frame loads.
        if (frame == 0) battletest::Server().m_XUserInfo.m_iMyCharacter = -3;
        if (frame != 1) return;
        const CXSprite& table = *Systems().m_pXSprite;
        sprites = table.m_nSprite;
        for (int i = 0; i < table.m_nSprite; ++i) negative = negative || table.m_pSprite[i].m_iID < 0;
    });
    // Without this an empty table would pass the check for negative ids, since the scan would have
    // nothing to look at.
    EXPECT_GT(sprites, 0);
    EXPECT_FALSE(negative);
    EXPECT_EQ(Lines(log, "Error CXViewBattle::OnLoadTexture: hero -3 out of range").size(), 1u);
}

TEST(BattleLoading, TheBackgroundBandsAreTwentyPicturesEachSideBySide) {
    struct Picture {
        int id;
        float x, y;
        PVRTVec3 scale;
    };
    // Values are copied out during the run, so the checks afterwards do not depend on how long the
    // world's objects live.
    std::vector<Picture> pictures;
    RunBattle({0}, 2, [&](unsigned frame) {
        if (frame != 1) return;
        for (const CXObj* obj : Systems().m_pXObjManager->m_listXObj[CXObjManager::ID_LIST_BACKGND])
            pictures.push_back({obj->m_iID, obj->m_vPos.x, obj->m_vPos.y, obj->m_vScale});
    });
    // This must stop the test on failure, because the loop below indexes 40 entries whatever the
    // size.
    ASSERT_EQ(pictures.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // The list holds the whole far band first, entries 0 to 19, then the near band, 20 to 39.
        const bool far = i < 20;
        EXPECT_EQ(pictures[i].id, far ? 234 : 233);
        // The column restarts with each band: entry 20 is back at x = 0, and entry 39 sits at 19 *
        // 2048 = 38912.
        EXPECT_EQ(pictures[i].x, static_cast<float>(i % 20) * 2048.0f);
        EXPECT_EQ(pictures[i].y, far ? 744.0f : 1284.0f);
        EXPECT_EQ(pictures[i].scale.x, 1.0f);
        EXPECT_EQ(pictures[i].scale.y, 1.0f);
        EXPECT_EQ(pictures[i].scale.z, 0.0f);
    }
}

// A small first stage: layer 1 names every kind of stage sprite; layer 2 a
// second enemy. Block 8 has a kind and so loads nothing.
const char* const kNamingMap =
    "9\n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "1 0 0 0 1 0 0 0 0 0 0 0 0\n"       // ground
    "2 0 0 0 0 1001 0 0 0 0 0 0 0\n"    // the hero
    "3 0 0 0 0 2 0 0 0 0 0 0 0\n"       // enemy 2
    "4 0 0 0 0 512 1 0 0 0 0 0 0\n"     // box 12
    "5 0 0 0 0 0 1 0 0 0 0 0 0\n"       // a coin
    "6 0 0 0 0 0 503 0 0 0 0 0 0\n"     // effect item 3
    "7 0 0 0 0 0 1004 1 0 0 0 0 0\n"    // box object 4
    "8 0 0 0 14 27 0 0 0 0 0 0 0\n"     // a goal tile: kinds load nothing
    "Layer0 2 4\n0 0 0 0\n1 1 1 1\n"
    "Layer1 2 4\n3 4 5 8\n2 6 7 0\n"
    "Layer2 2 4\n0 0 0 0\n0 0 0 3\n";

// Traced through the map, layer 1's bottom row 2 6 7 0 gives the hero's own log line, then effect
// item 3 and box object 4. Its top row 3 4 5 8 gives enemy 2, box 12 and the coin, with nothing
// for block 8. Layer 2 then names enemy 2 again, so that name is logged twice.
TEST(BattleLoading, TheMapsSpawnersAndItemsNameTheStagesOwnSprites) {
    battletest::DataOverlay data;
    // Stage 0 reads tile_stage01, so the overlay file has to carry exactly this name to take the
    // place of the packaged map.
    data.Write("tile_stage01.txt", kNamingMap);
    pftest::LogCapture log;
    std::vector<std::string> slots;
    RunBattle({0}, 2, [&](unsigned frame) {
        if (frame != 1) return;
        // The last entry, 7 + 27 = 34, is where block 8 would land if its 27 were read as an enemy
        // number; it must stay empty.
        for (int slot : {7 + 2, 126 + 12, 198, 199 + 3, 151 + 4, 7 + 27}) slots.push_back(SlotImage(slot));
    }, data.Path());
    // Bottom row first, each from the left; layer 1 before layer 2.
    const std::vector<std::string> expected = {
        "CXViewBattle::OnLoadTexture: ui_item_effective03 ", "CXViewBattle::OnLoadTexture: boxobj04 ",
        "CXViewBattle::OnLoadTexture: enemy02 ",             "CXViewBattle::OnLoadTexture: box12 ",
        "CXViewBattle::OnLoadTexture: ui_item01 ",           "CXViewBattle::OnLoadTexture: enemy02 ",
    };
    // Comparing whole lists also fixes the order and the repeat, and fails on any extra sprite
    // logged with this prefix.
    EXPECT_EQ(Lines(log, "CXViewBattle::OnLoadTexture: "), expected);
    EXPECT_EQ(Lines(log, "c_iPlayerID !!!! "), std::vector<std::string>{"c_iPlayerID !!!! 1001 "});
    // These follow the order of the slots read above, not the order of loading.
    const std::vector<std::string> images = {"enemy02.png", "box12.png", "ui_item01.png", "ui_item_effective03.png",
                                             "boxobj04.png", ""};
    EXPECT_EQ(slots, images);
}

}  // namespace
