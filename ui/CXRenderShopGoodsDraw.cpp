// The drawing of the hero and pet pages: the list of cards with their
// select or buy buttons, and the level-up window over it.
#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXRenderDevice.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderShopGoods.h"

using namespace shopgoods;

namespace {

using Goods = CXRenderShopUI::XShopGoods;

constexpr int kSystemFont = CXSystemInitial::ID_FONT_SYSTEM;
constexpr int kPriceFont = 1;
// Bitmap font sizes are percent of the font's 32-pixel glyphs.
constexpr float kCostSize = 110.0f;
constexpr int kAlignLeft = 0, kAlignCentre = 1;
// ui_shopmain04 (slot 3): 0 the list window, 1 the tabs (2 added for the list shown), 4 the
// overlays of a card, 5 the card buttons, 6 the level-up windows, 7 their buttons, 8 the stat plates.
constexpr int kSheet = CXRenderShopUI::ID_SLOT_MAIN04;
constexpr int kWindowAnim = 0, kTabAnim = 1, kTabShownFrames = 2;
constexpr int kOverlayAnim = 4, kChosenBadge = 0, kLockedVeil = 1, kCursorFrame = 2;
constexpr int kCardButtonAnim = 5, kSelectFrame = 0, kGemBuyFrame = 1, kGoldBuyFrame = 2, kChosenFrame = 3;
constexpr int kLevelupWindowAnim = 6, kLevelupButtonAnim = 7, kBuyFrame = 3, kStatPlateAnim = 8, kPricePlate = 3;
// ui_shopmain03 (slot 2): the coin and gem icons, the round close button.
constexpr int kPieces = CXRenderShopUI::ID_SLOT_MAIN03, kIconAnim = 3, kCoinIcon = 0, kGemIcon = 1, kCloseAnim = 4;
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);
const PVRTVec3 kGoldColour(255.0f, 210.0f, 80.0f);
const PVRTVec4 kShade(0.0f, 0.0f, 0.0f, 0.5f);  // over the list under the level-up window
// The list window around the list area; cards are drawn a little narrower than
// their 230-pixel touch areas, which lie 210 apart, so neighbours do not overlap.
const PVRTVec2 kListWindow(641.0f, 362.0f);
constexpr float kCardScale = 0.9f;
constexpr float kCardNameDy = 105.0f * kCardScale;  // the name strip, below the card's centre
constexpr float kIconDx = 15.0f;                    // a price stands right of its icon
constexpr float kNameStripW = 194.0f * kCardScale - 8.0f;  // the card's name strip, less a margin
constexpr float kNameSize = 24.0f, kButtonPriceSize = 90.0f, kButtonPriceW = 150.0f;
// The level-up window (its picture's origin is 350, 280), what stands in its wells.
const PVRTVec2 kLevelupWindow(640.0f, 380.0f);
const PVRTVec2 kWindowSprite(450.0f, 430.0f);
constexpr float kHeroWindowScale = 1.5f, kPetWindowScale = 0.9f;
constexpr float kWindowTextX = 610.0f, kTitleY = 210.0f, kTitleSize = 34.0f, kDescY = 320.0f, kDescSize = 20.0f;
// A stat plate stands left of its button; its level after the icon, the next cost after the coin.
constexpr float kPlateGap = 10.0f, kPlateW = 330.0f, kPlateLabelDx = 60.0f, kPlateCostDx = 222.0f;
constexpr float kStatTextSize = 26.0f;
constexpr float kPlateIconDx = 32.0f, kPlateIconScale = 0.7f;  // a price plate's gem or coin, from its left

int priceAmount(CXRenderShopUI::XShopPrice price) { return price.iGems != 0 ? price.iGems : price.iGold; }
int buyFrame(CXRenderShopUI::XShopPrice price) { return price.iGems != 0 ? kGemBuyFrame : kGoldBuyFrame; }

}  // namespace

