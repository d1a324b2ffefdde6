// The steps the hero and pet pages share: the scrolling list with its cards
// and buttons, the level-up page, the purchase, and the costs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/CXMusic.h"
#include "app/CXSystemDevice.h"
#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderShopGoods.h"

using namespace shopgoods;

namespace {

using Goods = CXRenderShopUI::XShopGoods;

constexpr int kPopUpOk = 1;  // m_iPopUpResult

// Scrolling, design pixels per frame.
constexpr float kDragGain = 1.65f;      // finger travel to list velocity
// Compared with the velocity after kDragGain, so a finger has to move more than about 1.2 pixels
// in a frame to drag.
constexpr float kDragThreshold = 2.0f;  // faster than this a touch drags, slower it taps
constexpr float kCoastBrake = 1.5f;     // coasting loses this much per frame
// The timer goes from 1 to 2 in the frame of the drag itself. Two more frames without a fast move
// take it to 4 and clear the velocity, so a finger that rests before lifting does not send the
// list coasting.
constexpr float kDragSettleFrames = 3.0f;
constexpr float kScrollMax = 210.0f;
constexpr float kSpringHigh = -105.0f;  // the list springs back down to this
constexpr float kSpringStep = 105.0f;

// The lists' drag state in m_pDrag: 0 and 1 are cleared by the frame off the main page,
// 6 to 8 and 9 to 11 belong to the ranking and mission lists.
constexpr int kDragVelocity = 2, kDragTimer = 3, kDragCoasting = 4, kDragTap = 5;

// Without a music object the shop stays silent and carries on.
void playWave(int id) {
    if (CXMusic* music = doors::Music()) music->PlayWave(id);
}

// A sum of the wallet in 64 bits; false when it leaves 0..INT_MAX.
bool walletSum(std::int64_t value, int& out) {
    // The range is tested before narrowing, and out keeps its old value on failure.
    if (value < 0 || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// Returns the popup that explains what is missing, or ID_SHOP_POPUP_NONE if the price can be paid.
// Gems are tested before gold, and a missing server counts as a shortage, so nothing is sold
// without a wallet.
int CXRenderShopUI::GetShortage(XShopPrice price) {
    const CXGameServer* server = doors::GameServer();
    if (!server) return ID_SHOP_POPUP_NO_GEMS;
    const XUserInfo& info = server->m_XUserInfo;
    // Only the currency a price asks for counts: a damaged, negative gem
    // count does not stop a purchase with gold.
    if (price.iGems != 0 && std::int64_t{info.m_iDiamond} - price.iGems < 0) return ID_SHOP_POPUP_NO_GEMS;
    // The subtraction is done in 64 bits because a damaged, very negative balance less the price
    // could overflow an int.
    if (price.iGold != 0 && std::int64_t{info.m_iGold} - price.iGold < 0) return ID_SHOP_POPUP_NO_GOLD;
    return ID_SHOP_POPUP_NONE;
}

// Takes the price from the wallet and reports the new balances to the server. On false the wallet
// is untouched, so callers must hand over the goods only after true.
bool CXRenderShopUI::PayPrice(XShopPrice price) {
    CXGameServer* server = doors::GameServer();
    if (!server || GetShortage(price) != ID_SHOP_POPUP_NONE) return false;
    XUserInfo& info = server->m_XUserInfo;
    // Both sums are made on copies and stored together below, so a failure in one currency cannot
    // leave the other one paid.
    int gems = info.m_iDiamond, gold = info.m_iGold;
    if ((price.iGems != 0 && !walletSum(std::int64_t{gems} - price.iGems, gems)) ||
        (price.iGold != 0 && !walletSum(std::int64_t{gold} - price.iGold, gold))) {
        // GetShortage has already ruled out a balance below zero, so what is caught here is a
        // negative price that would lift the wallet above INT_MAX.
        pf::log("CXRenderShopUI::PayPrice: %d gems and %d gold do not fit the wallet, nothing paid", price.iGems,
                price.iGold);
        return false;
    }
    info.m_iDiamond = gems;
    info.m_iGold = gold;
    // The message carries the new balance, not the difference: paying 5000 out of 12000 gold sends
    // 7000. A currency the price does not use is not sent.
    if (price.iGems != 0) server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, gems);
    if (price.iGold != 0) server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GOLD, gold);
    return true;
}

// Reads a level limited to 0..10 without changing the stored one. Level 0 stands for not owned,
// and is also the answer for a missing server, an unknown record or an unknown stat.
int CXRenderShopUI::GetGoodsLevel(const XShopGoods& goods, int stat, int index) const {
    CXGameServer* server = doors::GameServer();
    if (!server || !goods.HasRecord(index) || stat < 0 || stat >= goods.nStat) return 0;
    const int level = goods.pLevels(server->m_XUserInfo)[index].*goods.pStat[stat].pLevel;
    return std::clamp(level, 0, XShopGoods::ID_LEVEL_MAX);
}

// Repairs stored levels in place: -3 becomes 0, which means not owned, and 14 becomes 10. The
// pages call it each frame, but a repaired level passes the test next time, so it is logged once.
// The repair is not sent to the server.
void CXRenderShopUI::CheckGoodsLevels(const XShopGoods& goods) {
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    XFileLevel* levels = goods.pLevels(server->m_XUserInfo);
    for (int i = 0; i < goods.nRecords; ++i) {
        for (int s = 0; s < goods.nStat; ++s) {
            std::int32_t& level = levels[i].*goods.pStat[s].pLevel;
            if (level >= 0 && level <= XShopGoods::ID_LEVEL_MAX) continue;
            const int repaired = std::clamp(level, 0, XShopGoods::ID_LEVEL_MAX);
            pf::log("CXRenderShopUI: %s level %d of record %d is outside 0..10, read as %d", goods.pStat[s].strLabel,
                    level, i, repaired);
            level = repaired;
        }
    }
}

// Gives the gold for the next level: kinds 0 and 1 are the heroes' power and energy, kind 2 the
// pets' single level. An unknown kind or record gives 0, which the payment code would treat as
// free, so check the index first.
int CXRenderShopUI::GetCostUpgrade(int kind, int index) {
    const Goods* goods = nullptr;
    int stat = 0;
    if (kind == 0 || kind == 1) {
        goods = &shopgoods::Heroes();
        stat = kind;
    } else if (kind == 2) {
        goods = &shopgoods::Pets();
    }
    if (!goods || !goods->HasRecord(index)) return 0;
    const XShopGoods::XCost& cost = goods->pStat[stat].pCost[index];
    // A level of 0 (not owned) costs what the first level-up costs.
    const int level = std::max(GetGoodsLevel(*goods, stat, index), 1);
    // Record 0 of the heroes at power level 4 costs 5000 + 3000 x 3 = 14000 gold.
    return static_cast<int>(static_cast<float>(cost.iBase) + cost.fStep * static_cast<float>(level - 1));
}

// Forgets a drag and the pending presses when the page changes, so a half-finished touch cannot
// act on the next page. The tabs' press records and the drag slots of the other lists stay as they
// are, and so does the scroll offset.
void CXRenderShopUI::ClearGoodsDrag() {
    for (int i : {kDragVelocity, kDragTimer, kDragCoasting, kDragTap}) m_pDrag[i] = 0.0f;
    m_pSelect[0] = m_pSelect[1] = 0;
    for (int i = ID_GOODS_CARD; i < ID_GOODS_TAB; ++i) m_XGoodsButtons[i] = CXButton();
}

// Switches between the two lists. Tapping the tab of the list already shown also works and takes
// it back to its start. The caller has to look at m_iShopState afterwards, since the page may have
// changed.
void CXRenderShopUI::MoveSelectLabel() {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    const Goods* lists[2] = {&shopgoods::Heroes(), &shopgoods::Pets()};
    for (int tab = 0; tab < 2; ++tab) {
        if (!device->IsButtonA(&m_XGoodsButtons[ID_GOODS_TAB + tab], kTabPos[tab], kTabSize)) continue;
        m_iShopState = lists[tab]->iListPage;
        ClearGoodsDrag();
        m_pScroll[lists[tab]->iList] = kListStart;
        playWave(CXMusic::ID_WAVE_BUTTON);
        return;
    }
}

// Moves the list by one frame: drag, coast or settle, then limit the offset, then spring back. The
// device is used unchecked, so the caller must have tested it, as MoveGoodsList does.
void CXRenderShopUI::MoveGoodsScroll(const XShopGoods& goods) {
    CXSystemDevice* device = doors::SystemDevice();
    float& offset = m_pScroll[goods.iList];
    float& v = m_pDrag[kDragVelocity];
    float& timer = m_pDrag[kDragTimer];
    float& coasting = m_pDrag[kDragCoasting];
    int& dragging = m_pSelect[goods.iList];
    dragging = 0;
    XTouchControl touch;
    // A new touch counts as a tap until a fast move proves otherwise. MoveGoodsList acts on clicks
    // only while this slot is set.
    if (device->IsTouched(XTouchControl::ID_TOUCH_BEGAN, kListArea, kListAreaSize, nullptr) == 1) {
        m_pDrag[kDragTap] = 1.0f;
        v = 0.0f;
        timer = 0.0f;
    }
    if (device->IsTouched(XTouchControl::ID_TOUCH_MOVED, kListArea, kListAreaSize, &touch) == 1) {
        // A move of 4 pixels gives 6.6, which drags the list by that much. A move of 1 pixel gives
        // 1.65, below the threshold, so the list stays put and the touch can still be a tap.
        v = (touch.m_vPos.x - touch.m_vPrevPos.x) * kDragGain;
        if (std::fabs(v) > kDragThreshold) {
            dragging = 1;
            timer = 1.0f;
            // A drag cancels the presses under the finger.
            for (int i = ID_GOODS_CARD; i < ID_GOODS_TAB; ++i) m_XGoodsButtons[i] = CXButton();
            offset += v;
            m_pDrag[kDragTap] = 0.0f;
        }
    }
    // A lifted finger lets the list coast on with its last velocity, unless that was slow enough
    // for a tap.
    if (device->IsTouched(XTouchControl::ID_TOUCH_ENDED, kListArea, kListAreaSize, nullptr) == 1) {
        coasting = 1.0f;
        if (std::fabs(v) < kDragThreshold) {
            v = 0.0f;
            coasting = 0.0f;
        }
    }
    // The brake works against the direction of travel, and the list stops before the velocity
    // could change sign. From 6.6 it goes 5.1, 3.6, 2.1 and then 0, moving 10.8 pixels in all.
    if (coasting != 0.0f) {
        v += v > 0.0f ? -kCoastBrake : kCoastBrake;
        if (std::fabs(v) < kCoastBrake) {
            v = 0.0f;
            coasting = 0.0f;
        }
        offset += v;
    } else if (timer != 0.0f) {
        timer += 1.0f;
        if (timer > kDragSettleFrames) v = timer = coasting = 0.0f;
    }
    offset = std::clamp(offset, goods.fScrollMin, kScrollMax);
    // While the finger drags, the list may be pulled past its resting range, up to the limits
    // above. The spring takes over in the first frame without a drag.
    if (dragging) return;
    // Each step is cut off at the resting limit, so the spring cannot overshoot: from 210 the
    // offset goes to 105, 0 and -105. For the heroes -420 goes to -315 and then -290. A list
    // opened at kListStart, -100, settles at -105 in its first frame.
    if (offset > kSpringHigh) offset = std::max(offset - kSpringStep, kSpringHigh);
    else if (offset < goods.fSpringLow) offset = std::min(offset + kSpringStep, goods.fSpringLow);
}

// One frame of a list page: tabs, close button, level repair, scrolling, then the cards. Scrolling
// comes before the cards so that their touch areas use this frame's offset and a drag has already
// cancelled their presses.
void CXRenderShopUI::MoveGoodsList(const XShopGoods& goods) {
    CXSystemDevice* device = doors::SystemDevice();
    CXGameServer* server = doors::GameServer();
    if (!device || !server) return;
    MoveSelectLabel();
    // After a tap on the other tab, goods no longer describes the page, so the rest of the frame
    // is skipped.
    if (m_iShopState != goods.iListPage) return;
    if (device->IsButtonEx(&m_XGoodsButtons[ID_GOODS_CLOSE], kListClose, kCloseRadius)) {
        m_iShopState = ID_SHOP_MAIN;
        ClearGoodsDrag();
        playWave(CXMusic::ID_WAVE_BACK);
        return;
    }
    CheckGoodsLevels(goods);
    MoveGoodsScroll(goods);
    std::int32_t& chosen = server->m_XUserInfo.*goods.pChosen;
    int& cursor = m_pCursor[goods.iList];
    for (int n = 0; n < goods.nOrder; ++n) {
        const int index = goods.pOrder[n];
        const float x = ItemX(m_pScroll[goods.iList], n);
        CXButton& card = m_XGoodsButtons[ID_GOODS_CARD + n];
        CXButton& item = m_XGoodsButtons[ID_GOODS_ITEM + n];
        // Both buttons are asked before either answer is used, so a click on one does not keep the
        // other's press record from being updated. With the offset at -105 the third card's area
        // starts at 206 + 420 - 105 = 521.
        const bool itemClicked = device->IsButtonA(&item, PVRTVec2(x, kListTop + kButtonY), kButtonSize);
        const bool cardClicked = device->IsButtonA(&card, PVRTVec2(x, kListTop + kCardY), kCardSize);
        // A press highlights its item.
        if (item.m_bPress || card.m_bPress || itemClicked || cardClicked) cursor = index;
        // A click that ends a drag is ignored, though the cursor may already have moved to its
        // item.
        if (m_pDrag[kDragTap] == 0.0f || !(itemClicked || cardClicked)) continue;
        playWave(CXMusic::ID_WAVE_BUTTON);
        const bool owned = GetGoodsLevel(goods, 0, index) >= 1;
        // The card opens the level-up page for owned and locked items alike, as that page offers
        // the purchase too. The button below the card selects or buys directly.
        if (cardClicked) {
            m_iShopState = goods.iLevelupPage;
        } else if (owned && chosen == index) {
            pf::log("%s", goods.strChosenLog);
            m_iShopState = goods.iLevelupPage;
        } else if (owned) {
            chosen = index;  // sent when a stage starts
        } else {
            pf::log(goods.strBuyLog, index);
            AskGoodsPrice(goods, index);
        }
        // At most one click is handled per frame. Touch areas are 230 wide but 210 apart, so
        // neighbours share 20 pixels, and there the card further left wins.
        return;
    }
}

// Works on the record under the list's cursor. The popup result is cleared at the start, so a
// value other than 0 at the end means the window was closed in this very frame.
void CXRenderShopUI::MoveGoodsLevelup(const XShopGoods& goods) {
    CXSystemDevice* device = doors::SystemDevice();
    if (!device) return;
    m_iPopUpResult = 0;
    const int index = m_pCursor[goods.iList];
    if (!goods.HasRecord(index)) {
        pf::log("CXRenderShopUI::MoveGoodsLevelup: no record %d, back to the list", index);
        m_iShopState = goods.iListPage;
        return;
    }
    CheckGoodsLevels(goods);
    if (device->IsButtonEx(&m_XGoodsButtons[ID_GOODS_CLOSE], kLevelupClose, kCloseRadius)) {
        m_iPopUpResult = kPopUpOk;
        playWave(CXMusic::ID_WAVE_BACK);
    } else if (GetGoodsLevel(goods, 0, index) < 1) {
        // A locked item can only be bought here; its level-up buttons are not tested until it is
        // owned.
        if (device->IsButtonA(&m_XGoodsButtons[ID_GOODS_BUY], goods.vBuyButton, goods.vBuyButtonSize)) {
            playWave(CXMusic::ID_WAVE_BUTTON);
            AskGoodsPrice(goods, index);
        }
    } else {
        for (int s = 0; s < goods.nStat; ++s) {
            if (GetGoodsLevel(goods, s, index) >= XShopGoods::ID_LEVEL_MAX) continue;  // not offered at MAX
            const XShopGoods::XStat& stat = goods.pStat[s];
            if (device->IsButtonA(&m_XGoodsButtons[ID_GOODS_STAT + s], stat.vButton, stat.vButtonSize)) {
                RaiseGoodsLevel(goods, s, index);
                break;
            }
        }
    }
    if (m_iPopUpResult != 0) m_iShopState = goods.iListPage;
}

// Opens the shortage popup or the purchase question. Nothing is paid yet: BuyGoods does that after
// OK.
void CXRenderShopUI::AskGoodsPrice(const XShopGoods& goods, int index) {
    if (!goods.HasRecord(index)) return;
    const XShopPrice price = goods.pPrice[index];
    const int shortage = GetShortage(price);
    if (shortage == ID_SHOP_POPUP_NO_GEMS) pf::log("Player Gem needed ");
    if (shortage == ID_SHOP_POPUP_NO_GOLD) pf::log("Player Gold needed ");
    if (shortage != ID_SHOP_POPUP_NONE) {
        m_iPopUpType = shortage;
        return;
    }
    // Price, list and item are noted so that BuyGoods can tell whether the OK answers this very
    // question.
    m_XAskedPrice = price;
    m_iAskedList = goods.iList;
    m_iAskedItem = index;
    m_iPopUpType = goods.iBuyPopup;
}

// Completes a purchase after OK. It trusts nothing from the time of the question: record, price,
// ownership and wallet are checked again, and each failed check leaves before anything is paid.
void CXRenderShopUI::BuyGoods(const XShopGoods& goods) {
    pf::log("%s", goods.strBoughtLog);
    CXGameServer* server = doors::GameServer();
    const int index = m_pCursor[goods.iList];
    // This must be worked out before the next line clears the note. Clearing it ahead of the
    // checks means a question can be answered once, whatever the outcome.
    const bool asked = m_iAskedList == goods.iList && m_iAskedItem == index;
    m_iAskedList = m_iAskedItem = -1;
    m_iPopUpType = ID_SHOP_POPUP_NONE;
    if (!server || !goods.HasRecord(index)) {
        pf::log("CXRenderShopUI::BuyGoods: no record %d, nothing bought", index);
        return;
    }
    // The price is read again: the popup may have asked for another item's.
    const XShopPrice price = goods.pPrice[index];
    if (!asked || !(price == m_XAskedPrice)) {
        pf::log("CXRenderShopUI::BuyGoods: the price of %d changed before OK, nothing bought", index);
        return;
    }
    if (GetGoodsLevel(goods, 0, index) >= 1) {
        pf::log("CXRenderShopUI::BuyGoods: %d is owned already, nothing bought", index);
        return;
    }
    // The wallet may have changed while the question was open. The popup was closed above, so the
    // shortage popup set here is the one that remains.
    if (const int shortage = GetShortage(price); shortage != ID_SHOP_POPUP_NONE) {
        m_iPopUpType = shortage;
        return;
    }
    // Payment comes before the levels are written, so a refused payment leaves the item locked.
    if (!PayPrice(price)) return;
    OpenMessage(GetShopMessage(goods.iBoughtMessage, GetCurrentLanguage()));
    XFileLevel& levels = goods.pLevels(server->m_XUserInfo)[index];
    // Each stat starts at level 1, not just the one that marks ownership, and each is sent under
    // its own key.
    for (int s = 0; s < goods.nStat; ++s) {
        const XShopGoods::XStat& stat = goods.pStat[s];
        levels.*stat.pLevel = 1;
        server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, stat.iKeyBase + stat.iKeyStep * index, 1);
    }
}

