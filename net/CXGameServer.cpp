/*
 * Applies changes to the player's data and gets them stored. Run results and purchases change the
 * live record m_XUserInfo first, then send an update message with the new total. OnSendMessage
 * routes it by mode: single-player goes through SetMessage to SaveKeys, which copies the named
 * fields into the progress record and writes it, while online goes to the HTTP layer. The shop is
 * told of a purchase through m_XShopNotice.
 */
#include "net/CXGameServer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "net/CXLayerNetWork.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "registry/CXDoors.h"
#include "save/CXFileIO.h"
#include "save/CXRewardText.h"
#include "save/XServerInfoString.h"

namespace {

// Gems of the five store packs; the sale items 5 to 9 repeat them.
constexpr int kStorePackGems[] = {10, 55, 120, 400, 750};
constexpr int kStorePackCount = static_cast<int>(std::size(kStorePackGems));

// The battle's float totals as whole points, truncated; values outside the
// int range saturate instead of overflowing.
int truncated(float value) {
    // std::clamp lets NaN through, and converting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    // The clamp is done in double because float cannot hold INT_MAX exactly. 1234.9 gives 1234,
    // and 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(static_cast<double>(value), double{INT_MIN}, double{INT_MAX}));
}

CXFileIO* saveFiles() {
    return doors::FileIO();
}

}  // namespace

CXLayerNetWork* CXGameServer::GetNetWork() {
    pf::Layer* layer = doors::MainLayer();
    // Looked up anew on each call, so no pointer outlives the layer. A child with this tag but
    // another type gives nullptr.
    return layer ? dynamic_cast<CXLayerNetWork*>(layer->getChildByTag(CXLayerNetWork::ID_TAG)) : nullptr;
}

bool CXGameServer::HasShopUI() {
    return doors::ShopUI() != nullptr;
}

void CXGameServer::OnSendMessage(int type, int key, int value) {
    if (m_iMode == ID_MODE_SINGLE) {
        SetMessage(type, key, value, "");
    } else if (m_iMode == ID_MODE_ONLINE) {
        if (CXLayerNetWork* net = GetNetWork()) net->OnSendMessage(type, key, value);
    }
}

void CXGameServer::OnSendMessage(int type, int key, const std::string& text) {
    if (m_iMode == ID_MODE_SINGLE) {
        // Text travels with value 0, which an update would store in an integer field, so `key`
        // should be one that has none.
        SetMessage(type, key, 0, text);
    } else if (m_iMode == ID_MODE_ONLINE) {
        if (CXLayerNetWork* net = GetNetWork()) net->OnSendMessage(type, key, text);
    }
}

void CXGameServer::SetMessage(int type, int key, int value, const std::string& text) {
    switch (type) {
        case ID_USERINFO_DOWNLOAD_ALL:
            if (CXFileIO* files = saveFiles()) {
                files->m_pFileGameData->OnLoad();
                // Replaces the whole live record, including changes not yet saved.
                m_XUserInfo = files->m_pFileGameData->m_pData->m_XUserInfo;
            } else {
                pf::log("Error CXGameServer::SetMessage (%d): no save files", type);
            }
            break;
        case ID_USERINFO_UPDATE:
            // The purchase and result paths have already set this field, so for them it writes the
            // same value again.
            if (std::int32_t* live = m_XUserInfo.GetKeyValue(key)) *live = value;
            // Text keys store nothing here; the record is saved all the same.
            SaveKeys({key});
            break;
        case ID_SEND_UNIXTIME: OnUnixTimeSend(0); break;
        case ID_GET_UNIXTIME: OnUnixTimeGet(0); break;
        case ID_SEND_POINTTIME: OnPointTimeSend(0); break;
        case ID_GET_POINTTIME: OnPointTimeGet(0); break;
        // Types without a local step of their own go to the HTTP layer.
        case 10:
        case 11:
        case 12: PassToNetWork(type, key, value, text); break;
        default: break;
    }
}

