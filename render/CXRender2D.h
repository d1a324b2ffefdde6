#pragma once

#include "render/PVRTVec.h"

struct _MyBitmap;

struct XRenderDESC {
    int m_iSprite = 0;
    int m_iFrame = 0;
    int m_iFlip = 0;
    int m_iBlend = 0;
    _MyBitmap* m_pBitmap = nullptr;
};

class CXRender2D {
public:
    static void DrawSprite(float x, float y, float w, float h, float srcX, float srcY, float srcW, float srcH,
                           XRenderDESC* desc, PVRTVec3 rot) {}
    static void DrawRect(float x, float y, float w, float h, PVRTVec4 colour, XRenderDESC* desc) {}
};
