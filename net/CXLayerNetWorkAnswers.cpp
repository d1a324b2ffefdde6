// The answers of the game server applied to the game: the user info, the
// ranking, the server clock, and the three text files.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "data/CXTokenizer.h"
#include "net/CXGameServer.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetAnswers.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"
#include "render/CXSystemInitial.h"
#include "save/XServerInfoString.h"
#include "ui/CXRenderDownload.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTitleUI.h"

namespace {

constexpr int kRankingColumns = 6;  // id, hero, pet, nickname, stage, score
constexpr int kHeartMax = CXGameServer::ID_HEART_MAX;
constexpr int kHeartSeconds = CXGameServer::ID_HEART_SECONDS;

// Saturating int from 64 bits.
int clampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// A chosen hero or pet outside its list would index past the levels.
void checkIndex(std::int32_t& field, int count, const char* what) {
    if (field >= 0 && field < count) return;
    pf::log("Warning: CXLayerNetWork: server %s %d is outside 0..%d; 0 is used", what, field, count - 1);
    field = 0;
}

// The clock answer's "unixtime"; 0 (with one log line) when it is missing or not a positive time.
int serverTime(const XJsonAnswer& answer, const char* parser) {
    const std::string* text = answer.Find("unixtime");
    // A negative number is logged and returned as it is, so callers test for t <= 0 and not just
    // for 0.
    const int t = text ? CXTokenizer::ToInt(*text) : 0;
    if (t <= 0) pf::log("Warning: CXLayerNetWork::%s: no usable \"unixtime\"; nothing changed", parser);
    return t;
}

// Follow-up messages go through the game server, like those from the rest of the game, and not
// straight to SetMessage. Without a server they are dropped.
void send(int type, int key, int value) {
    if (CXGameServer* server = doors::GameServer()) server->OnSendMessage(type, key, value);
}

// Gives null, with a log line, when either the owner or its list does not exist. The three
// text-file handlers check for that before they write.
CXRenderDownload* downloadList() {
    CXSystemInitial* initial = doors::SystemInitial();
    CXRenderDownload* list = initial ? initial->m_pRenderDownload : nullptr;
    if (!list) pf::log("Warning: CXLayerNetWork: no cross-promotion list; the text answer is dropped");
    return list;
}

}  // namespace

void CXLayerNetWork::OnGetFinished(int type, const pf::HttpResponse* response) {
    // Updates are fire-and-forget: neither their answer nor their failure is read.
    if (type == CXGameServer::ID_USERINFO_UPDATE) return;
    // Taken from the response because the text cannot tell: it is empty both after a failure and
    // for an empty body. An empty but successful answer must still lower the count below.
    const bool answered = response && response->success;
    const std::string text = GetResponseData(response);
    switch (type) {
        case CXGameServer::ID_USERID_CREATE: OnGetFinishedUserID(text); break;
        case CXGameServer::ID_USERINFO_DOWNLOAD_ALL: OnGetFinishedUerInfo(text); break;
        case CXGameServer::ID_RANKING_DOWNLOAD: OnGetFinishedRanking(text); break;
        case CXGameServer::ID_MYRANKING_DOWNLOAD: OnGetFinishedMyRanking(text); break;
        // The two clock pairs share a handler each and pass the type along, because the same kind
        // of answer either starts a timer or is measured against one.
        case CXGameServer::ID_SEND_UNIXTIME:
        case CXGameServer::ID_GET_UNIXTIME: OnGetFinishedUnixTime(type, text); break;
        case CXGameServer::ID_SEND_POINTTIME:
        case CXGameServer::ID_GET_POINTTIME: OnGetFinishedPointTime(type, text); break;
        case CXGameServer::ID_ADV_DOWNLOAD: OnGetFinishedAdv(text); break;
        case CXGameServer::ID_GAME_UPDATE: OnGetFinishedGameUpdate(text); break;
        case CXGameServer::ID_SHOP_UPDATE: OnGetFinishedShopUpdate(text); break;
        default: break;
    }
    // Every answer that arrived ends its wait, whatever it held; a failure
    // already set the count to 0.
    if (answered && IsCounted(type)) LowerLoading();
}

void CXLayerNetWork::OnGetFinishedUserID(const std::string& text) {
    // The body's content is not examined: any non-empty answer counts as a created id and lets the
    // title go on to the nickname.
    if (text.empty()) {
        pf::log("CXLayerNetWork::OnGetFinishedUserID Failed. ");
        return;
    }
    if (CXRenderTitleUI* title = doors::TitleUI()) title->UpdateNickName();
}

