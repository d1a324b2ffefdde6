/*
 * Runs a text box from touch to screen. A touch starts or stops editing; while editing, draw()
 * takes the platform's queued events, OnTextInput applies them to the committed text and the
 * composition, and Draw paints the result in the same frame. Typed bytes pass through Sanitize
 * before they are stored, and Append and EraseLast depend on that: they find character borders
 * from continuation bytes alone and do not validate again.
 */
#include "net/CXEditBox.h"

#include <algorithm>

#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/XRenderDESC.h"

namespace {

constexpr float kTextSize = 30.0f;       // points
constexpr float kTextInset = 14.0f;      // design pixels from the left edge
constexpr unsigned kCaretBlink = 15;     // frames on, then off
constexpr float kSliceFraction = 1.0f / 3.0f;  // corners: a third of the image each way
const PVRTVec4 kPlainBack(0.0f, 0.0f, 0.0f, 0.6f);  // without its image

// Length of the UTF-8 sequence at `i`, 0 when it is not a valid one.
std::size_t SequenceAt(const std::string& s, std::size_t i) {
    // Plain char may be signed, so bytes are compared as unsigned; otherwise a lead such as 0xED
    // could be negative and pass for ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned min = 0, code = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms and leads above F4 only code points past U+10FFFF,
    // so neither is accepted. `min` is the smallest code point that needs this length.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80, code = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800, code = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000, code = lead & 0x07u;
    else return 0;
    // A sequence cut off by the end of the string is invalid; this also keeps the loop below
    // within bounds.
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past the last one are not text.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

pf::TextInput* Keyboard() {
    return pf::Director::get().textInput();
}

}  // namespace

CXEditBox::~CXEditBox() {
    // The platform keyboard must not stay open for a box that is gone. Does nothing when the box
    // is not being edited.
    StopEditing();
    pf::Services& services = pf::Director::get().services();
    if (m_pBackground && services.textures) services.textures->removeTexture(m_pBackground);
}

void CXEditBox::Initialize(PVRTVec2 pos, PVRTVec2 size, const std::string& background) {
    m_vPos = pos;
    m_vSize = size;
    m_strBackground = background;
    pf::Services& services = pf::Director::get().services();
    m_pBackground = services.textures ? services.textures->addImage(background) : nullptr;
}

void CXEditBox::StartEditing() {
    pf::TextInput* keyboard = Keyboard();
    if (!keyboard) {
        pf::log("Warning: CXEditBox: this platform takes no keyboard text");
        return;
    }
    // Set only once a keyboard is known to exist, so without one the box never enters the editing
    // state.
    m_bEditing = true;
    keyboard->start(m_vPos.x, m_vPos.y, m_vSize.x, m_vSize.y);
}

void CXEditBox::StopEditing() {
    if (!m_bEditing) return;
    // Committed text stays, while text still being composed is discarded.
    m_bEditing = false;
    m_strComposition.clear();
    if (pf::TextInput* keyboard = Keyboard()) keyboard->stop();
}

void CXEditBox::OnTouchBegan(PVRTVec2 at) {
    const bool inside = at.x >= m_vPos.x && at.x <= m_vPos.x + m_vSize.x && at.y >= m_vPos.y &&
                        at.y <= m_vPos.y + m_vSize.y;
    // The box's borders count as inside. A tap inside during editing changes nothing, so the
    // keyboard is not started twice.
    if (inside && !m_bEditing) StartEditing();
    else if (!inside) StopEditing();
}

void CXEditBox::OnTextInput(const std::vector<pf::TextInputEvent>& events) {
    for (const pf::TextInputEvent& event : events) {
        switch (event.kind) {
            case pf::TextInputEvent::Text:
                m_strComposition.clear();
                // The committed text takes the place of the composition, hence the clear before
                // it. On false, the characters that did fit have already been added.
                if (!Append(m_strText, Sanitize(event.text), m_iMaxChars, ID_TEXT_BYTES))
                    pf::log("CXEditBox: the box is full; typed text dropped");
                break;
            case pf::TextInputEvent::Composition:
                // An event carries the whole current composition, so it replaces the old one. The
                // length limits are not applied until the text is committed.
                m_strComposition = Sanitize(event.text);
                break;
            case pf::TextInputEvent::Backspace:
                // While composing, the input method takes its own backspace.
                if (m_strComposition.empty()) EraseLast(m_strText);
                break;
            case pf::TextInputEvent::Return:
                m_strComposition.clear();
                // Editing ends before the handler runs, so the handler sees IsEditing() false and
                // the final text in GetText().
                StopEditing();
                if (m_onReturn) m_onReturn();
                break;
        }
    }
}

void CXEditBox::draw() {
    // Events are taken before drawing, so a typed character shows in this frame. Outside editing
    // the queue is left unread.
    if (m_bEditing)
        if (pf::TextInput* keyboard = Keyboard()) OnTextInput(keyboard->take());
    Draw();
    ++m_nFrame;
}

void CXEditBox::Draw() {
    const float x = m_vPos.x, y = m_vPos.y, w = m_vSize.x, h = m_vSize.y;
    if (m_pBackground && m_pBackground->width > 0 && m_pBackground->height > 0) {
        // Nine slices: the corners keep their size, the edges and the middle stretch.
        _MyBitmap bitmap{0, m_pBackground};
        XRenderDESC desc{};
        desc.m_pBitmap = &bitmap;
        const float tw = static_cast<float>(m_pBackground->width), th = static_cast<float>(m_pBackground->height);
        // Corners are capped at half the box, so opposite ones never overlap. A 90 x 60 image in a
        // 300 x 30 box gives cw = min(30, 150) = 30 and ch = min(20, 15) = 15; the middle row is
        // then 30 - 2 * 15 = 0 high and is skipped below.
        const float cw = std::min(tw * kSliceFraction, w / 2.0f), ch = std::min(th * kSliceFraction, h / 2.0f);
        // The source corners use the same cw and ch as the destination ones, so a capped corner is
        // cropped rather than shrunk.
        const float srcX[3] = {0.0f, cw, tw - cw}, srcW[3] = {cw, tw - 2.0f * cw, cw};
        const float srcY[3] = {0.0f, ch, th - ch}, srcH[3] = {ch, th - 2.0f * ch, ch};
        const float dstX[3] = {x, x + cw, x + w - cw}, dstW[3] = {cw, w - 2.0f * cw, cw};
        const float dstY[3] = {y, y + ch, y + h - ch}, dstH[3] = {ch, h - 2.0f * ch, ch};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                if (dstW[col] > 0.0f && dstH[row] > 0.0f)
                    CXRender2D::DrawSprite(dstX[col], dstY[row], dstW[col], dstH[row], srcX[col], srcY[row], srcW[col],
                                           srcH[row], &desc, PVRTVec3());
    } else {
        // Draw runs each frame; the flag keeps the warning to one line per box.
        if (!m_bBackgroundLogged) {
            m_bBackgroundLogged = true;
            pf::log("Warning: CXEditBox: no image %s; the box is drawn plain", m_strBackground.c_str());
        }
        CXRender2D::DrawRect(x, y, w, h, kPlainBack, nullptr);
    }
    CXSystemInitial* shared = doors::SystemInitial();
    if (!shared) return;
    std::string shown = m_strText + m_strComposition;
    PVRTVec3 colour = m_vFontColour;
    // The placeholder gives way as soon as editing starts, even before anything is typed.
    if (shown.empty() && !m_bEditing) {
        shown = m_strPlaceHolder;
        colour = m_vPlaceHolderColour;
    }
    // With kCaretBlink 15, frames 0 to 14 show the caret and 15 to 29 hide it. It is added to the
    // local copy, never to m_strText.
    if (m_bEditing && (m_nFrame / kCaretBlink) % 2 == 0) shown += "|";
    if (shown.empty()) return;
    shared->DrawString(CXSystemInitial::ID_FONT_SYSTEM, shown, PVRTVec2(x + kTextInset, y + h / 2.0f), kTextSize,
                       colour, TextHAlignment::LEFT, TextVAlignment::CENTER, nullptr);
}

std::string CXEditBox::Sanitize(const std::string& typed) {
    std::string out;
    for (std::size_t i = 0; i < typed.size();) {
        const std::size_t length = SequenceAt(typed, i);
        if (length == 0) {
            ++i;  // a stray byte is dropped, the rest kept
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // Multi-byte characters are never treated as controls here. For example, "a", line feed,
        // "b" becomes "ab".
        const bool control = length == 1 && ((c < 0x20 && c != '\t') || c == 0x7F);
        if (!control) out.append(typed, i, length);
        i += length;
    }
    return out;
}

// Stops at the first character that does not fit, without trying shorter ones after it: with 62
// bytes stored and a limit of 63, a three-byte character would make 65 and is refused whole. A
// maxChars of 0 or less means no character limit; the byte limit still holds.
bool CXEditBox::Append(std::string& text, const std::string& typed, int maxChars, std::size_t maxBytes) {
    int chars = CountChars(text);
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t length = 1;
        while (i + length < typed.size() && IsContinuation(typed[i + length])) ++length;
        if ((maxChars > 0 && chars >= maxChars) || text.size() + length > maxBytes) return false;
        text.append(typed, i, length);
        ++chars;
        i += length;
    }
    return true;
}

// Drops trailing continuation bytes, then the lead byte: ED 95 9C goes as one character. Empty
// text stays empty.
void CXEditBox::EraseLast(std::string& text) {
    while (!text.empty() && IsContinuation(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

// Counts the bytes that start a character, so the four bytes 61 ED 95 9C count as 2.
int CXEditBox::CountChars(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}
