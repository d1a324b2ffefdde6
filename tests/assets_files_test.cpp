// The packaged files the generator writes into the build's data folder:
// every file the game opens exists and has the format the game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "tests/assets_testing.h"

using namespace assets_testing;

namespace {

// Sprite files with the animation counts the screens draw from.
struct SpriteFile {
    const char* name;
    std::size_t minAnimations;
};
const SpriteFile kSprites[] = {
    {"ui_logo", 1},     {"ui_loading01", 1}, {"ui_loading02", 1}, {"ui_title01", 4},
    {"ui_popup01", 2},  {"ui_shopmain03", 5}, {"player01", 17},   {"player02", 17},
};

std::string numbered(const char* format, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

}  // namespace

TEST(AssetsFiles, EveryPackagedFileExists) {
    std::vector<std::string> names = {"ui_font01.sdf", "fonts/arial-rmtb.ttf"};
    for (const SpriteFile& s : kSprites) {
        names.push_back(std::string(s.name) + ".png");
        names.push_back(std::string(s.name) + ".sdf");
    }
    for (int i = 1; i <= 5; ++i) names.push_back(numbered("ui_font%02d.png", i));
    for (int i = 1; i <= 54; ++i) names.push_back(numbered("wave%02d.wav", i));
    for (int i = 1; i <= 6; ++i) names.push_back(numbered("music%02d.mp3", i));
    for (const std::string& n : names) {
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(dataPath(n), ec), 0u) << n;
    }
}

TEST(AssetsFiles, SpriteDefinitionsFitTheirSheets) {
    for (const SpriteFile& s : kSprites) {
        SCOPED_TRACE(s.name);
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(readBytes(dataPath(std::string(s.name) + ".png")), w, h));
        const Definition def = loadDefinition(s.name);
        EXPECT_EQ(def.percent, 100);
        ASSERT_GE(def.animations.size(), s.minAnimations);
        for (const Animation& a : def.animations) {
            EXPECT_FALSE(a.frames.empty());
            for (const Frame& f : a.frames) {
                EXPECT_FALSE(f.modules.empty());
                for (const Module& m : f.modules) {
                    EXPECT_TRUE(m.left >= 0 && m.top >= 0 && m.left < m.right && m.top < m.bottom) << m.left;
                    EXPECT_TRUE(m.right <= w && m.bottom <= h) << m.right << "," << m.bottom;
                }
            }
        }
    }
}

TEST(AssetsFiles, ScreenPiecesSitWhereTheScreensDrawThem) {
    // The logo view stretches the whole texture over the screen: one module covering all of it.
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(readBytes(dataPath("ui_logo.png")), w, h));
    EXPECT_EQ(w * 9, h * 16);
    // The title background is drawn at (0, -60): it must still cover the screen.
    const Definition title = loadDefinition("ui_title01");
    ASSERT_GE(title.animations.size(), 4u);
    ASSERT_GE(title.animations[0].frames.size(), 3u);
    const Module& bg = title.animations[0].frames[0].modules.at(0);
    EXPECT_LE(bg.offsetY - 60, 0);
    EXPECT_GE(bg.offsetY - 60 + (bg.bottom - bg.top), 720);
    EXPECT_GE(bg.right - bg.left, 1280);
    // The start button is centred on its position and fills its 320 x 84 touch area.
    const Module& start = title.animations[1].frames.at(0).modules.at(0);
    EXPECT_NEAR(start.offsetX + (start.right - start.left) / 2.0, 0, 2);
    EXPECT_GE(start.right - start.left, 300);
    // The gem hint animates: several frames and a frame delay.
    EXPECT_GE(title.animations[3].frames.size(), 2u);
    EXPECT_GT(title.animations[3].delay, 0);
    // Popups: a panel, then OK (frame 0) and cancel (frame 1) buttons of the 190 x 75 touch areas.
    const Definition popup = loadDefinition("ui_popup01");
    ASSERT_GE(popup.animations.at(1).frames.size(), 2u);
    for (const Frame& f : popup.animations[1].frames) {
        const Module& m = f.modules.at(0);
        EXPECT_NEAR(m.right - m.left, 190, 4);
        EXPECT_NEAR(m.offsetX + (m.right - m.left) / 2.0, 0, 2);
    }
    // Loading panel and corner indicator.
    EXPECT_GE(loadDefinition("ui_loading02").animations.at(0).frames.size(), 2u);
    EXPECT_GE(loadDefinition("ui_loading01").animations.at(0).frames.size(), 4u);
}

