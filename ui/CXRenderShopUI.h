#pragma once

#include <bitset>
#include <list>
#include <string>

#include "app/CXSystemDevice.h"
#include "platform/PVRTVec.h"
#include "render/CXTextAlignment.h"
#include "ui/CXRenderBaseUI.h"

class CXLayerEditBox;
class CXRenderRanking;
struct _tVXSPRITE;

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
    // Results of MovePopUp (m_iPopUpResult).
    static constexpr int ID_POPUP_OK = 1;
    static constexpr int ID_POPUP_CANCEL = 2;
    // Kinds of MovePopUp and DrawPopUp.
    static constexpr int ID_POPUP_KIND_QUESTION = 0;
    static constexpr int ID_POPUP_KIND_NOTICE = 1;
    static constexpr int ID_POPUP_KIND_CLOSE = 3;
    // Press records of m_pButtons.
    static constexpr int ID_BUTTON_START = 0;
    static constexpr int ID_BUTTON_BACK = 1;
    static constexpr int ID_BUTTON_OPTIONS = 2;
    static constexpr int ID_BUTTON_GEMS = 3;
    static constexpr int ID_BUTTON_GOLD = 4;
    static constexpr int ID_BUTTON_HEARTS = 5;
    static constexpr int ID_BUTTON_HERO = 6;  // either area of the hero panel
    static constexpr int ID_BUTTON_PET = 7;
    static constexpr int ID_BUTTON_POPUP_CANCEL = 8;
    static constexpr int ID_BUTTON_POPUP_OK = 9;
    static constexpr int ID_BUTTON_CLOSE = 10;  // the round close button of a page
    static constexpr int ID_BUTTON_CREDITS = 11;
    static constexpr int ID_BUTTON_MISSION_CARD = 12;  // shared by the mission cards
    static constexpr int ID_BUTTON_MAX = 25;
    static constexpr int ID_BOOST_COUNT = 6;
    // Hero and pet levels run 0 (not owned) to this.
    static constexpr int ID_LEVEL_MAX = 10;
    // Where a run may start at most, 0-based.
    static constexpr int ID_STAGE_LAST = 25;
    static constexpr int ID_STAGES_PER_ZONE = 10;
    // Sprite slots of the shop view.
    static constexpr int ID_SLOT_MAIN01 = 0;
    static constexpr int ID_SLOT_MAIN02 = 1;
    static constexpr int ID_SLOT_MAIN03 = 2;
    static constexpr int ID_SLOT_MAIN04 = 3;
    static constexpr int ID_SLOT_MAIN05 = 4;
    static constexpr int ID_SLOT_BACK = 6;
    static constexpr int ID_SLOT_HERO01 = 8;  // heroes 0 to 2 in slots 8 to 10
    static constexpr int ID_SLOT_FACE = 13;
    static constexpr int ID_SLOT_PET = 14;
    static constexpr int ID_SLOT_POPUP = 15;
    static constexpr int ID_SLOT_MISSION1 = 19;
    static constexpr int ID_SLOT_MISSION2 = 20;
    static constexpr int ID_SLOT_MAX = 21;
    // The nickname editor under the game's layer, and its box.
    static constexpr int ID_TAG_NICKNAME = 102;
    // The design screen, pixels.
    static constexpr float kScreenW = 1280.0f;
    static constexpr float kScreenH = 720.0f;
    // The bitmap fonts' cells are wider than their digits: the shop sets its
    // figures this much tighter (pixels of a cell at the font's natural size).
    static constexpr float kFigureSpacing = -12.0f;

    ~CXRenderShopUI() override;

    // Frame (CXRenderShopUI.cpp).
    void OnTransform() override;
    void OnRender2D() override;
    // First thing of every frame: input hold-off, pending rewards; on the
    // first frame the music, the run state and the player's saved data.
    void Initialize() override;
    // The view is left: the ranking rows go, and the nickname editor with them.
    void Release() override;
    // Credits the one-time rewards granted since the last frame.
    void SetCost();
    // The visit's check of the player's values, once they are in: online
    // after the user-info answer arrived or failed (a failure keeps the live
    // values, which are checked then), else the save just loaded.
    void CheckUserInfoWhenIn();
    // Starts the heart timer while hearts are missing; asks for a refill when due.
    void OnCheckHeart();
    void OnCheckTimer();
    // The time the heart timer counts on: the server's clock online, this device's otherwise.
    static long long CurrentTime();
    // The shop's input: modal layers first, then the page's step.
    void MoveShopState();
    void DrawShopState();
    // The device id as the user id.
    std::string CreateUserID() const;

    // Main page (CXRenderShopMain.cpp).
    void MoveShopMain();
    void ButtonStart();
    void ButtonGameMoney();
    void ButtonOptions();
    void MoveRectSelectItems();
    // Switches boost `item` (1 to 6) on or off against the live gold.
    void OnSelectItem(int item);
    // Starts the run: a heart, the choices and the boosts' gold are booked.
    void OnSendData();
    // The stage the run starts on, from the highest stage, the zone and boost 6.
    int GetStartStage() const;
    // Boosts switched on and not yet paid for by a start: their prices go
    // back to the live gold (and that gold to the save).
    void RefundBoostItems();
    int GetBoostPrice() const;
    void DrawShopMain();
    void DrawShopItems();
    void DrawShopHero();
    void DrawShopPet();

    // Popups (CXRenderShopPopUp.cpp).
    void MovePopUp(int kind);
    int GetPopUpResult() const { return m_iPopUpResult; }
    void MoveShopPopUp();
    void MoveExitPopUp();
    void DrawPopUp(int kind, int value);
    void DrawShopPopUp();
    void DrawExitPopUp();
    void DrawLoading();
    // Opens popup `type` over the current page.
    void OpenPopUp(int type);

    // Missions, ranking, options, credits, review (CXRenderShopMission/Ranking/Options.cpp).
    void MoveMission();
    void DrawMission();
    void MoveSelectRanking();
    void DrawSelectRanking();
    CXRenderRanking* CreateRanking();
    void SetRanking();
    void SetMyRanking();
    void ReleaseRanking();
    // Online: rebuilds the list from the online layer's last ranking when a new one arrived.
    void TakeNetRanking();
    void MoveShopOptions();
    void DrawShopOptions();
    void MoveShopCredits();
    void DrawShopCredits();
    void MovePopUpReview();
    void DrawPopUpReview();
    void OnChangeNickName();
    // The nickname editor under the game's layer, or nullptr.
    static CXLayerEditBox* GetNickNameLayer();

    // Drawing helpers (CXRenderShopDraw.cpp): a missing sheet, animation or
    // frame draws nothing; a missing sheet is logged once per slot and visit.
    _tVXSPRITE* GetSheet(int slot);
    void DrawFrame(int slot, int anim, int frame, float x, float y, float scale = 1.0f);
    void DrawFrameScaled(int slot, int anim, int frame, float x, float y, float scaleX, float scaleY);
    // The frames of animation `anim` (0 when there is none).
    int GetFrameCount(int slot, int anim);
    void DrawText(int font, const std::string& text, float x, float y, float size, PVRTVec3 colour,
                  TextHAlignment h = TextHAlignment::CENTER, TextVAlignment v = TextVAlignment::CENTER);
    void DrawShade(float opacity);
    // `size` for a figure of bitmap font `font`, or less so that it stays
    // within `width` design pixels (the shop's tighter spacing counted).
    static float FitFigure(int font, const std::string& text, float size, float width);
    // `size` for system-font text, or less so that it stays within `width` design pixels.
    static float FitText(const std::string& text, float size, float width);
    static float PressedScale(const CXButton& button);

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
    // The sale file's flag: 1 sells the store's sale items; anything but 0
    // or 1 is logged and read as 0.
    void SetSaleFlag(int flag);
    int GetSaleFlag() const { return m_iSaleFlag; }
    // The flag the online layer read from the sale file into the
    // cross-promotion list, taken whenever it changes; every frame.
    void TakeSaleFlag();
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
    long long m_iNow = 0;     // the current Unix time, refreshed every frame (CurrentTime)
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

    int m_bMissionTap = 0;      // a touch began on the mission list and has not dragged
    int m_iMissionTouch = -1;   // the card under a pending press
    int m_bRankingFollow = 1;   // the ranking scrolls by itself toward the player's row
    int m_iMyRankRow = 0;       // the player's place for that scrolling
    int m_iRankingSeen = 0;     // the online layer's ranking count the list was built from
    int m_bBoostPaid = 0;       // the run started: the boosts' gold is booked
    int m_bUserInfoChecked = 0; // this visit's values were checked
    std::bitset<ID_SLOT_MAX> m_bSheetLogged;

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

    // Drawing helpers (CXRenderShopArt.cpp): each skips a missing sheet or frame.
    static void DrawShopText(int font, const std::string& text, float x, float y, float size,
                             PVRTVec3 colour, int align);
    static void DrawShopBox(float x, float y, float w, float h, PVRTVec4 colour);
    void DrawShopQuestion(const std::string& text);
    // `banner` of ui_shopmain06's banners over the panel: 0 daily bonus, 1 congratulations.
    void DrawShopNotice(const std::string& text, int banner);
    float PressScale(int button) const { return m_XGoodsButtons[button].m_bPress ? 1.1f : 1.0f; }

    CXButton m_XGoodsButtons[ID_GOODS_BUTTON_MAX];
    XShopPrice m_XAskedPrice;    // the price the open purchase popup asked for
    int m_iAskedList = -1;       // the list (0 heroes, 1 pets) and record that price belongs to
    int m_iAskedItem = -1;
    int m_iPendingItem = -1;     // the store item to request on the next frame; -1 none
    int m_iExchange[2] = {};     // the gold pack and the heart pack of the exchange popups
    int m_iSaleFlag = 0;
    int m_iSaleFlagRead = 0;     // the list's flag as last taken, before SetSaleFlag judged it
};
