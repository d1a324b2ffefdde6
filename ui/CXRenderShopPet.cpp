// The pet pages of the shop: the offer, and the steps and drawings of the
// pet list (page 4) and the pet level-up (page 7).
#include "ui/CXRenderShopGoods.h"

#include <iterator>

#include "save/XServerInfoString.h"

namespace {

using Goods = CXRenderShopUI::XShopGoods;
using Price = CXRenderShopUI::XShopPrice;

// The entries are pet numbers, which index the tables below, not places in the list. The first
// entry, pet 13, therefore takes the last price record, {0, 4000}. Only these five of the 14
// records are in the order.
constexpr int kPetOrder[] = {13, 9, 8, 12, 11};
// By pet number: pet 13 is owned from the start.
constexpr Price kPetPrice[] = {
    {50, 0},    {0, 50000}, {0, 50000}, {20, 0},    {0, 20000}, {0, 20000}, {0, 20000},
    {10, 0},    {0, 4000},  {0, 4000},  {0, 10000}, {0, 10000}, {0, 10000}, {0, 4000},
};
// Indexed by pet number like kPetPrice, so pet 13 uses {4000, 3000.0f}.
constexpr Goods::XCost kPetCost[] = {
    {20000, 4000.0f}, {18000, 4000.0f}, {18000, 4000.0f}, {14000, 4000.0f}, {14000, 4000.0f},
    {12000, 3000.0f}, {12000, 3000.0f}, {8000, 3000.0f},  {5000, 3000.0f},  {5000, 3000.0f},
    {7000, 3000.0f},  {8000, 3000.0f},  {7000, 3000.0f},  {4000, 3000.0f},
};
// A pet added to the texts without a row in both tables stops the build. kPetOrder is not checked
// here: its numbers must stay below the table size.
static_assert(std::size(kPetPrice) == ID_PET_TEXT_MAX && std::size(kPetCost) == ID_PET_TEXT_MAX);

constexpr int kLevelCost = 2;  // kind of GetCostUpgrade
constexpr int kMessageLevel = 8, kMessageBought = 10;
constexpr int kPetSheet = 14;  // ui_shoppet
constexpr int kPetCardAnim = 3, kPetWindowFrame = 1;

XFileLevel* petLevels(XUserInfo& info) { return info.m_XPetLevel; }

// Describes the pets to the goods methods shared through XShopGoods. Designated initialisers must
// keep the order in which the struct declares its fields. Only the first pStat entry is filled,
// matching nStat = 1, and its button has the same rectangle as the buy button, at (756, 449).
const Goods kPets = {
    .iList = 1,
    .pOrder = kPetOrder,
    .nOrder = static_cast<int>(std::size(kPetOrder)),
    .nRecords = static_cast<int>(std::size(kPetPrice)),
    .pPrice = kPetPrice,
    .pLevels = petLevels,
    .pChosen = &XUserInfo::m_iMyPet,
    .pStat = {{&XFileLevel::iAPLV, kLevelCost, kPetCost, XServerInfoString::ID_PET_AP1, 1, kMessageLevel, "LV",
               PVRTVec2(640.0f + 116.0f, 449.0f), PVRTVec2(160.0f, 60.0f), 2},
              {}},
    .nStat = 1,
    .iListPage = CXRenderShopUI::ID_SHOP_SELECT_PET,
    .iLevelupPage = CXRenderShopUI::ID_SHOP_LEVELUP_PET,
    .iBuyPopup = CXRenderShopUI::ID_SHOP_POPUP_BUY_PET,
    .iBoughtMessage = kMessageBought,
    .strChosenLog = "이미 고른 Pet 임 ",
    .strBuyLog = "Pet 구매 %d \n",
    .strBoughtLog = "OK Buy Pet!! ",
    .vBuyButton = PVRTVec2(640.0f + 116.0f, 449.0f),
    .vBuyButtonSize = PVRTVec2(160.0f, 60.0f),
    .fScrollMin = -840.0f,
    .fSpringLow = -710.0f,
    .pText = GetPetText,
    .iSheet = kPetSheet,
    .bSheetPerRecord = false,
    .iCardAnim = kPetCardAnim,
    .iWindowFrame = kPetWindowFrame,
};

}  // namespace

// The record has internal linkage, so other files reach it through this reference.
const CXRenderShopUI::XShopGoods& shopgoods::Pets() {
    return kPets;
}

void CXRenderShopUI::MoveSelectPet() {
    MoveGoodsList(kPets);
}

void CXRenderShopUI::MoveLevelupPet() {
    MoveGoodsLevelup(kPets);
}

// Run by the OK of the pet purchase question, through its row in kPopUpRules.
void CXRenderShopUI::BuyPet() {
    BuyGoods(kPets);
}

void CXRenderShopUI::DrawSelectPet() {
    DrawGoodsList(kPets);
}

// The list goes first so that the level-up window lies over it.
void CXRenderShopUI::DrawLevelupPet() {
    DrawGoodsList(kPets);
    DrawGoodsLevelup(kPets);
}
