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
    // The bands may overlap: RowBitmap fills them in list order, so a later band overwrites an
    // earlier one. Rows past the image's height are cut off, but fromY is used as given and must
    // not be negative.
    int fromY, toY;  // [fromY, toY)
    Rgba colour;
};
// Starts from zeroed bytes, so rows that no band covers stay blank: no colour and no alpha. An
// empty band list gives a wholly blank image to draw into by hand.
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

TEST(TexelOpacity, SmallRectanglesAreAnsweredTexelByTexelLargeOnesByBlocks) {
    // 300 x 300 opaque, a translucent texel at (20, 5) and a clear one at
    // (130, 250), blank rows from 290 on, and a blank texel at (70, 3) in a
    // row that holds nothing else blank. A row is 5 words of 64 texels.
    pf::Bitmap b = RowBitmap(300, 300, {{0, 290, {9, 9, 9, 255}}});
    // One step below 255, so the texel is neither opaque nor blank. The byte is (5 * 300 + 20) * 4
    // + 3 = 6083, the alpha of column 20 in row 5.
    b.rgba[(5 * 300 + 20) * 4 + 3] = 254;
    // Clears the alpha alone and leaves the colour at 9, unlike the blank texel below, which loses
    // all four bytes.
    b.rgba[(250 * 300 + 130) * 4 + 3] = 0;
    for (int c = 0; c < 4; ++c) b.rgba[(3 * 300 + 70) * 4 + c] = 0;
    const auto opacity = pf::TexelOpacity::Scan(b.rgba, 300, 300);
    ASSERT_NE(opacity, nullptr);
    // Rectangles are half-open, so 20, 5, 21, 6 is the single texel (20, 5). Both answers can be
    // false, for a mixed rectangle as well as for one with no texels in it.
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool opaque, blank;
    };
    // Blocks are 8 x 8. Columns 0 to 19 stop short of the texel at 20 but cut its block, 16 to 23,
    // so a small rectangle has to be settled by texels. The large one from row 6 misses row 5 as
    // well, yet is expected to be refused, because its first block row still holds that texel.
    // Starting at row 8 leaves that block row out and gives a yes.
    const Case cases[] = {
        {"left of the texel's block", 0, 0, 16, 24, true, false},
        {"up to the texel, sharing its block", 0, 0, 20, 24, true, false},
        {"the texel itself", 20, 5, 21, 6, false, false},
        {"just right of it", 21, 0, 40, 8, true, false},
        {"the blank texel alone", 70, 3, 71, 4, false, true},
        {"the blank texel and its neighbour", 70, 3, 72, 4, false, false},
        {"across words, beside the clear texel", 60, 240, 130, 260, true, false},
        {"across words, over it", 60, 240, 131, 260, false, false},
        {"the blank rows", 0, 290, 300, 300, false, true},
        {"one row above them", 0, 289, 300, 300, false, false},
        {"too big to check texel by texel: the blocks' no stands", 0, 6, 300, 240, false, false},
        {"as big, clear of the odd texels' blocks", 0, 8, 300, 240, true, false},
        {"clamped to the image", -5, -5, 8, 8, true, false},
        {"empty", 4, 4, 4, 9, false, false},
        {"wholly outside", 340, 0, 350, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opacity->Opaque(c.x0, c.y0, c.x1, c.y1), c.opaque);
        // Asked for each case along with Opaque, so a rectangle with no texels must not pass as
        // blank either.
        EXPECT_EQ(opacity->Blank(c.x0, c.y0, c.x1, c.y1), c.blank);
    }
    EXPECT_EQ(pf::TexelOpacity::Scan(b.rgba, 299, 300), nullptr);  // size does not match the bytes

    // No 8 x 8 block opaque, yet single rows of texels are.
    const pf::Bitmap stripes = RowBitmap(16, 16, {{0, 16, {9, 9, 9, 128}}, {4, 5, {9, 9, 9, 255}}});
    // The second band overwrites row 4 of the first, leaving one opaque row among rows at alpha
    // 128. Blocks alone would answer no to everything here, so the yes for row 4 has to come from
    // its texels.
    const auto striped = pf::TexelOpacity::Scan(stripes.rgba, 16, 16);
    ASSERT_NE(striped, nullptr);
    EXPECT_TRUE(striped->Opaque(0, 4, 16, 5));
    // One row more takes in row 5 at alpha 128, which is enough to lose the yes.
    EXPECT_FALSE(striped->Opaque(0, 4, 16, 6));
    EXPECT_FALSE(striped->Blank(0, 0, 16, 16));
}