// Buys one level of one stat with gold. At MAX it does nothing, and if the gold is short it opens
// the gold popup.
void CXRenderShopUI::RaiseGoodsLevel(const XShopGoods& goods, int stat, int index) {
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    const int level = GetGoodsLevel(goods, stat, index);
    if (level >= XShopGoods::ID_LEVEL_MAX) return;
    const XShopGoods::XStat& raised = goods.pStat[stat];
    // Read before the level is written, since the cost depends on the current level. Hero record 2
    // at energy level 2 pays 4000 + 3000 = 7000.
    const int cost = GetCostUpgrade(raised.iCostKind, index);
    if (GetShortage({0, cost}) != ID_SHOP_POPUP_NONE) {
        pf::log("Gold needed ");
        m_iPopUpType = ID_SHOP_POPUP_NO_GOLD;
        return;
    }
    if (!PayPrice({0, cost})) return;
    goods.pLevels(server->m_XUserInfo)[index].*raised.pLevel = level + 1;
    // Sends the new level itself, not a step of one. For that hero the key is ID_CHARACTOR_AP1 + 1
    // + 2 x 2 and the value 3.
    server->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, raised.iKeyBase + raised.iKeyStep * index, level + 1);
    OpenMessage(GetShopMessage(raised.iMessage, GetCurrentLanguage()));
    playWave(CXMusic::ID_WAVE_START);
}
