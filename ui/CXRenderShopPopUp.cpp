/*
 * Runs the shop's popups, the exit question and the loading spinner. OpenPopUp stores a type in
 * m_iPopUpType, MoveShopPopUp finds its row in kPopUpRules, and MovePopUp reads the buttons and
 * leaves the answer in m_iPopUpResult for its caller to act on at once. The matching Draw methods
 * use the same row and button positions. The exit question skips the table and depends on the
 * view's back-key flag instead.
 */
#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "data/CXTextTables.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderShopUI.h"

namespace {

using UI = CXRenderShopUI;

// Buttons of the popups, 190 x 75, placed from the screen centre.
const PVRTVec2 kPopUpButtonSize(190.0f, 75.0f);
// Offsets of top-left corners. Around a centre of (640, 360) cancel spans x 445 to 635 and OK 650
// to 840, both y 435 to 510.
const PVRTVec2 kCancelOffset(-195.0f, 75.0f);
const PVRTVec2 kOkOffset(10.0f, 75.0f);
// Minus half the button width, which centres the single button. It overlaps both question buttons,
// so the step and the drawing of a popup must use the same kind.
const PVRTVec2 kNoticeOkOffset(-95.0f, 75.0f);
// A screen position, unlike the offsets above, so it must not go through FromCentre.
const PVRTVec2 kCloseCentre(986.0f, 187.0f);
constexpr float kCloseRadius = 50.0f;
// The popup sheet: animation 0 the panel, 1 the OK (frame 0) and cancel
// (frame 1) buttons, 2 the round close button.
constexpr int kPanelAnim = 0, kButtonAnim = 1, kOkFrame = 0, kCancelFrame = 1, kCloseAnim = 2;
constexpr float kCloseBoxScale = 1.2f;  // the close-box kind is drawn larger
constexpr float kPopUpShade = 0.5f;
const PVRTVec3 kPopUpTextColour(81.0f, 38.0f, 2.0f);
constexpr float kPopUpTextSize = 30.0f;
constexpr float kExitTextSize = 42.0f;
// DrawLoading repeats after 24 frames, and 24 x 15 = 360 degrees makes that one smooth turn.
// Change the two together.
constexpr float kLoadingTurn = 15.0f;  // degrees a frame

// Where each popup type's OK leads: a page, or a purchase; the text is its
// ShopMessages entry.
struct XPopUpRule {
    int type;
    int message;
    int kind;  // the buttons: a question or a notice
    int okPage;  // -1: no page change
    void (UI::*onOk)();
};
constexpr int kNoPage = -1;
// Each row has either a page or a purchase for its OK. The message number is not the row's
// position: the third row uses message 3 and the fourth message 2.
constexpr XPopUpRule kPopUpRules[] = {
    {UI::ID_SHOP_POPUP_NO_GEMS, 0, UI::ID_POPUP_KIND_NOTICE, UI::ID_SHOP_GEMS, nullptr},
    {UI::ID_SHOP_POPUP_NO_GOLD, 1, UI::ID_POPUP_KIND_NOTICE, UI::ID_SHOP_GOLD, nullptr},
    {UI::ID_SHOP_POPUP_NO_HEARTS, 3, UI::ID_POPUP_KIND_QUESTION, UI::ID_SHOP_HEARTS, nullptr},
    {UI::ID_SHOP_POPUP_BUY_GOLD, 2, UI::ID_POPUP_KIND_QUESTION, UI::ID_SHOP_GOLD, nullptr},
    {UI::ID_SHOP_POPUP_BUY_HERO, 4, UI::ID_POPUP_KIND_QUESTION, kNoPage, &UI::BuyCharacter},
    {UI::ID_SHOP_POPUP_BUY_PET, 5, UI::ID_POPUP_KIND_QUESTION, kNoPage, &UI::BuyPet},
};

// Null for a type without a row; MoveShopPopUp then resets the type and DrawShopPopUp draws
// nothing.
const XPopUpRule* FindRule(int type) {
    for (const XPopUpRule& rule : kPopUpRules)
        if (rule.type == type) return &rule;
    return nullptr;
}

PVRTVec2 FromCentre(PVRTVec2 offset) {
    return PVRTVec2(UI::kScreenW / 2.0f + offset.x, UI::kScreenH / 2.0f + offset.y);
}

void PlayWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// Relies on the enum order: a page inserted between these two values counts as a currency page.
bool InCurrencyPages(int page) {
    return page >= UI::ID_SHOP_GEMS && page <= UI::ID_SHOP_EXCHANGE_HEART;
}

}  // namespace

