#pragma once

#include "render/PVRTVec.h"

// Design-space facts and conversions.
class CXRenderDevice {
public:
    static PVRTVec2 m_vScreenSize;  // (1280, 720)
    static float m_fScale;          // frame height / 720, for reference
};
