// The drawing of the currency pages, the exchange questions, the notices
// and the currency bar with the heart timer.
#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderShopLayout.h"
#include "ui/CXRenderShopMoney.h"
#include "ui/CXRenderShopUI.h"

namespace {

namespace layout = shoplayout;
constexpr int kSystemFont = CXSystemInitial::ID_FONT_SYSTEM;
constexpr int kNumberFont = 1;
constexpr int kAlignCentre = 1;
// Bitmap font sizes are percent of the font's 32-pixel glyphs; each figure fills its plate.
constexpr float kBarSize = 110.0f, kTimerSize = 20.0f, kAmountSize = 80.0f, kPriceSize = 100.0f;
constexpr float kSaleSize = 25.0f;
constexpr const char* kSaleText = "50% Off Sale!";
constexpr float kSaleBandW = 154.0f;  // the ribbon's flat band (174 pixels) less a margin each side
// ui_shopmain02 (slot 1): 0 the bar's slots (3 the timer plate), 1 the window, 2 the tabs
// (3 added for the page shown), 3 to 5 the gem, gold and heart pack cards, 6 the sale ribbon.
constexpr int kMoneySheet = CXRenderShopUI::ID_SLOT_MAIN02;
constexpr int kBarAnim = 0, kTimerFrame = 3, kWindowAnim = 1, kTabAnim = 2, kTabShownFrames = 3;
constexpr int kPackAnim[3] = {3, 4, 5};  // gems, gold, hearts
constexpr int kSaleAnim = 6;
// The banners of ui_shopmain06 over the notices.
constexpr int kDailyBonusBanner = 0, kCongratulationBanner = 1;
// The round close button of ui_shopmain03 (slot 2).
constexpr int kPieces = CXRenderShopUI::ID_SLOT_MAIN03, kCloseAnim = 4;
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
const PVRTVec3 kSaleColour(255.0f, 240.0f, 120.0f);
const PVRTVec4 kShade(0.0f, 0.0f, 0.0f, 0.5f);
// The count sits in the slot's dark plate, between the icon and the + button.
constexpr float kBarCountDx = -15.0f, kBarPlateW = 150.0f;  // the plate left of the + button
// The window stands a little above the screen's centre, the bar below it.
constexpr float kWindowX = 640.0f, kWindowY = 345.0f;
// Inside a pack card, from its centre: the amount plate and the price button.
constexpr float kAmountW = 155.0f;
constexpr float kAmountDy = -134.0f, kPriceDy = 129.0f, kPriceDx = 15.0f, kSaleDy = -180.0f;
using shopmoney::kPackX;
using shopmoney::kPackY;
const float kPackW = shopmoney::kPackSize.x, kPackH = shopmoney::kPackSize.y;

}  // namespace

void CXRenderShopUI::DrawGameMoneyBar() {
    // The currency pages show the bar under their window instead.
    const int page = m_iShopState;
    if ((page >= ID_SHOP_GEMS && page <= ID_SHOP_HEARTS) || page == ID_SHOP_EXCHANGE_GOLD ||
        page == ID_SHOP_EXCHANGE_HEART)
        return;
    DrawBuyWindowBar(PVRTVec2(0.0f, 0.0f));
}

void CXRenderShopUI::DrawBuyWindowBar(PVRTVec2 offset) {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const int amounts[3] = {info.m_iDiamond, info.m_iGold, info.m_iHeart};
    for (int i = 0; i < 3; ++i) {
        const PVRTVec2 at = layout::kMoney[i].Centre() + offset;
        DrawFrame(kMoneySheet, kBarAnim, i, at.x, at.y);
        const std::string count = CXSystemFiles::GetComma(amounts[i]);
        DrawShopText(kNumberFont, count, at.x + kBarCountDx, at.y, FitFigure(kNumberFont, count, kBarSize, kBarPlateW),
                     kWhite, kAlignCentre);
    }
    const std::string timer = GetHeartTimerText();
    if (timer.empty()) return;
    const PVRTVec2 at = PVRTVec2(layout::kTimerX, layout::kTimerY) + offset;
    DrawFrame(kMoneySheet, kBarAnim, kTimerFrame, at.x, at.y);
    DrawShopText(kSystemFont, timer, at.x, at.y, kTimerSize, kWhite, kAlignCentre);
}

void CXRenderShopUI::DrawBuyWindowBackGnd() {
    DrawFrame(kMoneySheet, kWindowAnim, 0, kWindowX, kWindowY);
}

