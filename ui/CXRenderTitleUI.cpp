/*
 * Runs the title screen frame by frame: OnTransform does the setup, lets OnButton read the
 * touches, then passes a requested next view to m_pView and counts the frame. Input follows a
 * fixed priority: exit question, update offer, social popup, and last the promotion list with the
 * start and social buttons. The three popups share one pair of buttons and one result, which
 * MovePopUp refreshes and its caller reads straight after. The start mode and social page come
 * from the online layer's settings and live in statics, so they outlast the screen object.
 */
#include "ui/CXRenderTitleUI.h"

#include <climits>

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "save/CXFileIO.h"
#include "save/CXGameReward.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderDownload.h"

int CXRenderTitleUI::ms_iStartMode = CXGameServer::ID_MODE_SINGLE;
std::string CXRenderTitleUI::ms_strSocialPage;

namespace {

// Button rectangles (top-left, size) in design pixels.
const PVRTVec2 kStartPos(480.0f, 433.0f), kStartSize(320.0f, 84.0f);
// Touch areas have to stay in step with the drawn centres: here 1156 + 108 / 2 = 1210 and 536 +
// 108 / 2 = 590, the point where the social button is drawn.
const PVRTVec2 kSocialPos(1156.0f, 536.0f), kSocialSize(108.0f, 108.0f);
const PVRTVec2 kCancelPos(445.0f, 435.0f), kOkPos(650.0f, 435.0f);
const PVRTVec2 kPopupButtonSize(190.0f, 75.0f);

void playWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

void openPage(const std::string& address) {
    if (CXGameInBuy* host = doors::HostBridge()) host->OnMarket(address.c_str());
}

CXGameReward* rewards() {
    CXSystemInitial* initial = doors::SystemInitial();
    return initial ? initial->m_pGameReward : nullptr;
}

CXRenderDownload* promotion() {
    CXSystemInitial* initial = doors::SystemInitial();
    return initial ? initial->m_pRenderDownload : nullptr;
}

}  // namespace

void CXRenderTitleUI::Initialize() {
    m_pView->SetEnableButtons();
    // The frame count goes up at the end of OnTransform, so the lines below run on the first
    // frame, while the call above repeats on every one.
    if (m_nFrame != 0) return;
    if (CXMusic* music = doors::Music()) music->SetMusic(CXMusic::ID_MUSIC01, 1);
    pf::log("CXRenderTitleUI::Initialize ");
    OnCertificateUserID();
}

void CXRenderTitleUI::OnTransform() {
    // Initialize and OnButton use m_pView unchecked and rely on this test.
    if (!m_pView) return;
    Initialize();  // input hold-off; music and the online layer on the first frame
    OnButton();
    if (m_iNextView) m_pView->m_iNextViewID = m_iNextView;
    ++m_nFrame;
}

// Finds or creates the online layer, copies its settings, and then sends the two requests. Without
// a main layer it stops early, and the start mode and social page keep their previous values.
void CXRenderTitleUI::OnCertificateUserID() {
    m_bUserIDRequested = 1;
    pf::Layer* main = doors::MainLayer();
    if (!main) {
        pf::log("Error CXRenderTitleUI::OnCertificateUserID: no game layer");
        return;
    }
    // The layer outlives the screen; a later visit takes the same one again.
    auto* net = dynamic_cast<CXLayerNetWork*>(main->getChildByTag(CXLayerNetWork::ID_TAG));
    // Null means that no child has this tag or that the child is of another type; both lead to a
    // new layer.
    if (!net) {
        net = new CXLayerNetWork();
        net->init();
        main->addChild(net, 0, CXLayerNetWork::ID_TAG);
        net->release();  // the game's layer holds it now
    }
    // The host's and the packaged settings: the start's mode, the social page, the promotion folder.
    const XNetSettings& settings = net->m_XSettings;
    ms_iStartMode = settings.m_bOnlineStart ? CXGameServer::ID_MODE_ONLINE : CXGameServer::ID_MODE_SINGLE;
    ms_strSocialPage = settings.m_strSocialPage;
    // An online start asks the server for the player while the title is up:
    // only the title creates a player the server does not know yet.
    if (CXGameServer* server = doors::GameServer(); server && ms_iStartMode == CXGameServer::ID_MODE_ONLINE)
        server->m_iMode = ms_iStartMode;
    net->Initialize();
    // The folder is stored before the download request below goes out, so the promotion list
    // already has it by then.
    if (CXSystemInitial* shared = doors::SystemInitial(); shared && shared->m_pRenderDownload)
        shared->m_pRenderDownload->m_strAdvFolder = net->GetDataFolder();
    net->OnSendMessage(CXGameServer::ID_ADV_DOWNLOAD, 0, 0);
    net->OnSendMessage(CXGameServer::ID_GAME_UPDATE, 0, 0);
}

