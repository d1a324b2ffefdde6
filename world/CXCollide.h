#pragma once

#include "platform/PVRTVec.h"

// A rotated rectangle, built on the stack for one test.
struct XRectOBB {
    PVRTVec3 m_vPos;   // centre; z unused
    PVRTVec3 m_vSize;  // width, height; z unused
    PVRTVec3 m_vRot;   // degrees; only z (the screen plane) is used
};

// Overlap and distance questions of the world code. The borders matter:
// axis-aligned rectangles that touch overlap, rotated ones do not, and a
// distance equal to a radius is not within it. All return 1 or 0.
class CXCollide {
public:
    // Rectangles as (x, y, width, height); sizes are taken as given, negative ones too.
    static int IsRect2D(PVRTVec4 a, PVRTVec4 b);
    static int IsRect2D(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh);
    // Separating-axis test; a rectangle with a zero width or height overlaps nothing.
    static int IsRect2D(const XRectOBB* a, const XRectOBB* b);
    // Distance strictly less than the radius.
    static int IsLength2D(PVRTVec2 a, PVRTVec2 b, float radius);
    // Planar distance (z ignored) in [minDist, maxDist); with maxDist not
    // above minDist, only the lower bound counts.
    static int IsDistance(PVRTVec3 a, PVRTVec3 b, float minDist, float maxDist);
};
