#pragma once

#include "platform/PVRTVec.h"

struct _MyBitmap;

// What to draw and how: built on the caller's stack, zeroed, then filled.
// Copies share m_pModules; only the description that appended the keys
// calls Release().
struct XRenderDESC {
    int m_iSprite = 0;       // animation of the sprite definition
    int m_iFrame = 0;        // frame inside that animation
    int m_iFlip = 0;         // horizontal mirror (parity with the frame's own flip)
    int m_iBlend = 0;        // blend-and-colour mode
    int m_iBlendEx = 0;      // non-zero: the mode of every module, colour from m_vColor
    float m_fAlpha = 0.0f;   // 0-255, used by mode 3
    int m_bProj = 0;         // pass every vertex through the perspective projection
    float m_fProjZ = 0.0f;   // depth of that projection
    PVRTVec4 m_vColor;       // r, g, b, a, each 0-255
    PVRTVec2* m_pModules = nullptr;  // owned keys: source top-left corners of modules
    int m_nModules = 0;
    int m_iModuleBlend = 0;  // keyed modules: 0 hides them, otherwise their mode
    _MyBitmap* m_pBitmap = nullptr;  // texture of DrawSprite
    float m_fTexGrowX = 0.0f;  // texture-rectangle growth on every side, pixels
    float m_fTexGrowY = 0.0f;

    void AppendModule(PVRTVec2 key);
    void Release();
};
