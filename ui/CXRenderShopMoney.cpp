// The currency pages of the shop: gems from the store through the host,
// gold and hearts for gems, the heart timer, and the two notice popups.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "app/CXMusic.h"
#include "app/CXSystemDevice.h"
#include "app/CXViewEntry.h"
#include "data/CXSystemFiles.h"
#include "data/CXTextTables.h"
#include "host/CXGameInBuy.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderDownload.h"
#include "ui/CXRenderShopMoney.h"
#include "ui/CXRenderShopUI.h"

namespace {

// 0 stands for no answer yet, so neither constant may be 0.
constexpr int kPopUpOk = 1, kPopUpCancel = 2;  // m_iPopUpResult

using shopmoney::kPackSize;
using shopmoney::kPackX;
using shopmoney::kPackY;

void playWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// The pack of an exchange popup, or nullptr (logged) outside 0..4.
template <typename Pack, std::size_t N>
const Pack* exchangePack(const Pack (&packs)[N], int pack) {
    // Checked here because the number comes from m_iExchange, which was filled on an earlier page.
    if (pack >= 0 && pack < static_cast<int>(N)) return &packs[pack];
    pf::log("CXRenderShopUI: exchange pack %d does not exist, nothing exchanged", pack);
    return nullptr;
}

// wallet + amount, or false when the sum would leave 0..INT_MAX.
bool addToWallet(int wallet, int amount, int& out) {
    // Summed in 64 bits so that the range can be tested afterwards: INT_MAX plus 1 is a valid
    // 2147483648 here and is then refused.
    const std::int64_t sum = std::int64_t{wallet} + amount;
    if (sum < 0 || sum > INT_MAX) return false;
    out = static_cast<int>(sum);
    return true;
}

// The callers open the popup for missing gems only on NoGems; Refused is merely logged.
enum class XExchange { Done, NoGems, Refused };

// Pays `price` gems for `amount` more in `wallet` (`what` names it in the
// log). Nothing changes when the gems are short or the sum would overflow.
XExchange exchangeForGems(XUserInfo& info, int price, int& wallet, int amount, const char* what) {
    if (std::int64_t{info.m_iDiamond} - price < 0) {
        pf::log("Diamond needed ");
        return XExchange::NoGems;
    }
    // The new total is held back until both checks have passed, so gems and wallet change together
    // or not at all.
    int total = 0;
    if (!addToWallet(wallet, amount, total)) {
        pf::log("CXRenderShopUI: %d %s on top of %d would overflow, nothing exchanged", amount, what, wallet);
        return XExchange::Refused;
    }
    info.m_iDiamond -= price;
    // The wallet refers to a field of the same profile, so this updates the live gold or hearts.
    wallet = total;
    return XExchange::Done;
}

}  // namespace

// The rows are picked by GetCurrentLanguage(), so their order must follow the language numbers,
// and a new language needs its own row. The table is static, so the returned reference stays
// valid.
const shopmoney::XTexts& shopmoney::Texts() {
    static constexpr XTexts kTexts[ID_LANGUAGE_MAX] = {
        {"축하합니다! \n구매 성공. \n", "골드 +", "하트 +", "골드를 구매하시겠습니까? \n", "골드 +",
         "하트를 구매하시겠습니까? \n", "하트 +", "축하합니다! \n매일 출석 보너스가 \n지급되었습니다!"},
        {"Congratulations! \nSuccess Purchases. \n", "Gold +", "Heart +", "Are you sure you want to\n buy the GOLD? \n",
         "GOLD +", "Are you sure you want to \nbuy the HEART? \n", "HEART +",
         "Congratulations! \nYou've earned your \nDaily Bonus for today!"},
    };
    return kTexts[GetCurrentLanguage()];
}

// Shared by the gems, gold and hearts pages. Returns the pack clicked in this frame or -1; of
// several clicks the lowest pack wins.
int CXRenderShopUI::MovePackButtons() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return -1;
    int clicked = -1;
    for (int pack = 0; pack < shopmoney::ID_PACK_MAX; ++pack) {
        // Every button sees the frame's touches, so none keeps a stale press.
        const bool click = device->IsButtonA(&m_XGoodsButtons[ID_MONEY_PACK + pack], PVRTVec2(kPackX[pack], kPackY),
                                             kPackSize);
        if (click && clicked < 0) clicked = pack;
    }
    if (clicked >= 0) playWave(CXMusic::ID_WAVE_BUTTON);
    return clicked;
}

