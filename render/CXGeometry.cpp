/*
 * Supplies the depth projection and the pivot rotation used to place quads. The picture plane and
 * the pivot are shared static state: a pivot stays in force until SetRotationAxis replaces it.
 */
#include "render/CXGeometry.h"

#include <cmath>

float CXGeometry::PROJ_AXIS_Z = CXGeometry::PROJ_AXIS_Z_REST;
float CXGeometry::m_fLocalRotate_AxisX = 0.0f;
float CXGeometry::m_fLocalRotate_AxisY = 0.0f;
float CXGeometry::m_fLocalRotate_AxisZ = 0.0f;

namespace {

float project(float v, float axis, float z) {
    // A point on the picture plane is returned exactly, with no rounding from the division below.
    if (z == CXGeometry::PROJ_AXIS_Z) return v;
    if (z <= 0.0f) z = 1.0f;
    // With the plane at 600 and the axis at 240, x = 340 at depth 1200 becomes 240 + 600 * 100 /
    // 1200 = 290.
    return axis + CXGeometry::PROJ_AXIS_Z * (v - axis) / z;
}

}  // namespace

float CXGeometry::PROJ_X(float x, float z) {
    return project(x, PROJ_AXIS_X, z);
}

float CXGeometry::PROJ_Y(float y, float z) {
    return project(y, PROJ_AXIS_Y, z);
}

void CXGeometry::SetRotationAxis(float x, float y, float z) {
    m_fLocalRotate_AxisX = x;
    m_fLocalRotate_AxisY = y;
    m_fLocalRotate_AxisZ = z;
}

void CXGeometry::OnRotationf(float& x, float& y, float& z, float ax, float ay, float az) {
    const double px = m_fLocalRotate_AxisX, py = m_fLocalRotate_AxisY, pz = m_fLocalRotate_AxisZ;
    const double dx = x - px, dy = y - py, dz = z - pz;
    // About the vertical axis.
    const double x1 = px + std::cos(ay) * dx - std::sin(ay) * dz;
    // Later turns use this turned depth, so the order of the three matters.
    const double z1 = pz + std::sin(ay) * dx + std::cos(ay) * dz;
    // About the horizontal axis.
    const double y1 = py + std::cos(ax) * dy + std::sin(ax) * (z1 - pz);
    const double z2 = pz + std::cos(ax) * (z1 - pz) - std::sin(ax) * dy;
    // In the screen plane.
    x = static_cast<float>(px + std::cos(az) * (x1 - px) - std::sin(az) * (y1 - py));
    y = static_cast<float>(py + std::sin(az) * (x1 - px) + std::cos(az) * (y1 - py));
    z = static_cast<float>(z2);
}
