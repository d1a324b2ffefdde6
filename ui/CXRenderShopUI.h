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
    // Starts the heart timer while hearts are missing; asks for a refill when due.
    void OnCheckHeart();
    void OnCheckTimer();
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
    static float PressedScale(const CXButton& button);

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
    int m_bMissionTap = 0;      // a touch began on the mission list and has not dragged
    int m_iMissionTouch = -1;   // the card under a pending press
    int m_bRankingFollow = 1;   // the ranking scrolls by itself toward the player's row
    int m_iMyRankRow = 0;       // the player's place for that scrolling
    int m_bBoostPaid = 0;       // the run started: the boosts' gold is booked
    std::bitset<ID_SLOT_MAX> m_bSheetLogged;
};
