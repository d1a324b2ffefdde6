/*
 * Handles the continue offer and the game-over panel, and draws the stage-clear animation.
 * OnMoveContinue and OnMoveGameOver answer the touches, while DrawStageClear chooses by end timer
 * and game-over type what is seen and hands the two panels to DrawResultPanel. Logic and drawing
 * share the press records, m_iPopUp and m_nResultTick, which times the offer. A paid continue
 * settles the server's data, picks the battle view again and calls SetRegen to mark where the hero
 * returns; the other ways out set the leave type on the stage manager.
 */
#include "ui/CXRenderUI.h"

#include <algorithm>
#include <string>

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "world/CXStageManager.h"

namespace {

// Buttons of the continue offer and the game-over panel (design pixels).
const PVRTVec2 kContinuePos(505.5f, 486.5f);
// The area's middle is 505.5 + 142.5 = 648 by 486.5 + 38.5 = 525, close to the sprite's point at
// 642 by 522. Area and sprite are separate constants and have to be moved together.
const PVRTVec2 kContinueSize(285.0f, 77.0f);
const PVRTVec2 kCloseCentre(916.0f, 188.0f);
constexpr float kCloseRadius = 50.0f;
const PVRTVec2 kGameOverOkPos(553.0f, 487.5f);
const PVRTVec2 kGameOverOkSize(190.0f, 75.0f);
constexpr int kGemKey = 1;  // "Diamond" of the user-info update
// Has to equal the constant of the same name in the HUD's drawing code, which shows this entry as
// lives.
constexpr int kBoostExtraLife = 4;

// Drawing of the panels.
constexpr int kPanelsFrom = 21;  // end-timer frames before a panel shows
// OnMoveStageClear moves on after kClearFrames = 90, so the animation has the 45 frames from 46 to
// 90; a longer one would be cut off.
constexpr int kClearFrom = 46;   // end-timer frames before the clear animation starts
const PVRTVec4 kPanelTint(0.4f, 0.2f, 0.4f, 0.1f);
constexpr float kDimOpacity = 0.5f;
constexpr int kPanelAnim = 0;  // of the result sheet: panel 0, continue 1, close 2
constexpr int kPanelFrame = 0, kContinueFrame = 1, kCloseFrame = 2;
constexpr float kPanelX = 640.0f, kPanelY = 378.0f, kPanelScale = 0.9f;
constexpr float kCloseX = 915.0f, kCloseY = 188.0f;
constexpr float kContinueX = 642.0f, kContinueY = 522.0f;
constexpr float kButtonScale = 0.9f;  // 1 while pressed
constexpr int kGameOverOkAnim = 1, kGameOverOkFrame = 0;  // of the popup sheet
constexpr float kGameOverOkX = 642.0f, kGameOverOkY = 520.0f;
// The countdown bar: 240 x 25 texture pixels drawn at 90 percent; the back
// lies 35 pixels below the fill in the texture.
constexpr float kBarX = 531.0f, kBarY = 447.0f, kBarTexW = 240.0f, kBarTexH = 25.0f, kBarBackTexY = 35.0f;
// The height is 25 * 0.9 = 22.5, worked out by hand, so it has to follow a change of kBarScale.
constexpr float kBarScale = 0.9f, kBarDrawH = 22.5f;
constexpr int kTextFont = 3, kGoldFont = 1;
constexpr float kContinuesX = 642.0f, kContinuesY = 419.0f, kContinuesSize = 54.0f;
constexpr float kPriceX = 660.0f, kPriceY = 520.0f, kPriceSize = 90.0f;
constexpr float kNumberX = 842.0f, kScoreY = 286.0f, kGoldY = 347.0f, kNumberSize = 90.0f;
constexpr int kClearAnim = 2;
constexpr float kClearScale = 1.2f;

void playWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// The run goes to the shop: with the timer and the delay at 0, as soon as the
// stage manager has counted the end timer again.
void leaveRun(CXStageManager& stage) {
    stage.m_iGameOverType = CXStageManager::ID_GAMEOVER_LEAVE;
    stage.m_nResultFrame = 0;
    stage.m_nResultDelay = 0;
}

}  // namespace

