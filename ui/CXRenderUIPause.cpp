/*
 * Runs and draws the pause menu with its leave confirmation, and supplies the popup drawing that
 * the continue offer uses too. OnMovePause opens the menu by setting m_bPause, and
 * OnMovePopUpPause has to clear that flag before the world can move again. While the menu is open,
 * m_iPopUp decides whether touches go to the menu's buttons or to the confirmation. Leaving writes
 * the game-over type and the reaction delay to the stage manager, and the end-of-stage step acts
 * on them later. Music and banner are switched on opening and switched back on both ways out.
 */
#include "ui/CXRenderUI.h"

#include "app/CXMusic.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "world/CXStageManager.h"

namespace {

// Design pixels.
const PVRTVec2 kPausePos(1180.0f, 0.0f);
// The touch area reaches the screen's right edge: 1180 + 100 = 1280.
const PVRTVec2 kPauseSize(100.0f, 100.0f);
constexpr float kPauseDrawX = 1233.0f, kPauseDrawY = 42.0f;
constexpr float kPausePressedScale = 1.1f;
constexpr int kPauseAnim = 4;  // of the button sheet

// Touch areas start at their top left corner, while the sprites are placed by the middle: 450 +
// 170 / 2 = 535 and 445 + 70 / 2 = 480 for resume, 660 + 85 = 745 for leave. Move each pair
// together, or the touch misses the picture.
const PVRTVec2 kResumePos(450.0f, 445.0f);
const PVRTVec2 kLeavePos(660.0f, 445.0f);
const PVRTVec2 kMenuButtonSize(170.0f, 70.0f);
constexpr float kResumeDrawX = 535.0f, kLeaveDrawX = 745.0f, kMenuButtonDrawY = 480.0f;
constexpr int kMenuAnim = 1;  // of the result sheet: panel 0, resume 1, leave 2
constexpr int kMenuPanelFrame = 0, kResumeFrame = 1, kLeaveFrame = 2;
constexpr float kMenuNumberX = 860.0f, kMenuScoreY = 305.0f, kMenuGoldY = 370.0f, kMenuNumberSize = 100.0f;
constexpr int kMenuScoreFont = 3, kMenuGoldFont = 4;

constexpr float kPressedScale = 1.1f;
constexpr float kDimOpacity = 0.5f;

// The confirmation popup: its panel, cancel and OK, and its text.
constexpr int kPopUpAnimPanel = 0, kPopUpAnimButtons = 1;
constexpr int kPopUpOkFrame = 0, kPopUpCancelFrame = 1;
// Cancel lands at x 540 and OK at 745, both at y 470. MovePopUp tests the touches, so its areas
// have to follow these points.
constexpr float kPopUpCancelX = CXRenderUI::kScreenW / 2 - 100.0f, kPopUpOkX = CXRenderUI::kScreenW / 2 + 105.0f;
constexpr float kPopUpButtonY = CXRenderUI::kScreenH / 2 + 110.0f;
constexpr float kPopUpTextY = CXRenderUI::kScreenH / 2 - 50.0f;
constexpr float kPopUpTextSize = 30.0f;  // points
const PVRTVec3 kPopUpTextColour(81.0f, 38.0f, 2.0f);

// Points at string literals, which live as long as the program, so nothing here is owned or freed.
struct PopUpText {
    const char* english;
    const char* korean;
};
const PopUpText kNoGemsText = {
    "You have no Gems. \nAre you sure you want to \ngo to the shop? \n(This game will be exit.)",
    "젬이 없습니다. \n샵으로 이동하시겠습니까? \n(게임이 종료 됩니다.)"};
const PopUpText kLeaveText = {"Are you sure you want to \nrestart the game?", "게임을 종료하고 나가시겠습니까?"};

// No pause once the stage has ended, is being left or was cleared.
bool stageOver(const CXStageManager& stage) {
    const int type = stage.m_iGameOverType;
    // A running end timer is enough to refuse the pause, which covers the continue offer and the
    // game over although their types are not listed.
    return stage.m_bZoneEnd != 0 || stage.m_nResultFrame != 0 || type == CXStageManager::ID_GAMEOVER_LEAVE ||
           type == CXStageManager::ID_GAMEOVER_CLEAR || type == CXStageManager::ID_GAMEOVER_CLEAR2;
}

void playWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// Closing the menu: the banner goes, the music comes back.
void resume() {
    // Undoes the two switches made by OnMovePause. Either door may be absent, so each is tested on
    // its own.
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(0);
    if (CXMusic* music = doors::Music()) music->PauseMusic(0);
}

}  // namespace