void CXRenderShopUI::DrawGoodsList(const XShopGoods& goods) {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const int language = GetCurrentLanguage();
    DrawFrame(kSheet, kWindowAnim, 0, kListWindow.x, kListWindow.y);
    for (int tab = 0; tab < 2; ++tab) {
        const PVRTVec2 at = kTabPos[tab] + kTabSize / 2.0f;
        DrawFrame(kSheet, kTabAnim, tab + (tab == goods.iList ? kTabShownFrames : 0), at.x, at.y);
    }
    DrawFrame(kPieces, kCloseAnim, 0, kListClose.x, kListClose.y, PressScale(ID_GOODS_CLOSE));

    CXRenderDevice::OnBeginClip(PVRTVec4(kListArea.x, kListArea.y, kListAreaSize.x, kListAreaSize.y));
    for (int n = 0; n < goods.nOrder; ++n) {
        const int index = goods.pOrder[n];
        const float x = ItemX(m_pScroll[goods.iList], n);
        const float cx = x + kCardSize.x / 2, cy = kListTop + kCardY + kCardSize.y / 2;
        const bool owned = GetGoodsLevel(goods, 0, index) >= 1;
        const bool chosen = info.*goods.pChosen == index;
        const float scale = kCardScale * PressScale(ID_GOODS_CARD + n);
        if (m_pCursor[goods.iList] == index) DrawFrame(kSheet, kOverlayAnim, kCursorFrame, cx, cy, kCardScale);
        DrawFrame(kSheet, goods.iCardAnim, index, cx, cy, scale);
        if (!owned) DrawFrame(kSheet, kOverlayAnim, kLockedVeil, cx, cy, scale);
        if (chosen) DrawFrame(kSheet, kOverlayAnim, kChosenBadge, cx, cy, scale);
        const std::string name = goods.pText(index, language).strName;
        DrawShopText(kSystemFont, name, cx, cy + kCardNameDy * PressScale(ID_GOODS_CARD + n),
                     FitText(name, kNameSize, kNameStripW), kWhite, kAlignCentre);

        const float s = PressScale(ID_GOODS_ITEM + n);
        const float by = kListTop + kButtonY + kButtonSize.y / 2;
        if (owned) {
            DrawFrame(kSheet, kCardButtonAnim, chosen ? kChosenFrame : kSelectFrame, cx, by, kCardScale * s);
        } else {
            const XShopPrice price = goods.pPrice[index];
            DrawFrame(kSheet, kCardButtonAnim, buyFrame(price), cx, by, kCardScale * s);
            const std::string shown = CXSystemFiles::GetComma(priceAmount(price));
            DrawShopText(kPriceFont, shown, cx + kIconDx * s, by,
                         FitFigure(kPriceFont, shown, kButtonPriceSize, kButtonPriceW) * s, kWhite, kAlignCentre);
        }
    }
    CXRenderDevice::OnEndClip();
}

void CXRenderShopUI::DrawGoodsLevelup(const XShopGoods& goods) {
    const int index = m_pCursor[goods.iList];
    if (!goods.HasRecord(index)) return;
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawFrame(kSheet, kLevelupWindowAnim, goods.iWindowFrame, kLevelupWindow.x, kLevelupWindow.y);
    DrawFrame(kPieces, kCloseAnim, 0, kLevelupClose.x, kLevelupClose.y, PressScale(ID_GOODS_CLOSE));
    if (goods.bSheetPerRecord)
        DrawFrame(goods.iSheet + index, 0, 0, kWindowSprite.x, kWindowSprite.y, kHeroWindowScale);
    else
        DrawFrame(goods.iSheet, index + 1, 0, kWindowSprite.x, kWindowSprite.y, kPetWindowScale);
    const XTextPair& text = goods.pText(index, GetCurrentLanguage());
    DrawShopText(kSystemFont, text.strName, kWindowTextX, kTitleY, kTitleSize, kBrown, kAlignLeft);
    DrawShopText(kSystemFont, text.strDesc, kWindowTextX, kDescY, kDescSize, kBrown, kAlignLeft);

    if (GetGoodsLevel(goods, 0, index) < 1) {
        const XShopPrice price = goods.pPrice[index];
        const PVRTVec2 c = goods.vBuyButton + goods.vBuyButtonSize / 2.0f;
        const float s = PressScale(ID_GOODS_BUY);
        DrawFrame(kSheet, kLevelupButtonAnim, kBuyFrame, c.x, c.y, s);
        // The price stands on a plate left of the BUY button, after the gem or coin.
        const float plate = goods.vBuyButton.x - kPlateGap - kPlateW / 2;
        DrawFrame(kSheet, kStatPlateAnim, kPricePlate, plate, c.y);
        DrawFrame(kPieces, kIconAnim, price.iGems != 0 ? kGemIcon : kCoinIcon, plate - kPlateW / 2 + kPlateIconDx, c.y,
                  kPlateIconScale);
        DrawShopText(kPriceFont, CXSystemFiles::GetComma(priceAmount(price)), plate + kPlateIconDx / 2, c.y, kCostSize,
                     kWhite, kAlignCentre);
        return;
    }
    for (int st = 0; st < goods.nStat; ++st) {
        const XShopGoods::XStat& stat = goods.pStat[st];
        const int level = GetGoodsLevel(goods, st, index);
        const PVRTVec2 c = stat.vButton + stat.vButtonSize / 2.0f;
        const float plate = stat.vButton.x - kPlateGap - kPlateW / 2, left = plate - kPlateW / 2;
        DrawFrame(kSheet, kStatPlateAnim, stat.iArt, plate, c.y);
        const bool max = level >= XShopGoods::ID_LEVEL_MAX;
        const std::string label = std::string(stat.strLabel) + " " + (max ? std::string("MAX") : std::to_string(level));
        DrawShopText(kSystemFont, label, left + kPlateLabelDx, c.y, kStatTextSize, kWhite, kAlignLeft);
        if (max) continue;
        DrawShopText(kSystemFont, CXSystemFiles::GetComma(GetCostUpgrade(stat.iCostKind, index)), left + kPlateCostDx,
                     c.y, kStatTextSize, kGoldColour, kAlignLeft);
        DrawFrame(kSheet, kLevelupButtonAnim, stat.iArt, c.x, c.y, PressScale(ID_GOODS_STAT + st));
    }
}
