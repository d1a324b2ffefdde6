/*
 * Lays out text and draws it glyph by glyph through CXRender2D. DrawString takes the mode from
 * desc and calls PutString, which aligns the text and moves a pen along it; GlyphOf turns each
 * character into a glyph number and PutFont draws that glyph, from the sprite definitions if
 * present, otherwise from a grid cell of the bitmap. Scales, spacing and line gap are members to
 * be set before DrawString, which puts them back to their defaults afterwards.
 */
#include "render/CXRenderFont.h"

#include <cstring>

#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXTextureLoader.h"
#include "render/XRenderDESC.h"

namespace {

constexpr int kLetters = 26;
constexpr int kUpperFirst = 26;   // "A" with separate cases
constexpr int kDigitFirst = 52;   // "0" with separate cases
constexpr int kSignFirst = 62;    // the first of kSigns
constexpr const char* kSigns = ".,!\"?-:/+$%&";
// Texture growth of grid cells, pixels.
constexpr float kCellGrowX = 0.5f;
constexpr float kCellGrowY = 0.4f;
constexpr float kOpaque = 255.0f;

// Scale percent as a factor; 0 keeps the natural size.
float factor(float percent) {
    return percent != 0.0f ? percent / CXRenderFont::kNaturalScale : 1.0f;
}

bool isLineBreak(char c) {
    return c == '\n' || c == '|';
}

bool isHalfWidth(char c) {
    return c == ',' || c == '.';
}

bool isDescender(char c) {
    return c == 'g' || c == 'p' || c == 'q' || c == 'y';
}

}  // namespace

CXRenderFont::~CXRenderFont() {
    Release();
}

// The font owns the bitmap from here on, as Release frees it. PutFont checks glyph numbers against
// columns * rows even when it draws from sprite definitions.
void CXRenderFont::Initialize(_MyBitmap* bitmap, float width, float height, int columns, int rows, float sheetY) {
    m_pBitmap = bitmap;
    m_fWidth = width;
    m_fHeight = height;
    m_nColumns = columns;
    m_nGlyphs = columns * rows;
    m_fSheetY = sheetY;
}

float CXRenderFont::ScaledX() const {
    return m_fWidth * factor(m_fScaleX);
}

float CXRenderFont::ScaledY() const {
    return m_fHeight * factor(m_fScaleY);
}

// With separate cases 'A' is 26 and '0' is 52; without them 'A' shares 0 with 'a', and '0' moves
// down to 26.
int CXRenderFont::GlyphOf(char c) const {
    // Without separate cases the upper-case glyphs are left out of the sheet.
    const int folded = m_bMixedCase ? 0 : kLetters;
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return kUpperFirst + (c - 'A') - folded;
    if (c >= '0' && c <= '9') return kDigitFirst + (c - '0') - folded;
    // strchr also finds the terminating zero of kSigns, so without this test '\0' would get a
    // glyph number.
    if (c == '\0') return ID_GLYPH_NONE;
    if (const char* sign = std::strchr(kSigns, c)) return kSignFirst + static_cast<int>(sign - kSigns) - folded;
    return ID_GLYPH_NONE;
}

void CXRenderFont::DrawString(const char* text, float x, float y, TextHAlignment h, TextVAlignment v,
                              XRenderDESC* desc) {
    // Null text returns before the reset, so the settings stay for the next string.
    if (!text) return;
    if (desc) m_iBlend = desc->m_iBlend;
    PutString(text, x, y, h, v);
    // Tint and size last for one string.
    m_iBlend = 0;
    m_fScaleX = m_fScaleY = kNaturalScale;
    m_fSpacing = 0.0f;
    m_fLineGap = kDefaultLineGap;
}

void CXRenderFont::PutString(const char* text, float x, float y, TextHAlignment h, TextVAlignment v) {
    const float w = ScaledX(), ht = ScaledY();
    // Spacing scales with the glyph: width 20 and spacing 4 at 50 percent advance by 10 + 2 = 12.
    const float advance = m_fScaleX * m_fSpacing / kNaturalScale + w;
    const size_t length = std::strlen(text);

    float startX = x;
    if (h == TextHAlignment::RIGHT || h == TextHAlignment::CENTER) {
        // Five letters have four steps between first and last: with an advance of 20 the start
        // moves left by 80 for RIGHT, 40 for CENTER.
        float shift = advance * (static_cast<float>(length) - 1.0f);
        if (h == TextHAlignment::CENTER) shift /= 2.0f;
        startX -= shift;
        // Narrow signs pull the string back toward the anchor.
        for (const char* c = text; *c; ++c)
            if (isHalfWidth(*c) || *c == '-') startX += advance / 2.0f;
    }
    if (v == TextVAlignment::TOP) y += ht;
    else if (v == TextVAlignment::CENTER) y += ht / 2.0f;

    float penX = startX;
    for (const char* c = text; *c; ++c) {
        const float drop = (m_bDescender && isDescender(*c)) ? kDescenderDrop : 0.0f;
        // A character without a glyph, such as a space, draws nothing but still moves the pen.
        PutFont(GlyphOf(*c), penX, y + drop);
        if (isLineBreak(*c)) {
            y += m_fLineGap * m_fScaleY / kNaturalScale + ht;
            penX = startX;
        } else {
            penX += isHalfWidth(*c) ? advance / 2.0f : advance;
        }
    }
}

void CXRenderFont::PutFont(int glyph, float x, float y) {
    if (glyph < 0 || glyph >= m_nGlyphs) return;
    XRenderDESC desc{};
    if (m_iBlend != 0) {
        desc.m_iBlend = m_iBlend;
        desc.m_vColor = PVRTVec4(m_vColor.x, m_vColor.y, m_vColor.z, kOpaque);
    }
    if (m_pSprite) {
        desc.m_iSprite = glyph;
        CXRender2D::DrawSpriteSDF(m_pSprite, PVRTVec3(x, y, 0.0f), PVRTVec3(),
                                  PVRTVec3(factor(m_fScaleX), factor(m_fScaleY), 1.0f), &desc);
        return;
    }
    if (m_nColumns <= 0) return;
    // No glyph definitions: cut the cell out of the grid.
    desc.m_pBitmap = m_pBitmap;
    desc.m_fTexGrowX = kCellGrowX;
    desc.m_fTexGrowY = kCellGrowY;
    // Glyphs run row by row: with 10 columns, glyph 23 is column 3 of row 2.
    const float column = static_cast<float>(glyph % m_nColumns), row = static_cast<float>(glyph / m_nColumns);
    CXRender2D::DrawSprite(x, y, ScaledX(), ScaledY(), m_fWidth * column, m_fSheetY + m_fHeight * row, m_fWidth,
                           m_fHeight, &desc, PVRTVec3());
}

// Both pointers are overwritten, so the destructor can run after an explicit call without freeing
// the bitmap twice.
void CXRenderFont::Release() {
    CXTextureLoader::FreeMyBitmap(m_pBitmap);
    m_pBitmap = nullptr;
    m_pSprite = CXSprite::ReleaseSDF(m_pSprite, 1);
}