void CXRenderUI::OnMovePause() {
    const CXStageManager* stage = doors::StageManager();
    CXSystemDevice* device = doors::SystemDevice();
    // An ended stage returns before the touch is looked at, so the menu cannot open over the
    // end-of-stage panels.
    if (!stage || !device || stageOver(*stage)) return;
    if (!device->IsButtonA(&m_pButtons[ID_BUTTON_PAUSE], kPausePos, kPauseSize)) return;
    m_XControlState.Clear();  // no button stays held through the pause
    // Music and banner are switched once per opening; with the menu already open, a press does no
    // more than clear the controls and play the sound.
    if (!m_bPause) {
        m_bPause = 1;
        if (CXMusic* music = doors::Music()) music->PauseMusic(1);
        if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdView(1);
    }
    playWave(CXMusic::ID_WAVE_BUTTON);
}

// One step of the open menu. Without a popup it polls the two menu buttons; with the confirmation
// open it polls the popup instead, so the menu beneath ignores touches. The leave button merely
// opens the confirmation, and the run ends on its OK.
void CXRenderUI::OnMovePopUpPause() {
    if (!m_bPause) return;
    if (m_iPopUp == ID_POPUP_NONE) {
        CXSystemDevice* device = doors::SystemDevice();
        if (!device) return;
        if (device->IsButtonA(&m_pButtons[ID_BUTTON_RESUME], kResumePos, kMenuButtonSize)) {
            m_bPause = 0;
            resume();
            playWave(CXMusic::ID_WAVE_BUTTON);
        }
        if (device->IsButtonA(&m_pButtons[ID_BUTTON_LEAVE], kLeavePos, kMenuButtonSize)) {
            m_iPopUp = ID_POPUP_LEAVE_PAUSE;
            playWave(CXMusic::ID_WAVE_BUTTON);
        }
        return;
    }
    // The other popups belong to the continue offer.
    if (m_iPopUp != ID_POPUP_LEAVE_PAUSE) return;
    // Has to run before m_iPopUpResult is read. A result of 0 changes nothing, and the popup stays
    // open for the next frame.
    MovePopUp(0);
    if (m_iPopUpResult == ID_POPUP_CANCEL) {
        m_iPopUp = ID_POPUP_NONE;  // back to the menu
        playWave(CXMusic::ID_WAVE_BACK);
    } else if (m_iPopUpResult == ID_POPUP_OK) {
        // Leave the run: the end-of-stage step sends the view to the shop.
        if (CXStageManager* stage = doors::StageManager()) {
            // OnMoveView acts once the end timer has passed the delay. The timer was 0 when the
            // menu opened, since stageOver refuses a pause otherwise, so a delay of 0 is enough
            // and the timer needs no reset.
            stage->m_iGameOverType = CXStageManager::ID_GAMEOVER_LEAVE;
            stage->m_nResultDelay = 0;
        }
        m_iPopUp = ID_POPUP_NONE;
        // Needed on this path too: while the flag is set the battle view skips OnTransform, and
        // the leave type would not be acted on.
        m_bPause = 0;
        resume();
        playWave(CXMusic::ID_WAVE_BUTTON);
    }
}

