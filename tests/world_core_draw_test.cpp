#include <gtest/gtest.h>

#include "render/CXGeometry.h"
#include "render/CXSprite.h"
#include "render_gl_support.h"
#include "world/CXObj.h"

namespace {

using rtest::Rgba;

constexpr Rgba kRedPixel{255, 0, 0, 255};
constexpr Rgba kGreenPixel{0, 255, 0, 255};
constexpr Rgba kBackground{50, 50, 50, 255};

// Slot 0: a definition on a 64 x 32 sheet, red left half and green right
// half; its one frame has module A (red, source corner 0, 0) at offset 0 and
// module B (green, corner 32, 0) at offset 40. Slot 1: the same image as a
// plain texture, without a definition.
class WorldDraw : public rtest::GLFrame {
protected:
    WorldDraw() {
        m_images->images["hero.png"] = rtest::bandedBitmap(64, 32, {{0, 32, kRedPixel}, {32, 64, kGreenPixel}});
        m_images->images["sheet.png"] = m_images->images["hero.png"];
        rtest::SdfModule a{0, 0, 32, 32};
        rtest::SdfModule b{32, 0, 64, 32};
        b.offsetX = 40;
        rtest::SdfFrame frame;
        frame.modules = {a, b};
        m_files->files["hero.sdf"] = rtest::SdfWriter::Build({rtest::SdfAnimation{{frame}, 0}});
        m_sprite.Load("hero", 0, nullptr);
        m_sprite.Load("sheet", 1, nullptr);
        m_sprite.MakeAppendSdf(2);
        m_obj.m_pVXSprite = m_sprite.GetAppendSDF(0);
        m_obj.m_vPos = PVRTVec3(400, 300, 0);
        m_obj.m_vScale = PVRTVec3(1, 1, 0);
    }
    void TearDown() override { CXGeometry::PROJ_AXIS_Z = CXGeometry::PROJ_AXIS_Z_REST; }

    // Draws the object on a fresh grey frame and reads the pixels back;
    // returns the quads the object drew.
    unsigned DrawObject() {
        Clear(50);
        CXRenderPipeline::ResetStats();
        m_obj.OnRender2D();
        const unsigned quads = CXRenderPipeline::Stats().m_nQuads;
        Read();
        return quads;
    }

    CXSprite m_sprite;
    CXObj m_obj;
};

TEST_F(WorldDraw, ModulePointsHideTheirModulesWhileTheFlagIsSet) {
    ASSERT_TRUE(m_obj.m_pVXSprite && m_obj.m_pVXSprite->m_bLoaded);
    m_obj.CreateModule(1);
    m_obj.m_pModule[0] = PVRTVec2(32, 0);
    EXPECT_EQ(DrawObject(), 2u);
    EXPECT_TRUE(Near(At(408, 316), kRedPixel));
    EXPECT_TRUE(Near(At(456, 316), kGreenPixel));  // points kept back while the flag is clear

    m_obj.m_bModule = 1;
    EXPECT_EQ(DrawObject(), 1u);
    EXPECT_TRUE(Near(At(408, 316), kRedPixel));
    EXPECT_TRUE(Near(At(456, 316), kBackground));

    // Keys of the object's own description still count, and stay its own.
    m_obj.m_XRenderDESC.AppendModule(PVRTVec2(0, 0));
    const PVRTVec2* own = m_obj.m_XRenderDESC.m_pModules;
    EXPECT_EQ(DrawObject(), 0u);
    EXPECT_TRUE(Near(At(408, 316), kBackground));
    EXPECT_TRUE(Near(At(456, 316), kBackground));
    EXPECT_EQ(m_obj.m_XRenderDESC.m_pModules, own);
    EXPECT_EQ(m_obj.m_XRenderDESC.m_nModules, 1);
    m_obj.m_XRenderDESC.Release();
}

TEST_F(WorldDraw, AwayFromTheRestingDepthSpritesAreDrawnThroughTheProjection) {
    CXGeometry::PROJ_AXIS_Z = 1200;
    // Depth 600 seen from 1200: distances from (240, 0) double, so module A
    // lands at 560-624 across and 600-664 down.
    DrawObject();
    EXPECT_TRUE(Near(At(570, 610), kRedPixel));
    EXPECT_TRUE(Near(At(408, 316), kBackground));
    EXPECT_EQ(m_obj.m_XRenderDESC.m_bProj, 0);  // only the draw's copy is projected

    CXGeometry::PROJ_AXIS_Z = 600;
    DrawObject();
    EXPECT_TRUE(Near(At(408, 316), kRedPixel));
    EXPECT_TRUE(Near(At(570, 610), kBackground));
}

TEST_F(WorldDraw, APlainTextureIsDrawnWithTheTextureRectangle) {
    m_obj.m_pVXSprite = m_sprite.GetAppendSDF(1);
    ASSERT_TRUE(m_obj.m_pVXSprite && !m_obj.m_pVXSprite->m_bLoaded);
    // 20 x 10 on the screen from the green half of the sheet.
    const float rect[6] = {20, 10, 32, 0, 32, 32};
    std::copy(std::begin(rect), std::end(rect), m_obj.m_fTexRect);
    DrawObject();
    EXPECT_TRUE(Near(At(410, 305), kGreenPixel));
    EXPECT_TRUE(Near(At(425, 305), kBackground));
    EXPECT_TRUE(Near(At(410, 315), kBackground));
}

TEST_F(WorldDraw, DeletedOrSpritelessObjectsDrawNothing) {
    m_obj.m_iObjState = CXObj::ID_OBJSTATE_DELETED;
    EXPECT_EQ(DrawObject(), 0u);
    EXPECT_TRUE(Near(At(408, 316), kBackground));
    m_obj.m_iObjState = CXObj::ID_OBJSTATE_ALIVE;
    m_obj.m_pVXSprite = nullptr;
    EXPECT_EQ(DrawObject(), 0u);
}

}  // namespace
