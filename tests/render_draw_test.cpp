/*
 * Draws sprites and rectangles through CXRender2D into a real GL frame and compares single pixels
 * with colours worked out by hand. The sprite tests share a fixture that loads small generated
 * images and frees them afterwards; each case clears the frame, draws, calls Read() and then
 * probes with At(), which sees the pixels of the last Read(). In that fixture a design pixel is
 * one frame pixel, so probes use the coordinates passed to the draw. The later tests take a larger
 * frame, to check clip scaling, and a context made only after a first draw.
 */
#include <gtest/gtest.h>

#include "render/CXBlendMode.h"
#include "render/CXRender2D.h"
#include "render/CXRenderDevice.h"
#include "render/CXRenderPipeline.h"
#include "render/CXSpriteData.h"
#include "render/CXTextureLoader.h"
#include "render_gl_support.h"

namespace {

using rtest::Band;
using rtest::Rgba;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

class Draw : public rtest::GLFrame {
protected:
    // Registers an image and loads it as a caller-owned bitmap.
    _MyBitmap* Image(const std::string& name, const pf::Bitmap& bitmap) {
        // The image is registered under its file name but loaded without the extension, and it has
        // to be registered before Load looks for it.
        m_images->images[name + ".png"] = bitmap;
        _MyBitmap* loaded = CXTextureLoader::Load(name, -1);
        m_owned.push_back(loaded);
        return loaded;
    }
    // A derived destructor runs before its base's, so the bitmaps are freed while the GLFrame part
    // of the fixture still exists.
    ~Draw() override {
        for (_MyBitmap* b : m_owned) CXTextureLoader::FreeMyBitmap(b);
    }
    // 64 x 32: red, yellow, then green from x 32.
    _MyBitmap* Stripes() {
        return Image("stripes", rtest::bandedBitmap(64, 32, {{0, 16, kRed}, {16, 32, kYellow}, {32, 64, kGreen}}));
    }
    std::vector<_MyBitmap*> m_owned;
};

TEST_F(Draw, BlendModesColourAndBlendAsTheirTableSays) {
    _MyBitmap* grey = Image("grey", rtest::bandedBitmap(64, 64, {{0, 64, {200, 200, 200, 255}}}));
    struct Case {
        const char* name;
        int mode;
        PVRTVec4 colour;
        float alpha;
        Rgba want;  // over a background of 50
    };
    // Sprite colours run from 0 to 255, and the image is 200 over 50. Mode 2 multiplies the tinted
    // texel by itself: 200 * 200 / 255 = 157. Mode 3 adds 200 * 100 / 255 = 78 to 50. The fade
    // steps weigh the image by (mode - 4) / 15, so 10 gives 50 + 150 * 6 / 15 = 110 and 18 gives
    // 190. Modes 25 and -1 add the tinted texel without scaling it by alpha, and only the
    // background is dimmed: 200 + 50 * 127 / 255 = 225.
    const Case cases[] = {
        {"0 ignores the colour", 0, {255, 0, 0, 255}, 0, {200, 200, 200}},
        {"1 half alpha", 1, {255, 0, 0, 255}, 0, {125, 125, 125}},
        {"2 tints (source-colour blend)", 2, {255, 128, 0, 255}, 0, {157, 40, 0}},
        {"3 adds with m_fAlpha", 3, {0, 0, 0, 0}, 100, {128, 128, 128}},
        {"4 is the clear fade step", 4, {0, 0, 0, 0}, 0, {50, 50, 50}},
        {"10 fades to 6/15", 10, {0, 0, 0, 0}, 0, {110, 110, 110}},
        {"18 is the last fade step", 18, {0, 0, 0, 0}, 0, {190, 190, 190}},
        {"25 uses the colour over", 25, {0, 255, 255, 128}, 0, {25, 225, 225}},
        {"-1 uses the colour over", -1, {0, 255, 255, 128}, 0, {25, 225, 225}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(50);
        // Reset after the clear, so that the counts below belong to this one sprite.
        CXRenderPipeline::ResetStats();
        XRenderDESC desc{};
        desc.m_iBlend = c.mode;
        desc.m_vColor = c.colour;
        desc.m_fAlpha = c.alpha;
        desc.m_pBitmap = grey;
        CXRender2D::DrawSprite(100, 100, 64, 64, 0, 0, 64, 64, &desc, PVRTVec3());
        // One draw call, or none for a step that changes no pixel.
        EXPECT_EQ(CXRenderPipeline::Stats().m_nDrawCalls + CXRenderPipeline::Stats().m_nSkipped, 1u);
        // A quad counts as submitted even when it is skipped, as the clear fade step may be.
        EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 1u);
        Read();
        EXPECT_TRUE(Near(At(132, 132), c.want)) << At(132, 132)[0] << " " << At(132, 132)[1] << " " << At(132, 132)[2];
        EXPECT_TRUE(Near(At(170, 132), {50, 50, 50}));  // nothing outside the quad
    }
}

TEST_F(Draw, SolidRectanglesUseUnitColoursAndTheGivenMode) {
    struct Case {
        const char* name;
        PVRTVec4 colour;
        int mode;  // -1: no description
        Rgba want;  // over white
    };
    // Rectangle colours run from 0 to 1, unlike the sprite colours above: 0.2 comes out as 51.
    // Half-transparent blue over white keeps blue at 255 and halves the other two channels to 127.
    const Case cases[] = {
        {"half black fade", {0, 0, 0, 0.5f}, -1, {127, 127, 127}},
        {"opaque colour", {0.2f, 0.4f, 0.6f, 1.0f}, -1, {51, 102, 153}},
        {"additive mode 3 saturates", {1, 0, 0, 0.5f}, 3, {255, 255, 255}},
        {"mode 1 blends by alpha", {0, 0, 1, 0.5f}, 1, {127, 127, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(255);
        XRenderDESC desc{};
        desc.m_iBlend = c.mode;
        // A mode of -1 passes no description at all here, so the -1 stored in desc is not used by
        // that case.
        CXRender2D::DrawRect(10, 20, 100, 50, c.colour, c.mode < 0 ? nullptr : &desc);
        Read();
        EXPECT_TRUE(Near(At(60, 45), c.want)) << At(60, 45)[0] << " " << At(60, 45)[1] << " " << At(60, 45)[2];
        // y is down: rows 20 to 69, columns 10 to 109.
        EXPECT_TRUE(Near(At(60, 20), c.want));
        EXPECT_TRUE(Near(At(109, 69), c.want));
        EXPECT_TRUE(Near(At(60, 19), {255, 255, 255}));
        EXPECT_TRUE(Near(At(60, 70), {255, 255, 255}));
        EXPECT_TRUE(Near(At(110, 45), {255, 255, 255}));
    }
}

TEST_F(Draw, SourcePastTheTextureEdgeIsClippedWithoutShrinkingTheDestination) {
    XRenderDESC desc{};
    desc.m_pBitmap = Stripes();
    Clear(0);
    // Source x 16 to 80 reaches 16 past the right edge: 16 to 64 remain,
    // spread over all 128 destination pixels (yellow is their first third).
    CXRender2D::DrawSprite(100, 100, 128, 64, 16, 0, 64, 32, &desc, PVRTVec3());
    Read();
    EXPECT_TRUE(Near(At(102, 130), kYellow));
    // 48 texels over 128 pixels make yellow 16 * 128 / 48, about 43 pixels wide, ending near x
    // 143. Without the clipping it would end at 132, and this probe would miss it.
    EXPECT_TRUE(Near(At(138, 130), kYellow));
    EXPECT_TRUE(Near(At(148, 130), kGreen));
    // The quad still ends at x 228. Had the destination shrunk with the source, it would end at
    // 196 and this probe would be black.
    EXPECT_TRUE(Near(At(226, 130), kGreen));
    EXPECT_TRUE(Near(At(229, 130), {0, 0, 0}));
}

// Each case probes inside the moved stripes, and the turned and tilted ones also probe places the
// plain quad covers but the moved one must not. At 90 degrees the left end, red, goes to the top,
// so positive angles turn clockwise on screen.
TEST_F(Draw, FlipRotationAndTiltMoveTheQuad) {
    XRenderDESC desc{};
    desc.m_pBitmap = Stripes();
    struct Probe {
        int x, y;
        Rgba want;
    };
    struct Case {
        const char* name;
        int flip;
        PVRTVec3 rot;
        std::vector<Probe> probes;
    };
    // Destination (100, 100, 128, 64): red 100-132, yellow 132-164, green 164-228.
    const Case cases[] = {
        {"plain", 0, {}, {{110, 132, kRed}, {140, 132, kYellow}, {200, 132, kGreen}}},
        {"mirrored", 1, {}, {{110, 132, kGreen}, {180, 132, kYellow}, {220, 132, kRed}}},
        // A quarter turn about the centre (164, 132): x 132-196, y 68-196.
        {"turned 90", 0, {0, 0, 90}, {{164, 72, kRed}, {164, 150, kGreen}, {110, 132, {0, 0, 0}}}},
        // Tilted by 60 degrees: half the height about y 132 (116-148).
        {"tilted 60", 0, {60, 0, 0}, {{200, 118, kGreen}, {200, 112, {0, 0, 0}}, {200, 150, {0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0);
        // The description is shared by the cases, so the flip is set every time, also back to 0.
        desc.m_iFlip = c.flip;
        CXRender2D::DrawSprite(100, 100, 128, 64, 0, 0, 64, 32, &desc, c.rot);
        Read();
        for (const Probe& p : c.probes) EXPECT_TRUE(Near(At(p.x, p.y), p.want)) << p.x << ", " << p.y;
    }
}

TEST_F(Draw, ProjectionDepthMovesTowardOrAwayFromTheVanishingPoint) {
    _MyBitmap* grey = Image("white", rtest::bandedBitmap(8, 8, {{0, 8, {255, 255, 255, 255}}}));
    struct Case {
        const char* name;
        float z;
        PVRTVec4 rect;
        int insideX, insideY, outsideX, outsideY;
    };
    // Positions and sizes scale by 600 / z about (240, 0). At 1200, x 440 to 540 becomes 340 to
    // 390 and y 100 to 200 becomes 50 to 100. Depths of 0 and below are taken as 1, a scale of
    // 600, so a rectangle of half a pixel grows to 300 x 300, covering x 240 to 540. Each outside
    // probe lies just past the right edge.
    const Case cases[] = {
        {"600 changes nothing", 600, {440, 100, 100, 100}, 535, 195, 545, 150},
        {"1200 halves distances from (240, 0)", 1200, {440, 100, 100, 100}, 385, 95, 395, 75},
        {"0 acts as depth 1", 0, {240, 0, 0.5f, 0.5f}, 530, 290, 545, 150},
        {"negative acts as depth 1", -20, {240, 0, 0.5f, 0.5f}, 530, 290, 545, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0);
        XRenderDESC desc{};
        desc.m_pBitmap = grey;
        desc.m_bProj = 1;
        desc.m_fProjZ = c.z;
        CXRender2D::DrawSprite(c.rect.x, c.rect.y, c.rect.z, c.rect.w, 0, 0, 8, 8, &desc, PVRTVec3());
        Read();
        EXPECT_TRUE(Near(At(c.insideX, c.insideY), {255, 255, 255}));
        EXPECT_TRUE(Near(At(c.outsideX, c.outsideY), {0, 0, 0}));
    }
}

TEST_F(Draw, NothingIsDrawnWithoutATexture) {
    XRenderDESC desc{};
    CXRender2D::DrawSprite(0, 0, 10, 10, 0, 0, 10, 10, &desc, PVRTVec3());
    CXRender2D::DrawSprite(0, 0, 10, 10, 0, 0, 10, 10, nullptr, PVRTVec3());
    CXRender2D::DrawTexture(nullptr, &desc);
    // Skipped quads are counted too, so zero means these calls were turned away before submitting
    // anything.
    EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 0u);
}

// The clip maps design rectangles onto the frame's pixels.
class WideFrameClip : public rtest::GLFrame {
protected:
    // One and a half times the 1280 x 720 design size, so that a clip left in design pixels would
    // give a different box.
    WideFrameClip() : GLFrame(1920, 1080) {}
};

TEST_F(WideFrameClip, ScissorBoxScalesWithTheFrame) {
    CXRenderDevice::OnBeginClip(PVRTVec4(0, 0, 1280, 720));
    const XClipBox whole = CXRenderPipeline::Clip();
    EXPECT_TRUE(whole.m_bEnabled);
    EXPECT_EQ((std::array<int, 4>{whole.m_iX, whole.m_iY, whole.m_iWidth, whole.m_iHeight}),
              (std::array<int, 4>{0, 0, 1920, 1080}));
    Clear(255);
    Read();
    EXPECT_TRUE(Near(At(0, 0), {255, 255, 255}));
    EXPECT_TRUE(Near(At(1919, 1079), {255, 255, 255}));

    // The full-frame clip is still on, and clears obey it, so this blackens the whole frame before
    // the smaller clip replaces it.
    Clear(0);
    // (100, 50, 200, 100) in design pixels: frame x 150-450, rows 75-225 from the top.
    CXRenderDevice::OnBeginClip(PVRTVec4(100, 50, 200, 100));
    const XClipBox box = CXRenderPipeline::Clip();
    // The box counts y from the bottom, as GL does: 1080 - 75 - 150 = 855.
    EXPECT_EQ((std::array<int, 4>{box.m_iX, box.m_iY, box.m_iWidth, box.m_iHeight}),
              (std::array<int, 4>{150, 855, 300, 150}));
    Clear(255);
    CXRenderDevice::OnEndClip();
    EXPECT_FALSE(CXRenderPipeline::Clip().m_bEnabled);
    Read();
    // The corner pixels just inside the box, then one pixel beyond each of its four sides.
    EXPECT_TRUE(Near(At(150, 75), {255, 255, 255}));
    EXPECT_TRUE(Near(At(449, 224), {255, 255, 255}));
    EXPECT_TRUE(Near(At(149, 100), {0, 0, 0}));
    EXPECT_TRUE(Near(At(450, 100), {0, 0, 0}));
    EXPECT_TRUE(Near(At(200, 74), {0, 0, 0}));
    EXPECT_TRUE(Near(At(200, 225), {0, 0, 0}));

    // Without the clip the whole frame is drawn again.
    Clear(255);
    Read();
    EXPECT_TRUE(Near(At(10, 10), {255, 255, 255}));
}

}  // namespace

namespace {

// A draw made while no context is current (a page drawn by a logic test, say)
// draws nothing, and the first context made afterwards still draws.
TEST(DrawBeforeAnyContext, LeavesTheNextContextDrawing) {
    // Drops GL objects the pipeline may hold from earlier tests, so the next draw starts with
    // neither them nor a context.
    CXRenderPipeline::ReleaseGL();
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(1.0f, 0.0f, 0.0f, 1.0f), nullptr);
    pf::HeadlessGL gl(64, 36);
    if (!gl.ok()) GTEST_SKIP() << "no headless GL context";
    pf::Director::get().setFrameSize(64, 36);
    // Green instead of red, so the centre pixel tells this draw from the one made without a
    // context.
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.0f, 1.0f, 0.0f, 1.0f), nullptr);
    std::vector<unsigned char> pixels(64u * 36u * 4u);
    gl.readPixels(pixels.data());
    // Released while gl is still alive, since deleting GL objects needs their context. The pixels
    // are already copied out, so the checks can follow.
    CXRenderPipeline::ReleaseGL();
    // The Director is shared by the whole program, so the frame size is put back for the tests
    // that run after this one.
    pf::Director::get().setFrameSize(1280, 720);
    // Row 18, column 32 of the 64 x 36 frame, four bytes a pixel; offset 1 is green and offset 0
    // red.
    EXPECT_EQ(pixels[(18u * 64u + 32u) * 4u + 1], 255) << "the frame's centre is green";
    EXPECT_EQ(pixels[(18u * 64u + 32u) * 4u + 0], 0);
}

}  // namespace
