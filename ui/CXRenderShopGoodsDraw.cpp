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
constexpr float kPriceSize = 50.0f;
constexpr int kAlignLeft = 0, kAlignCentre = 1;
// The shop pieces (ui_shopmain03): cards, coin/gem/heart icons, the close button.
constexpr int kPieces = 2, kCardAnim = 0, kIconAnim = 3, kCloseAnim = 4;
constexpr int kCoinIcon = 0, kGemIcon = 1;
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
const PVRTVec3 kBrown(81.0f, 38.0f, 2.0f);
const PVRTVec4 kCardColour(0.98f, 0.91f, 0.75f, 1.0f);
const PVRTVec4 kChosenColour(1.0f, 0.78f, 0.2f, 1.0f);  // a frame around the chosen card
const PVRTVec4 kCursorColour(1.0f, 1.0f, 1.0f, 1.0f);   // and around the highlighted one
const PVRTVec4 kSelectColour(0.25f, 0.64f, 0.91f, 1.0f);
const PVRTVec4 kBuyColour(0.27f, 0.71f, 0.17f, 1.0f);
const PVRTVec4 kTabColour(0.42f, 0.23f, 0.07f, 1.0f);
const PVRTVec4 kTabOnColour(0.95f, 0.7f, 0.19f, 1.0f);
const PVRTVec4 kWindowColour(0.98f, 0.91f, 0.75f, 1.0f);
const PVRTVec4 kShade(0.0f, 0.0f, 0.0f, 0.5f);  // over the list under the window
constexpr float kMark = 6.0f;  // width of the chosen and highlighted frames
constexpr float kSpriteY = 390.0f;  // the card's sprite stands on this line
constexpr float kNameSize = 26.0f, kButtonTextSize = 26.0f;
constexpr float kCardNameY = 250.0f;  // below the card top, under the sprite
// The level-up window.
constexpr float kWindowX = 300.0f, kWindowY = 100.0f, kWindowW = 690.0f, kWindowH = 520.0f;
constexpr float kWindowSpriteX = 450.0f, kWindowSpriteY = 430.0f, kWindowSpriteScale = 1.5f;
constexpr float kWindowTextX = 600.0f, kNameY = 150.0f, kDescY = 290.0f, kDescSize = 20.0f;
constexpr float kStatLabelX = 600.0f, kStatTextSize = 28.0f;

int priceIcon(CXRenderShopUI::XShopPrice price) { return price.iGems != 0 ? kGemIcon : kCoinIcon; }
int priceAmount(CXRenderShopUI::XShopPrice price) { return price.iGems != 0 ? price.iGems : price.iGold; }

}  // namespace

void CXRenderShopUI::DrawGoodsList(const XShopGoods& goods) {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const int language = GetCurrentLanguage();
    const char* tabs[2] = {"HERO", "PET"};
    for (int tab = 0; tab < 2; ++tab) {
        DrawShopBox(kTabPos[tab].x, kTabPos[tab].y, kTabSize.x, kTabSize.y,
                    tab == goods.iList ? kTabOnColour : kTabColour);
        DrawShopText(kSystemFont, tabs[tab], kTabPos[tab].x + kTabSize.x / 2, kTabPos[tab].y + kTabSize.y / 2, 34.0f,
                     kWhite, kAlignCentre);
    }
    DrawFrame(kPieces, kCloseAnim, 0, kListClose.x, kListClose.y, PressScale(ID_GOODS_CLOSE));

    CXRenderDevice::OnBeginClip(PVRTVec4(kListArea.x, kListArea.y, kListAreaSize.x, kListAreaSize.y));
    for (int n = 0; n < goods.nOrder; ++n) {
        const int index = goods.pOrder[n];
        const float x = ItemX(m_pScroll[goods.iList], n);
        const float cardY = kListTop + kCardY, buttonY = kListTop + kButtonY;
        const bool owned = GetGoodsLevel(goods, 0, index) >= 1;
        if (info.*goods.pChosen == index || m_pCursor[goods.iList] == index)
            DrawShopBox(x - kMark, cardY - kMark, kCardSize.x + 2 * kMark, kCardSize.y + 2 * kMark,
                        info.*goods.pChosen == index ? kChosenColour : kCursorColour);
        DrawShopBox(x, cardY, kCardSize.x, kCardSize.y, kCardColour);
        DrawFrame(kPieces, kCardAnim, goods.iCardFrame, x + kCardSize.x / 2, cardY + kCardSize.y / 2, 0.75f);
        const float spriteScale = PressScale(ID_GOODS_CARD + n);
        if (goods.bSheetPerRecord)
            DrawFrame(goods.iSheet + index, 0, 0, x + kCardSize.x / 2, kSpriteY, spriteScale);
        else
            DrawFrame(goods.iSheet, index + 1, 0, x + kCardSize.x / 2, kSpriteY, spriteScale);
        DrawShopText(kSystemFont, goods.pText(index, language).strName, x + kCardSize.x / 2, cardY + kCardNameY,
                     kNameSize, kBrown, kAlignCentre);

        const float s = PressScale(ID_GOODS_ITEM + n);
        const float bw = kButtonSize.x * s, bh = kButtonSize.y * s;
        const float bx = x + (kButtonSize.x - bw) / 2, by = buttonY + (kButtonSize.y - bh) / 2;
        DrawShopBox(bx, by, bw, bh, owned ? kSelectColour : kBuyColour);
        const float cx = x + kButtonSize.x / 2, cy = buttonY + kButtonSize.y / 2;
        if (owned) {
            DrawShopText(kSystemFont, info.*goods.pChosen == index ? "SELECTED" : "SELECT", cx, cy, kButtonTextSize,
                         kWhite, kAlignCentre);
        } else {
            const XShopPrice price = goods.pPrice[index];
            DrawFrame(kPieces, kIconAnim, priceIcon(price), bx + 30.0f, cy, 0.7f);
            DrawShopText(kPriceFont, CXSystemFiles::GetComma(priceAmount(price)), cx + 15.0f, cy, kPriceSize, kWhite,
                         kAlignCentre);
        }
    }
    CXRenderDevice::OnEndClip();
}

