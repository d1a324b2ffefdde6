#pragma once

#include "ui/CXRenderBaseUI.h"

// The battle HUD.
class CXRenderUI : public CXRenderBaseUI {
public:
    void OnTransform() override;

    int m_nItemFontTick = 0;  // age of the item banner, frames
    int m_iItemFont = 0;      // item banner shown: 0 none, 1 to 6
};
