#pragma once

// What the hero and the pet pages of the shop offer: one description per
// list, read by the shared list, level-up and purchase steps. The tables
// themselves live in CXRenderShopCharacter.cpp and CXRenderShopPet.cpp.

#include <cstdint>

#include "data/CXTextTables.h"
#include "save/XUserInfo.h"
#include "ui/CXRenderShopUI.h"

struct CXRenderShopUI::XShopGoods {
    static constexpr int ID_LEVEL_MAX = 10;  // shown as "MAX"
    static constexpr int ID_STAT_MAX = 2;

    // The gold of level L + 1 is truncate(iBase + fStep x (L - 1)), in single precision.
    struct XCost {
        int iBase;
        float fStep;
    };
    // One level a level-up raises.
    struct XStat {
        std::int32_t XFileLevel::*pLevel;
        int iCostKind;        // the kind of GetCostUpgrade
        const XCost* pCost;   // by record index
        int iKeyBase;         // server key of record i: iKeyBase + iKeyStep x i
        int iKeyStep;
        int iMessage;         // ShopMessages entry after the level-up
        const char* strLabel; // "POW", "HP", "LV"
        PVRTVec2 vButton;     // top-left, design pixels
        PVRTVec2 vButtonSize;
        int iArt;             // frame of its level-up button and of its stat plate (ui_shopmain04)
    };

    int iList;               // 0 heroes, 1 pets: the scroll, cursor and dragging slot
    const int* pOrder;       // record indices in list order
    int nOrder;
    int nRecords;            // records with a price and costs
    const XShopPrice* pPrice;  // by record index
    XFileLevel* (*pLevels)(XUserInfo&);
    std::int32_t XUserInfo::*pChosen;
    XStat pStat[ID_STAT_MAX];
    int nStat;
    int iListPage;
    int iLevelupPage;
    int iBuyPopup;
    int iBoughtMessage;      // ShopMessages entry after a purchase
    const char* strChosenLog;
    const char* strBuyLog;   // with the record index
    const char* strBoughtLog;
    PVRTVec2 vBuyButton;     // the level-up page's buy button
    PVRTVec2 vBuyButtonSize;
    float fScrollMin;        // the list offset never goes below this
    float fSpringLow;        // and springs back up to this
    const XTextPair& (*pText)(int index, int language);
    // The sprite of the level-up window: slot + record index, animation 0
    // (heroes); or one slot, animation record index + 1 (pets).
    int iSheet;
    bool bSheetPerRecord;
    int iCardAnim;           // the cards of ui_shopmain04, frame record index
    int iWindowFrame;        // its level-up window

    bool HasRecord(int index) const { return index >= 0 && index < nRecords; }
};

namespace shopgoods {

// The list pages, design pixels. Item n's card lies at x = ItemX(offset, n);
// a freshly opened list has the offset kListStart.
const PVRTVec2 kListArea(46.0f, 66.0f);
const PVRTVec2 kListAreaSize(1191.0f, 591.0f);
constexpr float kListTop = 0.0f;
constexpr float kCardY = 170.0f, kButtonY = 460.0f;  // below the list's top
const PVRTVec2 kCardSize(230.0f, 280.0f);
const PVRTVec2 kButtonSize(230.0f, 50.0f);
constexpr float kListStart = -100.0f;
inline float ItemX(float offset, int n) { return 206.0f + 210.0f * static_cast<float>(n) + offset; }
// The hero and pet tabs, the list's close button, the level-up window's.
const PVRTVec2 kTabPos[2] = {PVRTVec2(208.0f, 20.0f), PVRTVec2(504.0f, 20.0f)};
const PVRTVec2 kTabSize(290.0f, 80.0f);
const PVRTVec2 kListClose(1240.0f, 60.0f);
const PVRTVec2 kLevelupClose(934.0f, 135.0f);
constexpr float kCloseRadius = 50.0f;

const CXRenderShopUI::XShopGoods& Heroes();
const CXRenderShopUI::XShopGoods& Pets();

}  // namespace shopgoods
