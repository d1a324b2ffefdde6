#pragma once

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

// The title screen's UI. For now: the start button that leads to the shop.
class CXRenderTitleUI : public CXRenderBaseUI {
public:
    void OnTransform() override;
    void OnRender2D() override;

    // The update offer or the social-page popup is open.
    bool IsPopupOpen() const { return m_bShowUpdate != 0 || m_bShowSocial != 0; }

    int m_iNextView = 0;
    int m_bShowUpdate = 0;
    int m_bShowSocial = 0;
    CXButton m_XStartButton;
};