// Paints from back to front. The background fills a 1280 by 1280 square, so its lower 560 pixels
// fall below the screen. The second shade dims the menu itself, leaving the confirmation as the
// bright part.
void CXRenderUI::OnDrawPopUpPause() {
    if (!m_bPause) return;
    // The zone's far background over the frozen world, dimmed.
    DrawImage(ID_SLOT_BACKGND_FAR, 0.0f, 0.0f, kScreenW, kScreenW);
    DrawShade(0.0f, 0.0f, 0.0f, kDimOpacity);
    DrawFrame(ID_SLOT_RESULT, kMenuAnim, kMenuPanelFrame, kScreenW / 2, kScreenH / 2, 1.0f);
    DrawFrame(ID_SLOT_RESULT, kMenuAnim, kResumeFrame, kResumeDrawX, kMenuButtonDrawY,
              m_pButtons[ID_BUTTON_RESUME].m_bPress ? kPressedScale : 1.0f);
    DrawFrame(ID_SLOT_RESULT, kMenuAnim, kLeaveFrame, kLeaveDrawX, kMenuButtonDrawY,
              m_pButtons[ID_BUTTON_LEAVE].m_bPress ? kPressedScale : 1.0f);
    // Result value 0 is shown as the score and 1 as the gold; right alignment at x 860 lets longer
    // numbers grow to the left.
    if (const CXGameServer* server = doors::GameServer()) {
        DrawText(kMenuScoreFont, CXSystemFiles::GetComma(static_cast<int>(server->m_pResultValue[0])), kMenuNumberX,
                 kMenuScoreY, kMenuNumberSize, TextHAlignment::RIGHT, TextVAlignment::CENTER);
        DrawText(kMenuGoldFont, CXSystemFiles::GetComma(static_cast<int>(server->m_pResultValue[1])), kMenuNumberX,
                 kMenuGoldY, kMenuNumberSize, TextHAlignment::RIGHT, TextVAlignment::CENTER);
    }
    if (m_iPopUp != ID_POPUP_LEAVE_PAUSE) return;
    DrawShade(0.0f, 0.0f, 0.0f, kDimOpacity);
    DrawPopUp(0);
    DrawPopUpText(m_iPopUp);
}

// Hides on fewer conditions than stageOver tests: m_bZoneEnd or a running end timer stops the
// touch but leaves the button drawn. Without a stage manager it is drawn as well.
void CXRenderUI::DrawPauseButton() {
    const CXStageManager* stage = doors::StageManager();
    const int type = stage ? stage->m_iGameOverType : CXStageManager::ID_GAMEOVER_NONE;
    if (type == CXStageManager::ID_GAMEOVER_LEAVE || type == CXStageManager::ID_GAMEOVER_CLEAR ||
        type == CXStageManager::ID_GAMEOVER_CLEAR2)
        return;
    DrawFrame(ID_SLOT_BUTTON, kPauseAnim, 0, kPauseDrawX, kPauseDrawY,
              m_pButtons[ID_BUTTON_PAUSE].m_bPress ? kPausePressedScale : 1.0f);
}

// Ignores its argument. The caller lays the shade before this call and adds the text after it,
// since the panel would cover text drawn earlier.
void CXRenderUI::DrawPopUp(int) {
    DrawFrame(ID_SLOT_POPUP, kPopUpAnimPanel, 0, kScreenW / 2, kScreenH / 2, 1.0f);
    DrawFrame(ID_SLOT_POPUP, kPopUpAnimButtons, kPopUpCancelFrame, kPopUpCancelX, kPopUpButtonY,
              m_pButtons[ID_BUTTON_POPUP_CANCEL].m_bPress ? kPressedScale : 1.0f);
    DrawFrame(ID_SLOT_POPUP, kPopUpAnimButtons, kPopUpOkFrame, kPopUpOkX, kPopUpButtonY,
              m_pButtons[ID_BUTTON_POPUP_OK].m_bPress ? kPressedScale : 1.0f);
}

void CXRenderUI::DrawPopUpText(int popup) {
    // Every popup except the gem one gets the leave text, so the confirmations of the pause menu
    // and the continue offer share it.
    const PopUpText& text = popup == ID_POPUP_NO_GEMS ? kNoGemsText : kLeaveText;
    CXSystemInitial* shared = doors::SystemInitial();
    if (!shared || !shared->m_pSystemFont) return;
    // A language other than Korean gets the English text.
    shared->DrawString(CXSystemInitial::ID_FONT_SYSTEM,
                       GetCurrentLanguage() == ID_LANGUAGE_KR ? text.korean : text.english,
                       PVRTVec2(kScreenW / 2, kPopUpTextY), kPopUpTextSize, kPopUpTextColour, TextHAlignment::CENTER,
                       TextVAlignment::CENTER, nullptr);
}
