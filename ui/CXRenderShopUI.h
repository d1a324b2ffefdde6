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

    // Characters, pets and currencies (CXRenderShopCharacter/Pet/Money.cpp).
    // A price: exactly one of the two is not 0, except for a free hero.
    struct XShopPrice {
        int iGems = 0;
        int iGold = 0;
        bool operator==(const XShopPrice&) const = default;
    };
    // The offer of one list (heroes or pets), CXRenderShopGoods.h.
    struct XShopGoods;
    // Page steps of the hero and pet lists (3, 4) and level-up pages (5, 7).
    void MoveSelectCharacter();
    void MoveSelectPet();
    void MoveLevelupCharacter();
    void MoveLevelupPet();
    // The two tabs over the hero and pet lists.
    void MoveSelectLabel();
    // Gold for the next level: kind 0 hero power, 1 hero energy, 2 pet; 0
    // for any other kind or an index outside the offer.
    int GetCostUpgrade(int kind, int index);
    // OK of the purchase popups 5 (hero) and 6 (pet): pays and gives the
    // highlighted hero or pet. Refused, with nothing changed, when the price
    // is no longer the one the popup asked for or the wallet no longer holds it.
    void BuyCharacter();
    void BuyPet();
    void DrawSelectCharacter();
    void DrawSelectPet();
    void DrawLevelupCharacter();
    void DrawLevelupPet();

    // The currency pages (8, 9, 10), each followed by MoveBuyWindowLabel in
    // the same frame, and the exchange confirmations (12, 13).
    void MoveGameMoneyDiamond();
    void MoveGameMoneyGold();
    void MoveGameMoneyHeart();
    void MoveBuyWindowLabel();
    void MovePopUpExchangeGold();
    void MovePopUpExchangeHeart();
    // The OK buttons of the message popup and of the daily-bonus popup.
    void MovePopUpLayer();
    void MovePopUpReward();
    // Takes what the game server asked the shop to show (a purchase's
    // message, the daily bonus) into the popups; first thing every frame.
    void TakeServerNotice();
    // Steps 2 and 4 of the frame: start the heart timer, ask for a refill.
    void OnCheckHeart();
    void OnCheckTimer();
    // The sale file's flag: 1 sells the store's sale items; anything but 0
    // or 1 is logged and read as 0.
    void SetSaleFlag(int flag);
    int GetSaleFlag() const { return m_iSaleFlag; }
    // "mm:ss" to the next heart, or empty while no refill is counting.
    std::string GetHeartTimerText() const;
    void DrawGameMoneyBar();
    void DrawBuyWindowBar(PVRTVec2 offset);
    void DrawBuyWindowBackGnd();
    void DrawBuyWindowLabel();
    void DrawGameMoneyDiamond();
    void DrawGameMoneyGold();
    void DrawGameMoneyHeart();
    void DrawPopUpBuyGold();
    void DrawPopUpBuyHeart();
    void DrawPopUpLayer();
    void DrawPopUpReward();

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

    // Characters, pets and currencies (CXRenderShopCharacter/Pet/Money.cpp).
private:
    // Press records of the pages above; one page shows at a time.
    enum {
        ID_GOODS_CARD = 0,                      // five: the cards of the shown list
        ID_GOODS_ITEM = ID_GOODS_CARD + 5,      // five: their select or buy buttons
        ID_GOODS_TAB = ID_GOODS_ITEM + 5,       // two: hero and pet tabs
        ID_GOODS_CLOSE = ID_GOODS_TAB + 2,
        ID_GOODS_BUY = ID_GOODS_CLOSE + 1,      // the level-up page's buy button
        ID_GOODS_STAT = ID_GOODS_BUY + 1,       // two: power (or a pet's level), energy
        ID_MONEY_PACK = ID_GOODS_STAT + 2,      // five: the packs of a currency page
        ID_MONEY_OK = ID_MONEY_PACK + 5,
        ID_MONEY_CANCEL = ID_MONEY_OK + 1,
        ID_MONEY_NOTICE = ID_MONEY_CANCEL + 1,  // OK of the message and daily-bonus popups
        ID_GOODS_BUTTON_MAX = ID_MONEY_NOTICE + 1,
    };

    // Hero and pet lists (CXRenderShopList.cpp, CXRenderShopGoodsDraw.cpp).
    void MoveGoodsList(const XShopGoods& goods);
    void MoveGoodsLevelup(const XShopGoods& goods);
    void MoveGoodsScroll(const XShopGoods& goods);
    void ClearGoodsDrag();
    // Opens popup 1 or 2 when the wallet lacks the price of record `index`,
    // else the goods' purchase popup, remembering the price it asks for.
    void AskGoodsPrice(const XShopGoods& goods, int index);
    void BuyGoods(const XShopGoods& goods);
    void RaiseGoodsLevel(const XShopGoods& goods, int stat, int index);
    void DrawGoodsList(const XShopGoods& goods);
    void DrawGoodsLevelup(const XShopGoods& goods);
    // A level of the live block clamped to 0..10; CheckGoodsLevels logs and
    // repairs, in the live block, every level of the offer outside that range.
    int GetGoodsLevel(const XShopGoods& goods, int stat, int index) const;
    void CheckGoodsLevels(const XShopGoods& goods);
    // The popup a shortage of `price` opens (1 gems, 2 gold), or 0 when the wallet holds it.
    static int GetShortage(XShopPrice price);
    // Pays `price` from the live wallet and sends it; false, with nothing
    // paid, when the wallet is short or a sum would leave the int range.
    bool PayPrice(XShopPrice price);
    // Currency pages (CXRenderShopMoney.cpp, CXRenderShopMoneyDraw.cpp).
    // The pack under a click, 0..4, or -1.
    int MovePackButtons();
    // The question (cancel, OK) of the exchange pages; sets m_iPopUpResult
    // to 1 OK, 2 cancel or 0 and returns it.
    int MoveExchangeQuestion();
    void DrawPackCards(int page);
    void OpenMessage(const std::string& text);

    // Drawing helpers (CXRenderShopArt.cpp): each skips a missing sheet or
    // frame; a missing sheet is logged once per slot and visit.
    void DrawShopFrame(int slot, int anim, int frame, float x, float y, float scale);
    static void DrawShopText(int font, const std::string& text, float x, float y, float size,
                             PVRTVec3 colour, int align);
    static void DrawShopBox(float x, float y, float w, float h, PVRTVec4 colour);
    void DrawShopQuestion(const std::string& text);
    void DrawShopNotice(const std::string& text);
    float PressScale(int button) const { return m_XGoodsButtons[button].m_bPress ? 1.1f : 1.0f; }

    CXButton m_XGoodsButtons[ID_GOODS_BUTTON_MAX];
    XShopPrice m_XAskedPrice;    // the price the open purchase popup asked for
    int m_iAskedList = -1;       // the list (0 heroes, 1 pets) and record that price belongs to
    int m_iAskedItem = -1;
    int m_iPendingItem = -1;     // the store item to request on the next frame; -1 none
    int m_iExchange[2] = {};     // the gold pack and the heart pack of the exchange popups
    int m_iSaleFlag = 0;
    unsigned int m_bSheetLogged = 0;  // one bit per sprite slot
};
