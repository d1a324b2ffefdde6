#pragma once

// The currency packs and texts that the currency pages' steps and drawings
// share (CXRenderShopMoney.cpp, CXRenderShopMoneyDraw.cpp).

#include "platform/PVRTVec.h"

namespace shopmoney {

constexpr int ID_PACK_MAX = 5;  // per page; the store's sale items follow its five

// Gems per store pack, as shown; the game server credits the purchase.
constexpr int kStoreGems[ID_PACK_MAX] = {10, 55, 120, 400, 750};

struct XGoldPack {
    int iPrice;  // gems
    int iGold;
};
constexpr XGoldPack kGoldPacks[ID_PACK_MAX] = {{10, 10000}, {50, 55000}, {110, 132000}, {240, 312000}, {480, 720000}};

struct XHeartPack {
    int iPrice;  // gems
    int iHearts;
};
constexpr XHeartPack kHeartPacks[ID_PACK_MAX] = {{5, 5}, {10, 11}, {20, 24}, {50, 65}, {100, 150}};

// The pack buttons, left to right, top-left corners.
constexpr float kPackX[ID_PACK_MAX] = {105.0f, 320.0f, 535.0f, 750.0f, 965.0f};
constexpr float kPackY = 260.0f;
const PVRTVec2 kPackSize(205.0f, 350.0f);

// The window's close button (a circle).
const PVRTVec2 kClose(1240.0f, 60.0f);
constexpr float kCloseRadius = 50.0f;

// The window's three tabs: gems, gold, hearts.
inline PVRTVec2 TabPos(int tab) { return PVRTVec2(208.0f + 296.0f * static_cast<float>(tab), 20.0f); }
const PVRTVec2 kTabSize(290.0f, 80.0f);

// The buttons of the exchange question (cancel, OK) and of the notices
// (OK), top-left corners around the screen centre (640, 360).
const PVRTVec2 kQuestionCancel(640.0f - 195.0f, 360.0f + 75.0f);
const PVRTVec2 kQuestionOk(640.0f + 10.0f, 360.0f + 75.0f);
const PVRTVec2 kNoticeOk(640.0f - 95.0f, 360.0f + 75.0f);
const PVRTVec2 kPopUpButtonSize(190.0f, 75.0f);

// The currency texts in the current language.
struct XTexts {
    const char* strBought;       // an exchange's message, then its prefix and amount
    const char* strBoughtGold;
    const char* strBoughtHeart;
    const char* strAskGold;      // the exchange question, then its prefix and amount
    const char* strAskGoldPrefix;
    const char* strAskHeart;
    const char* strAskHeartPrefix;
    const char* strDailyBonus;
};
const XTexts& Texts();

}  // namespace shopmoney
