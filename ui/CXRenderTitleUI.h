#pragma once

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

// The title screen: title picture and logo, the start button into the shop,
// and the exit question on the back key. The update offer, the social page
// and the cross-promotion list come with the online layer.
class CXRenderTitleUI : public CXRenderBaseUI {
public:
    static constexpr int ID_POPUP_NONE = 0;
    static constexpr int ID_POPUP_OK = 1;
    static constexpr int ID_POPUP_CANCEL = 2;
    // m_pButtons
    static constexpr int ID_BUTTON_START = 0;
    static constexpr int ID_BUTTON_SOCIAL = 2;
    static constexpr int ID_BUTTON_CANCEL = 4;
    static constexpr int ID_BUTTON_OK = 5;
    static constexpr int ID_BUTTON_MAX = 6;

    void OnTransform() override;
    void OnRender2D() override;
    void Initialize() override;

    void OnButton();
    void MovePopUp(int kind);
    void DrawPopUp(int kind);
    int GetPopUpResult() const { return m_iPopUpResult; }
    void DrawTitle();
    void DrawExitPopUp();
    // Called by the online layer: after the user id was created, the first
    // nickname (the device id's first 8 characters) goes to the server;
    // after an unknown user's info download, the user id is created.
    void UpdateNickName();
    void OnConfirmUserID();

    // The update offer or the social-page popup is open.
    bool IsPopupOpen() const { return m_bUpdatePopUp != 0 || m_bFaceBookPopUp != 0; }

    int m_bUpdatePopUp = 0;
    int m_bFaceBookPopUp = 0;
    int m_bUpdateAnswered = 0;
    int m_bExitConfirmed = 0;
    int m_bUserIDRequested = 0;
    int m_iNextView = 0;
    CXButton m_pButtons[ID_BUTTON_MAX];
    int m_iPopUpResult = ID_POPUP_NONE;
};
