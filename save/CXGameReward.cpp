/*
 * Tracks rewards as decimal digits of a single record and pays their value into the gold or
 * diamond count. GetReward and SetReward share the digit test, so a reward already marked is not
 * granted again. SetReward marks and announces the reward, while SetCost adds its value to the
 * wallet; neither calls the other. Both work on the game server's live user info and send the new
 * total through OnSendMessage.
 */
#include "save/CXGameReward.h"

#include <cmath>
#include <cstdint>

#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "save/CXFileIO.h"
#include "save/CXRewardText.h"
#include "save/XServerInfoString.h"

namespace {

CXGameServer* server() {
    return doors::GameServer();
}

bool valid(int r) { return r >= 0 && r < CXGameReward::ID_REWARD_MAX; }

// Reward r is the decimal digit 3 - r of the record (r = 0 the thousands);
// any other r reads the units.
bool granted(int gameReward, int r) {
    // For record 1010 and r = 0, p is 3 and 1010 % 10000 / 1000 truncates to 1, so it is granted;
    // for r = 1, p is 2 and 1010 % 1000 / 100 truncates to 0, so it is not.
    const int p = valid(r) ? 3 - r : 0;
    const int upper = static_cast<int>(std::pow(10.0, p + 1));
    return static_cast<int>((gameReward % upper) / std::pow(10.0, p)) != 0;
}

bool paidInGold(int r) { return r < 2; }

}  // namespace

int CXGameReward::GetReward(int r) const {
    const CXGameServer* games = server();
    return games && granted(games->m_XUserInfo.m_iGameReward, r) ? 1 : 0;
}

void CXGameReward::SetReward(int r) {
    CXGameServer* games = server();
    if (!valid(r) || !games) {
        pf::log("Error CXGameReward::SetReward (%d)", r);
        return;
    }
    // Adding to a digit already set could carry into the neighbouring reward, so a marked one
    // stops here, before any message or dialog.
    if (granted(games->m_XUserInfo.m_iGameReward, r)) return;

    // The grant goes to the server when it can be reached, and always into
    // the progress file.
    const int mode = games->m_iMode;
    games->m_iMode = CXGameServer::ID_MODE_ONLINE;
    games->m_XUserInfo.m_iGameReward += m_iRewardDigit[r];
    const int record = games->m_XUserInfo.m_iGameReward;
    games->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GAMEREWARD, record);
    games->m_iMode = CXGameServer::ID_MODE_SINGLE;
    games->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GAMEREWARD, record);
    pf::log("SetReward iReward: %d \n", record);

    const CXRewardText::XMessageBox box = CXRewardText::Reward(paidInGold(r), m_iRewardValue[r]);
    pf::Director::get().dialogs().messageBox(box.text, box.title);

    // The caller's mode comes back only after both sends have run in their forced modes; a return
    // placed before this would leave the game in single mode.
    games->m_iMode = mode;
    games->m_bGameRewardType[r] = 1;
}

void CXGameReward::SetCost(int r) {
    CXGameServer* games = server();
    if (!valid(r) || !games) {
        pf::log("Error CXGameReward::SetCost (%d)", r);
        return;
    }
    const bool gold = paidInGold(r);
    // A pointer to member lets the code below read and write whichever count the reward pays into.
    std::int32_t XUserInfo::*wallet = gold ? &XUserInfo::m_iGold : &XUserInfo::m_iDiamond;
    XUserInfo& live = games->m_XUserInfo;
    std::int32_t amount = live.*wallet;
    if (games->IsMode(CXGameServer::ID_MODE_SINGLE)) {
        // The stored count is the one of record: the live one may hold
        // changes not yet booked (boost prices, for one).
        CXFileIO* files = doors::FileIO();
        if (!files) {
            pf::log("Error CXGameReward::SetCost (%d): no save files", r);
            return;
        }
        CXFileBase<CXFileGameData>* progress = files->m_pFileGameData;
        // If the file cannot be opened, the record keeps its values and the sum starts from those.
        progress->OnLoad();
        // The live count is replaced, not increased: with 500 stored, 450 live and a reward of
        // 100, the result is 600 rather than 550.
        amount = progress->m_pData->m_XUserInfo.*wallet + m_iRewardValue[r];
    } else if (games->IsMode(CXGameServer::ID_MODE_ONLINE)) {
        amount += m_iRewardValue[r];
    }
    live.*wallet = amount;
    games->OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, gold ? XServerInfoString::ID_GOLD : XServerInfoString::ID_DIAMOND,
                         amount);
    pf::log("CXGameReward::SetCost %d %d \n", live.m_iDiamond, live.m_iGold);
}
