// Drawing helpers of the shop's hero, pet and currency pages. Every helper
// skips what is missing (a sheet, a frame, a font), so the pages work and
// draw their boxes and texts before the art exists.
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/CXTextAlignment.h"
#include "render/XRenderDESC.h"
#include "ui/CXRenderShopMoney.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr int kPopUpSheet = 15;  // ui_popup01: 0 panel, 1 OK / cancel, 2 close
constexpr int kPopUpPanel = 0, kPopUpButtons = 1, kOkFrame = 0, kCancelFrame = 1;
const PVRTVec2 kCentre(640.0f, 360.0f);
const PVRTVec4 kPanelColour(0.98f, 0.91f, 0.75f, 1.0f);
const PVRTVec4 kOkColour(0.27f, 0.71f, 0.17f, 1.0f);
const PVRTVec4 kCancelColour(0.89f, 0.27f, 0.18f, 1.0f);
const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
constexpr float kPanelW = 780.0f, kPanelH = 460.0f;
constexpr float kTextY = 310.0f, kTextSize = 30.0f, kButtonTextSize = 28.0f;
using shopmoney::kNoticeOk;
using shopmoney::kQuestionCancel;
using shopmoney::kQuestionOk;
const PVRTVec2 kButtonSize = shopmoney::kPopUpButtonSize;

}  // namespace

void CXRenderShopUI::DrawShopText(int font, const std::string& text, float x, float y, float size, PVRTVec3 colour,
                                  int align) {
    CXSystemInitial* shared = doors::SystemInitial();
    if (!shared || text.empty()) return;
    if (font == CXSystemInitial::ID_FONT_SYSTEM
            ? !shared->m_pSystemFont
            : font < 0 || font >= CXSystemInitial::ID_FONT_MAX || !shared->m_pFont[font])
        return;
    shared->DrawString(font, text, PVRTVec2(x, y), size, colour, static_cast<TextHAlignment>(align),
                       TextVAlignment::CENTER, nullptr);
}

void CXRenderShopUI::DrawShopBox(float x, float y, float w, float h, PVRTVec4 colour) {
    CXRender2D::DrawRect(x, y, w, h, colour, nullptr);
}

void CXRenderShopUI::DrawShopQuestion(const std::string& text) {
    DrawShopBox(kCentre.x - kPanelW / 2, kCentre.y - kPanelH / 2, kPanelW, kPanelH, kPanelColour);
    DrawFrame(kPopUpSheet, kPopUpPanel, 0, kCentre.x, kCentre.y, 1.0f);
    DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, text, kCentre.x, kTextY, kTextSize, kBrown, 1);
    struct Button {
        PVRTVec2 pos;
        int press, frame;
        PVRTVec4 colour;
        const char* label;
    };
    const Button buttons[] = {{kQuestionCancel, ID_MONEY_CANCEL, kCancelFrame, kCancelColour, "CANCEL"},
                              {kQuestionOk, ID_MONEY_OK, kOkFrame, kOkColour, "OK"}};
    for (const Button& b : buttons) {
        const float s = PressScale(b.press);
        const PVRTVec2 c(b.pos.x + kButtonSize.x / 2, b.pos.y + kButtonSize.y / 2);
        DrawShopBox(c.x - kButtonSize.x * s / 2, c.y - kButtonSize.y * s / 2, kButtonSize.x * s, kButtonSize.y * s,
                    b.colour);
        DrawFrame(kPopUpSheet, kPopUpButtons, b.frame, c.x, c.y, s);
        DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, b.label, c.x, c.y, kButtonTextSize, kWhite, 1);
    }
}

void CXRenderShopUI::DrawShopNotice(const std::string& text) {
    DrawShopBox(kCentre.x - kPanelW / 2, kCentre.y - kPanelH / 2, kPanelW, kPanelH, kPanelColour);
    DrawFrame(kPopUpSheet, kPopUpPanel, 0, kCentre.x, kCentre.y, 1.0f);
    DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, text, kCentre.x, kTextY, kTextSize, kBrown, 1);
    const float s = PressScale(ID_MONEY_NOTICE);
    const PVRTVec2 c(kNoticeOk.x + kButtonSize.x / 2, kNoticeOk.y + kButtonSize.y / 2);
    DrawShopBox(c.x - kButtonSize.x * s / 2, c.y - kButtonSize.y * s / 2, kButtonSize.x * s, kButtonSize.y * s,
                kOkColour);
    DrawFrame(kPopUpSheet, kPopUpButtons, kOkFrame, c.x, c.y, s);
    DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, "OK", c.x, c.y, kButtonTextSize, kWhite, 1);
}
