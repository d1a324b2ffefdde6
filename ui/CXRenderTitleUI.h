#pragma once

#include <string>

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

class CXLayerNetWork;

// The title screen: title picture and logo, the start button into the shop,
// the social-page button with its one-time gem, the cross-promotion list,
// the update offer when the version file names a newer version, and the exit
// question on the back key. Its first frame starts the online layer, which
// fetches the promotion text and the version file.
class CXRenderTitleUI : public CXRenderBaseUI {
public:
    static constexpr int ID_POPUP_NONE = 0;
    static constexpr int ID_POPUP_OK = 1;
    static constexpr int ID_POPUP_CANCEL = 2;
    // m_pButtons (1 and 3 are not used here)
    static constexpr int ID_BUTTON_START = 0;
    static constexpr int ID_BUTTON_SOCIAL = 2;
    static constexpr int ID_BUTTON_CANCEL = 4;
    static constexpr int ID_BUTTON_OK = 5;
    static constexpr int ID_BUTTON_MAX = 6;
    static constexpr int ID_REWARD_SOCIAL = 3;  // CXGameReward's gem for the social page
    static constexpr int kAppVersion = 108;     // this build, 1.0.8, as the version file writes it
    static constexpr unsigned kSocialFrame = 30;  // banner, flash, social button and list drawing begin
    static constexpr std::size_t kNickNameLength = 8;  // a new player's nickname: the device id's start

    void OnTransform() override;
    void OnRender2D() override;
    void Initialize() override;

    void OnButton();
    void MovePopUp(int kind);
    void DrawPopUp(int kind);
    int GetPopUpResult() const { return m_iPopUpResult; }
    void MoveUpdatePopUp();
    void MoveFaceBookPopUp();
    void DrawTitle();
    void DrawFaceBook();
    void DrawFaceBookPopUp();
    void DrawUpdatePopUp();
    void DrawExitPopUp();

    // Called by the online layer: the user id was downloaded / confirmed.
    void UpdateNickName();
    void OnConfirmUserID();
    // Makes (or, on a later visit, reuses) the online layer under the game's
    // layer, initialises it and asks it for the promotion text and the
    // version file.
    void OnCertificateUserID();

    // The update offer or the social-page popup is open.
    bool IsPopupOpen() const { return m_bUpdatePopUp != 0 || m_bFaceBookPopUp != 0; }

    // Settings given by the host at start, kept for the whole run.
    // The game-server mode the start button selects: single-player (1), or
    // online (0) when the host runs the game against a server.
    static int ms_iStartMode;
    // The game's social-network page; "" opens nothing (logged).
    static std::string ms_strSocialPage;

    int m_bUpdatePopUp = 0;
    int m_bFaceBookPopUp = 0;
    int m_bUpdateAnswered = 0;
    int m_bExitConfirmed = 0;
    int m_bUserIDRequested = 0;
    int m_iNextView = 0;
    CXButton m_pButtons[ID_BUTTON_MAX];
    int m_iPopUpResult = ID_POPUP_NONE;

private:
    // The Android version text as a number: leading digits, saturating; "" is 0.
    static int VersionNumber(const std::string& text);
    // The popup's words and size in the current language.
    void DrawPopUpText(const char* english, const char* korean, float size);
};