void CXRenderShopUI::DrawBuyWindowLabel() {
    // The exchange questions show over the page they came from.
    int page = m_iShopState;
    if (page == ID_SHOP_EXCHANGE_GOLD) page = ID_SHOP_GOLD;
    if (page == ID_SHOP_EXCHANGE_HEART) page = ID_SHOP_HEARTS;
    for (int tab = 0; tab < 3; ++tab) {
        const PVRTVec2 at = shopmoney::TabPos(tab) + shopmoney::kTabSize / 2.0f;
        DrawFrame(kMoneySheet, kTabAnim, tab + (page == ID_SHOP_GEMS + tab ? kTabShownFrames : 0), at.x, at.y);
    }
    DrawFrame(kPieces, kCloseAnim, 0, shopmoney::kClose.x, shopmoney::kClose.y, PressScale(ID_GOODS_CLOSE));
}

void CXRenderShopUI::DrawPackCards(int page) {
    const int kind = page == ID_SHOP_GOLD ? 1 : page == ID_SHOP_HEARTS ? 2 : 0;
    for (int pack = 0; pack < shopmoney::ID_PACK_MAX; ++pack) {
        const float s = PressScale(ID_MONEY_PACK + pack);
        const float cx = kPackX[pack] + kPackW / 2, cy = kPackY + kPackH / 2;
        DrawFrame(kMoneySheet, kPackAnim[kind], pack, cx, cy, s);
        int amount = shopmoney::kStoreGems[pack];
        std::string price;  // the gem packs cost what the store asks: their button says BUY
        if (kind == 1) {
            amount = shopmoney::kGoldPacks[pack].iGold;
            price = CXSystemFiles::GetComma(shopmoney::kGoldPacks[pack].iPrice);
        } else if (kind == 2) {
            amount = shopmoney::kHeartPacks[pack].iHearts;
            price = CXSystemFiles::ToString(shopmoney::kHeartPacks[pack].iPrice);
        }
        const std::string shown = CXSystemFiles::GetComma(amount);
        DrawShopText(kNumberFont, shown, cx, cy + kAmountDy * s, FitFigure(kNumberFont, shown, kAmountSize, kAmountW) * s,
                     kWhite, kAlignCentre);
        DrawShopText(kNumberFont, price, cx + kPriceDx * s, cy + kPriceDy * s, kPriceSize * s, kWhite, kAlignCentre);
        if (kind == 0 && m_iSaleFlag == 1) {
            DrawFrame(kMoneySheet, kSaleAnim, 0, cx, cy + kSaleDy);
            DrawShopText(kSystemFont, kSaleText, cx, cy + kSaleDy - 2.0f, FitText(kSaleText, kSaleSize, kSaleBandW),
                         kSaleColour, kAlignCentre);
        }
    }
}

void CXRenderShopUI::DrawGameMoneyDiamond() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, layout::kBarOffsetOnWindowY));
    DrawPackCards(ID_SHOP_GEMS);
}

void CXRenderShopUI::DrawGameMoneyGold() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, layout::kBarOffsetOnWindowY));
    DrawPackCards(ID_SHOP_GOLD);
}

void CXRenderShopUI::DrawGameMoneyHeart() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, layout::kBarOffsetOnWindowY));
    DrawPackCards(ID_SHOP_HEARTS);
}

void CXRenderShopUI::DrawPopUpBuyGold() {
    const int pack = m_iExchange[0];
    if (pack < 0 || pack >= shopmoney::ID_PACK_MAX) return;
    const shopmoney::XTexts& texts = shopmoney::Texts();
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopQuestion(std::string(texts.strAskGold) + texts.strAskGoldPrefix +
                     CXSystemFiles::GetComma(shopmoney::kGoldPacks[pack].iGold));
}

void CXRenderShopUI::DrawPopUpBuyHeart() {
    const int pack = m_iExchange[1];
    if (pack < 0 || pack >= shopmoney::ID_PACK_MAX) return;
    const shopmoney::XTexts& texts = shopmoney::Texts();
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopQuestion(std::string(texts.strAskHeart) + texts.strAskHeartPrefix +
                     CXSystemFiles::ToString(shopmoney::kHeartPacks[pack].iHearts));
}

void CXRenderShopUI::DrawPopUpLayer() {
    if (!m_bShowMessage) return;
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopNotice(m_strMessage, kCongratulationBanner);
}

void CXRenderShopUI::DrawPopUpReward() {
    if (!m_bShowDailyBonus) return;
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopNotice(shopmoney::Texts().strDailyBonus, kDailyBonusBanner);
}
