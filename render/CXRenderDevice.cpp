/*
 * Converts between y-down design coordinates and the engine's y-up ones, and turns a design
 * rectangle into the scissor box in frame pixels that goes to CXRenderPipeline.
 */
#include "render/CXRenderDevice.h"

#include <algorithm>

#include "platform/Director.h"
#include "render/CXRenderPipeline.h"

PVRTVec2 CXRenderDevice::m_vScreenSize(1280.0f, 720.0f);
float CXRenderDevice::m_fScale = 1.0f;

// The flip is its own inverse, so one call serves both directions: 100 becomes 620, and 620
// becomes 100 again.
void CXRenderDevice::OnLandScape(float& x, float& y) {
    y = m_vScreenSize.y - y;
}

void CXRenderDevice::OnLandScape(PVRTVec2& v) {
    OnLandScape(v.x, v.y);
}

void CXRenderDevice::OnLandScape(pf::Point& p) {
    OnLandScape(p.x, p.y);
}

void CXRenderDevice::OnLandScape(tpoint& quad) {
    for (tvertex& v : quad.m_vVertex) OnLandScape(v.x, v.y);
}

void CXRenderDevice::OnBeginClip(PVRTVec4 rect) {
    const pf::Director& director = pf::Director::get();
    const float kx = static_cast<float>(director.frameWidth()) / m_vScreenSize.x;
    const float ky = static_cast<float>(director.frameHeight()) / m_vScreenSize.y;
    XClipBox box;
    box.m_bEnabled = true;
    box.m_iX = static_cast<int>(rect.x * kx);
    // The box starts at the rectangle's lower edge, measured upward: y 100 and height 200 in a
    // 1080-pixel-high frame give 1.5 * 420 = 630.
    box.m_iY = static_cast<int>(ky * (m_vScreenSize.y - rect.y - rect.w));
    // GL refuses a negative box size; an inverted rectangle clips everything.
    box.m_iWidth = std::max(0, static_cast<int>(rect.z * kx));
    box.m_iHeight = std::max(0, static_cast<int>(rect.w * ky));
    CXRenderPipeline::SetClip(box);
}

void CXRenderDevice::OnEndClip() {
    CXRenderPipeline::SetClip(XClipBox{});
}