TEST(AssetsFiles, HeroesStandOnTheirFeetAndAttackWithBoxes) {
    for (const char* hero : {"player01", "player02"}) {
        SCOPED_TRACE(hero);
        const Definition def = loadDefinition(hero);
        ASSERT_GE(def.animations.size(), 17u);
        // Standing and walking are animated; the feet are at the sprite position.
        EXPECT_GE(def.animations[0].frames.size(), 2u);
        EXPECT_GE(def.animations[1].frames.size(), 4u);
        for (const Frame& f : def.animations[0].frames) {
            const Module& m = f.modules.at(0);
            const int bottom = m.offsetY + (m.bottom - m.top) * (m.scale + 100) / 100;
            EXPECT_NEAR(bottom, 0, 6);
            EXPECT_LT(m.offsetX, 0);
        }
        // Each attack motion has a frame with an attack box in front of the hero.
        for (int motion : {10, 11, 12}) {
            const auto& frames = def.animations[motion].frames;
            EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const Frame& f) {
                return f.boxRight > f.boxLeft && f.boxBottom > f.boxTop && f.boxRight > 0;
            })) << motion;
        }
    }
    // Two heroes, two different sheets.
    EXPECT_NE(readBytes(dataPath("player01.png")), readBytes(dataPath("player02.png")));
}

TEST(AssetsFiles, FontSheetsAndTheSharedGlyphDefinition) {
    std::set<std::vector<std::uint8_t>> looks;
    for (int i = 1; i <= 5; ++i) {
        const auto bytes = readBytes(dataPath(numbered("ui_font%02d.png", i)));
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(bytes, w, h)) << i;
        EXPECT_EQ(w, 26 * 38);
        EXPECT_EQ(h, 3 * 42);
        looks.insert(bytes);
    }
    EXPECT_EQ(looks.size(), 5u);
    // One animation per glyph: a-z, A-Z, 0-9 and 12 signs; glyph g is cell g.
    const Definition def = loadDefinition("ui_font01");
    ASSERT_EQ(def.animations.size(), 74u);
    for (int g = 0; g < 74; ++g) {
        ASSERT_EQ(def.animations[g].frames.size(), 1u);
        const Module& m = def.animations[g].frames[0].modules.at(0);
        EXPECT_EQ(m.left, (g % 26) * 38) << g;
        EXPECT_EQ(m.top, (g / 26) * 42) << g;
        EXPECT_EQ(m.right - m.left, 38);
        EXPECT_EQ(m.bottom - m.top, 42);
        EXPECT_EQ(m.offsetX, -19);  // centred on the pen
        EXPECT_EQ(m.offsetY, -42);  // standing on the pen line
    }
}

TEST(AssetsFiles, SoundEffectsAreDistinctPcmWaves) {
    std::map<std::vector<std::uint8_t>, int> seen;
    for (int i = 1; i <= 54; ++i) {
        SCOPED_TRACE(i);
        const auto b = readBytes(dataPath(numbered("wave%02d.wav", i)));
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(b[20] | (b[21] << 8), 1);   // PCM
        EXPECT_EQ(b[22] | (b[23] << 8), 1);   // mono
        const std::uint32_t rate = le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100);
        EXPECT_EQ(b[34] | (b[35] << 8), 16);  // bits
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const std::uint32_t data = le32(b, 40);
        EXPECT_EQ(data, b.size() - 44);
        // Long enough to hear, short enough for an effect, and not silent.
        EXPECT_GT(data / 2, rate / 50);
        EXPECT_LT(data / 2, rate * 3);
        int peak = 0;
        for (std::size_t s = 44; s + 1 < b.size(); s += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(b[s] | (b[s + 1] << 8)))));
        EXPECT_GT(peak, 16000);
        const auto found = seen.emplace(std::vector<std::uint8_t>(b.begin() + 44, b.end()), i);
        EXPECT_TRUE(found.second) << "same sound as wave" << found.first->second;
    }
}