// Every texel its own colour and alpha (a few fully opaque or clear), so a
// texel read from the wrong place or blended with a neighbour shows.
pf::Bitmap NoiseBitmap(int w, int h) {
    pf::Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.resize(static_cast<size_t>(w) * h * 4);
    // A fixed seed gives the same picture in each run, so a mismatch can be reproduced.
    unsigned state = 12345;
    for (unsigned char& c : b.rgba) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after short
        // periods and would show as a pattern.
        c = static_cast<unsigned char>(state >> 16);
    }
    // Starts at the first alpha byte and steps 20 bytes, which is five texels. Texel 0 turns
    // clear, 5 opaque, 10 clear, and so on, by whether the texel's index is odd.
    for (size_t i = 3; i < b.rgba.size(); i += 4 * 5) b.rgba[i] = (i / 4) % 2 ? 255 : 0;
    return b;
}

// Draws a scene with batching on or off and hands back its pixels, so a test can compare the two.
// Images made through Image() live until the fixture ends.
class BatchDraw : public rtest::GLFrame {
protected:
    // Half the 1280 x 720 design size in both directions, so design positions and sizes are halved
    // on the frame: a sprite 24 wide covers 12 pixels.
    BatchDraw() : GLFrame(640, 360) {}
    ~BatchDraw() override {
        // The switch is shared by the whole process, so it is put back on for the tests that
        // follow. This body runs before the base class lets go of GL and the services, so the
        // images are freed while both still exist.
        CXRenderPipeline::SetBatching(true);
        for (_MyBitmap* b : m_owned) CXTextureLoader::FreeMyBitmap(b);
    }
    _MyBitmap* Image(const std::string& name, const pf::Bitmap& bitmap) {
        // Registered before the load, because TestImages returns null for a file it does not know.
        // The pixels are given with straight alpha and premultiplied there.
        m_images->images[name + ".png"] = bitmap;
        _MyBitmap* loaded = CXTextureLoader::Load(name, -1);
        m_owned.push_back(loaded);
        return loaded;
    }
    // Draws `scene` with batching as given over a mid grey; the frame's pixels.
    std::vector<unsigned char> Frame(bool batching, const std::function<void()>& scene) {
        CXRenderPipeline::SetBatching(batching);
        Clear(90);
        // Reset after the grey has been submitted, so the counts a case expects are those of its
        // scene alone. They stay readable until the next Frame() call resets them.
        CXRenderPipeline::ResetStats();
        scene();
        Read();
        // Some scenes leave a clip open. It is ended here so that the next frame's grey covers
        // everything.
        CXRenderDevice::OnEndClip();
        return m_pixels;
    }
    // Uses the whole image as source, at design coordinates. The cases rely on mode 1 drawing at
    // half alpha and mode 4 being a fade step that shows nothing.
    static void Sprite(_MyBitmap* image, float x, float y, float w, float h, int mode = 0, int flip = 0) {
        XRenderDESC desc{};
        desc.m_pBitmap = image;
        desc.m_iBlend = mode;
        desc.m_iFlip = flip;
        CXRender2D::DrawSprite(x, y, w, h, 0, 0, static_cast<float>(image->Width()),
                               static_cast<float>(image->Height()), &desc, PVRTVec3());
    }
    static void Rect(float x, float y, float w, float h, PVRTVec4 colour) {
        CXRender2D::DrawRect(x, y, w, h, colour, nullptr);
    }
    std::vector<_MyBitmap*> m_owned;
};

