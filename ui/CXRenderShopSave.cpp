/*
 * Repairs the player's live values against a table of key ranges. Each value out of range is
 * logged, replaced in the user info and sent to the game server under its key, so the live and the
 * stored value stay equal.
 */
#include "ui/CXRenderShopSave.h"

#include <climits>
#include <cstdint>

#include "net/CXGameServer.h"
#include "platform/Log.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderShopUI.h"

namespace {

using Key = XServerInfoString;
constexpr int kClamp = INT_MIN;  // a value outside the range becomes the nearest end
constexpr int kDefaultHero = 1;  // the hero a new save owns
constexpr int kDefaultPet = 13;
// Every key from ID_CHARACTOR_AP1 up to this one is judged as a level, so a key of another kind
// added in that span would be cut to 0..10.
constexpr int kLastLevelKey = Key::ID_STRING_MAX - 1;

// Keys first to last hold values in [low, high]; others become `fallback`.
struct XValueRule {
    int first, last;
    int low, high;
    int fallback;
};
constexpr XValueRule kValueRules[] = {
    {Key::ID_DIAMOND, Key::ID_HEART, 0, INT_MAX, kClamp},
    {Key::ID_HISCORE, Key::ID_HISTAGE, 0, INT_MAX, kClamp},
    {Key::ID_MYCHARACTER, Key::ID_MYCHARACTER, 0, XUserInfo::ID_CHARACTER_MAX - 1, kDefaultHero},
    {Key::ID_MYPET, Key::ID_MYPET, 0, XUserInfo::ID_PET_MAX - 1, kDefaultPet},
    {Key::ID_CHARACTOR_AP1, kLastLevelKey, 0, CXRenderShopUI::ID_LEVEL_MAX, kClamp},
};

}  // namespace

void CXRenderShopSave::CheckUserInfo(CXGameServer& server) {
    for (const XValueRule& rule : kValueRules) {
        for (int key = rule.first; key <= rule.last; ++key) {
            std::int32_t* value = server.m_XUserInfo.GetKeyValue(key);
            // Keys without a value are skipped.
            if (!value || (*value >= rule.low && *value <= rule.high)) continue;
            // A level of 14 becomes 10 and one of -3 becomes 0, while a bad pet becomes 13 on
            // either side.
            const int fixed = rule.fallback != kClamp ? rule.fallback : (*value < rule.low ? rule.low : rule.high);
            pf::log("Warning: CXRenderShopUI: saved %s %d is outside %d..%d; %d is used", Key::Key(key).c_str(),
                    *value, rule.low, rule.high, fixed);
            *value = fixed;
            server.OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, key, fixed);
        }
    }
}
