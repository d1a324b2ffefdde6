/*
 * Draws sprite frames, texts and a dark shade for the shop pages, and works out text sizes that
 * fit a given width. A frame passes from DrawFrame through DrawFrameScaled to GetSheet, which
 * yields null for a sheet that is absent or not loaded, and then nothing is drawn. The two Fit
 * functions draw nothing themselves: a caller passes the size they return on to a text call. The
 * fonts and sheets are shared objects reached through doors, so they are looked up again at each
 * call.
 */
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXRenderFont.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/XRenderDESC.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr float kPressedScale = 1.1f;  // a button under a pending press

}  // namespace

_tVXSPRITE* CXRenderShopUI::GetSheet(int slot) {
    CXSprite* sprites = doors::Sprite();
    _tVXSPRITE* sheet = sprites && slot >= 0 && slot < sprites->m_nAppend ? sprites->GetAppendSDF(slot) : nullptr;
    if (sheet && !sheet->m_bLoaded) sheet = nullptr;
    // One bit per slot keeps a sheet that is missing on each frame from filling the log. A slot
    // outside 0..ID_SLOT_MAX - 1 has no bit to test and gives null without a message.
    if (!sheet && slot >= 0 && slot < ID_SLOT_MAX && !m_bSheetLogged.test(static_cast<size_t>(slot))) {
        m_bSheetLogged.set(static_cast<size_t>(slot));
        pf::log("Warning: CXRenderShopUI: no sheet in slot %d, its part of the shop is not drawn", slot);
    }
    return sheet;
}

// Gives 0 when the sheet or the animation is missing, so check the result before dividing by it or
// taking a remainder.
int CXRenderShopUI::GetFrameCount(int slot, int anim) {
    const _tVXSPRITE* sheet = GetSheet(slot);
    if (!sheet || !sheet->m_pAni || anim < 0 || anim >= sheet->m_nAni) return 0;
    return sheet->m_pAni[anim].m_nFrameCount;
}

void CXRenderShopUI::DrawFrameScaled(int slot, int anim, int frame, float x, float y, float scaleX, float scaleY) {
    _tVXSPRITE* sheet = GetSheet(slot);
    // A scale of zero or less draws nothing, so an effect may shrink a picture down to 0.
    if (!sheet || scaleX <= 0.0f || scaleY <= 0.0f) return;
    XRenderDESC desc{};
    desc.m_iSprite = anim;
    desc.m_iFrame = frame;
    // Skips an animation or frame the sheet lacks.
    CXRender2D::DrawSpriteSDF(sheet, PVRTVec3(x, y, 0.0f), PVRTVec3(), PVRTVec3(scaleX, scaleY, 1.0f), &desc);
}

void CXRenderShopUI::DrawFrame(int slot, int anim, int frame, float x, float y, float scale) {
    DrawFrameScaled(slot, anim, frame, x, y, scale, scale);
}

void CXRenderShopUI::DrawText(int font, const std::string& text, float x, float y, float size, PVRTVec3 colour,
                              TextHAlignment h, TextVAlignment v) {
    CXSystemInitial* shared = doors::SystemInitial();
    if (!shared || text.empty()) return;
    if (font != CXSystemInitial::ID_FONT_SYSTEM && (font < 0 || font >= CXSystemInitial::ID_FONT_MAX || !shared->m_pFont[font]))
        return;
    // The spacing is written to the shared font and stays there after the call. FitFigure counts
    // on the same value when it measures.
    if (font != CXSystemInitial::ID_FONT_SYSTEM) shared->m_pFont[font]->m_fSpacing = kFigureSpacing;
    shared->DrawString(font, text, PVRTVec2(x, y), size, colour, h, v, nullptr);
}

// Returns the size unchanged if the text fits or cannot be measured. With a cell of 20 pixels
// "1,000" takes 4.5 cells, or 0.9 pixels per percent: at size 110 that is 99 pixels, so a width of
// 90 brings the size down to 100.
float CXRenderShopUI::FitFigure(int font, const std::string& text, float size, float width) {
    const CXSystemInitial* shared = doors::SystemInitial();
    if (!shared || font < 0 || font >= CXSystemInitial::ID_FONT_MAX || !shared->m_pFont[font] || text.empty())
        return size;
    // The font advances by its cell less the spacing; commas and dots by half of that.
    const float cell = shared->m_pFont[font]->m_fWidth + kFigureSpacing;
    float cells = 0.0f;
    for (char c : text) cells += c == ',' || c == '.' ? 0.5f : 1.0f;
    const float natural = cells * cell / 100.0f;  // pixels per percent of size
    // The test for a positive width per percent also guards the division.
    return natural > 0.0f && natural * size > width ? width / natural : size;
}

// An estimate that does not ask the font. Two Hangul syllables and two digits make 3.12 ems; at
// size 24 that is about 75 pixels, so a width of 60 gives a size of about 19.2.
float CXRenderShopUI::FitText(const std::string& text, float size, float width) {
    // Hangul and other wide glyphs take about the size, Latin letters and digits a little over half of it.
    float ems = 0.0f;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length. Stepping by whole characters
        // counts a Hangul syllable once, not three times, and a character cut off at the end just
        // ends the loop.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ems += length >= 3 ? 1.0f : 0.56f;
        i += length;
    }
    return ems * size > width ? width / ems : size;
}

// Darkens what is drawn before it, so call it after the page and before the window that stands on
// top.
void CXRenderShopUI::DrawShade(float opacity) {
    CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kScreenH, PVRTVec4(0.0f, 0.0f, 0.0f, opacity), nullptr);
}

float CXRenderShopUI::PressedScale(const CXButton& button) {
    return button.m_bPress ? kPressedScale : 1.0f;
}