TEST_F(BatchDraw, ScenesDrawTheSamePixelsAsQuadByQuadInFewerCalls) {
    _MyBitmap* opaque = Image("opaque", RowBitmap(16, 16, {{0, 16, {200, 40, 40, 255}}}));
    _MyBitmap* glass = Image("glass", RowBitmap(16, 16, {{0, 16, {40, 200, 40, 128}}}));
    // Blank on top, a soft edge, opaque below: a background band.
    _MyBitmap* band = Image("band", RowBitmap(64, 256, {{96, 128, {30, 60, 200, 100}}, {128, 256, {30, 60, 200, 255}}}));
    _MyBitmap* noise = Image("noise", NoiseBitmap(16, 16));
    // A hill line: the left half's ground starts lower than the right's, so a
    // copy showing only its left half has cuts of its own.
    pf::Bitmap hillsBitmap = RowBitmap(64, 256, {});
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 64; ++x) {
            // The left half is soft from row 96 and opaque from 128, the right half soft from 64
            // and opaque from 160. Over the full width, then, just rows 0 to 63 are blank and 160
            // to 255 opaque.
            const int soft = x < 32 ? 96 : 64, ground = x < 32 ? 128 : 160;
            const int alpha = y >= ground ? 255 : y >= soft ? 120 : 0;
            unsigned char* p = &hillsBitmap.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = 40, p[1] = 150, p[2] = 60, p[3] = static_cast<unsigned char>(alpha);
            if (alpha == 0) p[0] = p[1] = p[2] = 0;
        }
    _MyBitmap* hills = Image("hills", hillsBitmap);
    // An opaque 16 x 16 cell between clear columns, in 8 x 8 blocks it shares
    // with them: a tile of an atlas, drawn from one texel inside its edge.
    _MyBitmap* atlas = Image("atlas", rtest::bandedBitmap(24, 16, {{4, 20, {120, 90, 30, 255}}}));
    // Reads columns 5 to 18 and rows 1 to 14 of a cell that fills columns 4 to 19 and rows 0 to
    // 15. Bilinear sampling at the edge reaches half a texel further and still finds opaque
    // texels.
    auto tile = [atlas](float x, float y) {
        XRenderDESC desc{};
        desc.m_pBitmap = atlas;
        CXRender2D::DrawSprite(x, y, 40, 40, 5, 1, 14, 14, &desc, PVRTVec3());
    };
    // The frame is half the design size: a 16-texel image drawn 32 wide is
    // one texel a frame pixel, and an even design position a whole pixel.
    constexpr float kOffGrid = 2.0f / 1024.0f;  // design pixels: 1/1024 of a frame pixel
    const PVRTVec4 white(1, 1, 1, 1), red(1, 0, 0, 1);
    // The expected numbers hold for the batched frame. The unbatched one is checked by fixed rules
    // in the loop: a call a quad, and nothing sampled nearest.
    struct Case {
        const char* name;
        std::function<void()> scene;
        unsigned drawCalls;  // batched
        bool someSkipped;    // batched: quads left out
        unsigned nearest;    // batched: quads sampled nearest
    };
    const Case cases[] = {
        {"one texture, one call",
         [&] {
             for (int i = 0; i < 20; ++i) Sprite(glass, 10.0f + 30.0f * i, 40, 24, 24);
         },
         1, false, 0},
        {"textures alternating side by side: a call a texture",
         [&] {
             // Steps of 30 leave a gap between quads 24 wide, so no two share a pixel and they can
             // be grouped by texture without changing the picture.
             for (int i = 0; i < 6; ++i) Sprite(i % 2 ? glass : opaque, 10.0f + 30.0f * i, 40, 24, 24);
         },
         2, false, 0},
        {"textures alternating, each over the one before: a call each",
         [&] {
             // Steps of 10 make neighbours overlap, so regrouping by texture would change which
             // one ends up on top.
             for (int i = 0; i < 6; ++i) Sprite(i % 2 ? glass : opaque, 10.0f + 10.0f * i, 40, 24, 24);
         },
         6, false, 0},
        {"a blend mode or a clip that cuts the quad starts a run",
         [&] {
             Sprite(glass, 10, 40, 24, 24);
             Sprite(glass, 40, 40, 24, 24, 1);
             CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 80, 300));
             // Spans 70 to 94 and is cut by the clip's edge at 80, so it cannot share a call with
             // quads drawn without that clip.
             Sprite(glass, 70, 40, 24, 24, 1);
         },
         3, false, 0},
        {"quads wholly inside their clips join a run under another clip, or none",
         [&] {
             Sprite(glass, 10, 40, 24, 24);
             CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 300, 300));
             Sprite(glass, 40, 40, 24, 24);
             CXRenderDevice::OnBeginClip(PVRTVec4(30, 30, 100, 100));
             // Lies wholly inside its clip, which therefore changes no pixel of it, and the quad
             // can be drawn as if there were none.
             Sprite(glass, 70, 40, 24, 24);
             CXRenderDevice::OnEndClip();
             Sprite(glass, 100, 40, 24, 24);
         },
         1, false, 0},
        {"off the frame, outside the clip and a clear fade step are left out",
         [&] {
             Sprite(glass, -200, 40, 24, 24);
             Sprite(glass, 10, 40, 24, 24, 4);
             CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 100, 100));
             Sprite(glass, 500, 500, 24, 24);
             Sprite(glass, 90, 90, 24, 24);  // straddles the clip's corner: drawn
         },
         1, true, 0},
        {"a tall band among enough quads for a call of its own: blank rows left out, opaque rows unblended",
         [&] {
             Sprite(band, 100, 0, 640, 720);
             // With the band this makes 30 quads, as do the two hills and 28 quads further down.
             // The number matters: the same band alone goes out in one call.
             for (int i = 0; i < 29; ++i) Sprite(glass, 10.0f + 40.0f * (i % 15), 500.0f + 40.0f * (i / 15), 24, 24);
         },
         3, false, 0},
        {"a tall band with too few quads for that: its opaque rows drawn blended with its soft ones",
         [&] { Sprite(band, 100, 0, 640, 720); }, 1, false, 0},
        {"a tall band at half alpha: its opaque rows blend like the others, in the same band",
         [&] { Sprite(band, 100, 0, 640, 720, 1); }, 1, false, 0},
        {"a narrow tall band: too few blank and opaque pixels to pay for cuts, one quad",
         [&] { Sprite(band, 100, 0, 160, 720); }, 1, false, 0},
        {"what an opaque quad covers later is not drawn before it",
         [&] {
             Sprite(glass, 300, 300, 40, 40);
             // Covers the whole frame and is opaque, so the glass quad queued before it cannot
             // show and is dropped.
             Sprite(opaque, 0, 0, 1280, 720);
         },
         1, true, 0},
        {"rotated and mirrored quads over an opaque one",
         [&] {
             Sprite(opaque, 100, 100, 200, 200);
             XRenderDESC desc{};
             desc.m_pBitmap = glass;
             desc.m_iFlip = 1;
             CXRender2D::DrawSprite(150, 150, 100, 60, 0, 0, 16, 16, &desc, PVRTVec3(20, 0, 33));
         },
         2, false, 0},
        {"pixel-exact quads sampled nearest, mirrored or a little off the grid too",
         [&] {
             Sprite(noise, 20, 40, 32, 32);
             Sprite(noise, 60, 40, 32, 32, 0, 1);
             // The shift is 1/1024 of a frame pixel, small enough that the quad still counts as
             // exact and is sampled nearest.
             Sprite(noise, 100 + kOffGrid, 40 - kOffGrid, 32, 32);
         },
         1, false, 3},
        {"between pixels or scaled: bilinear; an exact quad joins such a run",
         [&] {
             Sprite(noise, 20.6f, 40, 32, 32);
             Sprite(noise, 60, 40.6f, 32, 32);
             Sprite(noise, 100, 40, 48, 48);
             // Exact by itself, but not counted as nearest: at texel centres bilinear sampling
             // gives the texel itself, so it can stay in the bilinear run.
             Sprite(noise, 160, 40, 32, 32);
         },
         1, false, 0},
        {"a bilinear quad after an exact one starts a run",
         [&] {
             Sprite(noise, 20, 40, 32, 32);
             Sprite(noise, 60.6f, 40, 32, 32);
         },
         2, false, 1},
        {"white quads drawn without their colour, a tinted one after them starts a run",
         [&] {
             Rect(10, 10, 100, 50, white);
             Rect(30, 20, 100, 50, red);
             // White can be drawn with a colour as well, so this quad joins the red one's run
             // instead of starting a third.
             Rect(50, 30, 100, 50, white);
             Rect(70, 40, 100, 50, red);
         },
         2, false, 0},
        {"opaque quads side by side, of different heights, hide the rows they share",
         [&] {
             // Covers rows 300 to 400. The opaque quads below cover 250 to 450 and 280 to 420,
             // each over part of the width, so it is hidden only if their shared rows, 280 to 420,
             // are taken together.
             Sprite(glass, 0, 300, 1280, 100);
             Sprite(opaque, 0, 250, 700, 200);
             Sprite(opaque, 700, 280, 580, 140);
         },
         1, true, 0},
        {"copies of a tall layer side by side, the second mostly out of view, among other quads: a call a band",
         [&] {
             // Frame pixels 195.5 to 515.5 and 515.5 to 835.5: the edge
             // between them through a column of pixel centres.
             Sprite(hills, 391, 0, 640, 720);
             // The frame ends at design x 1280, so 249 of its 640 units show, about 25 of 64
             // texels. That is left half only, whose own cuts would be 96 and 128, yet it has to
             // share the first copy's bands to keep to three calls.
             Sprite(hills, 1031, 0, 640, 720);
             for (int i = 0; i < 28; ++i) Sprite(glass, 10.0f + 40.0f * (i % 15), 500.0f + 40.0f * (i / 15), 24, 24);
         },
         3, false, 0},
        {"copies of a tall layer with cuts of their own (a left quarter, then a right one shown), alone: the "
         "cuts both hold, the opaque rows drawn with the soft ones",
         [&] {
             // Shows its left 160 units, and the next copy its right 160. Cuts that suit both are
             // the cautious ones: blank above row 64, opaque from row 160.
             Sprite(hills, 1120, 0, 640, 720);
             Sprite(hills, -480, 0, 640, 720);
         },
         1, false, 0},
        {"tiles between pixels, side by side and stacked, hide what is under them",
         [&] {
             // Rows 100 to 300 lie under tiles running from 80.6 to 360.6, and 33 columns from
             // -10.6 reach 1309.4, past the frame's edge. No single tile hides this quad, so their
             // cover has to be joined without gaps.
             Sprite(glass, 0, 100, 1280, 200);
             for (int row = 0; row < 7; ++row)
                 for (int col = 0; col < 33; ++col) tile(-10.6f + 40.0f * col, 80.6f + 40.0f * row);
         },
         1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> plain = Frame(false, c.scene);
        // Copied before the second Frame() call, which resets the counts.
        const XRenderStats plainStats = CXRenderPipeline::Stats();
        const std::vector<unsigned char> batched = Frame(true, c.scene);
        const XRenderStats stats = CXRenderPipeline::Stats();
        // Compares exactly, with no tolerance, so a rounding difference in a single channel fails
        // the case.
        EXPECT_TRUE(plain == batched);
        // Counts what was submitted: cutting a quad into bands must not change it.
        EXPECT_EQ(stats.m_nQuads, plainStats.m_nQuads);
        EXPECT_EQ(plainStats.m_nDrawCalls, plainStats.m_nQuads);
        EXPECT_EQ(stats.m_nDrawCalls, c.drawCalls);
        EXPECT_EQ(stats.m_nSkipped > 0, c.someSkipped);
        EXPECT_EQ(stats.m_nNearest, c.nearest);
        // The unbatched frame has no nearest sampling, so equal pixels above also show that
        // choosing it changed nothing.
        EXPECT_EQ(plainStats.m_nNearest, 0u);
    }
}

