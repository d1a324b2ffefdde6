/*
 * Checks the flat overlap and distance tests of CXCollide and the step calculation of CXTransform
 * with tables of borderline inputs. The rules for borders differ: plain rectangles that touch
 * overlap, while rotated ones and the radius test need a strict crossing. Most tables are run with
 * the arguments in both orders, because the answer must not depend on which object asks. Results
 * are the integers 0 and 1.
 */
#include <gtest/gtest.h>

#include "world/CXCollide.h"
#include "world/CXTransform.h"

namespace {

struct CollideCase {
    const char* name;
    // Each vector holds a corner in x and y, then the width in z and the height in w.
    PVRTVec4 a, b;
    int overlap;
};

TEST(WorldCollide, AxisAlignedRectanglesCountTouchingBordersAsOverlap) {
    const CollideCase cases[] = {
        {"touching on the right", {0, 0, 10, 10}, {10, 0, 5, 5}, 1},
        {"just past the right", {0, 0, 10, 10}, {10.001f, 0, 5, 5}, 0},
        {"touching on the left", {0, 0, 10, 10}, {-5, 0, 5, 5}, 1},
        {"touching below", {0, 0, 10, 10}, {0, 10, 5, 5}, 1},
        {"just past below", {0, 0, 10, 10}, {0, 10.001f, 5, 5}, 0},
        {"just past above", {0, 0, 10, 10}, {0, -5.001f, 5, 5}, 0},
        {"inside", {0, 0, 10, 10}, {2, 2, 1, 1}, 1},
        {"corner to corner", {0, 0, 10, 10}, {10, 10, 5, 5}, 1},
        // Negative sizes are taken as given: this box reaches left from x 20 to 12.
        {"negative width not normalised", {0, 0, 10, 10}, {20, 0, -8, 5}, 0},
    };
    for (const CollideCase& c : cases) {
        EXPECT_EQ(CXCollide::IsRect2D(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(CXCollide::IsRect2D(c.b, c.a), c.overlap) << c.name << " (swapped)";
        EXPECT_EQ(CXCollide::IsRect2D(c.a.x, c.a.y, c.a.z, c.a.w, c.b.x, c.b.y, c.b.z, c.b.w), c.overlap) << c.name;
    }
}

struct ObbCase {
    const char* name;
    XRectOBB a, b;
    int overlap;
};

// x and y are the centre, and w and h the full sizes. Two unrotated boxes 10 wide therefore touch
// when their centres are 10 apart.
XRectOBB obb(float x, float y, float w, float h, float degrees) {
    return {{x, y, 0}, {w, h, 0}, {0, 0, degrees}};
}

// Touching is no overlap here, unlike for the plain rectangles. For the box at (5, 5) the corner
// nearest the diamond is (4, 4), whose sum 8 is past 7.07; at (4, 4) it is (3, 3), whose sum 6 is
// inside. A box of zero width or height gives 0 even at the same centre, where comparing the
// extents alone would find an overlap.
TEST(WorldCollide, RotatedRectanglesOverlapOnlyStrictly) {
    const ObbCase cases[] = {
        {"same centre, one at 45 degrees", obb(0, 0, 10, 10, 0), obb(0, 0, 10, 10, 45), 1},
        {"side by side, touching", obb(0, 0, 10, 10, 0), obb(10, 0, 10, 10, 0), 0},
        {"side by side, overlapping a little", obb(0, 0, 10, 10, 0), obb(9.9f, 0, 10, 10, 0), 1},
        {"stacked, touching", obb(0, 0, 10, 4, 0), obb(0, 4, 10, 4, 0), 0},
        // A 10 x 2 bar turned upright spans y -5..5 and x -1..1.
        {"upright bar reaching a box above", obb(0, 0, 10, 2, 90), obb(0, -5.5f, 4, 2, 0), 1},
        {"upright bar missing a box to the side", obb(0, 0, 10, 2, 90), obb(3.5f, 0, 4, 2, 0), 0},
        // Diamond of half-diagonal 5 sqrt 2 (about 7.07) against a box whose left edge is at 7.
        {"diamond tip into a box", obb(0, 0, 10, 10, 45), obb(8, 0, 2, 2, 0), 1},
        {"diamond tip short of a box", obb(0, 0, 10, 10, 45), obb(8.2f, 0, 2, 2, 0), 0},
        // Inside the diamond's bounding square but past its edge x + y = 7.07:
        // only the diamond's own axes separate them.
        {"box off the diamond's edge", obb(0, 0, 10, 10, 45), obb(5, 5, 2, 2, 0), 0},
        {"box on the diamond's edge", obb(0, 0, 10, 10, 45), obb(4, 4, 2, 2, 0), 1},
        {"zero width never overlaps", obb(0, 0, 0, 10, 0), obb(0, 0, 10, 10, 0), 0},
        {"zero height never overlaps", obb(0, 0, 10, 10, 30), obb(0, 0, 10, 0, 30), 0},
    };
    for (const ObbCase& c : cases) {
        EXPECT_EQ(CXCollide::IsRect2D(&c.a, &c.b), c.overlap) << c.name;
        EXPECT_EQ(CXCollide::IsRect2D(&c.b, &c.a), c.overlap) << c.name << " (swapped)";
    }
    // The cast gives the null a type, so the pointer overload is chosen. A null first box counts
    // as no overlap.
    EXPECT_EQ(CXCollide::IsRect2D(static_cast<const XRectOBB*>(nullptr), &cases[0].b), 0);
}

// The distance from (0, 0) to (3, 4) is exactly 5, so a radius of 5 fails and 5.001 passes. By the
// same rule a radius of 0 does not even hold a point at distance 0.
TEST(WorldCollide, LengthIsStrictlyWithinTheRadius) {
    EXPECT_EQ(CXCollide::IsLength2D({0, 0}, {3, 4}, 5.0f), 0);
    EXPECT_EQ(CXCollide::IsLength2D({0, 0}, {3, 4}, 5.001f), 1);
    EXPECT_EQ(CXCollide::IsLength2D({1, 1}, {1, 1}, 0.0f), 0);
    EXPECT_EQ(CXCollide::IsLength2D({1, 1}, {1, 1}, 0.5f), 1);
}

struct DistanceCase {
    const char* name;
    // The lower bound is inclusive and the upper one exclusive. The upper bound counts when it is
    // greater than the lower; with equal or reversed bounds there is no upper limit, so 600 and
    // 150 accept a distance of 5000.
    float minDist, maxDist;
    float dx, dz;
    int within;
};

TEST(WorldCollide, DistanceWindowsIgnoreDepth) {
    const DistanceCase cases[] = {
        {"equal bounds: below", 100, 100, 99.9f, 0, 0},
        {"equal bounds: at", 100, 100, 100, 0, 1},
        {"equal bounds: far beyond", 100, 100, 10000, 0, 1},
        {"equal bounds: depth does not add", 100, 100, 60, 5000, 0},
        {"window: zero", 0, 300, 0, 0, 1},
        {"window: just inside", 0, 300, 299.9f, 0, 1},
        {"window: at the upper bound", 0, 300, 300, 0, 0},
        {"window: depth does not push out", 0, 300, 10, 10000, 1},
        {"window with a lower bound: below it", 150, 600, 149, 0, 0},
        {"window with a lower bound: at it", 150, 600, 150, 0, 1},
        {"reversed bounds: only the lower one counts", 600, 150, 5000, 0, 1},
        {"reversed bounds: below the lower one", 600, 150, 300, 0, 0},
    };
    for (const DistanceCase& c : cases) {
        const PVRTVec3 a(10, 20, 0);
        // Both points share y 20, so the planar distance is dx alone, and dz goes into the depth
        // that must be ignored.
        const PVRTVec3 b(10 + c.dx, 20, c.dz);
        EXPECT_EQ(CXCollide::IsDistance(a, b, c.minDist, c.maxDist), c.within) << c.name;
        EXPECT_EQ(CXCollide::IsDistance(b, a, c.minDist, c.maxDist), c.within) << c.name << " (swapped)";
    }
    // Both planar components count: (60, 80) is exactly 100 away.
    EXPECT_EQ(CXCollide::IsDistance({0, 0, 0}, {60, 80, 0}, 0, 100), 0);
    // The distance is now about 99.92, just under the exclusive bound.
    EXPECT_EQ(CXCollide::IsDistance({0, 0, 0}, {60, 79.9f, 0}, 0, 100), 1);
}

TEST(WorldTransform, DeltaStepsEachComponentAndLeavesEqualOnesAlone) {
    PVRTVec3 out(7, 7, 7);
    // The arguments are output, start, end and rate. The output is overwritten with (end - start)
    // * rate, not added to: y becomes (0 - 10) * 0.1 = -1 whatever it held before. A component
    // whose start and end are equal is not written, so the caller must initialise it.
    CXTransform::Delta(out, {5, 10, -2}, {5, 0, 8}, 0.1f);
    EXPECT_FLOAT_EQ(out.x, 7.0f);  // equal: untouched
    EXPECT_FLOAT_EQ(out.y, -1.0f);
    EXPECT_FLOAT_EQ(out.z, 1.0f);

    float step = 3.0f;
    CXTransform::Delta(step, 600.0f, 600.0f, 0.1f);
    EXPECT_FLOAT_EQ(step, 3.0f);
    CXTransform::Delta(step, 600.0f, 710.0f, 0.1f);
    EXPECT_FLOAT_EQ(step, 11.0f);
    // The step is signed and replaces the earlier 11: (600 - 710) * 0.5 = -55.
    CXTransform::Delta(step, 710.0f, 600.0f, 0.5f);
    EXPECT_FLOAT_EQ(step, -55.0f);
}

}  // namespace