void CXLayerNetWork::OnGetFinishedUerInfo(const std::string& text) {
    if (text.empty()) {
        pf::log("CXLayerNetWork::OnGetFinishedUerInfo Failed. ");
        return;
    }
    const XJsonAnswer answer = CXNetAnswers::ParseJson(text);
    if (answer.m_iKind != XJsonAnswer::ID_ITEMS) {
        OnJsonFailure(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, answer.m_iKind == XJsonAnswer::ID_NOT_JSON,
                      "OnDownloadUserInfo");
        return;
    }
    CXGameServer* server = doors::GameServer();
    if (!server) return;
    pf::log("XServerInfoString::ID_STRING_MAX (%d %d) \n", answer.m_iCount, XServerInfoString::ID_STRING_MAX);
    XUserInfo& info = server->m_XUserInfo;
    // Comes after the format checks, so a failed or malformed answer leaves the old block as it
    // was. From here, any key the answer lacks ends up as 0 or as empty text. This needs XUserInfo
    // to remain plain data: a std::string member, for example, would be destroyed by the memset.
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    for (int k = 0; k < XServerInfoString::ID_STRING_MAX; ++k) {
        const std::string* value = answer.Find(XServerInfoString::Key(k));
        if (!value) continue;
        // One byte less than the field, which leaves room for the terminating zero.
        const std::string cut = CXNetAnswers::CutText(*value, XUserInfo::ID_TEXT_SIZE - 1);
        // The two text keys are picked out first, and the others go through GetKeyValue, where
        // null means the key has no number field and is skipped. Numbers are parsed from the uncut
        // value.
        if (k == XServerInfoString::ID_USERID)
            XUserInfo::CopyText(info.m_szUserID, cut);
        else if (k == XServerInfoString::ID_MYNICKNAME)
            XUserInfo::CopyText(info.m_szMyNickName, cut);
        else if (std::int32_t* field = info.GetKeyValue(k))
            *field = CXTokenizer::ToInt(*value);
    }
    // Done after the loop, on the final values. With a count of 5, for instance, 0 to 4 pass,
    // while 5 or -1 becomes 0.
    checkIndex(info.m_iMyCharacter, XUserInfo::ID_CHARACTER_MAX, "hero");
    checkIndex(info.m_iMyPet, XUserInfo::ID_PET_MAX, "pet");
}

void CXLayerNetWork::OnGetFinishedRanking(const std::string& text) {
    if (text.empty()) return;
    const XJsonAnswer answer = CXNetAnswers::ParseJson(text);
    if (answer.m_iKind != XJsonAnswer::ID_ITEMS) {
        OnJsonFailure(CXGameServer::ID_RANKING_DOWNLOAD, answer.m_iKind == XJsonAnswer::ID_NOT_JSON,
                      "OnDownloadRanking");
        return;
    }
    // Copied once before the loop for the comparison with each row's id. It is empty without a
    // server, which is why a row with an empty id is ruled out separately below.
    const std::string me = doors::GameServer() ? doors::GameServer()->m_XUserInfo.m_szUserID : "";
    // Cleared once the answer has proved usable, so a failed download leaves the previous ranking
    // in place.
    m_vecRanking.clear();
    // The answer is one flat run of items named a0, a1, a2 and so on, six to a row. The cap is
    // therefore 500 * 6 = 3000 items, which also bounds the loop if the answer claims more.
    const int items = std::min(answer.m_iCount, ID_RANKING_COUNT * kRankingColumns);
    if (items < answer.m_iCount)
        pf::log("Warning: CXLayerNetWork::OnDownloadRanking: %d items; the first %d rows are kept", answer.m_iCount,
                ID_RANKING_COUNT);
    std::string column[kRankingColumns];
    for (int i = 0; i < items; ++i) {
        const std::string* value = answer.Find("a" + std::to_string(i));
        // A missing item becomes empty text and still takes its column, so the values after it do
        // not shift into the wrong fields.
        column[i % kRankingColumns] = value ? CXNetAnswers::CutText(*value, XUserInfo::ID_TEXT_SIZE - 1) : "";
        pf::log("%d.) %s \n", i, column[i % kRankingColumns].c_str());
        // A row is added when its sixth column is filled. With 14 items, a0 to a11 give two rows,
        // and a12 and a13 are dropped as an incomplete third.
        if (i % kRankingColumns != kRankingColumns - 1) continue;
        XRankingRow& row = m_vecRanking.emplace_back();
        // The place comes from the position and not from the answer: the second row ends at i =
        // 11, and 11 / 6 + 1 = 2. The server's order is thus the ranking order.
        row.m_iRank = i / kRankingColumns + 1;
        row.m_strUserID = column[0];
        row.m_iCharacter = CXTokenizer::ToInt(column[1]);
        row.m_iPet = CXTokenizer::ToInt(column[2]);
        row.m_strNickName = column[3];
        row.m_iStage = CXTokenizer::ToInt(column[4]);
        row.m_iScore = CXTokenizer::ToInt(column[5]);
        row.m_bMe = !row.m_strUserID.empty() && row.m_strUserID == me;
        for (std::string& c : column) c.clear();
    }
    ++m_iRankingVersion;
    // The player's own place is asked for after a list was accepted; a refused or empty ranking
    // answer returns earlier and does not ask.
    send(CXGameServer::ID_MYRANKING_DOWNLOAD, 0, 0);
}

