#pragma once

#include "platform/PVRTVec.h"
#include "render/XRenderDESC.h"
#include "render/tpoint.h"

struct _tVXSPRITE;

// Immediate 2D drawing in design coordinates (1280 x 720, y down). Angles
// are degrees.
class CXRender2D {
public:
    // Frame desc->m_iFrame of animation desc->m_iSprite at pos (z: rotation
    // pivot depth), rotated by rot about x, y and z, scaled by scale.x/y.
    static void DrawSpriteSDF(_tVXSPRITE* sprite, PVRTVec3 pos, PVRTVec3 rot, PVRTVec3 scale, XRenderDESC* desc);
    // A source rectangle of desc->m_pBitmap into a destination rectangle;
    // rot.z turns it about its centre, rot.x tilts it.
    static void DrawSprite(float x, float y, float w, float h, float srcX, float srcY, float srcW, float srcH,
                           XRenderDESC* desc, PVRTVec3 rot);
    // The common back end: quad in design pixels, colour and mode already resolved in desc.
    static void DrawTexture(tpoint* quad, XRenderDESC* desc);
    // Solid rectangle; colour components 0-1; only desc's mode is read.
    static void DrawRect(float x, float y, float w, float h, PVRTVec4 colour, XRenderDESC* desc);
};
