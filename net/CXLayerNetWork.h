#pragma once

#include <set>
#include <string>
#include <vector>

#include "net/CXNetSettings.h"
#include "platform/Node.h"

namespace pf {
struct HttpResponse;
}

// One row of the last ranking the server sent, for the shop's list.
struct XRankingRow {
    int m_iRank = 0;  // place, 1-based
    std::string m_strUserID;
    int m_iCharacter = 0;
    int m_iPet = 0;
    std::string m_strNickName;
    int m_iStage = 0;
    int m_iScore = 0;
    int m_bMe = 0;  // the row's id is the live user id
};

// The online layer under the game's main layer (tag 105): turns game-server
// messages into GET requests to the game server and applies the answers on
// the main thread. Requests never block a frame: the engine's HTTP service
// delivers answers from its per-frame poll. Each request holds a reference
// on the layer until its answer ran (or the service dropped it), so a layer
// taken off the main layer meanwhile is still alive for its answers.
class CXLayerNetWork : public pf::Layer {
public:
    static constexpr int ID_TAG = 105;
    static constexpr int ID_RANKING_COUNT = 500;  // rows asked for, and the most rows kept
    static constexpr const char* kRequestTag = "db response";

    CXLayerNetWork();

    // Right after the layer is attached: the user info (message 2 through
    // the game server), then the device id into the user-id file.
    void Initialize();
    virtual void OnSendMessage(int type, int key, int value);
    virtual void OnSendMessage(int type, int key, const std::string& text);
    // Builds and sends the request of `type`; any other type sends nothing.
    void SetMessage(int type, int key, int value, const std::string& text);
    // A new view: no requests waited for, no alert shown yet.
    void ResetEnable();
    // After the connection alert nothing is waited for any more.
    void ResetLoading();
    // A user-info download is out: the live block is about to be replaced by its answer.
    bool UserInfoPending() const { return m_nUserInfoOut > 0; }

    // The server's folder of data files (promotion list and picture, versions), or empty without a server.
    std::string GetDataFolder() const;
    // The full address of a request, or empty for a type that sends nothing.
    std::string GetAddress(int type, int key, int value, const std::string& text) const;
    // The answer's body, or empty after a failure (which resets the loading
    // count and shows the connection alert once per view outside
    // single-player mode).
    std::string GetResponseData(const pf::HttpResponse* response);

    // One handler per answer; `type` is the request's message number.
    void OnGetFinished(int type, const pf::HttpResponse* response);
    void OnGetFinishedUserID(const std::string& text);
    void OnGetFinishedUerInfo(const std::string& text);
    void OnGetFinishedRanking(const std::string& text);
    void OnGetFinishedMyRanking(const std::string& text);
    void OnGetFinishedUnixTime(int type, const std::string& text);
    void OnGetFinishedPointTime(int type, const std::string& text);
    // A clock answer's time (Unix seconds or a day stamp, by type); 0 when
    // empty, refused (its failure shown) or without a usable time.
    int ClockAnswer(int type, const std::string& text, const char* parser);
    void OnGetFinishedAdv(const std::string& text);
    void OnGetFinishedGameUpdate(const std::string& text);
    void OnGetFinishedShopUpdate(const std::string& text);

    // Percent-encoding of a query value: every byte but A-Z a-z 0-9 - . _ ~.
    static std::string UrlEncode(const std::string& text);

    int m_iRankingCount = ID_RANKING_COUNT;
    int m_iLoading = 0;
    int m_bNetAlert = 0;
    XNetSettings m_XSettings;
    // The last ranking, in place order (at most ID_RANKING_COUNT rows), and
    // the count of rankings received: the shop rebuilds its list when it changes.
    std::vector<XRankingRow> m_vecRanking;
    int m_iRankingVersion = 0;

protected:
    ~CXLayerNetWork() override = default;

private:
    struct XHeldMessage {
        int type, key, value;
        std::string text;
    };
    // Types whose answer the screens wait for.
    static bool IsCounted(int type);
    // The clock answers change fields of the live block that a user-info
    // answer replaces whole: while a download is out they wait for it, or
    // an older download arriving after them would undo a refill or the daily gem.
    static bool WaitsForUserInfo(int type);
    // Sends the held clock requests once no user-info download is out.
    void SendHeld();
    void LowerLoading();
    // The engine's message box, at most once per text and view.
    void ShowMessage(const std::string& message, const std::string& title);
    // A JSON answer that did not bring items: the boxes of the two failures.
    void OnJsonFailure(int type, bool notJson, const char* parser);
    std::set<std::string> m_setShown;
    int m_nUserInfoOut = 0;                   // user-info downloads not yet answered
    std::vector<XHeldMessage> m_vecHeld;      // at most one of each clock type, in sending order
};
