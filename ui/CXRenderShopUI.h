#pragma once

#include <list>
#include <string>

#include "app/CXSystemDevice.h"
#include "ui/CXRenderBaseUI.h"

class CXRenderRanking;

// The lobby's UI: pages, popups, the boosts and the start into a battle.
// One header; one .cpp per concern (frame, characters and pets,
// currencies, missions/ranking/options/credits).
class CXRenderShopUI : public CXRenderBaseUI {
public:
    // Pages (m_iShopState); 6 and 11 do not exist.
    static constexpr int ID_SHOP_MAIN = 0;
    static constexpr int ID_SHOP_OPTIONS = 1;
    static constexpr int ID_SHOP_CREDITS = 2;
    static constexpr int ID_SHOP_SELECT_HERO = 3;
    static constexpr int ID_SHOP_SELECT_PET = 4;
    static constexpr int ID_SHOP_LEVELUP_HERO = 5;
    static constexpr int ID_SHOP_LEVELUP_PET = 7;
    static constexpr int ID_SHOP_GEMS = 8;
    static constexpr int ID_SHOP_GOLD = 9;
    static constexpr int ID_SHOP_HEARTS = 10;
    static constexpr int ID_SHOP_EXCHANGE_GOLD = 12;
    static constexpr int ID_SHOP_EXCHANGE_HEART = 13;
    static constexpr int ID_SHOP_MISSION = 14;
    // Popups (m_iPopUpType).
    static constexpr int ID_SHOP_POPUP_NONE = 0;
    static constexpr int ID_SHOP_POPUP_NO_GEMS = 1;
    static constexpr int ID_SHOP_POPUP_NO_GOLD = 2;
    static constexpr int ID_SHOP_POPUP_NO_HEARTS = 3;
    static constexpr int ID_SHOP_POPUP_BUY_GOLD = 4;
    static constexpr int ID_SHOP_POPUP_BUY_HERO = 5;
    static constexpr int ID_SHOP_POPUP_BUY_PET = 6;
    static constexpr int ID_BUTTON_MAX = 25;
    static constexpr int ID_BOOST_COUNT = 6;

    void OnTransform() override;
    void OnRender2D() override;

    // The back key is taken only on the main page with no popup open.
    bool IsMainPageWithoutPopup() const { return m_iShopState == ID_SHOP_MAIN && m_iPopUpType == ID_SHOP_POPUP_NONE; }

    int m_iShopState = ID_SHOP_MAIN;
    int m_iReturnState = ID_SHOP_MAIN;  // the page a currency page opened from elsewhere returns to
    int m_iPopUpType = ID_SHOP_POPUP_NONE;
    int m_iPopUpResult = 0;
    int m_iSelectItem = 5;    // the boost whose description and price are shown, 0..5
    int m_iMissionZone = 0;   // the zone of the next start
    long long m_iNow = 0;     // the current Unix time, refreshed every frame
    int m_bShowReview = 0;
    int m_bShowDailyBonus = 0;
    int m_bShowMessage = 0;
    std::string m_strMessage;
    int m_bHeartRequested = 0;  // a heart refill was asked for during this visit
    int m_bExitConfirmed = 0;
    CXButton m_pButtons[ID_BUTTON_MAX];
    float m_pScroll[8] = {};   // page scroll offsets: hero list, pet list, mission list
    float m_pDrag[12] = {};    // drag state of the scrolling pages
    int m_pSelect[4] = {};     // dragging: hero list, pet list, ranking list, mission list
    int m_pCursor[2] = {};     // the highlighted hero and pet on the selection pages
    std::list<CXRenderRanking*> m_listRanking;  // owned

    CXButton m_XStartButton;
};
