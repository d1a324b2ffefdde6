/*
 * Draws the title screen from the state that the touch handling leaves behind: frame count,
 * pressed buttons and popup flags. OnRender2D paints from back to front, so its order of calls
 * decides what covers what: picture and bars, promotion list, buttons, social or update popup,
 * white flash, and the exit question on top. Sprites go through drawFrame, which skips a sheet
 * that is not there, and the three popups share DrawPopUp for the panel and DrawPopUpText for the
 * words.
 */
#include "app/CXViewEntry.h"
#include "data/CXTextTables.h"
#include "host/CXGameInBuy.h"
#include "registry/CXDoors.h"
#include "render/CXRender2D.h"
#include "render/CXSprite.h"
#include "render/CXSystemInitial.h"
#include "save/CXGameReward.h"
#include "ui/CXRenderDownload.h"
#include "ui/CXRenderTitleUI.h"

namespace {

// Sprite slots of the title view and their animations.
constexpr int kSlotTitle = 0;
constexpr int kSlotPopup = 2;
constexpr int kAnimTitle = 0, kFrameBackground = 0, kFrameLogo = 2;
constexpr int kAnimStart = 1, kAnimSocial = 2, kAnimGemHint = 3;
constexpr int kAnimPanel = 0, kAnimPopupButtons = 1, kFrameOk = 0, kFrameCancel = 1;

const PVRTVec2 kBackgroundPos(0.0f, -60.0f);
const PVRTVec2 kLogoPos(640.0f, 260.0f);
constexpr float kLogoScale = 0.9f;
constexpr float kBarHeight = 60.0f;
const PVRTVec2 kStartCentre(640.0f, 475.0f);
const PVRTVec2 kSocialCentre(1210.0f, 590.0f);
const PVRTVec2 kGemHintPos(1210.0f, 500.0f);
const PVRTVec2 kScreenCentre(640.0f, 360.0f);
// These match the middles of the touch areas across the screen: 445 + 190 / 2 = 540 for Cancel and
// 650 + 190 / 2 = 745 for OK.
const PVRTVec2 kCancelCentre(540.0f, 470.0f), kOkCentre(745.0f, 470.0f);
const PVRTVec2 kPopupTextPos(640.0f, 310.0f);
const PVRTVec3 kPopupTextColour(81.0f, 38.0f, 2.0f);
constexpr float kPressedScale = 1.1f;
constexpr float kScreenW = 1280.0f, kScreenH = 720.0f;
// The white flash fades from full white by this much per frame.
constexpr float kFlashStep = 0.05f;
constexpr float kExitTextSize = 42.0f, kUpdateTextSize = 42.0f, kSocialTextSize = 30.0f;

_tVXSPRITE* sheet(int slot) {
    CXSprite* sprites = doors::Sprite();
    return sprites ? sprites->GetAppendSDF(slot) : nullptr;
}

// Draws one frame of one animation in a slot's sheet, with the same scale on both axes. The
// descriptor starts zeroed, so fields not set here are zero.
void drawFrame(int slot, int anim, int frame, PVRTVec2 pos, float scale) {
    _tVXSPRITE* sprite = sheet(slot);
    if (!sprite) return;
    XRenderDESC desc{};
    desc.m_iSprite = anim;
    desc.m_iFrame = frame;
    CXRender2D::DrawSpriteSDF(sprite, PVRTVec3(pos.x, pos.y, 0.0f), PVRTVec3(), PVRTVec3(scale, scale, 1.0f), &desc);
}

// Enlarges the picture alone; the touch area keeps its size while the button is held.
float pressedScale(const CXButton& button) {
    return button.m_bPress ? kPressedScale : 1.0f;
}

// A missing object counts as not granted, so the gem hint and the gem text are then still shown.
bool socialRewardGranted() {
    CXSystemInitial* initial = doors::SystemInitial();
    return initial && initial->m_pGameReward &&
           initial->m_pGameReward->GetReward(CXRenderTitleUI::ID_REWARD_SOCIAL) != 0;
}

}  // namespace

void CXRenderTitleUI::OnRender2D() {
    DrawTitle();
    if (m_nFrame >= kSocialFrame) {
        // Equality ties the host call to frame 30; with >= it would repeat on every later draw.
        if (m_nFrame == kSocialFrame)
            if (CXGameInBuy* host = doors::HostBridge()) host->OnVisibleAdView(1);
        CXSystemInitial* initial = doors::SystemInitial();
        if (CXRenderDownload* list = initial ? initial->m_pRenderDownload : nullptr) {
            list->m_iLayout = CXRenderDownload::ID_LAYOUT_TITLE;
            list->DrawAdv();
        }
    }
    drawFrame(kSlotTitle, kAnimStart, 0, kStartCentre, pressedScale(m_pButtons[ID_BUTTON_START]));
    DrawFaceBook();
    if (m_bFaceBookPopUp) DrawFaceBookPopUp();
    if (m_bUpdatePopUp) DrawUpdatePopUp();
    if (m_nFrame >= kSocialFrame) {
        // The fade runs from 1.0 at frame 30 through 0.5 at frame 40 to about 0 at frame 50; after
        // that e is negative and nothing is drawn. The frame test above also keeps the unsigned
        // subtraction from wrapping.
        const float e = 1.0f - kFlashStep * static_cast<float>(m_nFrame - kSocialFrame);
        if (e >= 0.0f) CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kScreenH, PVRTVec4(e, e, e, e), nullptr);
    }
    if (m_pView && m_pView->m_bBackKey) DrawExitPopUp();
}

