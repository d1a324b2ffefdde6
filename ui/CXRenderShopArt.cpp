// Drawing helpers of the shop's hero, pet and currency pages. Every helper
// skips what is missing (a sheet, a frame, a font), so the pages work and
// draw their boxes and texts before the art exists.
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXRenderFont.h"
#include "render/CXSprite.h"
#include "render/CXSpriteData.h"
#include "render/CXSystemInitial.h"
#include "render/CXTextAlignment.h"
#include "render/XRenderDESC.h"
#include "ui/CXRenderShopMoney.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr int kPopUpSheet = CXRenderShopUI::ID_SLOT_POPUP;  // ui_popup01: 0 panel, 1 OK / cancel, 2 close
constexpr int kPopUpPanel = 0, kPopUpButtons = 1, kOkFrame = 0, kCancelFrame = 1;
const PVRTVec2 kCentre(640.0f, 360.0f);
// ui_shopmain06 (slot 5): the banners over a notice's panel.
constexpr int kBannerSheet = 5, kBannerAnim = 0;
constexpr float kBannerY = 140.0f;  // on the panel's top edge
const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);
constexpr float kTextY = 310.0f, kTextSize = 30.0f;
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
    if (font != CXSystemInitial::ID_FONT_SYSTEM) shared->m_pFont[font]->m_fSpacing = kFigureSpacing;
    shared->DrawString(font, text, PVRTVec2(x, y), size, colour, static_cast<TextHAlignment>(align),
                       TextVAlignment::CENTER, nullptr);
}

void CXRenderShopUI::DrawShopBox(float x, float y, float w, float h, PVRTVec4 colour) {
    CXRender2D::DrawRect(x, y, w, h, colour, nullptr);
}

void CXRenderShopUI::DrawShopQuestion(const std::string& text) {
    DrawFrame(kPopUpSheet, kPopUpPanel, 0, kCentre.x, kCentre.y, 1.0f);
    DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, text, kCentre.x, kTextY, kTextSize, kBrown, 1);
    const struct {
        PVRTVec2 pos;
        int press, frame;
    } buttons[] = {{kQuestionCancel, ID_MONEY_CANCEL, kCancelFrame}, {kQuestionOk, ID_MONEY_OK, kOkFrame}};
    for (const auto& b : buttons)  // the pictures carry their labels
        DrawFrame(kPopUpSheet, kPopUpButtons, b.frame, b.pos.x + kButtonSize.x / 2, b.pos.y + kButtonSize.y / 2,
                  PressScale(b.press));
}

void CXRenderShopUI::DrawShopNotice(const std::string& text, int banner) {
    DrawFrame(kPopUpSheet, kPopUpPanel, 0, kCentre.x, kCentre.y, 1.0f);
    DrawFrame(kBannerSheet, kBannerAnim, banner, kCentre.x, kBannerY, 1.0f);
    DrawShopText(CXSystemInitial::ID_FONT_SYSTEM, text, kCentre.x, kTextY, kTextSize, kBrown, 1);
    DrawFrame(kPopUpSheet, kPopUpButtons, kOkFrame, kNoticeOk.x + kButtonSize.x / 2, kNoticeOk.y + kButtonSize.y / 2,
              PressScale(ID_MONEY_NOTICE));
}