void CXRenderTitleUI::OnButton() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    // The exit question blocks everything else while it is open.
    if (m_pView->m_bBackKey) {
        MovePopUp(0);
        if (m_iPopUpResult == ID_POPUP_CANCEL) {
            // Clearing the flag closes the question. After OK it stays set, so the question keeps
            // blocking the other buttons, and m_bExitConfirmed keeps the exit request from being
            // repeated.
            m_pView->m_bBackKey = 0;
            playWave(CXMusic::ID_WAVE_BACK);
        } else if (m_iPopUpResult == ID_POPUP_OK && !m_bExitConfirmed) {
            m_bExitConfirmed = 1;
            m_pView->m_bExit = 1;
        }
        return;
    }
    // A popup open at the start of the frame takes the whole frame: the tap
    // that answers it must not also reach the start button beneath.
    const bool updateWasOpen = m_bUpdatePopUp != 0;
    MoveUpdatePopUp();
    // The first flag covers an offer that opened in this call, the second one that was answered in
    // it.
    if (m_bUpdatePopUp || updateWasOpen) return;
    // Read before the call, because an answer clears the flag inside it.
    const bool socialWasOpen = m_bFaceBookPopUp != 0;
    MoveFaceBookPopUp();
    if (socialWasOpen) return;

    if (CXRenderDownload* list = promotion()) {
        // The layout is set before each move, and again before each draw, since the list object is
        // shared and not owned by this screen.
        list->m_iLayout = CXRenderDownload::ID_LAYOUT_TITLE;
        list->MoveAdv();
    }
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_START], kStartPos, kStartSize)) {
        if (CXGameServer* server = doors::GameServer()) server->m_iMode = ms_iStartMode;
        m_iNextView = CXViewEntry::ID_VIEW_SHOP;
        playWave(CXMusic::ID_WAVE_START);
    }
    // Before frame 30 the button is not drawn either, so a touch there is not even tested.
    if (m_nFrame >= kSocialFrame && device->IsButtonA(&m_pButtons[ID_BUTTON_SOCIAL], kSocialPos, kSocialSize)) {
        m_bFaceBookPopUp = 1;
        playWave(CXMusic::ID_WAVE_BUTTON);
    }
}

// Polls the two buttons for whichever popup is open. The result is reset on every call, so an
// answer lasts until the next call and must be read at once. Cancel is tested first and wins over
// OK.
void CXRenderTitleUI::MovePopUp(int) {
    CXSystemDevice* device = doors::SystemDevice();
    m_iPopUpResult = ID_POPUP_NONE;
    if (!device) return;
    if (device->IsButtonA(&m_pButtons[ID_BUTTON_CANCEL], kCancelPos, kPopupButtonSize))
        m_iPopUpResult = ID_POPUP_CANCEL;
    else if (device->IsButtonA(&m_pButtons[ID_BUTTON_OK], kOkPos, kPopupButtonSize))
        m_iPopUpResult = ID_POPUP_OK;
}

// Reads the leading digits and stops at the first other character: "109" gives 109, "109b" also
// 109, but "1.0.9" gives 1. The wide type lets the limit be tested before an int could overflow.
int CXRenderTitleUI::VersionNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// Opens the offer when the listed version exceeds kAppVersion: 109 > 108 opens it, 108 does not.
// The opening frame returns before polling, so an answer can come on the next frame at the
// earliest.
void CXRenderTitleUI::MoveUpdatePopUp() {
    if (!m_bUpdatePopUp) {
        const CXRenderDownload* list = promotion();
        if (!m_bUpdateAnswered && list && VersionNumber(list->m_strVersionAOS) > kAppVersion) m_bUpdatePopUp = 1;
        return;
    }
    MovePopUp(0);
    if (m_iPopUpResult == ID_POPUP_CANCEL) {
        m_bUpdatePopUp = 0;
        // The listed version stays newer after an answer, so without this flag the offer would
        // reopen on the next frame.
        m_bUpdateAnswered = 1;
        playWave(CXMusic::ID_WAVE_BACK);
    } else if (m_iPopUpResult == ID_POPUP_OK) {
        m_bUpdatePopUp = 0;
        m_bUpdateAnswered = 1;
        openPage(CXGameInBuy::kOwnStorePage);
    }
}

void CXRenderTitleUI::MoveFaceBookPopUp() {
    if (!m_bFaceBookPopUp) return;
    MovePopUp(0);
    if (m_iPopUpResult == ID_POPUP_OK) {
        m_bFaceBookPopUp = 0;
        openPage(ms_strSocialPage);
        // The reward is set on OK itself, with no check of whether the page opened.
        if (CXGameReward* reward = rewards()) reward->SetReward(ID_REWARD_SOCIAL);
    } else if (m_iPopUpResult == ID_POPUP_CANCEL) {
        m_bFaceBookPopUp = 0;
        playWave(CXMusic::ID_WAVE_BACK);
    }
}

// Sends the start of the stored user id to the server as the nickname. If the save files or the
// server are missing, it returns with m_bUserIDRequested unchanged.
void CXRenderTitleUI::UpdateNickName() {
    CXFileIO* files = doors::FileIO();
    CXGameServer* server = doors::GameServer();
    if (!files || !server) {
        pf::log("Error CXRenderTitleUI::UpdateNickName: no save files or game server");
        return;
    }
    const std::string id(files->m_pFileGameMoney->m_pData->m_szUserID);
    // An id shorter than the limit is taken whole, and an empty one gives an empty nickname.
    const std::string nickName = id.substr(0, kNickNameLength);
    pf::log("CXRenderTitleUI::UpdateNickName ");
    pf::log("3. 유저 닉네임 %s \n", nickName.c_str());
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_MYNICKNAME, nickName);
    m_bUserIDRequested = 1;
}

void CXRenderTitleUI::OnConfirmUserID() {
    pf::log("OnConfirmUserID ");
    if (CXGameServer* server = doors::GameServer()) server->OnSendMessage(CXGameServer::ID_USERID_CREATE, 0, 0);
}
