// The batched pipeline on small hand-made frames: the same pixels as drawing
// quad by quad, the draw calls runs should give, the quads it may leave out,
// and queued quads keeping the texture pixels they were submitted with.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/TexelOpacity.h"
#include "render/CXRender2D.h"
#include "render/CXRenderDevice.h"
#include "render/CXRenderPipeline.h"
#include "render/CXSpriteData.h"
#include "render/CXTextureLoader.h"
#include "render_gl_support.h"

namespace {

using rtest::Rgba;

// Straight-alpha pixels filled row band by row band.
struct RowBand {
    int fromY, toY;  // [fromY, toY)
    Rgba colour;
};
pf::Bitmap RowBitmap(int w, int h, const std::vector<RowBand>& bands) {
    pf::Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (const RowBand& band : bands)
        for (int y = band.fromY; y < band.toY && y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    b.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<unsigned char>(band.colour[c]);
    return b;
}

TEST(TexelOpacity, RectanglesAreAnsweredByTheBlocksTheyTouch) {
    // 32 x 32 opaque, one translucent texel at (20, 5), a blank last row of blocks.
    pf::Bitmap b = RowBitmap(32, 32, {{0, 24, {9, 9, 9, 255}}});
    b.rgba[(5 * 32 + 20) * 4 + 3] = 254;
    const auto opacity = pf::TexelOpacity::Scan(b.rgba, 32, 32);
    ASSERT_NE(opacity, nullptr);
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool opaque, blank;
    };
    const Case cases[] = {
        {"left of the texel's block", 0, 0, 16, 24, true, false},
        {"reaching into its block", 0, 0, 17, 24, false, false},
        {"below its block", 16, 8, 32, 24, true, false},
        {"the blank rows", 0, 24, 32, 32, false, true},
        {"one row above them", 0, 23, 32, 32, false, false},
        {"clamped to the image", -5, -5, 8, 8, true, false},
        {"empty", 4, 4, 4, 9, false, false},
        {"wholly outside", 40, 0, 50, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opacity->Opaque(c.x0, c.y0, c.x1, c.y1), c.opaque);
        EXPECT_EQ(opacity->Blank(c.x0, c.y0, c.x1, c.y1), c.blank);
    }
    EXPECT_EQ(pf::TexelOpacity::Scan(b.rgba, 31, 32), nullptr);  // size does not match the bytes
}

class BatchDraw : public rtest::GLFrame {
protected:
    BatchDraw() : GLFrame(640, 360) {}
    ~BatchDraw() override {
        CXRenderPipeline::SetBatching(true);
        for (_MyBitmap* b : m_owned) CXTextureLoader::FreeMyBitmap(b);
    }
    _MyBitmap* Image(const std::string& name, const pf::Bitmap& bitmap) {
        m_images->images[name + ".png"] = bitmap;
        _MyBitmap* loaded = CXTextureLoader::Load(name, -1);
        m_owned.push_back(loaded);
        return loaded;
    }
    // Draws `scene` with batching as given over a mid grey; the frame's pixels.
    std::vector<unsigned char> Frame(bool batching, const std::function<void()>& scene) {
        CXRenderPipeline::SetBatching(batching);
        Clear(90);
        CXRenderPipeline::ResetStats();
        scene();
        Read();
        CXRenderDevice::OnEndClip();
        return m_pixels;
    }
    static void Sprite(_MyBitmap* image, float x, float y, float w, float h, int mode = 0) {
        XRenderDESC desc{};
        desc.m_pBitmap = image;
        desc.m_iBlend = mode;
        CXRender2D::DrawSprite(x, y, w, h, 0, 0, static_cast<float>(image->Width()),
                               static_cast<float>(image->Height()), &desc, PVRTVec3());
    }
    std::vector<_MyBitmap*> m_owned;
};

TEST_F(BatchDraw, ScenesDrawTheSamePixelsAsQuadByQuadInFewerCalls) {
    _MyBitmap* opaque = Image("opaque", RowBitmap(16, 16, {{0, 16, {200, 40, 40, 255}}}));
    _MyBitmap* glass = Image("glass", RowBitmap(16, 16, {{0, 16, {40, 200, 40, 128}}}));
    // Blank on top, a soft edge, opaque below: a background band.
    _MyBitmap* band = Image("band", RowBitmap(64, 256, {{96, 128, {30, 60, 200, 100}}, {128, 256, {30, 60, 200, 255}}}));
    struct Case {
        const char* name;
        std::function<void()> scene;
        unsigned drawCalls;  // batched
        bool someSkipped;    // batched: quads left out
    };
    const Case cases[] = {
        {"one texture, one call",
         [&] {
             for (int i = 0; i < 20; ++i) Sprite(glass, 10.0f + 30.0f * i, 40, 24, 24);
         },
         1, false},
        {"textures alternating, a call each",
         [&] {
             for (int i = 0; i < 6; ++i) Sprite(i % 2 ? glass : opaque, 10.0f + 30.0f * i, 40, 24, 24);
         },
         6, false},
        {"a blend mode or a clip starts a run",
         [&] {
             Sprite(glass, 10, 40, 24, 24);
             Sprite(glass, 40, 40, 24, 24, 1);
             CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 300, 300));
             Sprite(glass, 70, 40, 24, 24, 1);
         },
         3, false},
        {"off the frame, outside the clip and a clear fade step are left out",
         [&] {
             Sprite(glass, -200, 40, 24, 24);
             Sprite(glass, 10, 40, 24, 24, 4);
             CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 100, 100));
             Sprite(glass, 500, 500, 24, 24);
             Sprite(glass, 90, 90, 24, 24);  // straddles the clip's corner: drawn
         },
         1, true},
        {"a tall band: blank rows left out, opaque rows unblended",
         [&] { Sprite(band, 100, 0, 640, 720); }, 2, false},
        {"what an opaque quad covers later is not drawn before it",
         [&] {
             Sprite(glass, 300, 300, 40, 40);
             Sprite(opaque, 0, 0, 1280, 720);
         },
         1, true},
        {"rotated and mirrored quads over an opaque one",
         [&] {
             Sprite(opaque, 100, 100, 200, 200);
             XRenderDESC desc{};
             desc.m_pBitmap = glass;
             desc.m_iFlip = 1;
             CXRender2D::DrawSprite(150, 150, 100, 60, 0, 0, 16, 16, &desc, PVRTVec3(20, 0, 33));
         },
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> plain = Frame(false, c.scene);
        const XRenderStats plainStats = CXRenderPipeline::Stats();
        const std::vector<unsigned char> batched = Frame(true, c.scene);
        const XRenderStats stats = CXRenderPipeline::Stats();
        EXPECT_TRUE(plain == batched);
        EXPECT_EQ(stats.m_nQuads, plainStats.m_nQuads);
        EXPECT_EQ(plainStats.m_nDrawCalls, plainStats.m_nQuads);
        EXPECT_EQ(stats.m_nDrawCalls, c.drawCalls);
        EXPECT_EQ(stats.m_nSkipped > 0, c.someSkipped);
    }
}

TEST_F(BatchDraw, QueuedQuadsKeepThePixelsTheirTextureHadWhenSubmitted) {
    pf::TextureCache& cache = *pf::Director::get().services().textures;
    const pf::Bitmap red = RowBitmap(8, 8, {{0, 8, {255, 0, 0, 255}}});
    const pf::Bitmap blue = RowBitmap(8, 8, {{0, 8, {0, 0, 255, 255}}});
    pf::Texture* texture = cache.addBitmap("swap", red);
    ASSERT_NE(texture, nullptr);
    _MyBitmap bitmap;
    bitmap.m_pTexture = texture;
    Clear(0);
    Sprite(&bitmap, 0, 0, 100, 100);
    cache.addBitmap("swap", blue);  // same key: same texture, new pixels
    Sprite(&bitmap, 200, 0, 100, 100);
    Read();
    EXPECT_TRUE(Near(At(25, 25), {255, 0, 0}));
    EXPECT_TRUE(Near(At(125, 25), {0, 0, 255}));
    bitmap.m_pTexture = nullptr;
}

}  // namespace