void CXGameServer::SaveKeys(std::initializer_list<int> keys) {
    CXFileIO* files = saveFiles();
    if (!files) {
        pf::log("Error CXGameServer::SaveKeys: no save files");
        return;
    }
    CXFileBase<CXFileGameData>* progress = files->m_pFileGameData;
    // Saving a record that never saw its file would put the defaults over
    // the player's progress.
    if (!progress->m_bLoaded) progress->OnLoad();
    XUserInfo& stored = progress->m_pData->m_XUserInfo;
    for (int key : keys) {
        const std::int32_t* live = m_XUserInfo.GetKeyValue(key);
        // Only the listed fields reach the record; other live changes stay unsaved until their own
        // key is sent. A key without an integer field is skipped.
        if (std::int32_t* field = stored.GetKeyValue(key); field && live) *field = *live;
    }
    progress->OnSave();
}

void CXGameServer::PassToNetWork(int type, int key, int value, const std::string& text) {
    CXLayerNetWork* net = GetNetWork();
    if (!net) return;
    // Empty text selects the integer overload, so an empty string cannot be passed on as text.
    if (text.empty())
        net->OnSendMessage(type, key, value);
    else
        net->OnSendMessage(type, key, text);
}

// `value` counts for diamonds alone; the other types read the run state. Messages carry the new
// total, not the increase.
void CXGameServer::OnSendMessageGameResultValue(int type, int value) {
    XUserInfo& info = m_XUserInfo;
    switch (type) {
        case ID_RESULT_DIAMOND:
            info.m_iDiamond += value;
            OnSendMessage(ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, info.m_iDiamond);
            break;
        case ID_RESULT_GOLD:
            // The run's gold is not cleared here, so a second call would add it again.
            info.m_iGold += truncated(m_pResultValue[1]);
            OnSendMessage(ID_USERINFO_UPDATE, XServerInfoString::ID_GOLD, info.m_iGold);
            break;
        case ID_RESULT_HISCORE:
            // The record only rises: with 500 stored, a run of 500.9 truncates to 500 and sends
            // nothing.
            if (const int score = truncated(m_pResultValue[0]); score > info.m_iHiscore) {
                info.m_iHiscore = score;
                OnSendMessage(ID_USERINFO_UPDATE, XServerInfoString::ID_HISCORE, score);
            }
            break;
        case ID_RESULT_HISTAGE:
            if (m_iStage > info.m_iHistage) {
                info.m_iHistage = m_iStage;
                OnSendMessage(ID_USERINFO_UPDATE, XServerInfoString::ID_HISTAGE, m_iStage);
            }
            break;
        default: break;
    }
}

void CXGameServer::OnBuyInApps(int item) {
    pf::log("1. CXGameServer::OnBuyInApps %d \n", item);
    pf::log("2. CXGameServer::OnBuyInApps %d \n", item % kStorePackCount);
    // A negative item would give a negative remainder and index before the table.
    if (item < 0) return;
    // Item 7 maps to pack 7 % 5 = 2, which is 120 gems.
    const int gems = kStorePackGems[item % kStorePackCount];
    if (HasShopUI()) {
        m_XShopNotice.m_strMessage = CXRewardText::Purchase(gems);
        m_XShopNotice.m_bShowMessage = 1;
    }
    // Credited whether or not the shop is open; only the notice depends on the shop.
    m_XUserInfo.m_iDiamond += gems;
    // Paid gems are saved at once, with or without the HTTP layer.
    OnSendMessage(ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, m_XUserInfo.m_iDiamond);
    pf::log("CXGameServer::OnBuyInApps (%d) \n", m_XUserInfo.m_iDiamond);
}

// Clears the run's values but leaves the player record, the mode, m_XRegen, the pending reward
// flags and the shop notice as they are.
void CXGameServer::Reset() {
    m_pResultValue[0] = 0.0f;
    m_pResultValue[1] = 0.0f;
    m_fSaveHP = 0.0f;
    m_nSaveGauge = 0;
    m_iStage = 0;
    std::fill(std::begin(m_bBoostItem), std::end(m_bBoostItem), 0);
    m_fGoldPet = 0.0f;
    ResetGameContinue();
}
