/*
 * Builds one small sprite definition in memory, draws it through CXRender2D::DrawSpriteSDF and
 * judges the result by pixels read back or by the quads the pipeline counted. The fixture
 * registers the sheet and definition, loads them under id 0 and builds a one-slot table, so tests
 * fetch the sprite with GetAppendSDF(0). Pixel tests go in the order Clear, draw, Read, then At,
 * because At looks at what Read fetched. Counting tests reset the pipeline statistics before the
 * draw instead.
 */
#include <gtest/gtest.h>

#include <limits>

#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render_gl_support.h"

namespace {

using rtest::Rgba;
using rtest::SdfAnimation;
using rtest::SdfFrame;
using rtest::SdfModule;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBack{50, 50, 50, 255};

// One sprite on a 64 x 32 sheet (red, yellow, green from x 32), drawn at
// (400, 300). Frame 0: module A (red | yellow, 0-32) at offset 0 and
// module B (green, 32-64) at offset 40. Frame 1: A again with its own
// x-mirror flag. Frame 2: B with colour code 3128 (additive, alpha 128).
class SpriteDraw : public rtest::GLFrame {
protected:
    SpriteDraw() {
        // Sheet and definition share the stem "hero" and must be registered before Load, which
        // gets the name without an extension.
        m_images->images["hero.png"] =
            rtest::bandedBitmap(64, 32, {{0, 16, kRed}, {16, 32, kYellow}, {32, 64, kGreen}});
        const SdfModule a{0, 0, 32, 32};
        SdfModule b{32, 0, 64, 32};
        // A covers x 400-432 on screen and B starts at 440, so an 8 pixel strip between them stays
        // background. The probe at 436 relies on that gap.
        b.offsetX = 40;
        SdfModule mirroredA = a;
        mirroredA.mirrorX = 1;
        SdfModule additiveB{32, 0, 64, 32};
        additiveB.colour = 3128;
        SdfFrame f0, f1, f2;
        f0.modules = {a, b};
        f1.modules = {mirroredA};
        f2.modules = {additiveB};
        m_files->files["hero.sdf"] = rtest::SdfWriter::Build({SdfAnimation{{f0, f1, f2}, 0}});
        m_sprite.Load("hero", 0, nullptr);
        // The table is built after Load, since it is filled from the definitions loaded so far;
        // one slot is enough for id 0.
        m_sprite.MakeAppendSdf(1);
    }

