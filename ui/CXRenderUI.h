#pragma once

#include "ui/CXRenderBaseUI.h"

// The battle HUD. For now it carries what the battle view needs to run a
// stage: the per-frame step with the battle music and the pause flag that
// freezes the world; the drawn HUD, the pause menu and the result screens
// come with their own work.
class CXRenderUI : public CXRenderBaseUI {
public:
    // Stage indices below this play the first zone's music.
    static constexpr int ID_FIRST_ZONE_STAGES = 10;

    void OnTransform() override;
    // Enables the touches from the view's 16th frame; the battle music on the first frame.
    void Initialize() override;
    // The pause menu's step and drawing; nothing unless the menu is open.
    void OnMovePopUpPause();
    void OnDrawPopUpPause();

    int m_nItemFontTick = 0;  // age of the item banner, frames
    int m_iItemFont = 0;      // item banner shown: 0 none, 1 to 6
    int m_bPause = 0;         // the pause menu is open: the battle view freezes the world
};
