#pragma once

#include "platform/PVRTVec.h"

// Vectors that compare exactly: module keys are texture-pixel corners, so a
// key matches only when every component is the same float.
struct CXPVRTVec2 : PVRTVec2 {
    CXPVRTVec2() = default;
    CXPVRTVec2(float ax, float ay) : PVRTVec2(ax, ay) {}
    CXPVRTVec2(const PVRTVec2& v) : PVRTVec2(v) {}
    bool operator==(const PVRTVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PVRTVec2& o) const { return !(*this == o); }
};

struct CXPVRTVec3 : PVRTVec3 {
    CXPVRTVec3() = default;
    CXPVRTVec3(float ax, float ay, float az) : PVRTVec3(ax, ay, az) {}
    CXPVRTVec3(const PVRTVec3& v) : PVRTVec3(v) {}
    bool operator==(const PVRTVec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const PVRTVec3& o) const { return !(*this == o); }
};
