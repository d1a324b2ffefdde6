#pragma once

#include "platform/PVRTVec.h"

// A blend pair: GL source and destination factors.
struct XBlendPair {
    unsigned m_iSrc = 0;
    unsigned m_iDst = 0;
    bool operator==(const XBlendPair&) const = default;
};

// The blend-and-colour modes of XRenderDESC::m_iBlend.
class CXBlendMode {
public:
    static constexpr int ID_BLEND_OPAQUE = 0;  // texture colours, premultiplied over
    static constexpr int ID_BLEND_HALF = 1;    // white at half alpha
    static constexpr int ID_BLEND_TINT = 2;    // the description's colour
    static constexpr int ID_BLEND_ADD = 3;     // additive, alpha m_fAlpha
    static constexpr int ID_BLEND_FADE_FIRST = 4;  // 15 fade steps, 4 (clear) to 18
    static constexpr int ID_BLEND_FADE_LAST = 18;
    static constexpr int ID_BLEND_COLOUR = 19;  // the given colour, premultiplied over (every mode past the fades)
    static constexpr int kFadeSteps = 15;

    // The quad colour (0-255 per channel) of `mode`, from the description's
    // colour and its mode-3 alpha.
    static PVRTVec4 Colour(int mode, const PVRTVec4& colour, float alpha);
    static XBlendPair Pair(int mode);
    // Solid rectangles drawn without a description.
    static XBlendPair RectPair();
};
