#include "ui/CXRenderUI.h"

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "data/CXStateGlobalLoader.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXStageManager.h"

namespace {

constexpr int kComboFrames = 45;       // a combo ends in the step that finds its tick here
constexpr int kItemFontFrames = 60;    // the banner ends in the step that finds its age here
constexpr float kItemFontStartY = 130.0f;
constexpr float kItemFontRiseVY = -20.0f;  // design pixels a frame, slowing by 5 a frame
constexpr float kItemFontBrake = 5.0f;
// The interstitial comes this many frames before the fade-out ends.
constexpr float kAdBeforeFadeEnd = 2.0f;

// Cancel, then OK, of the confirmation popup (design pixels).
const PVRTVec2 kPopUpCancelPos(445.0f, 435.0f);
const PVRTVec2 kPopUpOkPos(650.0f, 435.0f);
const PVRTVec2 kPopUpButtonSize(190.0f, 75.0f);

using Type = CXStageManager;

}  // namespace

void CXRenderUI::OnTransform() {
    Initialize();      // input hold-off; the battle music on the first frame
    OnMove();          // pause button, end of stage, interstitial, countdown
    OnMoveCombo();     // the combo runs out
    OnMoveItemFont();  // the item banner rises and runs out
    ++m_nFrame;
}

void CXRenderUI::Initialize() {
    if (m_pView) m_pView->SetEnableButtons();
    if (m_nFrame != 0) return;
    const CXGameServer* server = doors::GameServer();
    const int stage = server ? server->m_iStage : 0;
    if (CXMusic* music = doors::Music())
        music->SetMusic(stage < ID_FIRST_ZONE_STAGES ? CXMusic::ID_MUSIC03 : CXMusic::ID_MUSIC04, 1);
}

void CXRenderUI::OnMove() {
    OnMovePause();       // the pause button, while the stage runs
    OnMoveView();        // what the end of the stage leads to
    OnMoveAdFullView();  // the interstitial near the end of the fade-out
    // The continue countdown: frames since the end, except while a popup asks.
    const CXStageManager* stage = doors::StageManager();
    if (stage && m_iPopUp == ID_POPUP_NONE && stage->m_nResultFrame != 0) ++m_nResultTick;
}

void CXRenderUI::OnMoveView() {
    // What each game-over type leads to once the end timer passed the reaction delay.
    struct EndStep {
        int type;
        void (CXRenderUI::*step)();
    };
    static constexpr EndStep kEndSteps[] = {
        {Type::ID_GAMEOVER_LEAVE, &CXRenderUI::OnMoveLeave},       {Type::ID_GAMEOVER_CONTINUE, &CXRenderUI::OnMoveContinue},
        {Type::ID_GAMEOVER_OVER, &CXRenderUI::OnMoveGameOver},     {Type::ID_GAMEOVER_LIFE, &CXRenderUI::OnMoveRestart},
        {Type::ID_GAMEOVER_CLEAR, &CXRenderUI::OnMoveStageClear}, {Type::ID_GAMEOVER_CLEAR2, &CXRenderUI::OnMoveStageClear},
    };
    const CXStageManager* stage = doors::StageManager();
    if (!m_pView || !stage || m_pView->m_iNextViewID != CXViewEntry::ID_VIEW_NONE) return;
    if (stage->m_nResultFrame <= stage->m_nResultDelay) return;
    for (const EndStep& end : kEndSteps)
        if (end.type == stage->m_iGameOverType) (this->*end.step)();
}

void CXRenderUI::OnMoveLeave() {
    m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_SHOP;  // the stage manager books the run then
}

void CXRenderUI::OnMoveRestart() {
    m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
    SetRegen(true);
}

void CXRenderUI::OnMoveStageClear() {
    // Touches do not shorten the wait; the stage manager has chosen the next stage already.
    if (doors::StageManager()->m_nResultFrame > kClearFrames) m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
}

void CXRenderUI::OnMoveAdFullView() {
    if (!m_pView || m_bAdShown || m_pView->m_iNextViewID == CXViewEntry::ID_VIEW_NONE) return;
    if (!m_pView->m_bFade || m_pView->m_nFadeStart == 0) return;  // the fade-out has not begun
    const CXStateGlobalLoader* global = doors::GlobalSettings();
    const float fade = global ? global->GetFadeTick() : CXStateGlobalLoader::kDefaultFadeTick;
    if (static_cast<float>(m_pView->m_nTick - m_pView->m_nFadeStart) <= fade - kAdBeforeFadeEnd) return;
    m_bAdShown = 1;
    // Only a run left for the shop ends with one: not a continue, a restart or a clear.
    const CXStageManager* stage = doors::StageManager();
    const int type = stage ? stage->m_iGameOverType : Type::ID_GAMEOVER_NONE;
    if (type != Type::ID_GAMEOVER_NONE && type != Type::ID_GAMEOVER_LEAVE) return;
    if (CXGameInBuy* buy = doors::HostBridge()) buy->OnVisibleAdFullView();
}

void CXRenderUI::OnMoveCombo() {
    if (m_iCombo == 0) return;
    if (m_nComboTick++ >= kComboFrames) {
        m_iCombo = 0;
        m_nComboTick = 0;
    }
}

void CXRenderUI::OnMoveItemFont() {
    if (m_iItemFont == 0) return;
    if (m_fItemFontVY != 0.0f) {
        m_fItemFontVY += kItemFontBrake;
        if (m_fItemFontVY >= 0.0f) m_fItemFontVY = 0.0f;
    }
    if (m_nItemFontTick++ >= kItemFontFrames) {
        m_nItemFontTick = 0;
        m_iItemFont = 0;
    }
    m_fItemFontY += m_fItemFontVY;
    // A new banner starts below its resting height and rises; set here rather
    // than when drawn, so the rise does not wait for a camera target.
    if (m_nItemFontTick == 1) {
        m_fItemFontY = kItemFontStartY;
        m_fItemFontVY = kItemFontRiseVY;
    }
}

void CXRenderUI::MovePopUp(int) {
    m_iPopUpResult = 0;
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_POPUP_CANCEL], kPopUpCancelPos, kPopUpButtonSize)) {
        m_iPopUpResult = ID_POPUP_CANCEL;
        pf::log("m_iPopUpResult = ID_POPUP_CANCEL ");
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_POPUP_OK], kPopUpOkPos, kPopUpButtonSize)) m_iPopUpResult = ID_POPUP_OK;
}

void CXRenderUI::OnRender2D() {
    DrawUI();           // arrows, portrait, clock, hit points, lives, countdown, score
    DrawPauseButton();  // while the stage can still be paused
    DrawCombo();
    DrawItemFont();
    DrawStageClear();   // the result panels and the clear animation
}