TEST_F(BatchDraw, OpaqueQuadsGoFirstUnblendedWhenTheyShareNoPixelWithEarlierBlendedOnes) {
    // An atlas: an opaque cell over a translucent one, each drawn from one
    // texel inside its edge, 16 x 16 texels a cell drawn 40 x 40.
    _MyBitmap* cells = Image("cells", RowBitmap(16, 32, {{0, 16, {200, 40, 40, 255}}, {16, 32, {40, 40, 200, 128}}}));
    // Picks the cell by source row: rows 1 to 14 for the opaque one, 17 to 30 for the translucent.
    // Both come from one texture, so a second call in these cases comes from blending, not from a
    // texture change.
    auto cell = [cells](float x, float y, bool opaque) {
        XRenderDESC desc{};
        desc.m_pBitmap = cells;
        CXRender2D::DrawSprite(x, y, 40, 40, 1, opaque ? 1.0f : 17.0f, 14, 14, &desc, PVRTVec3());
    };
    struct Case {
        const char* name;
        std::function<void()> scene;
        unsigned drawCalls, opaque;  // batched
    };
    const Case cases[] = {
        {"a row of cells, translucent first", [&] {
             for (int i = 0; i < 6; ++i) cell(10.0f + 40.0f * i, 100, i % 2 == 1);
         }, 2, 3},
        {"side by side between pixels", [&] {
             // Neighbours share an edge at a fractional position, 5.15 + 20 * i on the frame. A
             // pixel centre falls on one side of it, so no pixel is drawn by both and the opaque
             // cells may still go first.
             for (int i = 0; i < 6; ++i) cell(10.3f + 40.0f * i, 100.7f, i % 2 == 1);
         }, 2, 3},
        {"an opaque cell over a translucent one keeps its place", [&] {
             cell(10, 100, false);
             // Overlaps the translucent cell from x 30 to 50. Drawn first it would end up
             // underneath, so it stays in the blended run and is not counted as opaque.
             cell(30, 110, true);
         }, 1, 0},
        {"one pixel apart is apart", [&] {
             cell(10, 100, false);
             // The first cell ends at 50, so the gap of 2 design units is one frame pixel.
             cell(52, 100, true);
         }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> plain = Frame(false, c.scene);
        const std::vector<unsigned char> batched = Frame(true, c.scene);
        const XRenderStats stats = CXRenderPipeline::Stats();
        EXPECT_TRUE(plain == batched);
        EXPECT_EQ(stats.m_nDrawCalls, c.drawCalls);
        EXPECT_EQ(stats.m_nOpaque, c.opaque);
    }
}

// Relies on batching being on, so that the first sprite can still be waiting in the queue when its
// texture's pixels are replaced.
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
    // Comes between the two submissions on purpose: if the first quad were drawn with whatever the
    // texture holds at the end, both would come out blue.
    cache.addBitmap("swap", blue);  // same key: same texture, new pixels
    Sprite(&bitmap, 200, 0, 100, 100);
    Read();
    // The sprites cover frame pixels 0 to 50 and 100 to 150, so both lookups land in the middle of
    // one. Near() compares red, green and blue and ignores alpha.
    EXPECT_TRUE(Near(At(25, 25), {255, 0, 0}));
    EXPECT_TRUE(Near(At(125, 25), {0, 0, 255}));
    // The texture belongs to the cache, so the local bitmap lets go of it before it goes out of
    // scope.
    bitmap.m_pTexture = nullptr;
}

}  // namespace
