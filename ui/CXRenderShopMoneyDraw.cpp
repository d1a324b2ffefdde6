// The drawing of the currency pages, the exchange questions, the notices
// and the currency bar with the heart timer.
#include "data/CXSystemFiles.h"
#include "net/CXGameServer.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "ui/CXRenderShopMoney.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr int kSystemFont = CXSystemInitial::ID_FONT_SYSTEM;
constexpr int kNumberFont = 1;
constexpr int kAlignCentre = 1;
constexpr float kBarSize = 46.0f, kTimerSize = 20.0f, kAmountSize = 60.0f, kPriceSize = 46.0f;
constexpr float kSaleSize = 25.0f, kTabTextSize = 34.0f;
// The shop pieces (ui_shopmain03): coin/gem/heart icons, the close button.
constexpr int kPieces = 2, kIconAnim = 3, kCloseAnim = 4;
constexpr int kCoinIcon = 0, kGemIcon = 1, kHeartIcon = 2;
constexpr int kWindowSheet = 16;  // ui_scene_back01
const PVRTVec3 kWhite(255.0f, 255.0f, 255.0f);
const PVRTVec3 kSaleColour(255.0f, 230.0f, 60.0f);
const PVRTVec4 kSlotColour(0.16f, 0.09f, 0.03f, 0.85f);
const PVRTVec4 kWindowColour(0.42f, 0.23f, 0.07f, 1.0f);
const PVRTVec4 kTabColour(0.3f, 0.16f, 0.05f, 1.0f);
const PVRTVec4 kTabOnColour(0.95f, 0.7f, 0.19f, 1.0f);
const PVRTVec4 kCardColour(0.98f, 0.91f, 0.75f, 1.0f);
const PVRTVec4 kPriceColour(0.27f, 0.71f, 0.17f, 1.0f);
const PVRTVec4 kShade(0.0f, 0.0f, 0.0f, 0.5f);
// The currency bar: gems, gold, hearts, centred on these x; the timer below the hearts.
constexpr float kBarX[3] = {330.0f, 640.0f, 950.0f};
constexpr float kBarY = 660.0f, kBarW = 260.0f, kBarH = 52.0f, kTimerY = 702.0f;
constexpr float kWindowX = 60.0f, kWindowY = 100.0f, kWindowW = 1160.0f, kWindowH = 530.0f;
using shopmoney::kPackX;
using shopmoney::kPackY;
const float kPackW = shopmoney::kPackSize.x, kPackH = shopmoney::kPackSize.y;
constexpr float kSaleY = 240.0f;

}  // namespace

void CXRenderShopUI::DrawGameMoneyBar() {
    DrawBuyWindowBar(PVRTVec2(0.0f, 0.0f));
}

void CXRenderShopUI::DrawBuyWindowBar(PVRTVec2 offset) {
    const CXGameServer* server = doors::GameServer();
    if (!server) return;
    const XUserInfo& info = server->m_XUserInfo;
    const int amounts[3] = {info.m_iDiamond, info.m_iGold, info.m_iHeart};
    const int icons[3] = {kGemIcon, kCoinIcon, kHeartIcon};
    for (int i = 0; i < 3; ++i) {
        const float x = kBarX[i] + offset.x, y = kBarY + offset.y;
        DrawShopBox(x - kBarW / 2, y - kBarH / 2, kBarW, kBarH, kSlotColour);
        DrawFrame(kPieces, kIconAnim, icons[i], x - kBarW / 2 + 28.0f, y, 0.9f);
        DrawShopText(kNumberFont, CXSystemFiles::GetComma(amounts[i]), x + 20.0f, y, kBarSize, kWhite, kAlignCentre);
    }
    const std::string timer = GetHeartTimerText();
    DrawShopText(kSystemFont, timer, kBarX[2] + offset.x, kTimerY + offset.y, kTimerSize, kWhite, kAlignCentre);
}

void CXRenderShopUI::DrawBuyWindowBackGnd() {
    DrawShopBox(kWindowX, kWindowY, kWindowW, kWindowH, kWindowColour);
    DrawFrame(kWindowSheet, 0, 0, 640.0f, 360.0f, 1.0f);
}

