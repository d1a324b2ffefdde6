/*
 * Computes signed easing steps, with vectors going through the scalar form per axis.
 */
#include "world/CXTransform.h"

void CXTransform::Delta(PVRTVec3& out, PVRTVec3 from, PVRTVec3 to, float rate) {
    Delta(out.x, from.x, to.x, rate);
    Delta(out.y, from.y, to.y, rate);
    Delta(out.z, from.z, to.z, rate);
}

void CXTransform::Delta(float& out, float from, float to, float rate) {
    // From 10 to 4 at rate 0.5 gives -3.
    if (from < to)
        out = (to - from) * rate;
    else if (from > to)
        out = -(from - to) * rate;
}
