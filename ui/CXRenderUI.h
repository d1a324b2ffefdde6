#pragma once

#include <bitset>
#include <string>

#include "app/CXSystemDevice.h"
#include "render/CXTextAlignment.h"
#include "ui/CXRenderBaseUI.h"

class CXStageManager;
struct _tVXSPRITE;

// One button of the hero's control record.
struct XControlButton {
    int m_bPress = 0;
    float m_fX = 0.0f;  // the touch point that pressed or last moved it, design pixels
    float m_fY = 0.0f;
};

// The hero's control record: the hero's control step fills it from the
// touches (and the desktop's keys and pads, which arrive as touches); the
// HUD draws from it and clears it.
struct XControlState {
    static constexpr int ID_BUTTON_LEFT = 0;
    static constexpr int ID_BUTTON_RIGHT = 1;
    static constexpr int ID_BUTTON_THIRD = 2;
    static constexpr int ID_BUTTON_COUNT = 3;

    XControlButton m_XButton[ID_BUTTON_COUNT];
    int m_bTap = 0;

    void Clear() { *this = XControlState{}; }
};

// The battle HUD: the hero's control record, the head-up display, the pause
// menu, and after the end of a stage the continue offer, the game-over panel
// or the stage-clear animation, and the choice of the next view. The end of
// a stage is the stage manager's: the HUD reads and writes its game-over
// type, end timer and reaction delay.
//
// The battle view runs OnTransform after the world's update and OnRender2D
// after the world's drawing; while m_bPause is set it runs only
// OnMovePopUpPause and OnDrawPopUpPause (both idle otherwise).
class CXRenderUI : public CXRenderBaseUI {
public:
    // Stage indices below this play the first zone's music.
    static constexpr int ID_FIRST_ZONE_STAGES = 10;
    static constexpr int ID_BUTTON_MAX = 8;
    // Press records of m_pButtons (5 belongs to no button).
    static constexpr int ID_BUTTON_CONTINUE = 0;
    static constexpr int ID_BUTTON_CLOSE = 1;
    static constexpr int ID_BUTTON_RESUME = 2;
    static constexpr int ID_BUTTON_LEAVE = 3;
    static constexpr int ID_BUTTON_PAUSE = 4;
    static constexpr int ID_BUTTON_POPUP_CANCEL = 6;
    static constexpr int ID_BUTTON_POPUP_OK = 7;  // also the game-over panel's OK
    // Open popups (m_iPopUp).
    static constexpr int ID_POPUP_NONE = 0;
    static constexpr int ID_POPUP_NO_GEMS = 1;
    static constexpr int ID_POPUP_LEAVE_CONTINUE = 2;
    static constexpr int ID_POPUP_LEAVE_PAUSE = 3;
    // Results of MovePopUp (m_iPopUpResult).
    static constexpr int ID_POPUP_OK = 1;
    static constexpr int ID_POPUP_CANCEL = 2;
    // A continue costs this many gems less one per continue already used.
    static constexpr int kContinuePriceBase = 4;
    // The continue offer lapses once this many frames were counted.
    static constexpr int kContinueFrames = 600;
    // A stage clear moves on once the end timer passes this, frames.
    static constexpr int kClearFrames = 90;

    // The sheets the HUD draws from (loaded by the battle view).
    static constexpr int ID_SLOT_BACKGND_FAR = 1;
    static constexpr int ID_SLOT_BUTTON = 205;
    static constexpr int ID_SLOT_COMBO = 207;
    static constexpr int ID_SLOT_GAUGE_RESULT = 208;  // the continue countdown bar
    static constexpr int ID_SLOT_GAUGE_HP = 209;
    static constexpr int ID_SLOT_PORTRAIT = 210;
    static constexpr int ID_SLOT_RESULT = 215;
    static constexpr int ID_SLOT_POPUP = 216;
    static constexpr int ID_SLOT_ITEM_FONT = 217;
    static constexpr int ID_SLOT_MAX = 219;
    // The design screen, pixels.
    static constexpr float kScreenW = 1280.0f;
    static constexpr float kScreenH = 720.0f;

    void OnTransform() override;
    void OnRender2D() override;
    // Enables the touches from the view's 16th frame; the battle music on the first frame.
    void Initialize() override;

    // Logic (CXRenderUI.cpp): pause button, end of stage, interstitial, countdown.
    void OnMove();
    // By the game-over type, once the end timer passed the reaction delay;
    // each step below runs with a view and a stage manager.
    void OnMoveView();
    void OnMoveLeave();
    void OnMoveRestart();
    void OnMoveStageClear();
    void OnMoveCombo();
    void OnMoveItemFont();
    void OnMoveAdFullView();
    // The confirmation popup's step: m_iPopUpResult becomes 0, OK or cancel.
    void MovePopUp(int kind);

    // Pause (CXRenderUIPause.cpp).
    void OnMovePause();
    void OnMovePopUpPause();
    void OnDrawPopUpPause();
    void DrawPauseButton();
    void DrawPopUp(int kind);
    // The text of popup `popup` over an open DrawPopUp.
    void DrawPopUpText(int popup);

    // Result (CXRenderUIResult.cpp): the continue offer paid with gems, the
    // game-over panel, the stage-clear animation.
    void OnMoveContinue();
    void OnMoveGameOver();
    // Marks the run to resume, at the highest reached checkpoint when any.
    // `restart`: the extra life's restart rather than a paid continue.
    void SetRegen(bool restart);
    void DrawStageClear();
    void DrawResultPanel(int type);

    // The HUD (CXRenderUIDraw.cpp).
    void DrawUI();
    void DrawCombo();
    void DrawItemFont();

    int m_iCombo = 0;         // enemies defeated in the current combo
    int m_nResultTick = 0;    // frames while the stage is over and no popup is open
    int m_nComboTick = 0;     // frames since the last defeat that raised the combo
    int m_nItemFontTick = 0;  // age of the item banner, frames
    int m_iItemFont = 0;      // item banner shown: 0 none, 1 to 6
    float m_fItemFontY = 0.0f;
    float m_fItemFontVY = 0.0f;
    int m_bPause = 0;         // the pause menu is open: the battle view freezes the world
    XControlState m_XControlState;
    CXButton m_pButtons[ID_BUTTON_MAX];
    int m_iPopUp = ID_POPUP_NONE;
    int m_iPopUpResult = 0;
    int m_bAdShown = 0;  // the interstitial decision of this view's exit was taken

private:
    // Drawing helpers: each skips a missing sheet, frame, texture or font
    // (a missing sheet is logged once per view).
    void DrawFrame(int slot, int anim, int frame, float x, float y, float scale, int mode = 0);
    // A source rectangle of a sheet's texture into a destination rectangle.
    void DrawImage(int slot, float x, float y, float w, float h, float srcX, float srcY, float srcW, float srcH);
    // The whole texture.
    void DrawImage(int slot, float x, float y, float w, float h);
    static void DrawText(int font, const std::string& text, float x, float y, float size, TextHAlignment h,
                         TextVAlignment v, int mode = 0);
    static void DrawShade(float r, float g, float b, float opacity);
    // The frame count and delay of an animation, false when the sheet lacks it.
    bool GetAnim(int slot, int anim, int& frames, int& delay);
    _tVXSPRITE* GetSheet(int slot);

    std::bitset<ID_SLOT_MAX> m_bSheetLogged;
};
