#pragma once

// Pseudo-3D helpers: a perspective toward a fixed vanishing point and a
// rotation about a pivot set before each use.
class CXGeometry {
public:
    // The vanishing point, fixed for the run.
    static constexpr float PROJ_AXIS_X = 240.0f;
    static constexpr float PROJ_AXIS_Y = 0.0f;
    // Depth of the picture plane: 600 at rest; the battle camera eases it
    // for a slight zoom, which projected draws at depth 600 then show.
    static constexpr float PROJ_AXIS_Z_REST = 600.0f;
    static float PROJ_AXIS_Z;

    static float m_fLocalRotate_AxisX;
    static float m_fLocalRotate_AxisY;
    static float m_fLocalRotate_AxisZ;

    // Depth 600 leaves a value alone; larger depths pull it toward the axis,
    // depths of 0 or less act as 1.
    static float PROJ_X(float x, float z);
    static float PROJ_Y(float y, float z);

    static void SetRotationAxis(float x, float y, float z);
    // Rotates (x, y, z) about the pivot: by ay about the vertical axis, by ax
    // about the horizontal one, then by az in the screen plane. Radians.
    static void OnRotationf(float& x, float& y, float& z, float ax, float ay, float az);
};