// Returns 0 while the question is open, so the callers stay in their state until there is an
// answer. Cancel is tested first and wins if both buttons are clicked in one frame.
int CXRenderShopUI::MoveExchangeQuestion() {
    CXSystemDevice* device = doors::SystemDevice();
    m_iPopUpResult = 0;
    if (!device) return 0;
    if (device->IsButtonA(&m_XGoodsButtons[ID_MONEY_CANCEL], shopmoney::kQuestionCancel, shopmoney::kPopUpButtonSize)) {
        m_iPopUpResult = kPopUpCancel;
        playWave(CXMusic::ID_WAVE_BACK);
    } else if (device->IsButtonA(&m_XGoodsButtons[ID_MONEY_OK], shopmoney::kQuestionOk, shopmoney::kPopUpButtonSize)) {
        m_iPopUpResult = kPopUpOk;
        playWave(CXMusic::ID_WAVE_BUTTON);
    }
    return m_iPopUpResult;
}

// There is one message at a time: a new text replaces one the player has not yet closed.
void CXRenderShopUI::OpenMessage(const std::string& text) {
    m_strMessage = text;
    m_bShowMessage = 1;
}

void CXRenderShopUI::MoveGameMoneyDiamond() {
    // The press of the previous frame goes to the host now.
    if (m_iPendingItem >= 0) {
        // The request goes out one call after the click, since a new click is stored only further
        // down.
        if (CXGameInBuy* host = doors::HostBridge()) host->OnRequest(m_iPendingItem);
        else pf::log("CXRenderShopUI: no host bridge, store item %d not requested", m_iPendingItem);
        // Cleared even without a host, so the request is dropped instead of being tried again each
        // frame.
        m_iPendingItem = -1;
    }
    const int pack = MovePackButtons();
    if (pack < 0) return;
    // Sale items are numbered after the regular ones: pack 2 is item 2 normally and ID_PACK_MAX +
    // 2 with the sale flag set.
    m_iPendingItem = pack + shopmoney::ID_PACK_MAX * m_iSaleFlag;
    pf::log("MoveGameMoneyDiamond (%d) \n", m_iPendingItem);
}

void CXRenderShopUI::MoveGameMoneyGold() {
    const int pack = MovePackButtons();
    if (pack < 0) return;
    pf::log("골드 환전 (%d) \n", pack);
    // Only remembers the pack and asks; nothing is paid before MovePopUpExchangeGold gets the
    // answer. Gold uses entry 0 and hearts entry 1, so the two choices do not mix.
    m_iExchange[0] = pack;
    m_iShopState = ID_SHOP_EXCHANGE_GOLD;
}

void CXRenderShopUI::MoveGameMoneyHeart() {
    const int pack = MovePackButtons();
    if (pack < 0) return;
    pf::log("Heart 환전 (%d) \n", pack);
    m_iExchange[1] = pack;
    m_iShopState = ID_SHOP_EXCHANGE_HEART;
}

void CXRenderShopUI::MoveBuyWindowLabel() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    if (device->IsButtonEx(&m_XGoodsButtons[ID_GOODS_CLOSE], shopmoney::kClose, shopmoney::kCloseRadius)) {
        // Closing goes back to the page stored in m_iReturnState. The reset after it makes that
        // good for one closing; later ones lead to the main page.
        m_iShopState = m_iReturnState != ID_SHOP_MAIN ? m_iReturnState : ID_SHOP_MAIN;
        m_iReturnState = ID_SHOP_MAIN;
        playWave(CXMusic::ID_WAVE_BACK);
        return;
    }
    constexpr int kPages[] = {ID_SHOP_GEMS, ID_SHOP_GOLD, ID_SHOP_HEARTS};
    for (int tab = 0; tab < static_cast<int>(std::size(kPages)); ++tab) {
        // The tabs react to the end of a touch without a press record, as the boost slots do. The
        // close button returns earlier, so it wins over a tab.
        if (device->IsTouched(XTouchControl::ID_TOUCH_ENDED, shopmoney::TabPos(tab), shopmoney::kTabSize, nullptr) !=
            CXSystemDevice::ID_TOUCH_INSIDE)
            continue;
        m_iShopState = kPages[tab];
        playWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
}

void CXRenderShopUI::MovePopUpExchangeGold() {
    const int result = MoveExchangeQuestion();
    if (result == 0) return;
    // Set before the checks, so that cancel, a missing server or an unknown pack also closes the
    // question.
    m_iShopState = ID_SHOP_GOLD;
    CXGameServer* server = doors::GameServer();
    const shopmoney::XGoldPack* pack = exchangePack(shopmoney::kGoldPacks, m_iExchange[0]);
    if (result != kPopUpOk || !server || !pack) return;
    XUserInfo& info = server->m_XUserInfo;
    const XExchange done = exchangeForGems(info, pack->iPrice, info.m_iGold, pack->iGold, "gold");
    if (done == XExchange::NoGems) m_iPopUpType = ID_SHOP_POPUP_NO_GEMS;
    if (done != XExchange::Done) return;
    // Both messages carry the new totals, not the differences, so they must come after the
    // exchange has changed the profile.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, info.m_iDiamond);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GOLD, info.m_iGold);
    const shopmoney::XTexts& texts = shopmoney::Texts();
    OpenMessage(std::string(texts.strBought) + texts.strBoughtGold + CXSystemFiles::GetComma(pack->iGold));
}