void CXLayerNetWork::OnGetFinishedMyRanking(const std::string& text) {
    if (text.empty()) return;
    const XJsonAnswer answer = CXNetAnswers::ParseJson(text);
    if (answer.m_iKind != XJsonAnswer::ID_ITEMS) {
        OnJsonFailure(CXGameServer::ID_MYRANKING_DOWNLOAD, answer.m_iKind == XJsonAnswer::ID_NOT_JSON,
                      "OnDownloadMyRanking");
        return;
    }
    CXGameServer* server = doors::GameServer();
    const std::string* value = answer.Find("MyRanking");
    if (!server || !value) return;
    // The answer's number is turned into a 1-based place, so 0 becomes 1. Adding in 64 bits and
    // clamping keeps the largest int where it is instead of overflowing.
    const int place = clampInt(std::int64_t{CXTokenizer::ToInt(*value)} + 1);
    server->m_XUserInfo.m_iMyRanking = place;
    pf::log("MyRanking %d.) %d \n", place, place);
    // The rows have not changed, but the shop rebuilds its list when this number moves, and so
    // picks up the new place.
    ++m_iRankingVersion;
}

// Gathers the ways a clock answer can fail, so both handlers need a single test. The empty case
// shows nothing here, because GetResponseData has already dealt with a failed connection.
int CXLayerNetWork::ClockAnswer(int type, const std::string& text, const char* parser) {
    if (text.empty()) return 0;
    const XJsonAnswer answer = CXNetAnswers::ParseJson(text);
    if (answer.m_iKind != XJsonAnswer::ID_ITEMS) {
        OnJsonFailure(type, answer.m_iKind == XJsonAnswer::ID_NOT_JSON, parser);
        return 0;
    }
    return serverTime(answer, parser);
}

void CXLayerNetWork::OnGetFinishedUnixTime(int type, const std::string& text) {
    const bool start = type == CXGameServer::ID_SEND_UNIXTIME;
    CXGameServer* server = doors::GameServer();
    // Read before the server is checked, so a malformed answer is still reported when there is no
    // game server.
    const int t = ClockAnswer(type, text, start ? "OnDownloadUnixTimeSend" : "OnDownloadUnixTime");
    if (!server || t <= 0) return;
    // The clock answers carry Unix seconds (the day-stamp answers do not).
    server->m_iServerClockAhead = t - pf::Director::get().clock().now();
    XUserInfo& info = server->m_XUserInfo;
    if (start) {
        // A timer that is already running keeps its start, or each new start message would push
        // the next heart further away. The stored time is uploaded either way.
        if (info.m_iHeartTime == 0) info.m_iHeartTime = t;
        send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEARTTIME, info.m_iHeartTime);
        return;
    }
    // Full hearts or a time of 0, which stands for a stopped timer, leave nothing to refill.
    if (info.m_iHeart >= kHeartMax || info.m_iHeartTime == 0) return;
    // 64 bits: a server time far from the stored one must not overflow the span.
    const std::int64_t elapsed = std::int64_t{t} - info.m_iHeartTime;
    // A negative span, from a server time before the stored one, fails this test too and changes
    // nothing.
    if (elapsed >= kHeartSeconds) {
        // Whole periods become hearts and the rest carries over. If a heart took 600 seconds and
        // 1330 had passed, 1330 / 600 adds 2 hearts, and the new start is t - 130, so the 130
        // seconds already waited still count towards the next one.
        info.m_iHeart = clampInt(std::int64_t{info.m_iHeart} + elapsed / kHeartSeconds);
        pf::log("iHeart %d, iExceedTime %lld \n", info.m_iHeart, static_cast<long long>(elapsed));
        if (info.m_iHeart < kHeartMax) {
            info.m_iHeartTime = t - static_cast<int>(elapsed % kHeartSeconds);
        } else {
            // The surplus is discarded and the timer is stopped. It stays at 0 until a later start
            // answer sets it again.
            info.m_iHeart = kHeartMax;
            info.m_iHeartTime = 0;
        }
        pf::log("iHeart Time %d \n", info.m_iHeartTime);
        // An update message carries one key, so the time and the hearts need one each. Both are
        // sent after the block holds its final values.
        send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEARTTIME, info.m_iHeartTime);
        send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_HEART, info.m_iHeart);
    }
    // The shop may ask again.
    if (CXRenderShopUI* shop = doors::ShopUI()) shop->m_bHeartRequested = 0;
}