void CXRenderShopUI::OpenPopUp(int type) {
    m_iPopUpType = type;
}

void CXRenderShopUI::MovePopUp(int kind) {
    // Cleared on each call, so an answer lasts only until the next one and callers must read it
    // straight after. Without a device there is no answer.
    m_iPopUpResult = 0;
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    CXButton* ok = &m_pButtons[ID_BUTTON_POPUP_OK];
    if (kind == ID_POPUP_KIND_QUESTION) {
        if (device->IsButtonA(&m_pButtons[ID_BUTTON_POPUP_CANCEL], FromCentre(kCancelOffset), kPopUpButtonSize)) {
            m_iPopUpResult = ID_POPUP_CANCEL;
            PlayWave(CXMusic::ID_WAVE_BACK);
        } else if (device->IsButtonA(ok, FromCentre(kOkOffset), kPopUpButtonSize)) {
            m_iPopUpResult = ID_POPUP_OK;
            PlayWave(CXMusic::ID_WAVE_BUTTON);
        }
    } else if (kind == ID_POPUP_KIND_CLOSE) {
        // The round button answers OK, not cancel, so a caller of this kind waits for OK alone.
        if (device->IsButtonEx(&m_pButtons[ID_BUTTON_CLOSE], kCloseCentre, kCloseRadius)) {
            m_iPopUpResult = ID_POPUP_OK;
            PlayWave(CXMusic::ID_WAVE_BACK);
        }
    } else if (device->IsButtonA(ok, FromCentre(kNoticeOkOffset), kPopUpButtonSize)) {
        m_iPopUpResult = ID_POPUP_OK;
        PlayWave(CXMusic::ID_WAVE_BUTTON);
    }
}

void CXRenderShopUI::MoveShopPopUp() {
    const XPopUpRule* rule = FindRule(m_iPopUpType);
    if (!rule) {
        m_iPopUpType = ID_SHOP_POPUP_NONE;
        return;
    }
    MovePopUp(rule->kind);
    if (m_iPopUpResult == ID_POPUP_CANCEL) {
        m_iPopUpType = ID_SHOP_POPUP_NONE;
        return;
    }
    if (m_iPopUpResult != ID_POPUP_OK) return;
    // Closed before the purchase runs; clearing the type afterwards would wipe out a popup that
    // the purchase itself opens.
    m_iPopUpType = ID_SHOP_POPUP_NONE;
    if (rule->onOk) (this->*rule->onOk)();
    if (rule->okPage == kNoPage) return;
    if (rule->kind == ID_POPUP_KIND_NOTICE) {
        // The shortage notices lead to the currency page, except from the
        // main page; from another page they come back to it.
        if (m_iShopState == ID_SHOP_MAIN) return;
        // The way back is stored only when coming from outside the currency pages. Short of gold
        // on the pet list, the player goes to the gold page with the pet list as return; short of
        // gems there, the player goes on to the gem page and the return is still the pet list.
        if (!InCurrencyPages(m_iShopState)) m_iReturnState = m_iShopState;
    }
    // Questions with a page reach this from the main page too, and leave m_iReturnState alone.
    m_iShopState = rule->okPage;
}

void CXRenderShopUI::MoveExitPopUp() {
    MovePopUp(ID_POPUP_KIND_QUESTION);
    if (m_iPopUpResult == ID_POPUP_CANCEL) {
        // DrawExitPopUp tests this flag, so clearing it also takes the question off the screen.
        m_pView->m_bBackKey = 0;
    } else if (m_iPopUpResult == ID_POPUP_OK && !m_bExitConfirmed) {
        // Set before the refund, so a second OK while the exit is pending cannot refund the boost
        // items twice.
        m_bExitConfirmed = 1;
        RefundBoostItems();
        m_pView->m_bExit = 1;
    }
}