void CXRenderShopUI::MovePopUpExchangeHeart() {
    const int result = MoveExchangeQuestion();
    if (result == 0) return;
    m_iShopState = ID_SHOP_HEARTS;
    CXGameServer* server = doors::GameServer();
    const shopmoney::XHeartPack* pack = exchangePack(shopmoney::kHeartPacks, m_iExchange[1]);
    if (result != kPopUpOk || !server || !pack) return;
    XUserInfo& info = server->m_XUserInfo;
    const XExchange done = exchangeForGems(info, pack->iPrice, info.m_iHeart, pack->iHearts, "hearts");
    if (done == XExchange::NoGems) m_iPopUpType = ID_SHOP_POPUP_NO_GEMS;
    if (done != XExchange::Done) return;
    // Full hearts stop the refill timer.
    if (info.m_iHeart >= CXGameServer::ID_HEART_MAX) {
        // 0 means that no timer runs: OnSendData reads it that way when the next heart is spent,
        // and GetHeartTimerText then shows nothing.
        info.m_iHeartTime = 0;
        server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEARTTIME, 0);
    }
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, info.m_iDiamond);
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEART, info.m_iHeart);
    const shopmoney::XTexts& texts = shopmoney::Texts();
    OpenMessage(std::string(texts.strBought) + texts.strBoughtHeart + CXSystemFiles::ToString(pack->iHearts));
}

void CXRenderShopUI::MovePopUpLayer() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device ||
        !device->IsButtonA(&m_XGoodsButtons[ID_MONEY_NOTICE], shopmoney::kNoticeOk, shopmoney::kPopUpButtonSize))
        return;
    // This popup and the daily bonus share one button record and position; each clears only its
    // own flag.
    m_bShowMessage = 0;
    playWave(CXMusic::ID_WAVE_BUTTON);
}

void CXRenderShopUI::MovePopUpReward() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device ||
        !device->IsButtonA(&m_XGoodsButtons[ID_MONEY_NOTICE], shopmoney::kNoticeOk, shopmoney::kPopUpButtonSize))
        return;
    m_bShowDailyBonus = 0;
    playWave(CXMusic::ID_WAVE_BUTTON);
}

// Moves what the server left for the shop into the page's own flags. The daily bonus flag is only
// ever set here; MovePopUpReward clears it.
void CXRenderShopUI::TakeServerNotice() {
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    XShopNotice& notice = server->m_XShopNotice;
    if (notice.m_bShowMessage) OpenMessage(notice.m_strMessage);
    if (notice.m_bShowDailyBonus) m_bShowDailyBonus = 1;
    // Emptied after reading, so the same notice does not open again once the player has closed it.
    notice = XShopNotice();
}

// The flag is multiplied into the store item number, so a value other than 0 or 1 would ask the
// host for an item outside the two groups.
void CXRenderShopUI::SetSaleFlag(int flag) {
    if (flag != 0 && flag != 1) {
        pf::log("CXRenderShopUI::SetSaleFlag: sale flag %d is neither 0 nor 1, read as 0", flag);
        flag = 0;
    }
    m_iSaleFlag = flag;
}

void CXRenderShopUI::TakeSaleFlag() {
    const CXSystemInitial* shared = doors::SystemInitial();
    const CXRenderDownload* list = shared ? shared->m_pRenderDownload : nullptr;
    // Compares with the value last read, not with the corrected m_iSaleFlag. A bad value such as 7
    // is therefore logged once and not on each call.
    if (!list || list->m_iOffSale == m_iSaleFlagRead) return;
    m_iSaleFlagRead = list->m_iOffSale;
    SetSaleFlag(m_iSaleFlagRead);
}

// Gives the time left as minutes and seconds, or an empty text when hearts are full, no timer runs
// or m_iNow is still 0.
std::string CXRenderShopUI::GetHeartTimerText() const {
    const CXGameServer* server = doors::GameServer();
    if (!server) return {};
    const XUserInfo& info = server->m_XUserInfo;
    if (info.m_iHeart >= CXGameServer::ID_HEART_MAX || m_iNow == 0 || info.m_iHeartTime == 0) return {};
    // Time left is the refill period minus the time since the timer began. With a period of 600
    // seconds, 100 seconds after the start would leave 500, shown as 08:20. The clamp shows 00:00
    // for an overdue heart and the full period when the start lies ahead of m_iNow.
    const long long left = std::clamp(info.m_iHeartTime - m_iNow + CXGameServer::ID_HEART_SECONDS, 0LL,
                                      static_cast<long long>(CXGameServer::ID_HEART_SECONDS));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
    return text;
}