// One step of the offer: without a popup it polls the continue and close buttons, otherwise the
// confirmation. The stage manager and m_pView are used without a null test, so the caller has to
// make sure both exist.
void CXRenderUI::OnMoveContinue() {
    CXStageManager& stage = *doors::StageManager();
    CXSystemDevice* device = doors::SystemDevice();
    if (m_iPopUp == ID_POPUP_NONE) {
        if (device && device->IsButtonA(&m_pButtons[ID_BUTTON_CONTINUE], kContinuePos, kContinueSize)) {
            CXGameServer* server = doors::GameServer();
            // No continue left is the game over's, never a purchase: the price would reach 4 and beyond.
            if (!server || server->m_iGameContinue <= 0 || server->m_iGameContinue >= kContinuePriceBase) {
                pf::log("Error CXRenderUI::OnMoveContinue continues (%d) ", server ? server->m_iGameContinue : -1);
                return;
            }
            // Costs 1, 2, 3 gems with 3, 2, 1 continues left.
            const int rest = server->m_XUserInfo.m_iDiamond + server->m_iGameContinue - kContinuePriceBase;
            // One gem with 2 continues left gives 1 + 2 - 4 = -1. Nothing has been sent or changed
            // yet, so the popup can simply be cancelled.
            if (rest < 0) {
                m_iPopUp = ID_POPUP_NO_GEMS;
                playWave(CXMusic::ID_WAVE_BUTTON);
                return;
            }
            // Sends the new balance, not the price.
            server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, kGemKey, rest);
            server->m_XUserInfo.m_iDiamond = rest;  // also when the message went to the network
            server->m_fSaveHP = 0.0f;               // the hero comes back with full hit points
            server->m_bBoostItem[kBoostExtraLife] = 0;
            // Lowered after the price was worked out, which makes the next continue one gem
            // dearer.
            --server->m_iGameContinue;
            // Setting the next view also takes the panel off the screen, because DrawStageClear
            // draws only while no next view is chosen.
            m_pView->m_iNextViewID = CXViewEntry::ID_VIEW_BATTLE;
            SetRegen(false);
            playWave(CXMusic::ID_WAVE_START);
            return;
        }
        // The close button is tested by centre and radius rather than as a box. There is no return
        // here, so an offer that lapses in this same frame still ends.
        if (device && device->IsButtonEx(&m_pButtons[ID_BUTTON_CLOSE], kCloseCentre, kCloseRadius))
            m_iPopUp = ID_POPUP_LEAVE_CONTINUE;
    } else if (m_iPopUp == ID_POPUP_NO_GEMS || m_iPopUp == ID_POPUP_LEAVE_CONTINUE) {
        // Sets m_iPopUpResult for the two tests below, so it has to come first.
        MovePopUp(0);
        if (m_iPopUpResult == ID_POPUP_CANCEL) {
            m_iPopUp = ID_POPUP_NONE;
            playWave(CXMusic::ID_WAVE_BACK);
            pf::log("m_iGameOverType = ID_GAMEOVER_NONE ");
            return;
        }
        if (m_iPopUpResult == ID_POPUP_OK) {
            leaveRun(stage);
            playWave(CXMusic::ID_WAVE_BUTTON);
            return;
        }
    }
    // The tick stands still while a popup is open, so a player reading the confirmation loses no
    // time. The offer ends at tick 601, one frame after the bar has emptied.
    if (m_nResultTick > kContinueFrames) leaveRun(stage);  // the offer lapsed
}

// Shares its press record with the confirmation popup's OK. The end timer is not reset as in
// leaveRun: it has already passed the reaction delay by the time this step runs, so with the delay
// at 0 the leave can follow without a new count.
void CXRenderUI::OnMoveGameOver() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device || !device->IsButtonA(&m_pButtons[ID_BUTTON_POPUP_OK], kGameOverOkPos, kGameOverOkSize)) return;
    CXStageManager& stage = *doors::StageManager();
    stage.m_iGameOverType = CXStageManager::ID_GAMEOVER_LEAVE;
    stage.m_nResultDelay = 0;
}

// `restart` selects the log text and nothing else; the stored data is the same for both callers.
void CXRenderUI::SetRegen(bool restart) {
    CXGameServer* server = doors::GameServer();
    const CXStageManager* stage = doors::StageManager();
    if (!server || !stage) return;
    // Set even when no checkpoint was reached, so m_vPos then keeps what it held before.
    server->m_XRegen.m_bRegen = 1;
    // The highest reached checkpoint wins; none reached keeps the previous position.
    for (int i = 0; i < CXStageManager::ID_CHECKPOINT_MAX; ++i) {
        const XCheckPoint& point = stage->m_XCheckPoint[i];
        // A position of exactly 0, 0, 0 counts as not set. The loop has no break, so with
        // checkpoints 0 and 2 reached, the position of 2 overwrites that of 0.
        if (!point.m_bReached || (point.m_vPos.x == 0.0f && point.m_vPos.y == 0.0f && point.m_vPos.z == 0.0f)) continue;
        server->m_XRegen.m_vPos = point.m_vPos;
        if (restart) pf::log("2. 젬으로 컨티뉴를 하면, 특정위치로 이동. %d \n", i);
        else pf::log("1. 젬으로 컨티뉴를 하면, 특정위치로 이동. ");
    }
}

