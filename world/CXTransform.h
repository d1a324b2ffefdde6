#pragma once

#include "platform/PVRTVec.h"

// The per-frame step towards a goal that makes followers ease in: a fixed
// fraction of the remaining difference.
class CXTransform {
public:
    // Per component: (to - from) x rate; a component where from equals to is
    // left as it was, so callers zero `out` first.
    static void Delta(PVRTVec3& out, PVRTVec3 from, PVRTVec3 to, float rate);
    static void Delta(float& out, float from, float to, float rate);
};
