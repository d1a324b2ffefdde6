#include "world/CXCollide.h"

#include <cmath>
#include <numbers>

namespace {

float dot(PVRTVec2 a, PVRTVec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The two half-axes of a rotated rectangle: along its width and along its height.
struct XHalfAxes {
    PVRTVec2 u, v;
};

XHalfAxes halfAxes(const XRectOBB& r) {
    const float rad = r.m_vRot.z * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float hw = r.m_vSize.x / 2.0f, hh = r.m_vSize.y / 2.0f;
    return {{hw * c, hw * s}, {-hh * s, hh * c}};
}

// Whether the projections onto `axis` (one of the half-axes of a rectangle)
// overlap; p and q are the half-axes of the other rectangle. A zero axis
// cannot separate anything meaningfully and fails the test.
bool overlapsOn(PVRTVec2 axis, PVRTVec2 d, PVRTVec2 p, PVRTVec2 q) {
    const float len = axis.length();
    if (len == 0.0f) return false;
    const PVRTVec2 unit = axis / len;
    return std::fabs(dot(d, unit)) < len + std::fabs(dot(p, unit)) + std::fabs(dot(q, unit));
}

}  // namespace

int CXCollide::IsRect2D(PVRTVec4 a, PVRTVec4 b) {
    return IsRect2D(a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w);
}

int CXCollide::IsRect2D(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return bx + bw >= ax && ax + aw >= bx && by + bh >= ay && ay + ah >= by ? 1 : 0;
}

int CXCollide::IsRect2D(const XRectOBB* a, const XRectOBB* b) {
    if (!a || !b) return 0;
    const XHalfAxes ha = halfAxes(*a), hb = halfAxes(*b);
    const PVRTVec2 d(b->m_vPos.x - a->m_vPos.x, b->m_vPos.y - a->m_vPos.y);
    return overlapsOn(hb.u, d, ha.u, ha.v) && overlapsOn(hb.v, d, ha.u, ha.v) && overlapsOn(ha.u, d, hb.u, hb.v) &&
                   overlapsOn(ha.v, d, hb.u, hb.v)
               ? 1
               : 0;
}

int CXCollide::IsLength2D(PVRTVec2 a, PVRTVec2 b, float radius) {
    return (a - b).length() < radius ? 1 : 0;
}

int CXCollide::IsDistance(PVRTVec3 a, PVRTVec3 b, float minDist, float maxDist) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float d2 = dx * dx + dy * dy;
    if (minDist < maxDist) return d2 >= minDist * minDist && d2 < maxDist * maxDist ? 1 : 0;
    return d2 >= minDist * minDist ? 1 : 0;
}
