/*
 * Tests the string cache on its own with textures that need no GL, then the system font that draws
 * through such a cache. The font tests render real glyphs from the data folder into a GL frame and
 * count bright fill and dark outline pixels, so they depend on where text lands and not on exact
 * glyph shapes. They are skipped when the font file is absent. Quad counts show whether a string
 * was submitted at all, and cache sizes whether its texture was reused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/DirFileSystem.h"
#include "platform/services/TtfTextRasterizer.h"
#include "render/CXSystemFont.h"
#include "render/CXTextCache.h"
#include "render_gl_support.h"

namespace {

TEST(TextCache, DropsTheLeastRecentlyUsedStringWithItsTexture) {
    auto* textures = new rtest::FakeTextures();
    rtest::ScopedServices services(nullptr, std::unique_ptr<pf::TextureCache>(textures));
    // Room for two strings, so the third Put has to drop one.
    CXTextCache cache(2);
    pf::Bitmap bitmap;
    cache.Put("a", textures->addBitmap("a", bitmap));
    cache.Put("b", textures->addBitmap("b", bitmap));
    pf::Texture* found = nullptr;
    // A lookup counts as use. Without this call "a" would be the older entry and would be dropped
    // in place of "b".
    ASSERT_TRUE(cache.Find("a", found));  // "a" is now the most recent
    EXPECT_EQ(found->key, "a");
    cache.Put("c", textures->addBitmap("c", bitmap));
    EXPECT_EQ(textures->removed, std::vector<std::string>{"b"});
    EXPECT_FALSE(cache.Find("b", found));
    EXPECT_TRUE(cache.Find("c", found));

    // A failed rendering is remembered too, so it is not retried each frame.
    cache.Put("bad", nullptr);
    // True with a null texture means known to have failed; false means not tried yet. Callers need
    // both answers.
    ASSERT_TRUE(cache.Find("bad", found));
    EXPECT_EQ(found, nullptr);
    // "bad" took the place of "a", because "c" had just been looked up. A failed entry fills a
    // place like any other.
    EXPECT_EQ(cache.Size(), 2u);
    // The entries are now "c" and the null one, so clearing has to cope with an entry that has no
    // texture.
    cache.Clear();
    EXPECT_TRUE(textures->live.empty());
}

// The system font over the packaged TrueType file of the data folder.
class SystemFont : public rtest::GLFrame {
protected:
    SystemFont()
        : GLFrame(1280, 720, std::make_unique<pf::TtfTextRasterizer>(m_data)) {}
    void SetUp() override {
        GLFrame::SetUp();
        // A skip inside the base SetUp returns from that function only, so it is checked here
        // before a font is created.
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(RUMBOLAX_TEST_DATA_DIR) + "/" + CXSystemFont::kFontFile))
            GTEST_SKIP() << "the data folder has no " << CXSystemFont::kFontFile << " (run the asset generator)";
        m_font = std::make_unique<CXSystemFont>();
        ASSERT_TRUE(m_font->IsReady());
    }
    // The font is released here, before any part of the fixture is destroyed.
    void TearDown() override { m_font.reset(); }

    // Pixels of the box brighter than 200 and darker than 20 (fill and outline).
    std::pair<int, int> Count(int x0, int y0, int x1, int y1) const {
        int bright = 0, dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // One channel is enough: the counted text is white and the clear colour 100 lies
                // between the two limits, so an untouched area yields (0, 0).
                const int r = At(x, y)[0];
                bright += r > 200 ? 1 : 0;
                dark += r < 20 ? 1 : 0;
            }
        return {bright, dark};
    }

    // Static because the base class constructor already receives a rasterizer built on it, at
    // which time ordinary members do not exist yet.
    static inline pf::DirFileSystem m_data{RUMBOLAX_TEST_DATA_DIR, RUMBOLAX_TEST_DATA_DIR};
    std::unique_ptr<CXSystemFont> m_font;
};

TEST_F(SystemFont, KoreanTextIsDrawnWithFillAndOutline) {
    Clear(100);
    m_font->DrawString("안녕하세요", {640, 360}, 40, {255, 255, 255}, TextHAlignment::CENTER, TextVAlignment::CENTER,
                       nullptr);
    EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 2u);  // the clear and one quad for the string
    Read();
    const auto [bright, dark] = Count(520, 320, 760, 400);
    EXPECT_GT(bright, 200);
    EXPECT_GT(dark, 100);
    // Centred: nothing far to the left or right of the anchor.
    EXPECT_EQ(Count(0, 0, 500, 720), std::make_pair(0, 0));
    EXPECT_EQ(Count(780, 0, 1280, 720), std::make_pair(0, 0));
}

TEST_F(SystemFont, AnchorsFollowTheAlignments) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool rightOfX, belowY;  // where the text lies relative to (640, 360)
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, true, true},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, false, false},
        {TextHAlignment::LEFT, TextVAlignment::BOTTOM, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << " " << static_cast<int>(c.v));
        Clear(100);
        m_font->DrawString("Rumbolax", {640, 360}, 30, {255, 255, 255}, c.h, c.v, nullptr);
        Read();
        // Only the bright fill is compared, so a dark outline reaching across the anchor line does
        // not upset the result.
        const int left = Count(0, 0, 640, 720).first, right = Count(640, 0, 1280, 720).first;
        const int above = Count(0, 0, 1280, 360).first, below = Count(0, 360, 1280, 720).first;
        EXPECT_EQ(right > 0, c.rightOfX);
        EXPECT_EQ(left > 0, !c.rightOfX);
        EXPECT_EQ(below > 0, c.belowY);
        EXPECT_EQ(above > 0, !c.belowY);
    }
}

TEST_F(SystemFont, NothingIsDrawnForEmptyTextZeroSizeOrAClearFade) {
    XRenderDESC fade{};
    // Only the blend mode is set; the alpha stays as initialised, and the pixels below must show
    // no text with it.
    fade.m_iBlend = 4;
    Clear(100);
    // Clear itself draws a quad, so the count restarts after it.
    CXRenderPipeline::ResetStats();
    m_font->DrawString("", {640, 360}, 40, {255, 255, 255}, TextHAlignment::CENTER, TextVAlignment::CENTER, nullptr);
    m_font->DrawString("text", {640, 360}, 0, {255, 255, 255}, TextHAlignment::CENTER, TextVAlignment::CENTER,
                       nullptr);
    // Checked before the faded draw, which is judged by its pixels alone and may submit a quad.
    EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 0u);
    m_font->DrawString("text", {640, 360}, 40, {255, 255, 255}, TextHAlignment::CENTER, TextVAlignment::CENTER,
                       &fade);
    Read();
    EXPECT_EQ(Count(0, 0, 1280, 720), std::make_pair(0, 0));
}

TEST_F(SystemFont, RepeatedStringsReuseTheirTexture) {
    // Taken as a baseline, so textures that exist before the first string do not matter.
    const size_t before = m_images->size();
    for (int frame = 0; frame < 3; ++frame) {
        m_font->DrawString("Score", {100, 100}, 24, {255, 255, 0}, TextHAlignment::LEFT, TextVAlignment::TOP,
                           nullptr);
        m_font->DrawString("Score", {100, 200}, 32, {255, 255, 0}, TextHAlignment::LEFT, TextVAlignment::TOP,
                           nullptr);
    }
    // The size is part of what identifies a rendering: one text at 24 and at 32 makes two entries,
    // however often both are drawn.
    EXPECT_EQ(m_font->Cache().Size(), 2u);
    EXPECT_EQ(m_images->size(), before + 2);
    // Three rounds of two strings; reuse saves textures, not quads. No Clear is called here, as it
    // would add one.
    EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 6u);
}

}  // namespace
