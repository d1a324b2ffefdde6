/*
 * Draws strings, the shared fonts and the loading screen into a headless GL frame and checks the
 * result pixel by pixel. The fixtures build on one another: FontFrame registers five glyph sheets,
 * GridFont sets up one font that draws plain grid cells, and SharedResources adds a glyph layout
 * and loading images and creates the game systems that use them. A test clears the frame to grey,
 * draws, calls Read() and then looks pixels up; At(), LitSpan() and LitRows() see only the frame
 * as it was at the last Read(). The tests are skipped where there is no GL context.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/CXSystemsGames.h"
#include "net/CXGameServer.h"
#include "render/CXRenderFont.h"
#include "render/CXSystemInitial.h"
#include "render/CXTextureLoader.h"
#include "render_gl_support.h"

namespace {

using rtest::Rgba;
using rtest::SdfAnimation;
using rtest::SdfFrame;
using rtest::SdfModule;

constexpr int kCellW = 38, kCellH = 42, kColumns = 26, kRows = 3;
constexpr int kBack = 50;

// Every cell of the glyph sheet in its own colour, so a pixel tells which
// glyph covers it.
Rgba glyphColour(int glyph) {
    // Neighbouring glyphs differ by 3 in red and in green, one more than the tolerance of 2 in
    // Near(), so adjacent cells are told apart. The sheet has 78 cells, so the largest step is 3 x
    // 77 = 231 and both channels stay within 0 to 255. The blue of 128 keeps every glyph distinct
    // from the grey background of 50.
    return {3 * glyph, 255 - 3 * glyph, 128, 255};
}

pf::Bitmap glyphSheet() {
    pf::Bitmap b;
    b.width = kCellW * kColumns;
    b.height = kCellH * kRows;
    b.rgba.resize(static_cast<size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Cells are numbered row by row: pixel (40, 90) lies in row 2, column 1, so it gets
            // the colour of glyph 2 x 26 + 1 = 53, the "1".
            const Rgba c = glyphColour((y / kCellH) * kColumns + x / kCellW);
            for (int i = 0; i < 4; ++i)
                b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + i] = static_cast<unsigned char>(c[i]);
        }
    return b;
}

class FontFrame : public rtest::GLFrame {
protected:
    // Registered in this constructor because the constructors of the derived fixtures already load
    // the sheets, and addImage() returns null for a name that is not in the map.
    FontFrame() {
        for (int i = 1; i <= 5; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "ui_font%02d.png", i);
            m_images->images[name] = glyphSheet();
        }
    }

    // Columns of `row` that differ from the background, first and last.
    std::pair<int, int> LitSpan(int row) const {
        // Both values stay -1 when the whole row is background. Gaps inside the span go unnoticed:
        // two strings on one row give a single span from the first to the last lit column.
        int first = -1, last = -1;
        for (int x = 0; x < m_gl.width(); ++x) {
            if (Near(At(x, row), {kBack, kBack, kBack})) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
    // Rows of `column` that differ from the background, first and last.
    std::pair<int, int> LitRows(int column) const {
        int first = -1, last = -1;
        for (int y = 0; y < m_gl.height(); ++y) {
            if (Near(At(column, y), {kBack, kBack, kBack})) continue;
            if (first < 0) first = y;
            last = y;
        }
        return {first, last};
    }
};

// A font without glyph definitions draws the grid cells: each glyph is a
// 38 x 42 block from its pen position down.
class GridFont : public FontFrame {
protected:
    GridFont() {
        m_font.m_bMixedCase = 1;
        m_font.m_bDescender = 0;
        m_font.Initialize(CXTextureLoader::Load("ui_font01", -1), kCellW, kCellH, kColumns, kRows, 0);
    }
    CXRenderFont m_font;
};

TEST_F(GridFont, AlignmentPlacesTheStringFromItsWholeLength) {
    struct Case {
        const char* text;
        TextHAlignment h;
        int first, last;  // lit columns
    };
    // Outside LEFT, a comma or hyphen moves the start 19 columns to the right: CENTER gives 500 -
    // 152 / 2 + 19 = 443, and "-1" gives 500 - 38 + 19 = 481. RIGHT puts the pen of the last plain
    // glyph at 500, not its right edge, so "ab" ends at 500 + 38 - 1 = 537.
    const Case cases[] = {
        // 500 - 4 x 38 + 19 for the comma: the string starts at 367.
        {"1,000", TextHAlignment::RIGHT, 367, 537},
        {"1,000", TextHAlignment::CENTER, 443, 613},
        {"1,000", TextHAlignment::LEFT, 500, 670},
        {"ab", TextHAlignment::RIGHT, 462, 537},
        {"-1", TextHAlignment::RIGHT, 481, 556},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << static_cast<int>(c.h));
        Clear(kBack);
        m_font.DrawString(c.text, 500, 100, c.h, TextVAlignment::BOTTOM, nullptr);
        Read();
        EXPECT_EQ(LitSpan(120), std::make_pair(c.first, c.last));
    }
    // The first glyph of "1,000" is the one of "1".
    Clear(kBack);
    m_font.DrawString("1,000", 500, 100, TextHAlignment::RIGHT, TextVAlignment::BOTTOM, nullptr);
    Read();
    EXPECT_TRUE(Near(At(380, 120), glyphColour(53)));
    // The pens stand at 367, 405, 424, 462 and 500. The comma moves the pen on by only 19, so the
    // first "0" starts at 424 and covers the right half of the comma's cell; column 430 therefore
    // shows glyph 52.
    EXPECT_TRUE(Near(At(430, 120), glyphColour(52)));
}

TEST_F(GridFont, VerticalAlignmentAndLinesShareTheStartColumn) {
    struct Case {
        TextVAlignment v;
        int top;
    };
    // The given y is 100 each time. BOTTOM starts the glyph on that row, CENTER half a cell lower
    // and TOP a whole cell lower.
    for (const Case& c : {Case{TextVAlignment::TOP, 142}, Case{TextVAlignment::CENTER, 121},
                          Case{TextVAlignment::BOTTOM, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.v));
        Clear(kBack);
        m_font.DrawString("7", 300, 100, TextHAlignment::LEFT, c.v, nullptr);
        Read();
        EXPECT_EQ(LitRows(310), std::make_pair(c.top, c.top + kCellH - 1));
    }
    // Five characters, so the right-aligned start is 500 - 4 x 38 = 348 for
    // both lines; the second line is 42 + 5 lower.
    Clear(kBack);
    m_font.DrawString("12|34", 500, 100, TextHAlignment::RIGHT, TextVAlignment::BOTTOM, nullptr);
    Read();
    EXPECT_EQ(LitSpan(120).first, 348);
    EXPECT_EQ(LitSpan(170).first, 348);
    EXPECT_TRUE(Near(At(360, 170), glyphColour(55)));
    // The first line fills rows 100 to 141 and the second starts at 147, so row 144 lies in the
    // gap between them.
    EXPECT_TRUE(Near(At(360, 144), {kBack, kBack, kBack}));
}

TEST_F(GridFont, SizeAndTintLastOneString) {
    Clear(kBack);
    // Set once but followed by two strings: the first comes out at half size, 2 x 19 = 38 columns
    // and 21 rows, the second at full size in its own colours. This pins that DrawString resets
    // scale, blend and colour after each string, so a caller has to set them again every time.
    m_font.m_fScaleX = m_font.m_fScaleY = 50;
    m_font.m_iBlend = 2;
    m_font.m_vColor = PVRTVec3(255, 0, 0);
    m_font.DrawString("zz", 100, 100, TextHAlignment::LEFT, TextVAlignment::BOTTOM, nullptr);
    m_font.DrawString("zz", 600, 300, TextHAlignment::LEFT, TextVAlignment::BOTTOM, nullptr);
    Read();
    EXPECT_EQ(LitSpan(110), std::make_pair(100, 137));
    EXPECT_EQ(LitRows(105), std::make_pair(100, 120));
    // Glyph z (75, 180, 128) tinted red: (75 x 75 / 255, 0, 0) by the source-colour blend.
    EXPECT_TRUE(Near(At(105, 110), {22, 0, 0}));
    EXPECT_EQ(LitSpan(320), std::make_pair(600, 675));
    EXPECT_TRUE(Near(At(605, 320), glyphColour(25)));
    EXPECT_EQ(m_font.m_iBlend, 0);
    EXPECT_EQ(m_font.m_fLineGap, 5.0f);
}

TEST_F(GridFont, GlyphNumbersFollowTheSheetOrder) {
    struct Case {
        char c;
        int mixed, folded;
    };
    // With mixed case the order is a-z from 0, A-Z from 26, digits from 52 and punctuation from
    // 62. Without it, capitals share the numbers of the small letters and everything after them
    // moves down by 26, so "0" goes from 52 to 26. Characters without a glyph give -1 in both
    // modes.
    const Case cases[] = {{'a', 0, 0},   {'z', 25, 25}, {'A', 26, 0},  {'Z', 51, 25}, {'0', 52, 26},
                          {'9', 61, 35}, {'.', 62, 36}, {',', 63, 37}, {'"', 65, 39}, {'&', 73, 47},
                          {' ', -1, -1}, {'#', -1, -1}, {'|', -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        m_font.m_bMixedCase = 1;
        EXPECT_EQ(m_font.GlyphOf(c.c), c.mixed);
        m_font.m_bMixedCase = 0;
        EXPECT_EQ(m_font.GlyphOf(c.c), c.folded);
    }
}

// The shared resources over packaged fonts and loading images: the glyph
// layout "ui_font01.sdf" puts each glyph's one module at the pen position;
// "ui_loading02" has the centre panel (magenta) as frame 0 and the corner
// indicator (cyan) as frame 1.
class SharedResources : public FontFrame {
protected:
    SharedResources() {
        std::vector<SdfAnimation> glyphs;
        for (int g = 0; g < kColumns * kRows; ++g) {
            const int x = (g % kColumns) * kCellW, y = (g / kColumns) * kCellH;
            SdfFrame f;
            f.modules = {SdfModule{x, y, x + kCellW, y + kCellH}};
            glyphs.push_back(SdfAnimation{{f}, 0});
        }
        m_files->files["ui_font01.sdf"] = rtest::SdfWriter::Build(glyphs);
        m_images->images["ui_loading02.png"] =
            rtest::bandedBitmap(32, 16, {{0, 16, {255, 0, 255, 255}}, {16, 32, {0, 255, 255, 255}}});
        SdfFrame panel, indicator;
        panel.modules = {SdfModule{0, 0, 16, 16}};
        indicator.modules = {SdfModule{16, 0, 32, 16}};
        m_files->files["ui_loading02.sdf"] = rtest::SdfWriter::Build({SdfAnimation{{panel, indicator}, 0}});

        // The files and images above have to be registered before this point: the tests use the
        // fonts and loading images straight after Create(), with no further load call.
        m_games = new CXSystemsGames();
        m_games->Create(GamesSlot::GameServer);
        m_games->Create(GamesSlot::SystemInitial);
    }
    // Runs before the base fixture is torn down, so the game systems go while the GL context, the
    // texture cache and the services still exist.
    ~SharedResources() override { delete m_games; }

    CXSystemInitial& Initial() { return *m_games->m_pXSystemInitial; }
    CXSystemsGames* m_games;
};

TEST_F(SharedResources, FontsShareTheGlyphLayoutAndLoadingImagesAreLoaded) {
    for (CXRenderFont* font : Initial().m_pFont) {
        ASSERT_NE(font->m_pSprite, nullptr);
        // 78 is 26 x 3, one animation for each cell of the sheet. Only "ui_font01.sdf" is
        // registered, so the other fonts have to take their layout from it while each sprite keeps
        // the bitmap of its own font.
        EXPECT_EQ(font->m_pSprite->m_nAni, 78);
        EXPECT_EQ(font->m_pSprite->m_pBitmap, font->m_pBitmap);
        EXPECT_EQ(font->m_bMixedCase, 1);
    }
    EXPECT_NE(Initial().m_pFont[0]->m_pBitmap, Initial().m_pFont[4]->m_pBitmap);
    EXPECT_EQ(Initial().m_pLoading[0]->m_pBitmap, nullptr);  // ui_loading01 is not packaged here
    EXPECT_EQ(Initial().m_pLoading[1]->m_bLoaded, 1);
    EXPECT_NE(Initial().m_pSpriteManager, nullptr);
    EXPECT_NE(Initial().m_pGameReward, nullptr);
    EXPECT_NE(Initial().m_pRenderDownload, nullptr);
}

TEST_F(SharedResources, DrawStringTintsOneCallAndScalesByPercent) {
    Clear(kBack);
    const PVRTVec3 white(255, 255, 255);
    Initial().DrawString(2, "z", {100, 100}, 100, {255, 0, 0}, TextHAlignment::LEFT, TextVAlignment::BOTTOM, nullptr);
    // White leaves the sheet's colours as they are, so this string also shows that the red of the
    // call before has not stayed behind.
    Initial().DrawString(2, "z", {200, 100}, 50, white, TextHAlignment::LEFT, TextVAlignment::BOTTOM, nullptr);
    XRenderDESC fade{};
    fade.m_iBlend = 4;  // the clear fade step: invisible
    Initial().DrawString(2, "z", {300, 100}, 100, white, TextHAlignment::LEFT, TextVAlignment::BOTTOM, &fade);
    Initial().DrawString(7, "z", {400, 100}, 100, white, TextHAlignment::LEFT, TextVAlignment::BOTTOM, nullptr);
    Read();
    EXPECT_TRUE(Near(At(110, 110), {22, 0, 0}));
    EXPECT_TRUE(Near(At(205, 105), glyphColour(25)));
    // As this is the last lit column of the row, neither the faded string at 300 nor the one with
    // font number 7 at 400 has left a pixel on it.
    EXPECT_EQ(LitSpan(105).second, 218);  // half size: 200 to 218
    EXPECT_TRUE(Near(At(310, 110), {kBack, kBack, kBack}));
    EXPECT_TRUE(Near(At(410, 110), {kBack, kBack, kBack}));
}

TEST_F(SharedResources, LoadingScreenShowsTheStageLabelOnlyForTheBattle) {
    m_games->m_pXGameServer->m_iStage = 12;
    // Font 4 at 90 percent: cells of 34.2 x 37.8, centred: rows 421-459.
    const int labelRow = 440;
    struct Case {
        int view;
        bool battle;
    };
    for (const Case& c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.view);
        Clear(kBack);
        Initial().DrawLoading(c.view);
        Read();
        // Both images are 16 x 16, so this probe and the next sit about 8 pixels in from the
        // corner, near the middle, away from blended edges.
        EXPECT_TRUE(Near(At(1093, 678), {0, 255, 255}));  // corner indicator at (1085, 670)
        EXPECT_EQ(Near(At(662, 345), {255, 0, 255}), c.battle);  // panel at (654, 337.5)
        if (c.battle) {
            // "2" right-aligned at 600, "-" centred at 640, "3" left-aligned at 690.
            EXPECT_TRUE(Near(At(617, labelRow), glyphColour(54)));
            // A lone hyphen starts half a scaled cell right of its anchor, at 640 + 17.1 = 657.1,
            // and runs to 691.3, so 674 is its middle. The digits start on their anchors: 617 and
            // 707 are the middles of 600 to 634.2 and 690 to 724.2.
            EXPECT_TRUE(Near(At(674, labelRow), glyphColour(67)));
            EXPECT_TRUE(Near(At(707, labelRow), glyphColour(55)));
        } else {
            EXPECT_EQ(LitSpan(labelRow), std::make_pair(-1, -1));
        }
    }
}

}  // namespace