void CXRenderTitleUI::DrawTitle() {
    drawFrame(kSlotTitle, kAnimTitle, kFrameBackground, kBackgroundPos, 1.0f);
    drawFrame(kSlotTitle, kAnimTitle, kFrameLogo, kLogoPos, kLogoScale);
    const PVRTVec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kBarHeight, black, nullptr);
    // The lower bar covers 660 to 720. Both bars come after the picture, so they hide its edges.
    CXRender2D::DrawRect(0.0f, kScreenH - kBarHeight, kScreenW, kBarHeight, black, nullptr);
}

void CXRenderTitleUI::DrawFaceBook() {
    if (m_nFrame < kSocialFrame) return;
    drawFrame(kSlotTitle, kAnimSocial, 0, kSocialCentre, pressedScale(m_pButtons[ID_BUTTON_SOCIAL]));
    if (socialRewardGranted()) return;
    // The +1 gem hint runs through its frames at the animation's own pace.
    _tVXSPRITE* sprite = sheet(kSlotTitle);
    // The index is checked against the sheet's animation count before m_pAni is read.
    if (!sprite || kAnimGemHint >= sprite->m_nAni) return;
    const _tVXSPRITEANI& hint = sprite->m_pAni[kAnimGemHint];
    if (hint.m_nFrameCount <= 0) return;
    // Adding 1 keeps the divisor above zero, and a negative delay counts as 0. With a delay of 2
    // each picture lasts 3 ticks, so in a 4-frame animation tick 31 shows 31 / 3 = 10, 10 % 4 =
    // frame 2.
    const unsigned delay = static_cast<unsigned>(hint.m_iFrameDelay > 0 ? hint.m_iFrameDelay : 0) + 1;
    const int frame = static_cast<int>((m_nFrame / delay) % static_cast<unsigned>(hint.m_nFrameCount));
    drawFrame(kSlotTitle, kAnimGemHint, frame, kGemHintPos, 1.0f);
}

// The half-transparent black sheet goes first, dimming what is already drawn while the panel and
// buttons stay bright on top.
void CXRenderTitleUI::DrawPopUp(int) {
    CXRender2D::DrawRect(0.0f, 0.0f, kScreenW, kScreenH, PVRTVec4(0.0f, 0.0f, 0.0f, 0.5f), nullptr);
    drawFrame(kSlotPopup, kAnimPanel, 0, kScreenCentre, 1.0f);
    drawFrame(kSlotPopup, kAnimPopupButtons, kFrameCancel, kCancelCentre, pressedScale(m_pButtons[ID_BUTTON_CANCEL]));
    drawFrame(kSlotPopup, kAnimPopupButtons, kFrameOk, kOkCentre, pressedScale(m_pButtons[ID_BUTTON_OK]));
}

void CXRenderTitleUI::DrawPopUpText(const char* english, const char* korean, float size) {
    CXSystemInitial* initial = doors::SystemInitial();
    if (!initial) return;
    // Languages other than Korean get the English text.
    const char* text = GetCurrentLanguage() == ID_LANGUAGE_KR ? korean : english;
    initial->DrawString(CXSystemInitial::ID_FONT_SYSTEM, text, kPopupTextPos, size, kPopupTextColour,
                        TextHAlignment::CENTER, TextVAlignment::CENTER, nullptr);
}

void CXRenderTitleUI::DrawExitPopUp() {
    DrawPopUp(0);
    DrawPopUpText("Are you sure you want to \nexit this game?", "게임을 종료하시겠습니까?", kExitTextSize);
}

void CXRenderTitleUI::DrawUpdatePopUp() {
    DrawPopUp(0);
    DrawPopUpText("Are you sure you want to \nupdate new game?",
                  "새 업데이트가 추가되었습니다. \n재미있는 게임을 즐기기 위하여 \n게임을 업데이트 하시겠습니까?",
                  kUpdateTextSize);
}

void CXRenderTitleUI::DrawFaceBookPopUp() {
    DrawPopUp(0);
    // Once the gem has been granted, the text no longer promises one.
    if (socialRewardGranted()) {
        DrawPopUpText("Welcome to the official Rumbolax page! \nAre you sure you want to go?",
                      "Rumbolax, 페이지에 오신 것을 환영합니다! \n페이스북 페이지로 이동할까요?", kSocialTextSize);
        return;
    }
    DrawPopUpText("Welcome to the official Rumbolax page! \nHit like to become a fan of \nRumbolax and his amazing "
                  "adventures! \n (You'll get +1 GEM)",
                  "Rumbolax 공식 페이지에 오신 것을 환영합니다! \n좋아요를 누르고 팬이 되어 주세요! \nRumbolax "
                  "주인공들의 신나는 모험이 펼쳐집니다! \n(+1 젬을 얻을 수 있습니다.)",
                  kSocialTextSize);
}
