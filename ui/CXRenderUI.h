#pragma once

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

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

// The battle HUD: controls record, pause menu, continue offer, results.
class CXRenderUI : public CXRenderBaseUI {
public:
    // Stage indices below this play the first zone's music.
    static constexpr int ID_FIRST_ZONE_STAGES = 10;
    static constexpr int ID_BUTTON_MAX = 8;
    // Press records of m_pButtons.
    static constexpr int ID_BUTTON_CONTINUE = 0;
    static constexpr int ID_BUTTON_CLOSE = 1;
    static constexpr int ID_BUTTON_RESUME = 2;
    static constexpr int ID_BUTTON_LEAVE = 3;
    static constexpr int ID_BUTTON_PAUSE = 4;
    static constexpr int ID_BUTTON_POPUP_CANCEL = 6;
    static constexpr int ID_BUTTON_POPUP_OK = 7;
    // Open popups (m_iPopUp).
    static constexpr int ID_POPUP_NONE = 0;
    static constexpr int ID_POPUP_NO_GEMS = 1;
    static constexpr int ID_POPUP_LEAVE_CONTINUE = 2;
    static constexpr int ID_POPUP_LEAVE_PAUSE = 3;

    void OnTransform() override;
    // Enables the touches from the view's 16th frame; the battle music on the first frame.
    void Initialize() override;
    // The pause menu's step and drawing; nothing unless the menu is open.
    void OnMovePopUpPause();
    void OnDrawPopUpPause();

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
};
