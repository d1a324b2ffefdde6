#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/PVRTVec.h"
#include "save/XUserInfo.h"

class CXLayerNetWork;

// Where a run resumes after a continue: the hero's spawner takes the flag
// and, when a checkpoint was reached, its position.
struct XRegen {
    int m_bRegen = 0;
    PVRTVec3 m_vPos;  // design pixels; (0, 0, 0) = no checkpoint reached
};

// What the game server asks the shop screen to show. Set only while the shop
// UI exists; the shop takes the flags into its own popups and clears them.
struct XShopNotice {
    int m_bShowDailyBonus = 0;
    int m_bShowMessage = 0;
    std::string m_strMessage;
};

// The one place through which the player's persistent data is read and
// changed. Every change is a numbered message: in single-player mode it is
// carried out here against the progress file; in online mode it goes to the
// HTTP layer (the main layer's child with tag 105) or, without one, nowhere.
class CXGameServer {
public:
    enum {
        ID_MODE_ONLINE = 0,
        ID_MODE_SINGLE = 1,
    };
    // Message types of OnSendMessage.
    enum {
        ID_USERID_CREATE = 1,
        ID_USERINFO_DOWNLOAD_ALL = 2,
        ID_USERINFO_UPDATE = 3,
        ID_RANKING_DOWNLOAD = 4,
        ID_MYRANKING_DOWNLOAD = 5,
        ID_SEND_UNIXTIME = 6,
        ID_GET_UNIXTIME = 7,
        ID_SEND_POINTTIME = 8,
        ID_GET_POINTTIME = 9,
        ID_ADV_DOWNLOAD = 13,
        ID_GAME_UPDATE = 14,
        ID_SHOP_UPDATE = 15,
    };
    // Result types of OnSendMessageGameResultValue.
    enum {
        ID_RESULT_DIAMOND = 1,
        ID_RESULT_GOLD = 2,
        ID_RESULT_HISCORE = 7,
        ID_RESULT_HISTAGE = 8,
    };
    static constexpr int ID_HEART_MAX = 5;
    static constexpr int ID_HEART_SECONDS = 600;  // real time per refilled heart
    static constexpr int ID_GAME_CONTINUE = 3;    // continues per run
    static constexpr int ID_BOOST_MAX = 6;
    static constexpr int ID_REWARD_MAX = 4;

    // The HTTP layer under the game's main layer, or nullptr.
    static CXLayerNetWork* GetNetWork();

    void OnSendMessage(int type, int key, int value);
    // Text values (the nickname, key 12); single-player mode stores no text.
    void OnSendMessage(int type, int key, const std::string& text);
    // The single-player step of a message.
    void SetMessage(int type, int key, int value, const std::string& text);

    // End-of-run bookings, each sent as a message 3 (types ID_RESULT_*).
    void OnSendMessageGameResultValue(int type, int value);
    // The host finished the purchase of store item `item` (item mod 5 is the pack).
    void OnBuyInApps(int item);

    bool IsMode(int mode) const { return m_iMode == mode; }
    // A new shop visit: the run state back to its start values.
    void Reset();
    void ResetGameContinue() { m_iGameContinue = ID_GAME_CONTINUE; }

    // The local clock steps of messages 6 to 9; the argument is not used.
    void OnUnixTimeSend(int);
    void OnUnixTimeGet(int);
    void OnPointTimeSend(int);
    void OnPointTimeGet(int);
    // The local day of the year (0-based) and years since 1900; a null
    // pointer is skipped, nothing is written when the local time is unknown.
    static void GetYDay(int* yday, int* year);

    XUserInfo m_XUserInfo;
    // [0] the run's score, [1] the run's gold; written by the battle.
    float m_pResultValue[2] = {};
    int m_iMode = ID_MODE_SINGLE;
    // Seconds the game server's clock runs ahead of this device's (negative:
    // behind), from its last clock answer; 0 until one came. Online, the
    // shop's heart timer counts on the server's clock, which stamped the
    // heart time, so a device clock set wrong neither hides a due heart nor
    // asks for one again and again.
    std::int64_t m_iServerClockAhead = 0;
    // The current Unix time as the game server counts it: this device's
    // clock in single-player mode, moved by m_iServerClockAhead online.
    std::int64_t ServerNow() const;

    // Run state, shared by the shop and the battle.
    float m_fSaveHP = 0.0f;  // the hero's hit points carried to the next life; 0 = full
    int m_nSaveGauge = 0;
    int m_iStage = 0;        // 0-based stage being played
    int m_bBoostItem[ID_BOOST_MAX] = {};
    int m_iGameContinue = ID_GAME_CONTINUE;
    float m_fGoldPet = 0.0f;  // gold the gold pet earned in this run
    XRegen m_XRegen;

    // Per one-time reward: granted, currency not yet credited. Memory only.
    int m_bGameRewardType[ID_REWARD_MAX] = {};

    XShopNotice m_XShopNotice;

private:
    // Copies the live fields of `keys` into the progress record and saves it once.
    void SaveKeys(std::initializer_list<int> keys);
    // The shop screen is up, so XShopNotice will be seen.
    static bool HasShopUI();
    // Hands a message to the HTTP layer when there is one.
    static void PassToNetWork(int type, int key, int value, const std::string& text);
};
