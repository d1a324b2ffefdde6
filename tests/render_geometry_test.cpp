/*
 * Checks the perspective projection and the rotation about a pivot in CXGeometry against values
 * worked out by hand, one table of cases for each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/CXGeometry.h"

namespace {

TEST(Geometry, ProjectionScalesDistancesFromTheVanishingPoint) {
    struct Case {
        float z;
        float x, y;
        float wantX, wantY;
    };
    const Case cases[] = {
        {600.0f, 1000.0f, 500.0f, 1000.0f, 500.0f},  // the picture plane
        {1200.0f, 440.0f, 200.0f, 340.0f, 100.0f},   // half the distance from (240, 0)
        {300.0f, 340.0f, 100.0f, 440.0f, 200.0f},    // twice
        {0.0f, 241.0f, 1.0f, 840.0f, 600.0f},        // as depth 1
        {-50.0f, 241.0f, 1.0f, 840.0f, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // The scale is 600 / z about (240, 0): at depth 1200, x is 240 + (440 - 240) / 2 = 340.
        // Depths of 0 and below count as 1, giving 240 + 1 x 600 = 840.
        EXPECT_FLOAT_EQ(CXGeometry::PROJ_X(c.x, c.z), c.wantX);
        EXPECT_FLOAT_EQ(CXGeometry::PROJ_Y(c.y, c.z), c.wantY);
    }
}

TEST(Geometry, RotationTurnsAboutThePivot) {
    constexpr float quarter = std::numbers::pi_v<float> / 2.0f;
    constexpr float half = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        float ax, ay, az;
        float x, y, z;
        float wantX, wantY, wantZ;
    };
    // Pivot (100, 200, 600).
    const Case cases[] = {
        {"quarter turn in the screen plane", 0, 0, quarter, 110, 200, 600, 100, 210, 600},
        {"half turn about y mirrors x", 0, half, 0, 130, 250, 600, 70, 250, 600},
        {"quarter turn about y moves x into depth", 0, quarter, 0, 110, 200, 600, 100, 200, 610},
        {"quarter turn about x moves y into depth", quarter, 0, 0, 100, 220, 600, 100, 200, 580},
        {"no turn", 0, 0, 0, 123, 45, 6, 123, 45, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pivot is set by its own call and is not an argument of OnRotationf, so it has to be
        // in place before the turn, which changes x, y and z in place.
        CXGeometry::SetRotationAxis(100.0f, 200.0f, 600.0f);
        float x = c.x, y = c.y, z = c.z;
        CXGeometry::OnRotationf(x, y, z, c.ax, c.ay, c.az);
        // Pi is rounded to a float, so a quarter turn leaves a tiny remainder and exact equality
        // would fail.
        EXPECT_NEAR(x, c.wantX, 1e-3);
        EXPECT_NEAR(y, c.wantY, 1e-3);
        EXPECT_NEAR(z, c.wantZ, 1e-3);
    }
}

}  // namespace
