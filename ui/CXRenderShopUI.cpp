#include "ui/CXRenderShopUI.h"

#include "app/CXMusic.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "save/CXGameReward.h"
#include "ui/CXRenderShopSave.h"

namespace {

using UI = CXRenderShopUI;

// Each page's step and drawing. A page may run a second step after its
// own and draw a second layer over its picture; a page without a row runs
// and draws nothing.
struct XShopPage {
    int page;
    void (UI::*move)();
    void (UI::*moveAfter)();
    void (UI::*draw)();
    void (UI::*drawOver)();
};
constexpr XShopPage kShopPages[] = {
    {UI::ID_SHOP_MAIN, &UI::MoveShopMain, nullptr, nullptr, nullptr},  // drawn by DrawShopMain under every page
    {UI::ID_SHOP_OPTIONS, &UI::MoveShopOptions, nullptr, &UI::DrawShopOptions, nullptr},
    {UI::ID_SHOP_CREDITS, &UI::MoveShopCredits, nullptr, &UI::DrawShopCredits, nullptr},
    {UI::ID_SHOP_SELECT_HERO, &UI::MoveSelectCharacter, nullptr, &UI::DrawSelectCharacter, nullptr},
    {UI::ID_SHOP_SELECT_PET, &UI::MoveSelectPet, nullptr, &UI::DrawSelectPet, nullptr},
    {UI::ID_SHOP_LEVELUP_HERO, &UI::MoveLevelupCharacter, nullptr, &UI::DrawLevelupCharacter, nullptr},
    {UI::ID_SHOP_LEVELUP_PET, &UI::MoveLevelupPet, nullptr, &UI::DrawLevelupPet, nullptr},
    {UI::ID_SHOP_GEMS, &UI::MoveGameMoneyDiamond, &UI::MoveBuyWindowLabel, &UI::DrawGameMoneyDiamond, nullptr},
    {UI::ID_SHOP_GOLD, &UI::MoveGameMoneyGold, &UI::MoveBuyWindowLabel, &UI::DrawGameMoneyGold, nullptr},
    {UI::ID_SHOP_HEARTS, &UI::MoveGameMoneyHeart, &UI::MoveBuyWindowLabel, &UI::DrawGameMoneyHeart, nullptr},
    {UI::ID_SHOP_EXCHANGE_GOLD, &UI::MovePopUpExchangeGold, nullptr, &UI::DrawGameMoneyGold, &UI::DrawPopUpBuyGold},
    {UI::ID_SHOP_EXCHANGE_HEART, &UI::MovePopUpExchangeHeart, nullptr, &UI::DrawGameMoneyHeart,
     &UI::DrawPopUpBuyHeart},
    {UI::ID_SHOP_MISSION, &UI::MoveMission, nullptr, &UI::DrawMission, nullptr},
};

// The modal layers of the input order, in order: while one is open, the
// input stops at it. `always` runs the step also while closed (it decides
// itself whether to open).
struct XShopModal {
    int UI::*open;
    void (UI::*move)();
    bool always;
};
constexpr XShopModal kShopModals[] = {
    {&UI::m_bShowDailyBonus, &UI::MovePopUpReward, false},
    {&UI::m_bShowReview, &UI::MovePopUpReview, true},
    {&UI::m_bShowMessage, &UI::MovePopUpLayer, false},
};

const XShopPage* FindPage(int page) {
    for (const XShopPage& row : kShopPages)
        if (row.page == page) return &row;
    return nullptr;
}

constexpr float kPageShade = 0.7f;  // under every page but the main one
constexpr int kHeartRefillBelow = CXGameServer::ID_HEART_MAX;
constexpr int kFirstGemReward = 2;  // rewards 0 and 1 pay gold, 2 and 3 gems

CXLayerNetWork* NetWork() {
    return CXGameServer::GetNetWork();
}

bool SinglePlayer() {
    const CXGameServer* server = doors::GameServer();
    return server && server->IsMode(CXGameServer::ID_MODE_SINGLE);
}

}  // namespace

CXRenderShopUI::~CXRenderShopUI() {
    ReleaseRanking();
}

long long CXRenderShopUI::CurrentTime() {
    const CXGameServer* server = doors::GameServer();
    return server ? server->ServerNow() : pf::Director::get().clock().now();
}

void CXRenderShopUI::OnTransform() {
    if (!m_pView) return;
    Initialize();     // input hold-off, pending rewards; the visit's start on the first frame
    OnCheckHeart();   // the heart timer starts while hearts are missing
    m_iNow = CurrentTime();
    OnCheckTimer();   // one refill request per visit once it is due
    MoveShopState();  // modal layers, then the page
    ++m_nFrame;
}

void CXRenderShopUI::Initialize() {
    m_pView->SetEnableButtons();
    SetCost();
    TakeServerNotice();  // what the game server asked the shop to show
    TakeNetRanking();    // the rows of a ranking that arrived
    TakeSaleFlag();      // the sale file's flag, once the online layer read it
    CXGameServer* server = doors::GameServer();
    if (m_nFrame != 0) {
        CheckUserInfoWhenIn();  // online the answer comes on a later frame
        return;
    }
    if (CXMusic* music = doors::Music()) music->SetMusic(CXMusic::ID_MUSIC02, 1);
    if (!server) {
        pf::log("Error CXRenderShopUI::Initialize: no game server");
        return;
    }
    server->Reset();
    server->OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    m_bUserInfoChecked = 0;
    CheckUserInfoWhenIn();
    server->OnSendMessage(CXGameServer::ID_RANKING_DOWNLOAD, 0, 0);
    if (CXSystemInitial* shared = doors::SystemInitial(); shared && shared->m_pGameReward)
        ++shared->m_pGameReward->m_iReviewCount;
    server->OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
    server->OnSendMessage(CXGameServer::ID_SEND_POINTTIME, 0, 0);
    server->OnSendMessage(CXGameServer::ID_SHOP_UPDATE, 0, 0);
    if (server->IsMode(CXGameServer::ID_MODE_SINGLE)) SetMyRanking();
}