    CXSprite m_sprite;
};

struct Probe {
    int x;
    Rgba want;
};

TEST_F(SpriteDraw, ModulesAreDrawnHiddenReblendedAndMirrored) {
    struct Case {
        const char* name;
        int frame, flip;
        std::vector<PVRTVec2> keys;
        int keyMode;
        // Row 316 is the middle of the 32 rows from 300, well away from the edges.
        std::vector<Probe> probes;  // along row 316
    };
    // A key names a module by the left and top of its source rectangle: {32, 0} matches B, while
    // {1, 1} and {31, 0} match nothing and leave the drawing as it was. Additive green at alpha
    // 128 gives 50 + 128 = 178 in green and leaves red and blue at 50. Mirroring sends x to 800 -
    // x, so the yellow seen at 424 moves to 376 and the green at 456 to 344.
    const Case cases[] = {
        {"as defined", 0, 0, {}, 0, {{408, kRed}, {424, kYellow}, {436, kBack}, {456, kGreen}}},
        {"B hidden by its key", 0, 0, {{1, 1}, {32, 0}}, 0, {{408, kRed}, {456, kBack}}},
        {"B keyed additive, alpha 128", 0, 0, {{32, 0}}, 3, {{408, kRed}, {456, {50, 178, 50}}}},
        {"a key that matches nothing", 0, 0, {{31, 0}}, 0, {{408, kRed}, {456, kGreen}}},
        // Mirrored about x 400: A at 368-400 flipped, B at 328-360.
        {"mirrored", 0, 1, {}, 0, {{376, kYellow}, {392, kRed}, {344, kGreen}, {408, kBack}, {456, kBack}}},
        {"own x-mirror flag", 1, 0, {}, 0, {{408, kYellow}, {424, kRed}}},
        {"own flag inside a mirrored sprite", 1, 1, {}, 0, {{376, kRed}, {392, kYellow}, {408, kBack}}},
        {"colour code 3128", 2, 0, {}, 0, {{408, {50, 178, 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(50);
        XRenderDESC desc{};
        desc.m_iFrame = c.frame;
        desc.m_iFlip = c.flip;
        // Set for all cases, yet the plain ones still expect full colours: this alpha shows only
        // where a key reblends its module.
        desc.m_fAlpha = 128;
        desc.m_iModuleBlend = c.keyMode;
        for (const PVRTVec2& key : c.keys) desc.AppendModule(key);
        ASSERT_EQ(desc.m_nModules, static_cast<int>(c.keys.size()));
        CXRender2D::DrawSpriteSDF(m_sprite.GetAppendSDF(0), PVRTVec3(400, 300, 0), PVRTVec3(), PVRTVec3(1, 1, 1),
                                  &desc);
        // Released after the draw, which still needs the keys; the null pointer shows that the
        // descriptor let go of its key array.
        desc.Release();
        EXPECT_EQ(desc.m_pModules, nullptr);
        Read();
        for (const Probe& p : c.probes) EXPECT_TRUE(Near(At(p.x, 316), p.want)) << "x " << p.x;
    }
}

TEST_F(SpriteDraw, ScaleRotationAndProjectionApplyToTheWholeFrame) {
    struct Case {
        const char* name;
        PVRTVec3 rot, scale;
        float projZ;  // 0: none
        std::vector<std::pair<int, int>> lit, dark;
    };
    // Offsets between modules are transformed along with their sizes: at scale 2, B's offset 40
    // becomes 80, hence 480. At depth 1200 the left edge of A is 240 + (400 - 240) / 2 = 320 and
    // B's is 240 + (440 - 240) / 2 = 340. The dark probes at 470, 365 and 338 sit in the gap
    // between A and B.
    const Case cases[] = {
        // Twice the size: A 400-464, B 480-544, rows 300-364.
        {"scale 2", {}, {2, 2, 1}, 0, {{410, 360}, {540, 360}}, {{470, 330}, {548, 330}}},
        // A half turn about (400, 300): A 368-400, B 328-360, rows 268-300.
        {"turned 180", {0, 0, 180}, {1, 1, 1}, 0, {{390, 290}, {340, 290}}, {{420, 316}, {365, 290}}},
        // Depth 1200: x halves toward 240, y toward 0: A 320-336, rows 150-166.
        {"depth 1200", {}, {1, 1, 1}, 1200, {{328, 158}, {350, 158}}, {{408, 316}, {338, 158}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(50);
        XRenderDESC desc{};
        desc.m_bProj = c.projZ != 0 ? 1 : 0;
        desc.m_fProjZ = c.projZ;
        CXRender2D::DrawSpriteSDF(m_sprite.GetAppendSDF(0), PVRTVec3(400, 300, 0), c.rot, c.scale, &desc);
        Read();
        for (auto [x, y] : c.lit) EXPECT_FALSE(Near(At(x, y), kBack)) << x << ", " << y;
        for (auto [x, y] : c.dark) EXPECT_TRUE(Near(At(x, y), kBack)) << x << ", " << y;
    }
}

TEST_F(SpriteDraw, OutOfRangeRequestsDrawNothing) {
    _tVXSPRITE* sprite = m_sprite.GetAppendSDF(0);
    struct Case {
        const char* name;
        int animation, frame;
    };
    // The definition has one animation and three frames, so 1 and 3 are the first indexes past the
    // end.
    const Case cases[] = {{"animation past the count", 1, 0}, {"negative animation", -1, 0}, {"frame past", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXRenderPipeline::ResetStats();
        XRenderDESC desc{};
        desc.m_iSprite = c.animation;
        desc.m_iFrame = c.frame;
        CXRender2D::DrawSpriteSDF(sprite, PVRTVec3(400, 300, 0), PVRTVec3(), PVRTVec3(1, 1, 1), &desc);
        EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 0u);
    }
    // A null sprite with a null descriptor must return quietly. The counter is not reset here, as
    // the last case left it at zero.
    CXRender2D::DrawSpriteSDF(nullptr, PVRTVec3(), PVRTVec3(), PVRTVec3(1, 1, 1), nullptr);
    EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, 0u);
}

// A frame's module range as a definition may carry it: any two ints. The
// modules drawn are those the range counts, never more than the frame holds.
TEST_F(SpriteDraw, TheModuleRangeCountsInSixtyFourBitsAndNeverPastTheFramesModules) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // A reference into the loaded definition, so each case changes the range the renderer reads.
    // The fixture is built anew for each test, so the edits do not spread.
    _tVXSPRITEFRAME& frame = m_sprite.GetAppendSDF(0)->m_pAni[0].m_pFrame[0];
    ASSERT_EQ(frame.m_nModules, 2);
    struct Case {
        const char* name;
        int start, end;
        unsigned quads;
    };
    // The count is end minus start, capped at the two modules held; start is no index, since 3 to
    // 4 still draws one. In 32 bits the whole range would wrap to -1 and draw nothing, and the
    // swapped range would wrap to 1 and draw a module.
    const Case cases[] = {
        {"as loaded", 0, 2, 2},
        {"one of two", 3, 4, 1},
        {"the whole int range", kMin, kMax, 2},
        {"ends swapped across the int range", kMax, kMin, 0},
        {"end before start", 5, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.m_iModuleStart = c.start;
        frame.m_iModuleEnd = c.end;
        CXRenderPipeline::ResetStats();
        XRenderDESC desc{};
        CXRender2D::DrawSpriteSDF(m_sprite.GetAppendSDF(0), PVRTVec3(400, 300, 0), PVRTVec3(), PVRTVec3(1, 1, 1),
                                  &desc);
        EXPECT_EQ(CXRenderPipeline::Stats().m_nQuads, c.quads);
    }
}

}  // namespace
