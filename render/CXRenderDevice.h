#pragma once

#include "platform/Node.h"
#include "platform/PVRTVec.h"
#include "render/tpoint.h"

// Design-space facts and conversions: game coordinates are design pixels
// with y down; the engine's are y up.
class CXRenderDevice {
public:
    static PVRTVec2 m_vScreenSize;  // (1280, 720)
    static float m_fScale;          // frame height / 720, for reference

    // y' = 720 - y, in place.
    static void OnLandScape(float& x, float& y);
    static void OnLandScape(PVRTVec2& v);
    static void OnLandScape(pf::Point& p);
    static void OnLandScape(tpoint& quad);

    // Scissor clip to a design rectangle (x, y, width, height). Clips do not nest.
    static void OnBeginClip(PVRTVec4 rect);
    static void OnEndClip();
};
