#pragma once

#include "render/CXTextAlignment.h"
#include "platform/PVRTVec.h"

struct _MyBitmap;
struct _tVXSPRITE;
struct XRenderDESC;

// A bitmap font: one glyph per animation of its sprite definition, or, when
// the definition is missing, cells of a grid in the font image.
class CXRenderFont {
public:
    static constexpr int ID_GLYPH_NONE = -1;
    static constexpr float kDefaultLineGap = 5.0f;
    static constexpr float kNaturalScale = 100.0f;  // percent
    static constexpr float kDescenderDrop = 4.0f;   // pixels

    CXRenderFont() = default;
    virtual ~CXRenderFont();
    CXRenderFont(const CXRenderFont&) = delete;
    CXRenderFont& operator=(const CXRenderFont&) = delete;

    void Initialize(_MyBitmap* bitmap, float width, float height, int columns, int rows, float sheetY);
    // Lays out and draws `text`, then resets mode, scales, spacing and line gap.
    void DrawString(const char* text, float x, float y, TextHAlignment h, TextVAlignment v, XRenderDESC* desc);
    // The layout; a line feed or '|' starts a new line at the same x.
    virtual void PutString(const char* text, float x, float y, TextHAlignment h, TextVAlignment v);
    void PutFont(int glyph, float x, float y);
    // Frees the image and the glyph definitions.
    void Release();

    // The glyph number of a character, or ID_GLYPH_NONE.
    int GlyphOf(char c) const;

    float m_fSpacing = 0.0f;
    float m_fLineGap = kDefaultLineGap;
    float m_fWidth = 0.0f, m_fHeight = 0.0f;  // glyph cell
    float m_fSheetY = 0.0f;                   // y of the first glyph row
    int m_nColumns = 0;
    int m_nGlyphs = 0;
    float m_fDepth = 600.0f;  // passed along, not used
    int m_bMixedCase = 0;     // separate upper- and lower-case glyphs
    int m_bDescender = 1;     // g, p, q, y drawn lower
    float m_fScaleX = kNaturalScale, m_fScaleY = kNaturalScale;
    int m_iBlend = 0;  // mode of the next string
    PVRTVec3 m_vColor;  // tint r, g, b (0-255) for mode 2
    _MyBitmap* m_pBitmap = nullptr;
    _tVXSPRITE* m_pSprite = nullptr;

private:
    float ScaledX() const;
    float ScaledY() const;
};