void CXRenderShopUI::DrawGoodsLevelup(const XShopGoods& goods) {
    const int index = m_pCursor[goods.iList];
    if (!goods.HasRecord(index)) return;
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopBox(kWindowX, kWindowY, kWindowW, kWindowH, kWindowColour);
    DrawFrame(kPieces, kCloseAnim, 0, kLevelupClose.x, kLevelupClose.y, PressScale(ID_GOODS_CLOSE));
    if (goods.bSheetPerRecord)
        DrawFrame(goods.iSheet + index, 0, 0, kWindowSpriteX, kWindowSpriteY, kWindowSpriteScale);
    else
        DrawFrame(goods.iSheet, index + 1, 0, kWindowSpriteX, kWindowSpriteY, kWindowSpriteScale);
    const XTextPair& text = goods.pText(index, GetCurrentLanguage());
    DrawShopText(kSystemFont, text.strName, kWindowTextX, kNameY, 34.0f, kBrown, kAlignLeft);
    DrawShopText(kSystemFont, text.strDesc, kWindowTextX, kDescY, kDescSize, kBrown, kAlignLeft);

    if (GetGoodsLevel(goods, 0, index) < 1) {
        const XShopPrice price = goods.pPrice[index];
        const PVRTVec2 at = goods.vBuyButton, size = goods.vBuyButtonSize;
        const float s = PressScale(ID_GOODS_BUY);
        DrawShopBox(at.x + size.x * (1 - s) / 2, at.y + size.y * (1 - s) / 2, size.x * s, size.y * s, kBuyColour);
        DrawFrame(kPieces, kIconAnim, priceIcon(price), at.x + 25.0f, at.y + size.y / 2, 0.7f);
        DrawShopText(kPriceFont, CXSystemFiles::GetComma(priceAmount(price)), at.x + size.x / 2 + 15.0f,
                     at.y + size.y / 2, kPriceSize, kWhite, kAlignCentre);
        return;
    }
    for (int st = 0; st < goods.nStat; ++st) {
        const XShopGoods::XStat& stat = goods.pStat[st];
        const int level = GetGoodsLevel(goods, st, index);
        const float cy = stat.vButton.y + stat.vButtonSize.y / 2;
        const std::string label = std::string(stat.strLabel) + " " +
                                  (level >= XShopGoods::ID_LEVEL_MAX ? std::string("MAX") : std::to_string(level));
        // A pet's level sits left of its button, which stands where the buy button would.
        const float labelX = goods.nStat == 1 ? kStatLabelX - 180.0f : kStatLabelX;
        DrawShopText(kSystemFont, label, labelX, cy, kStatTextSize, kBrown, kAlignLeft);
        if (level >= XShopGoods::ID_LEVEL_MAX) continue;
        const float s = PressScale(ID_GOODS_STAT + st);
        const PVRTVec2 at = stat.vButton, size = stat.vButtonSize;
        DrawShopBox(at.x + size.x * (1 - s) / 2, at.y + size.y * (1 - s) / 2, size.x * s, size.y * s, kSelectColour);
        DrawFrame(kPieces, kIconAnim, kCoinIcon, at.x + 25.0f, cy, 0.7f);
        DrawShopText(kPriceFont, CXSystemFiles::GetComma(GetCostUpgrade(stat.iCostKind, index)),
                     at.x + size.x / 2 + 15.0f, cy, 40.0f, kWhite, kAlignCentre);
    }
}
