#pragma once

#include <string>

#include "render/CXTextAlignment.h"
#include "render/CXTextCache.h"
#include "platform/PVRTVec.h"

struct XRenderDESC;

// The outlined TrueType text of the game (any language). Each string is
// rendered once per size and alignment into a cached texture and then drawn
// as one quad; the lines of a multi-line string line up by the alignment.
class CXSystemFont {
public:
    static constexpr const char* kFontFile = "fonts/arial-rmtb.ttf";
    static constexpr int kProbeSize = 48;   // points
    static constexpr float kOutline = 2.0f;  // black border, design pixels

    // Checks once that the font renders; without it no text is drawn.
    CXSystemFont();

    // Size is in points of the design screen, colour 0-255 per channel;
    // desc, when given, supplies the mode whose alpha fades the text.
    void DrawString(const std::string& text, PVRTVec2 pos, float size, PVRTVec3 colour, TextHAlignment h,
                    TextVAlignment v, XRenderDESC* desc);

    bool IsReady() const { return m_bReady; }
    const CXTextCache& Cache() const { return m_XCache; }

private:
    pf::Texture* Rendered(const std::string& text, int pixelSize, TextHAlignment h);

    bool m_bReady = false;
    CXTextCache m_XCache;
};
