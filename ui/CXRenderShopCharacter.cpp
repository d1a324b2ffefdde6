// The hero pages of the shop: the offer, and the steps and drawings of the
// hero list (page 3) and the hero level-up (page 5).
#include "ui/CXRenderShopGoods.h"

#include <iterator>

#include "save/XServerInfoString.h"

namespace {

using Goods = CXRenderShopUI::XShopGoods;
using Price = CXRenderShopUI::XShopPrice;

// The cards from left to right show records 1, 0 and 2. The price and cost tables are indexed by
// record, not by place in the list.
constexpr int kHeroOrder[] = {1, 0, 2};
// By hero number: hero 1 is owned from the start.
constexpr Price kHeroPrice[] = {{0, 5000}, {0, 0}, {12, 0}};
// Record 0 at power level 3 pays 5000 + 3000 x 2 = 11000 gold for level 4.
constexpr Goods::XCost kHeroPowerCost[] = {{5000, 3000.0f}, {4000, 3000.0f}, {8000, 3000.0f}};
constexpr Goods::XCost kHeroEnergyCost[] = {{3000, 2000.0f}, {2000, 2000.0f}, {4000, 3000.0f}};
// The descriptor's nRecords counts kHeroPrice alone, yet the same index reads the cost tables. A
// shorter cost table would be read past its end.
static_assert(std::size(kHeroPrice) == std::size(kHeroOrder) && std::size(kHeroPowerCost) == std::size(kHeroOrder) &&
              std::size(kHeroEnergyCost) == std::size(kHeroOrder));

// GetCostUpgrade uses these two numbers as positions in pStat too, so power must stay the first
// stat and energy the second.
constexpr int kPowerCost = 0, kEnergyCost = 1;  // kinds of GetCostUpgrade
constexpr int kMessagePower = 6, kMessageEnergy = 7, kMessageBought = 9;
// The record index is added to this slot, so record 2 draws from slot 10.
constexpr int kFirstHeroSheet = 8;  // player01 to player03
constexpr int kHeroCardAnim = 2, kHeroWindowFrame = 0;

XFileLevel* heroLevels(XUserInfo& info) { return info.m_XCharactorLevel; }

// The server keys of the two stats alternate: record i has its power at ID_CHARACTOR_AP1 + 2i and
// its energy one above, so record 2 uses + 4 and + 5. The level of the first stat also tells
// whether a hero is owned.
const Goods kHeroes = {
    .iList = 0,
    .pOrder = kHeroOrder,
    .nOrder = static_cast<int>(std::size(kHeroOrder)),
    .nRecords = static_cast<int>(std::size(kHeroPrice)),
    .pPrice = kHeroPrice,
    .pLevels = heroLevels,
    .pChosen = &XUserInfo::m_iMyCharacter,
    .pStat = {{&XFileLevel::iAPLV, kPowerCost, kHeroPowerCost, XServerInfoString::ID_CHARACTOR_AP1, 2, kMessagePower,
               "POW", PVRTVec2(738.0f, 450.0f), PVRTVec2(200.0f, 57.0f), 0},
              {&XFileLevel::iHPLV, kEnergyCost, kHeroEnergyCost, XServerInfoString::ID_CHARACTOR_AP1 + 1, 2,
               kMessageEnergy, "HP", PVRTVec2(738.0f, 520.0f), PVRTVec2(200.0f, 57.0f), 1}},
    .nStat = 2,
    .iListPage = CXRenderShopUI::ID_SHOP_SELECT_HERO,
    .iLevelupPage = CXRenderShopUI::ID_SHOP_LEVELUP_HERO,
    .iBuyPopup = CXRenderShopUI::ID_SHOP_POPUP_BUY_HERO,
    .iBoughtMessage = kMessageBought,
    .strChosenLog = "이미 고른 캐릭터임 ",
    .strBuyLog = "캐릭터 구매 %d \n",
    .strBoughtLog = "OK Buy Player!! ",
    .vBuyButton = PVRTVec2(640.0f + 118.0f, 448.0f),
    .vBuyButtonSize = PVRTVec2(160.0f, 60.0f),
    .fScrollMin = -420.0f,
    .fSpringLow = -290.0f,
    .pText = GetHeroText,
    .iSheet = kFirstHeroSheet,
    .bSheetPerRecord = true,
    .iCardAnim = kHeroCardAnim,
    .iWindowFrame = kHeroWindowFrame,
};

}  // namespace

const CXRenderShopUI::XShopGoods& shopgoods::Heroes() {
    return kHeroes;
}

void CXRenderShopUI::MoveSelectCharacter() {
    MoveGoodsList(kHeroes);
}

void CXRenderShopUI::MoveLevelupCharacter() {
    MoveGoodsLevelup(kHeroes);
}

void CXRenderShopUI::BuyCharacter() {
    BuyGoods(kHeroes);
}

void CXRenderShopUI::DrawSelectCharacter() {
    DrawGoodsList(kHeroes);
}

// The list must come first, because the level-up part shades what is already drawn and puts its
// window on top.
void CXRenderShopUI::DrawLevelupCharacter() {
    DrawGoodsList(kHeroes);
    DrawGoodsLevelup(kHeroes);
}
