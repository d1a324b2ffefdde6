#include "ui/CXRenderTitleUI.h"

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "data/CXTextTables.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXSystemInitial.h"

namespace {

// Sprite slots of the title view.
constexpr int kSlotTitle = 0;
constexpr int kSlotPopup = 2;

// Design-pixel positions.
const PVRTVec2 kStartCentre(640.0f, 475.0f);
const PVRTVec2 kStartPos(480.0f, 433.0f);
const PVRTVec2 kStartSize(320.0f, 84.0f);
const PVRTVec2 kCancelPos(445.0f, 435.0f);
const PVRTVec2 kOkPos(650.0f, 435.0f);
const PVRTVec2 kPopupButtonSize(190.0f, 75.0f);
const PVRTVec3 kPopupTextColour(81.0f, 38.0f, 2.0f);
constexpr float kPressedScale = 1.1f;
constexpr float kExitTextSize = 42.0f;

void drawFrame(int slot, int anim, int frame, PVRTVec2 pos, float scale) {
    _tVXSPRITE* sprite = doors::Sprite()->GetAppendSDF(slot);
    if (!sprite) return;
    XRenderDESC desc{};
    desc.m_iSprite = anim;
    desc.m_iFrame = frame;
    CXRender2D::DrawSpriteSDF(sprite, PVRTVec3(pos.x, pos.y, 0.0f), PVRTVec3(), PVRTVec3(scale, scale, 1.0f), &desc);
}

float pressedScale(const CXButton& button) {
    return button.m_bPress ? kPressedScale : 1.0f;
}

CXMusic* music() {
    return doors::Music();
}

}  // namespace

void CXRenderTitleUI::Initialize() {
    if (!m_pView) return;
    m_pView->SetEnableButtons();
    if (m_nFrame != 0) return;
    music()->SetMusic(CXMusic::ID_MUSIC01, 1);
    pf::log("CXRenderTitleUI::Initialize ");
}

void CXRenderTitleUI::OnTransform() {
    if (!m_pView) return;
    Initialize();  // input hold-off; music on the first frame
    OnButton();
    if (m_iNextView) m_pView->m_iNextViewID = m_iNextView;
    ++m_nFrame;
}

void CXRenderTitleUI::OnButton() {
    CXSystemDevice* device = doors::SystemDevice();
    // The exit question blocks everything else while it is open.
    if (m_pView->m_bBackKey) {
        MovePopUp(0);
        if (m_iPopUpResult == ID_POPUP_CANCEL) {
            m_pView->m_bBackKey = 0;
            music()->PlayWave(CXMusic::ID_WAVE_BACK);
        } else if (m_iPopUpResult == ID_POPUP_OK && !m_bExitConfirmed) {
            m_bExitConfirmed = 1;
            m_pView->m_bExit = 1;
        }
        return;
    }
    if (IsPopupOpen()) return;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_START], kStartPos, kStartSize)) {
        if (CXGameServer* server = doors::GameServer())
            server->m_iMode = CXGameServer::ID_MODE_SINGLE;
        m_iNextView = CXViewEntry::ID_VIEW_SHOP;
        music()->PlayWave(CXMusic::ID_WAVE_START);
    }
}

void CXRenderTitleUI::MovePopUp(int) {
    CXSystemDevice* device = doors::SystemDevice();
    m_iPopUpResult = ID_POPUP_NONE;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_CANCEL], kCancelPos, kPopupButtonSize))
        m_iPopUpResult = ID_POPUP_CANCEL;
    else if (device->IsButtonA(&m_pButtons[ID_BUTTON_OK], kOkPos, kPopupButtonSize))
        m_iPopUpResult = ID_POPUP_OK;
}

void CXRenderTitleUI::OnRender2D() {
    DrawTitle();
    drawFrame(kSlotTitle, 1, 0, kStartCentre, pressedScale(m_pButtons[ID_BUTTON_START]));
    if (m_pView && m_pView->m_bBackKey) DrawExitPopUp();
}

void CXRenderTitleUI::DrawTitle() {
    drawFrame(kSlotTitle, 0, 0, PVRTVec2(0.0f, -60.0f), 1.0f);
    drawFrame(kSlotTitle, 0, 2, PVRTVec2(640.0f, 260.0f), 0.9f);
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 60.0f, PVRTVec4(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
    CXRender2D::DrawRect(0.0f, 660.0f, 1280.0f, 60.0f, PVRTVec4(0.0f, 0.0f, 0.0f, 1.0f), nullptr);
}

void CXRenderTitleUI::DrawPopUp(int) {
    CXRender2D::DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, PVRTVec4(0.0f, 0.0f, 0.0f, 0.5f), nullptr);
    drawFrame(kSlotPopup, 0, 0, PVRTVec2(640.0f, 360.0f), 1.0f);
    drawFrame(kSlotPopup, 1, 1, PVRTVec2(540.0f, 470.0f), pressedScale(m_pButtons[ID_BUTTON_CANCEL]));
    drawFrame(kSlotPopup, 1, 0, PVRTVec2(745.0f, 470.0f), pressedScale(m_pButtons[ID_BUTTON_OK]));
}

void CXRenderTitleUI::DrawExitPopUp() {
    DrawPopUp(0);
    const bool korean = GetCurrentLanguage() == ID_LANGUAGE_KR;
    const char* text = korean ? "게임을 종료하시겠습니까?" : "Are you sure you want to \nexit this game?";
    doors::SystemInitial()->DrawString(
        CXSystemInitial::ID_FONT_SYSTEM, text, PVRTVec2(640.0f, 310.0f), kExitTextSize, kPopupTextColour,
        TextHAlignment::CENTER, TextVAlignment::CENTER, nullptr);
}
