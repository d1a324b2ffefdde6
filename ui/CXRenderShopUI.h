#pragma once

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

// The lobby's UI. For now: the main page's start button into the battle.
class CXRenderShopUI : public CXRenderBaseUI {
public:
    void OnTransform() override;
    void OnRender2D() override;

    // The back key is taken only on the main page with no popup open.
    bool IsMainPageWithoutPopup() const { return m_iShopState == 0 && m_iPopUpType == 0; }

    int m_iShopState = 0;
    int m_iPopUpType = 0;
    CXButton m_XStartButton;
};
