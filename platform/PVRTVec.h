/*
 * Component-by-component arithmetic on two, three or four floats; binary operators return a new
 * vector, compound ones change the left operand in place.
 */
#pragma once

#include <cmath>

// Small float vectors used everywhere in the game. PVRTVec4 doubles as a
// rectangle (x, y, width, height) and as a colour (r, g, b, a).

struct PVRTVec2 {
    float x = 0.0f, y = 0.0f;
    PVRTVec2() = default;
    PVRTVec2(float ax, float ay) : x(ax), y(ay) {}
    PVRTVec2 operator+(const PVRTVec2& o) const { return {x + o.x, y + o.y}; }
    PVRTVec2 operator-(const PVRTVec2& o) const { return {x - o.x, y - o.y}; }
    // A product per component, not a dot product: (2, 3) * (4, 5) gives (8, 15).
    PVRTVec2 operator*(const PVRTVec2& o) const { return {x * o.x, y * o.y}; }
    PVRTVec2 operator*(float s) const { return {x * s, y * s}; }
    PVRTVec2 operator/(float s) const { return {x / s, y / s}; }
    PVRTVec2& operator+=(const PVRTVec2& o) { x += o.x; y += o.y; return *this; }
    PVRTVec2& operator-=(const PVRTVec2& o) { x -= o.x; y -= o.y; return *this; }
    // The factor is a copy, so v *= v.x on (2, 3) gives (4, 6), with y scaled by the old x.
    PVRTVec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Spares the square root when comparing distances, but the limit must be squared too: (3, 4)
    // gives 25, length() 5.
    float lenSqr() const { return x * x + y * y; }
    float length() const { return std::sqrt(lenSqr()); }
};

struct PVRTVec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    PVRTVec3() = default;
    PVRTVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    PVRTVec3 operator+(const PVRTVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    PVRTVec3 operator-(const PVRTVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    PVRTVec3 operator*(const PVRTVec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    PVRTVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero is not checked: a zero vector divided by its own length becomes NaN.
    PVRTVec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    PVRTVec3& operator+=(const PVRTVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    PVRTVec3& operator-=(const PVRTVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    PVRTVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    float lenSqr() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lenSqr()); }
};

struct PVRTVec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    PVRTVec4() = default;
    PVRTVec4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    PVRTVec4 operator+(const PVRTVec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    PVRTVec4 operator-(const PVRTVec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    // Scales a rectangle's position along with its size: (10, 20, 30, 40) * 2 gives (20, 40, 60,
    // 80).
    PVRTVec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
};