// Draws nothing for the first 20 frames of the end timer. After that the continue and game-over
// types show their panel, while the clear types wait until frame 46.
void CXRenderUI::DrawStageClear() {
    const CXStageManager* stage = doors::StageManager();
    if (!stage || !m_pView || m_pView->m_iNextViewID != CXViewEntry::ID_VIEW_NONE) return;
    const int e = stage->m_nResultFrame;
    const int type = stage->m_iGameOverType;
    if (e < kPanelsFrom) return;
    if (type == CXStageManager::ID_GAMEOVER_CONTINUE || type == CXStageManager::ID_GAMEOVER_OVER) {
        DrawResultPanel(type);
        return;
    }
    if ((type != CXStageManager::ID_GAMEOVER_CLEAR && type != CXStageManager::ID_GAMEOVER_CLEAR2) || e < kClearFrom)
        return;
    // Plays once and holds its last frame.
    int frames = 0, delay = 0;
    if (!GetAnim(ID_SLOT_RESULT, kClearAnim, frames, delay)) return;
    // Each picture stays for delay + 1 frames. With a delay of 2, timer 46 gives 1 / 3 = 0 and
    // timer 48 gives 3 / 3 = 1; the min then holds the last of the frames.
    const int frame = std::min((e - (kClearFrom - 1)) / (delay + 1), frames - 1);
    DrawFrame(ID_SLOT_RESULT, kClearAnim, frame, kScreenW / 2, kScreenH / 2, kClearScale);
}

// Paints the tint, the panel, its buttons and numbers, and last an open confirmation with its own
// shade. The buttons rest at 0.9, the panel's own scale, and grow to 1 while pressed.
void CXRenderUI::DrawResultPanel(int type) {
    DrawShade(kPanelTint.x, kPanelTint.y, kPanelTint.z, kPanelTint.w);
    DrawFrame(ID_SLOT_RESULT, kPanelAnim, kPanelFrame, kPanelX, kPanelY, kPanelScale);
    const CXGameServer* server = doors::GameServer();
    if (type == CXStageManager::ID_GAMEOVER_CONTINUE) {
        DrawFrame(ID_SLOT_RESULT, kPanelAnim, kCloseFrame, kCloseX, kCloseY,
                  m_pButtons[ID_BUTTON_CLOSE].m_bPress ? 1.0f : kButtonScale);
        DrawFrame(ID_SLOT_RESULT, kPanelAnim, kContinueFrame, kContinueX, kContinueY,
                  m_pButtons[ID_BUTTON_CONTINUE].m_bPress ? 1.0f : kButtonScale);
        // The bar empties over the offer's frames.
        const float fill = std::max(kBarTexW - kBarTexW * static_cast<float>(m_nResultTick) / kContinueFrames, 0.0f);
        DrawImage(ID_SLOT_GAUGE_RESULT, kBarX, kBarY, kBarTexW * kBarScale, kBarDrawH, 0.0f, kBarBackTexY, kBarTexW,
                  kBarTexH);
        // `fill` is both source and destination width, so the bar is cut off at its right end
        // rather than squeezed; at 0 DrawImage skips it.
        DrawImage(ID_SLOT_GAUGE_RESULT, kBarX, kBarY, fill * kBarScale, kBarDrawH, 0.0f, 0.0f, fill, kBarTexH);
        const int continues = server ? server->m_iGameContinue : 0;
        DrawText(kTextFont, "Continue x" + CXSystemFiles::ToString(continues), kContinuesX, kContinuesY,
                 kContinuesSize, TextHAlignment::CENTER, TextVAlignment::CENTER);
        // Has to stay the same formula as the charge in OnMoveContinue, or the price shown differs
        // from the price paid: 3 continues left show 1.
        DrawText(kTextFont, CXSystemFiles::ToString(kContinuePriceBase - continues), kPriceX, kPriceY, kPriceSize,
                 TextHAlignment::CENTER, TextVAlignment::CENTER);
    } else {
        DrawFrame(ID_SLOT_POPUP, kGameOverOkAnim, kGameOverOkFrame, kGameOverOkX, kGameOverOkY,
                  m_pButtons[ID_BUTTON_POPUP_OK].m_bPress ? 1.0f : kButtonScale);
    }
    if (server) {
        DrawText(kTextFont, CXSystemFiles::GetComma(static_cast<int>(server->m_pResultValue[0])), kNumberX, kScoreY,
                 kNumberSize, TextHAlignment::RIGHT, TextVAlignment::CENTER);
        DrawText(kGoldFont, CXSystemFiles::GetComma(static_cast<int>(server->m_pResultValue[1])), kNumberX, kGoldY,
                 kNumberSize, TextHAlignment::RIGHT, TextVAlignment::CENTER);
    }
    // Just the two popups of the continue offer are drawn here; the leave confirmation of the
    // pause menu is drawn by OnDrawPopUpPause.
    if (m_iPopUp != ID_POPUP_NO_GEMS && m_iPopUp != ID_POPUP_LEAVE_CONTINUE) return;
    DrawShade(0.0f, 0.0f, 0.0f, kDimOpacity);
    DrawPopUp(0);
    DrawPopUpText(m_iPopUp);
}