void CXRenderShopUI::DrawPopUp(int kind, int) {
    const float cx = kScreenW / 2.0f, cy = kScreenH / 2.0f;
    DrawFrame(ID_SLOT_POPUP, kPanelAnim, 0, cx, cy, kind == ID_POPUP_KIND_CLOSE ? kCloseBoxScale : 1.0f);
    const auto button = [&](PVRTVec2 offset, int frame, int record) {
        // DrawFrame places a frame by its centre, while the touch test takes the corner, hence the
        // added half size: cancel is drawn at (540, 472.5). The record is the one MovePopUp
        // presses, so the right button scales.
        const PVRTVec2 at = FromCentre(offset);
        DrawFrame(ID_SLOT_POPUP, kButtonAnim, frame, at.x + kPopUpButtonSize.x / 2.0f, at.y + kPopUpButtonSize.y / 2.0f,
                  PressedScale(m_pButtons[record]));
    };
    if (kind == ID_POPUP_KIND_QUESTION) {
        button(kCancelOffset, kCancelFrame, ID_BUTTON_POPUP_CANCEL);
        button(kOkOffset, kOkFrame, ID_BUTTON_POPUP_OK);
    } else if (kind == ID_POPUP_KIND_CLOSE) {
        DrawFrame(ID_SLOT_POPUP, kCloseAnim, 0, kCloseCentre.x, kCloseCentre.y, PressedScale(m_pButtons[ID_BUTTON_CLOSE]));
    } else {
        button(kNoticeOkOffset, kOkFrame, ID_BUTTON_POPUP_OK);
    }
}

void CXRenderShopUI::DrawShopPopUp() {
    const XPopUpRule* rule = FindRule(m_iPopUpType);
    if (!rule) return;
    // Shade, panel and text are drawn in this order, each over the last.
    DrawShade(kPopUpShade);
    DrawPopUp(rule->kind, 0);
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, GetShopMessage(rule->message, GetCurrentLanguage()), kScreenW / 2.0f,
             kScreenH / 2.0f - 50.0f, kPopUpTextSize, kPopUpTextColour);
}

void CXRenderShopUI::DrawExitPopUp() {
    if (!m_pView || !m_pView->m_bBackKey) return;
    DrawShade(kPopUpShade);
    DrawPopUp(ID_POPUP_KIND_QUESTION, 0);
    const char* text = GetCurrentLanguage() == ID_LANGUAGE_KR ? "게임을 종료하시겠습니까?"
                                                              : "Are you sure you want to \nexit this game?";
    DrawText(CXSystemInitial::ID_FONT_SYSTEM, text, kScreenW / 2.0f, 310.0f, kExitTextSize, kPopUpTextColour);
}

void CXRenderShopUI::DrawLoading() {
    const CXGameServer* server = doors::GameServer();
    if (!server || !server->IsMode(CXGameServer::ID_MODE_ONLINE)) return;
    const CXLayerNetWork* net = CXGameServer::GetNetWork();
    if (!net || !net->m_iLoading) return;
    // Drawn before the sprite is looked up, so the screen dims during loading even without a
    // spinner.
    DrawShade(kPopUpShade);
    CXSystemInitial* shared = doors::SystemInitial();
    _tVXSPRITE* spinner = shared ? shared->m_pLoading[0] : nullptr;
    if (!spinner) return;
    XRenderDESC desc{};
    CXRender2D::DrawSpriteSDF(spinner, PVRTVec3(kScreenW / 2.0f, kScreenH / 2.0f, 0.0f),
                              PVRTVec3(0.0f, 0.0f, kLoadingTurn * static_cast<float>(m_nFrame % 24u)),
                              PVRTVec3(1.0f, 1.0f, 1.0f), &desc);
}