void CXRenderShopUI::DrawBuyWindowLabel() {
    // The exchange questions show over the page they came from.
    int page = m_iShopState;
    if (page == ID_SHOP_EXCHANGE_GOLD) page = ID_SHOP_GOLD;
    if (page == ID_SHOP_EXCHANGE_HEART) page = ID_SHOP_HEARTS;
    const char* labels[3] = {"GEM", "GOLD", "HEART"};
    for (int tab = 0; tab < 3; ++tab) {
        const PVRTVec2 at = shopmoney::TabPos(tab);
        const PVRTVec2 size = shopmoney::kTabSize;
        DrawShopBox(at.x, at.y, size.x, size.y, page == ID_SHOP_GEMS + tab ? kTabOnColour : kTabColour);
        DrawShopText(kSystemFont, labels[tab], at.x + size.x / 2, at.y + size.y / 2, kTabTextSize, kWhite,
                     kAlignCentre);
    }
    DrawFrame(kPieces, kCloseAnim, 0, shopmoney::kClose.x, shopmoney::kClose.y, PressScale(ID_GOODS_CLOSE));
}

void CXRenderShopUI::DrawPackCards(int page) {
    for (int pack = 0; pack < shopmoney::ID_PACK_MAX; ++pack) {
        const float s = PressScale(ID_MONEY_PACK + pack);
        const float w = kPackW * s, h = kPackH * s;
        const float x = kPackX[pack] + (kPackW - w) / 2, y = kPackY + (kPackH - h) / 2;
        const float cx = kPackX[pack] + kPackW / 2;
        DrawShopBox(x, y, w, h, kCardColour);
        int icon = kGemIcon, amount = shopmoney::kStoreGems[pack];
        std::string price;
        if (page == ID_SHOP_GOLD) {
            icon = kCoinIcon;
            amount = shopmoney::kGoldPacks[pack].iGold;
            price = CXSystemFiles::GetComma(shopmoney::kGoldPacks[pack].iPrice);
        } else if (page == ID_SHOP_HEARTS) {
            icon = kHeartIcon;
            amount = shopmoney::kHeartPacks[pack].iHearts;
            price = CXSystemFiles::ToString(shopmoney::kHeartPacks[pack].iPrice);
        }
        DrawFrame(kPieces, kIconAnim, icon, cx, kPackY + 110.0f, 2.0f * s);
        DrawShopText(kNumberFont, CXSystemFiles::GetComma(amount), cx, kPackY + 220.0f, kAmountSize * s, kWhite,
                     kAlignCentre);
        // The gold and heart packs cost gems; the gem packs cost what the store asks.
        DrawShopBox(x + 15.0f, kPackY + kPackH - 80.0f, w - 30.0f, 60.0f, kPriceColour);
        if (!price.empty()) {
            DrawFrame(kPieces, kIconAnim, kGemIcon, x + 45.0f, kPackY + kPackH - 50.0f, 0.7f);
            DrawShopText(kNumberFont, price, cx + 15.0f, kPackY + kPackH - 50.0f, kPriceSize, kWhite, kAlignCentre);
        } else {
            DrawShopText(kSystemFont, "BUY", cx, kPackY + kPackH - 50.0f, 30.0f, kWhite, kAlignCentre);
        }
        if (page == ID_SHOP_GEMS && m_iSaleFlag == 1)
            DrawShopText(kSystemFont, "50% Off Sale!", cx, kSaleY, kSaleSize, kSaleColour, kAlignCentre);
    }
}

void CXRenderShopUI::DrawGameMoneyDiamond() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, 0.0f));
    DrawPackCards(ID_SHOP_GEMS);
}

void CXRenderShopUI::DrawGameMoneyGold() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, 0.0f));
    DrawPackCards(ID_SHOP_GOLD);
}

void CXRenderShopUI::DrawGameMoneyHeart() {
    DrawBuyWindowBackGnd();
    DrawBuyWindowLabel();
    DrawBuyWindowBar(PVRTVec2(0.0f, 0.0f));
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
    DrawShopNotice(m_strMessage);
}

void CXRenderShopUI::DrawPopUpReward() {
    if (!m_bShowDailyBonus) return;
    DrawShopBox(0.0f, 0.0f, 1280.0f, 720.0f, kShade);
    DrawShopNotice(shopmoney::Texts().strDailyBonus);
}