void CXRenderShopUI::CheckUserInfoWhenIn() {
    CXGameServer* server = doors::GameServer();
    if (m_bUserInfoChecked || !server) return;
    // Checked earlier, the save's values would be judged (and their fixes
    // sent to the server) and then replaced unchecked by the answer.
    const CXLayerNetWork* net = NetWork();
    if (net && server->IsMode(CXGameServer::ID_MODE_ONLINE) && net->UserInfoPending()) return;
    m_bUserInfoChecked = 1;
    CXRenderShopSave::CheckUserInfo(*server);
}

void CXRenderShopUI::SetCost() {
    CXGameServer* server = doors::GameServer();
    CXSystemInitial* shared = doors::SystemInitial();
    if (!server || !shared || !shared->m_pGameReward) return;
    if (server->IsMode(CXGameServer::ID_MODE_ONLINE)) {
        const CXLayerNetWork* net = NetWork();
        if (!net || net->m_iLoading) return;  // credited on a later frame
    }
    for (int r = 0; r < CXGameServer::ID_REWARD_MAX; ++r) {
        if (!server->m_bGameRewardType[r]) continue;
        server->m_bGameRewardType[r] = 0;
        shared->m_pGameReward->SetCost(r);
        pf::log("XGames->m_pXGameServer->m_bGameRewardType[i] = FALSE ");
        // A gold credit starts from the booked gold: boosts switched on but
        // not yet paid for by a start stay taken from the live gold.
        if (r < kFirstGemReward && !m_bBoostPaid) server->m_XUserInfo.m_iGold -= GetBoostPrice();
    }
}

void CXRenderShopUI::OnCheckHeart() {
    CXGameServer* server = doors::GameServer();
    if (!server || m_pView->IsNextView()) return;
    const XUserInfo& info = server->m_XUserInfo;
    if (info.m_iHeartTime != 0 || info.m_iHeart >= kHeartRefillBelow) return;
    server->OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
    pf::log("ID_SEND_UNIXTIME %d %d \n", info.m_iHeartTime, info.m_iHeart);
}

void CXRenderShopUI::OnCheckTimer() {
    CXGameServer* server = doors::GameServer();
    if (!server || m_pView->IsNextView() || m_bHeartRequested) return;
    const XUserInfo& info = server->m_XUserInfo;
    if (info.m_iHeartTime == 0 || info.m_iHeart >= kHeartRefillBelow) return;
    if (m_iNow - info.m_iHeartTime < CXGameServer::ID_HEART_SECONDS) return;
    server->OnSendMessage(CXGameServer::ID_GET_UNIXTIME, 0, 0);
    m_bHeartRequested = 1;
    pf::log("하트 증가 하자. ");
}

void CXRenderShopUI::MoveShopState() {
    if (m_pView->m_bBackKey) {
        MoveExitPopUp();
        return;
    }
    if (!SinglePlayer()) {
        CXLayerNetWork* net = NetWork();
        if (!net) return;
        net->ResetLoading();
        if (net->m_iLoading) return;
    }
    if (m_iShopState != ID_SHOP_MAIN) {
        m_pDrag[0] = 0.0f;
        m_pDrag[1] = 0.0f;
    }
    for (const XShopModal& modal : kShopModals) {
        if (!modal.always && !(this->*modal.open)) continue;
        (this->*modal.move)();
        if (this->*modal.open) return;
    }
    if (m_iPopUpType != ID_SHOP_POPUP_NONE) {
        MoveShopPopUp();
        return;
    }
    const XShopPage* page = FindPage(m_iShopState);
    if (!page) return;
    if (page->move) (this->*page->move)();
    // The first step may have changed the page; its second step belongs to the same one.
    if (page->moveAfter) (this->*page->moveAfter)();
}

void CXRenderShopUI::OnRender2D() {
    if (!m_pView) return;
    DrawShopMain();      // background, buttons, hero, pet, boosts, ranking
    DrawGameMoneyBar();  // gems, gold, hearts and the heart timer over their buttons
    DrawShopState();     // the page, then the shop popup
    DrawPopUpLayer();    // a purchase's message
    DrawPopUpReview();   // the review request
    DrawPopUpReward();   // the daily bonus
    DrawLoading();      // online, while the HTTP layer loads
    DrawExitPopUp();    // the back key's question
}

void CXRenderShopUI::DrawShopState() {
    if (m_iShopState != ID_SHOP_MAIN) {
        DrawShade(kPageShade);
        if (const XShopPage* page = FindPage(m_iShopState)) {
            if (page->draw) (this->*page->draw)();
            if (page->drawOver) (this->*page->drawOver)();
        }
    }
    DrawShopPopUp();
}

void CXRenderShopUI::Release() {
    ReleaseRanking();
    if (pf::Layer* layer = doors::MainLayer())
        if (pf::Node* editor = layer->getChildByTag(ID_TAG_NICKNAME)) editor->removeFromParent();
}

std::string CXRenderShopUI::CreateUserID() const {
    const CXGameInBuy* buy = doors::HostBridge();
    return buy ? buy->OnDeviceID() : std::string();
}