void CXLayerNetWork::OnGetFinishedPointTime(int type, const std::string& text) {
    const bool stamp = type == CXGameServer::ID_SEND_POINTTIME;
    CXGameServer* server = doors::GameServer();
    const int t = ClockAnswer(type, text, stamp ? "OnDownloadPointTimeSend" : "OnDownloadPointTime");
    if (!server || t <= 0) return;
    XUserInfo& info = server->m_XUserInfo;
    if (stamp) {
        // As with the heart timer, the first stamp is kept. A later start message cannot move it
        // and thereby put off the daily gem.
        if (info.m_iPointTime == 0) info.m_iPointTime = t;
        pf::log("OnDownloadPointTimeSend %d %d \n", info.m_iPointTime, t);
        send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_POINTTIME, info.m_iPointTime);
        return;
    }
    pf::log("OnDownloadPointTime %d %d \n", info.m_iPointTime, t);
    // The stamp has to be later than the stored one. With 20 stored, an answer of 20 or 19 gives
    // nothing, 21 gives one gem, and 25 also gives just one, because missed days are not added up.
    if (info.m_iPointTime == 0 || info.m_iPointTime >= t) return;
    pf::log("CXGameServer::OnPointTimeGet 일일 보상 추가 ");
    // Moving the stamp along with the gem makes the reward single: a second answer with the same
    // stamp stops at the test above.
    info.m_iPointTime = t;
    info.m_iDiamond = clampInt(std::int64_t{info.m_iDiamond} + 1);
    send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_POINTTIME, info.m_iPointTime);
    send(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, info.m_iDiamond);
    // The gem is granted and uploaded with or without a shop; the notice is raised when there is
    // one to show it.
    if (doors::ShopUI()) server->m_XShopNotice.m_bShowDailyBonus = 1;
}

void CXLayerNetWork::OnGetFinishedAdv(const std::string& text) {
    if (text.empty()) return;
    pf::log("#start \n");
    const std::optional<CXNetAnswers::XAdvRecord> record = CXNetAnswers::ParseAdv(text);
    pf::log("#end \n");
    // An incomplete record ends here, before the list is touched, so the four fields are replaced
    // together and links from one record never stand beside the text of another.
    if (!record) {
        pf::log("Warning: CXLayerNetWork::OnGetFinishedAdv: no complete record");
        return;
    }
    pf::log("iOS: %s \n", record->m_strIOS.c_str());
    pf::log("AOS: %s \n", record->m_strAOS.c_str());
    pf::log("Text: %s \n", record->m_strAdvText.c_str());
    CXRenderDownload* list = downloadList();
    if (!list) return;
    list->m_strIOS = record->m_strIOS;
    list->m_strAOS = record->m_strAOS;
    list->m_strAdvText = record->m_strAdvText;
    list->m_strAdvLines = record->m_strAdvLines;
}

void CXLayerNetWork::OnGetFinishedGameUpdate(const std::string& text) {
    if (text.empty()) return;
    // Unlike the promotion record, this result has no failed state: any non-empty answer replaces
    // both stored versions once the list exists.
    const CXNetAnswers::XGameVersion version = CXNetAnswers::ParseGameVersion(text);
    pf::log("Game Version iOS: %s \n", version.m_strVersionIOS.c_str());
    pf::log("Game Version AOS: %s \n", version.m_strVersionAOS.c_str());
    CXRenderDownload* list = downloadList();
    if (!list) return;
    list->m_strVersionIOS = version.m_strVersionIOS;
    list->m_strVersionAOS = version.m_strVersionAOS;
}

void CXLayerNetWork::OnGetFinishedShopUpdate(const std::string& text) {
    if (text.empty()) return;
    // Passed on as the parser returns it. An empty answer has already returned, so a failed
    // download leaves the earlier flag standing.
    const int flag = CXNetAnswers::ParseSaleFlag(text);
    pf::log("Game Off Sale: (%d) == %d \n", flag, flag);
    if (CXRenderDownload* list = downloadList()) list->m_iOffSale = flag;
}
