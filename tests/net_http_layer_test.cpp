/*
 * Checks how the online layer turns numbered messages into HTTP requests and what the answers do
 * to the live save block, the wait counter, the dialogs and the shop. A message goes in through
 * the game server or the layer, the recording service keeps the request, the test answers it by
 * index, and poll() runs the callback that applies the answer. Requests stay in one growing list,
 * so a size taken before a send tells which entries that send caused. Live values and alert state
 * carry over between table rows unless a loop resets them.
 */
#include <climits>
#include <string>
#include <vector>

#include "app/CXSystems.h"
#include "app/CXViewEntry.h"
#include "host/CXGameInBilling.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "platform/services/Recording.h"
#include "platform_testing.h"
#include "registry/CXDoors.h"
#include "save_testing.h"
#include "ui/CXRenderShopUI.h"
#include "ui/CXRenderTitleUI.h"

namespace {

constexpr const char* kBase = "http://127.0.0.1:8480/";
constexpr const char* kScriptsUrl = "http://127.0.0.1:8480/torvel/gameserver/rumbolax/";

// The online layer under the main layer, in online mode, over a recording
// HTTP service whose answers each test writes.
class HttpLayer : public savetest::GameFixture {
protected:
    // The director owns the recording service, so m_http is valid only as long as the service
    // stays installed there.
    void SetUp() override {
        GameFixture::SetUp();
        CXNetSettings::SetServerOverride(std::string(kBase));
        auto http = std::make_unique<pf::RecordingHttp>();
        m_http = http.get();
        pf::Director::get().services().http = std::move(http);
        attachNetWork(false);
        m_net = new CXLayerNetWork();
        m_layer->addChild(m_net, 0, CXLayerNetWork::ID_TAG);
        // addChild() holds its own reference; giving up the one from new leaves the parent as
        // owner and m_net as a borrowed pointer.
        m_net->release();
        server().m_iMode = CXGameServer::ID_MODE_ONLINE;
        files().m_pFileGameMoney->m_pData->SetUserID("dev-1");
    }
    void TearDown() override {
        CXNetSettings::SetServerOverride(std::nullopt);
        GameFixture::TearDown();
    }

    // Sends `type` and answers it with `response`; the answer's callback runs.
    void roundTrip(int type, pf::HttpResponse response) {
        // The size before the send is the index the new request gets; requests triggered by its
        // answer come after it. A failed ASSERT here leaves this helper but not the calling test.
        const size_t index = m_http->requests.size();
        server().OnSendMessage(type, 0, 0);
        ASSERT_EQ(m_http->requests.size(), index + 1);
        ASSERT_TRUE(m_http->complete(index, std::move(response)));
        m_http->poll();
    }
    static pf::HttpResponse ok(const std::string& body) { return {true, 200, body}; }
    static pf::HttpResponse failed(int status) { return {false, status, ""}; }

    std::vector<std::string> urls(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < m_http->requests.size(); ++i) out.push_back(m_http->requests[i].url);
        return out;
    }

    pf::RecordingHttp* m_http = nullptr;
    CXLayerNetWork* m_net = nullptr;
};

TEST_F(HttpLayer, EveryMessageGoesToItsAddressWithEncodedValues) {
    // Encoding works byte by byte: the two-byte UTF-8 letter becomes %C3%BC, and the space becomes
    // %20 rather than a plus sign.
    files().m_pFileGameMoney->m_pData->SetUserID("a b&c/\xC3\xBC");
    const std::string id = "UserID=a%20b%26c%2F%C3%BC";
    const std::string data = std::string(kBase) + "torvel/ad/rumbolax/";
    struct Case {
        int type, key, value;
        const char* text;  // nullptr: a number
        std::string url;   // empty: nothing is sent
        bool counted;
    };
    // An empty text for type 3 takes the numeric address with Value=0. Types 6 and 7 share one
    // address, as do 8 and 9: they differ in what is done with the answer, not in what is asked.
    const Case cases[] = {
        {1, 0, 0, nullptr, kScriptsUrl + std::string("createUserID.php?") + id, true},
        {3, 2, -250, nullptr, kScriptsUrl + std::string("updateUserInfo.php?") + id + "&Info=2&Value=-250", false},
        {3, 12, 0, "Ha na=1&x", kScriptsUrl + std::string("updateUserInfoString.php?") + id + "&Info=12&Value=Ha%20na%3D1%26x", false},
        {3, 12, 0, "", kScriptsUrl + std::string("updateUserInfo.php?") + id + "&Info=12&Value=0", false},
        {4, 0, 0, nullptr, kScriptsUrl + std::string("RankingDownload.php?Value=500"), true},
        {5, 0, 0, nullptr, kScriptsUrl + std::string("MyRankingDownload.php?") + id, true},
        {6, 0, 0, nullptr, kScriptsUrl + std::string("GetUnixTime.php?"), true},
        {7, 0, 0, nullptr, kScriptsUrl + std::string("GetUnixTime.php?"), true},
        {8, 0, 0, nullptr, kScriptsUrl + std::string("GetPointTime.php?"), true},
        {9, 0, 0, nullptr, kScriptsUrl + std::string("GetPointTime.php?"), true},
        {13, 0, 0, nullptr, data + "adv_96.txt", false},
        {14, 0, 0, nullptr, data + "game_update.txt", false},
        {15, 0, 0, nullptr, data + "shop_update.txt", false},
        // Last: an unanswered user-info download holds back the clock requests.
        {2, 0, 0, nullptr, kScriptsUrl + std::string("downloadUserInfo.php?") + id, true},
        {10, 0, 0, nullptr, "", false},
        {16, 0, 0, nullptr, "", false},
        {-1, 0, 0, nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const size_t before = m_http->requests.size();
        // No request is answered in this test, so the counter keeps rising from row to row and the
        // check is on the difference.
        const int loading = m_net->m_iLoading;
        if (c.text)
            m_net->OnSendMessage(c.type, c.key, std::string(c.text));
        else
            m_net->OnSendMessage(c.type, c.key, c.value);
        if (c.url.empty()) {
            EXPECT_EQ(m_http->requests.size(), before);
            continue;
        }
        ASSERT_EQ(m_http->requests.size(), before + 1);
        EXPECT_EQ(m_http->requests.back().url, c.url);
        EXPECT_EQ(m_http->requests.back().tag, "db response");
        EXPECT_EQ(m_net->m_iLoading, loading + (c.counted ? 1 : 0));
    }
}

TEST_F(HttpLayer, UserInfoAnswersFillTheLiveBlock) {
    const std::string longID(1000, 'x');
    // 21 three-byte characters: 63 bytes, then one more that must not be cut in half.
    std::string nick;
    for (int i = 0; i < 22; ++i) nick += "\xEA\xB0\x80";
    struct Case {
        const char* name;
        std::string body;
        int gold, gems, heroLevel, hero;
        std::string id, nick;
    };
    // An answer replaces the former values, and a number that is missing or not sent as a JSON
    // string ends up as 0: the first row's gold of 250 is gone after the second. Reading stops at
    // the first non-digit, so 12abc gives 12. A character of 99 or a pet of -1 falls back to 0,
    // while character 7 is kept.
    const Case cases[] = {
        {"only gold", R"({"Gold":"250"})", 250, 0, 0, 0, "", ""},
        {"gold as a number", R"({"Gold":250,"Diamond":"7"})", 0, 7, 0, 0, "", ""},
        {"leading digits", R"({"Gold":"12abc","CharactorAP2":"3"})", 12, 0, 3, 0, "", ""},
        {"oversized numbers saturate", R"({"Gold":"99999999999","Diamond":"-99999999999"})", INT_MAX, INT_MIN, 0, 0, "", ""},
        {"texts are cut", R"({"UserID":")" + longID + R"(","MyNickName":")" + nick + R"("})", 0, 0, 0, 0,
         std::string(63, 'x'), nick.substr(0, 63)},
        {"a hero past the list", R"({"MyCharacter":"99","MyPet":"-1"})", 0, 0, 0, 0, "", ""},
        {"hero in the list", R"({"MyCharacter":"7"})", 0, 0, 0, 7, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roundTrip(2, ok(c.body));
        EXPECT_EQ(live().m_iGold, c.gold);
        EXPECT_EQ(live().m_iDiamond, c.gems);
        EXPECT_EQ(live().m_iHeart, 0);
        // The key counts from 1 and the array from 0, so CharactorAP2 lands in entry 1.
        EXPECT_EQ(live().m_XCharactorLevel[1].iAPLV, c.heroLevel);
        EXPECT_EQ(live().m_iMyCharacter, c.hero);
        EXPECT_EQ(live().m_iMyPet, 0);
        EXPECT_EQ(std::string(live().m_szUserID), c.id);
        EXPECT_EQ(std::string(live().m_szMyNickName), c.nick);
        EXPECT_EQ(m_net->m_iLoading, 0);
    }
    EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(HttpLayer, BadAnswersShowTheirBoxOncePerViewAndEndTheWait) {
    struct Case {
        const char* name;
        int type;
        pf::HttpResponse response;
        const char* title;  // nullptr: no box
        std::string message;
    };
    const std::string account = "Your account is not valid. Your ID is \ndev-1\nPlease Contact us. \n";
    // A failed request gives the NETWORK box whether or not it has a status. A body that does not
    // parse gives the account box, and 5000 open brackets must end there too instead of exhausting
    // the stack. JSON that parses but holds nothing usable gives an alert naming the handler, and
    // an empty body gives no box.
    const Case cases[] = {
        {"500", 4, failed(500), "NETWORK",
         "Your internet connection is unstable. \nSingle-player mode is ready \nfor the game."},
        {"timeout or refused", 7, failed(0), "NETWORK",
         "Your internet connection is unstable. \nSingle-player mode is ready \nfor the game."},
        {"not JSON", 4, ok("<html>oops</html>"), "Error", account},
        {"deeply nested", 5, ok(std::string(5000, '[')), "Error", account},
        {"empty JSON", 4, ok("{}"), "Alert", "Internet Needed. OnDownloadRanking"},
        {"JSON array", 9, ok("[1,2]"), "Alert", "Internet Needed. OnDownloadPointTime"},
        {"empty user info", 2, ok("{}"), "Alert", "Internet Needed. OnDownloadUserInfo"},
        {"clock without items", 6, ok("{}"), "Alert", "Internet Needed. OnDownloadUnixTimeSend"},
        {"empty body", 4, ok(""), nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs->messages.clear();
        // Starts a new view: the box may appear again and the wait counter is cleared, or
        // unanswered requests of earlier rows would still be counted.
        m_net->ResetEnable();
        server().OnSendMessage(4, 0, 0);  // a second request still waited for
        // The extra ranking request stays open, since roundTrip() answers the one it sends itself.
        // With successful answers the counter goes 1, 2, 1, 2, 1; a failure takes it to 0.
        roundTrip(c.type, c.response);
        roundTrip(c.type, c.response);  // the same failure again in this view
        if (c.title) {
            ASSERT_EQ(m_dialogs->messages.size(), 1u);
            EXPECT_EQ(m_dialogs->messages[0].title, c.title);
            EXPECT_NE(m_dialogs->messages[0].message.find(c.message), std::string::npos)
                << m_dialogs->messages[0].message;
        } else {
            EXPECT_TRUE(m_dialogs->messages.empty());
        }
        // A failure ends every wait; an answer ends its own.
        EXPECT_EQ(m_net->m_iLoading, c.response.success ? 1 : 0);
        m_net->ResetEnable();
        roundTrip(c.type, c.response);
        EXPECT_EQ(m_dialogs->messages.size(), c.title ? 2u : 0u);  // a new view shows it again
    }
}

TEST_F(HttpLayer, ConnectionFailuresShowNothingInSinglePlayerMode) {
    server().m_iMode = CXGameServer::ID_MODE_SINGLE;
    m_net->OnSendMessage(14, 0, 0);
    m_net->OnSendMessage(13, 0, 0);
    m_http->complete(0, failed(0));
    m_http->complete(1, failed(503));
    m_http->poll();
    EXPECT_TRUE(m_dialogs->messages.empty());
    // The failure is still recorded in the flag although no box was shown.
    EXPECT_EQ(m_net->m_bNetAlert, 1);
    EXPECT_EQ(server().m_iMode, CXGameServer::ID_MODE_SINGLE);
}

// Shop visits send the user-info download and the clock requests together:
// a clock answer applied before the download's would be undone by it.
TEST_F(HttpLayer, ClockRequestsWaitForTheUserInfoDownloadOut) {
    const std::string pointTime = kScriptsUrl + std::string("GetPointTime.php?");
    server().OnSendMessage(2, 0, 0);
    server().OnSendMessage(9, 0, 0);
    server().OnSendMessage(8, 0, 0);
    server().OnSendMessage(9, 0, 0);  // asked again while held: still one
    ASSERT_EQ(m_http->requests.size(), 1u);
    // Held requests are not counted until they are sent, so just the download is waited for.
    EXPECT_EQ(m_net->m_iLoading, 1);
    ASSERT_TRUE(m_http->complete(0, ok(R"({"Diamond":"4","PointTime":"2023316"})")));
    m_http->poll();
    EXPECT_EQ(urls(1), (std::vector<std::string>{pointTime, pointTime}));
    EXPECT_EQ(m_net->m_iLoading, 2);
    ASSERT_TRUE(m_http->complete(1, ok(R"({"unixtime":"2023317"})")));
    ASSERT_TRUE(m_http->complete(2, ok(R"({"unixtime":"2023317"})")));
    m_http->poll();
    // The download brought 4 gems and day 2023316. The type 9 answer carries the next day, so it
    // adds one gem and moves the stored day to 2023317.
    EXPECT_EQ(live().m_iDiamond, 5);
    EXPECT_EQ(live().m_iPointTime, 2023317);
    EXPECT_EQ(m_net->m_iLoading, 0);

    // A failed download lets them go as well.
    const size_t before = m_http->requests.size();
    server().OnSendMessage(2, 0, 0);
    server().OnSendMessage(6, 0, 0);
    ASSERT_EQ(m_http->requests.size(), before + 1);
    ASSERT_TRUE(m_http->complete(before, failed(500)));
    m_http->poll();
    EXPECT_EQ(urls(before + 1), std::vector<std::string>{kScriptsUrl + std::string("GetUnixTime.php?")});
}

TEST_F(HttpLayer, UpdatesAreFireAndForgetEvenWhenTheyFail) {
    server().OnSendMessage(3, 2, 40);
    server().OnSendMessage(2, 0, 0);
    m_http->complete(0, failed(500));
    m_http->poll();
    // A failed ranking request would show a box and take the counter to 0; a failed upload must do
    // neither.
    EXPECT_TRUE(m_dialogs->messages.empty());
    EXPECT_EQ(m_net->m_bNetAlert, 0);
    EXPECT_EQ(m_net->m_iLoading, 1);  // the user info is still waited for
}

TEST_F(HttpLayer, AnUnknownUserIsCreatedAndGetsTheStartOfTheDeviceIdAsNickname) {
    files().m_pFileGameMoney->m_pData->SetUserID("0123456789abcdef");
    m_systems = new CXSystems();
    m_systems->Create(SystemsSlot::TitleUI);
    // The body is not JSON although the request succeeded, and here the layer responds by creating
    // the user instead of showing the error box. The answer to that creation then triggers the
    // nickname upload under key 12, with the first eight characters of the id.
    roundTrip(2, ok("no such user"));
    ASSERT_EQ(m_http->requests.size(), 2u);
    EXPECT_EQ(m_http->requests[1].url, kScriptsUrl + std::string("createUserID.php?UserID=0123456789abcdef"));
    EXPECT_TRUE(m_dialogs->messages.empty());
    m_http->complete(1, ok("1"));
    m_http->poll();
    ASSERT_EQ(m_http->requests.size(), 3u);
    EXPECT_EQ(m_http->requests[2].url,
              kScriptsUrl + std::string("updateUserInfoString.php?UserID=0123456789abcdef&Info=12&Value=01234567"));
    EXPECT_EQ(m_net->m_iLoading, 0);
}

TEST_F(HttpLayer, RankingRowsComeInSixesAndAreCapped) {
    // Rows are matched against the id in the live block, while the request for the own place
    // carries the money file's id, dev-1. The two differ here, so a mix-up would show.
    std::strcpy(live().m_szUserID, "me");
    // Builds one flat object with keys a0, a1 and so on, six to a row: user id, character, pet,
    // nickname, stage, score. Numeric columns hold row times 10 plus column, so item 10 (row 1,
    // column 4) is 14. With 13 items the last one starts no third row.
    auto ranking = [](int items) {
        std::string body = "{";
        for (int i = 0; i < items; ++i) {
            const int col = i % 6;
            const std::string v = col == 0 ? (i == 6 ? "me" : "u" + std::to_string(i / 6))
                                 : col == 3 ? "nick" + std::to_string(i / 6)
                                            : std::to_string(i / 6 * 10 + col);
            body += (i ? "," : "") + std::string("\"a") + std::to_string(i) + "\":\"" + v + "\"";
        }
        return body + "}";
    };
    roundTrip(4, ok(ranking(13)));
    ASSERT_EQ(m_net->m_vecRanking.size(), 2u);
    const XRankingRow& second = m_net->m_vecRanking[1];
    EXPECT_EQ(second.m_iRank, 2);
    EXPECT_EQ(second.m_strUserID, "me");
    EXPECT_EQ(second.m_bMe, 1);
    EXPECT_EQ(m_net->m_vecRanking[0].m_bMe, 0);
    EXPECT_EQ(second.m_iCharacter, 11);
    EXPECT_EQ(second.m_iPet, 12);
    EXPECT_EQ(second.m_strNickName, "nick1");
    EXPECT_EQ(second.m_iStage, 14);
    EXPECT_EQ(second.m_iScore, 15);
    // The own place is asked for next.
    EXPECT_EQ(m_http->requests.back().url, kScriptsUrl + std::string("MyRankingDownload.php?UserID=dev-1"));
    EXPECT_EQ(m_net->m_iLoading, 1);

    // 600 rows are sent and 500 kept. The last id is u499 because the new list replaces the two
    // earlier rows; appended to them, it would end at u497.
    roundTrip(4, ok(ranking(600 * 6)));
    ASSERT_EQ(m_net->m_vecRanking.size(), 500u);
    EXPECT_EQ(m_net->m_vecRanking.back().m_iRank, 500);
    EXPECT_EQ(m_net->m_vecRanking.back().m_strUserID, "u499");
}

TEST_F(HttpLayer, OwnPlaceIsTheServersIndexPlusOne) {
    // The server counts from 0 and the stored place from 1. At the largest int the addition stops
    // there instead of overflowing, and an answer without the key leaves the 77 in place.
    const struct {
        const char* body;
        int place;
    } cases[] = {{R"({"MyRanking":"0"})", 1}, {R"({"MyRanking":"41"})", 42}, {R"({"MyRanking":"2147483647"})", INT_MAX},
                 {R"({"Other":"3"})", 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        live().m_iMyRanking = 77;
        roundTrip(5, ok(c.body));
        EXPECT_EQ(live().m_iMyRanking, c.place);
    }
}

TEST_F(HttpLayer, ServerClockRefillsHeartsAndGrantsTheDailyGem) {
    constexpr int T = 1700000000;
    struct Case {
        const char* name;
        int type, hearts, heartTime, pointTime, gems;
        std::string unixtime;
        int wantHearts, wantHeartTime, wantPointTime, wantGems;
        std::vector<std::string> sentValues;  // "key=value" of the message-3 uploads, in order
    };
    const std::string t = std::to_string(T);
    // A heart takes 600 seconds and five is full. From 3 hearts, 1799 seconds give two more; the
    // hearts are full, so the time becomes 0. From 2 hearts, 1500 seconds give two, and the 300
    // left over are kept as T - 300. Type 6 stamps the time if it is 0 and uploads it even if it
    // was already running. Type 8 stamps the day. Type 9 adds a gem when the stored day is
    // followed by a later one, but not on a first visit, where it is 0.
    const Case cases[] = {
        {"refill to full", 7, 3, T - 1799, 0, 0, t, 5, 0, 0, 0, {"4=0", "3=5"}},
        {"refill with carry", 7, 2, T - 1500, 0, 0, t, 4, T - 300, 0, 0, {"4=" + std::to_string(T - 300), "3=4"}},
        {"less than one interval", 7, 2, T - 599, 0, 0, t, 2, T - 599, 0, 0, {}},
        {"hearts full", 7, 5, T - 9999, 0, 0, t, 5, T - 9999, 0, 0, {}},
        {"timer start", 6, 2, 0, 0, 0, t, 2, T, 0, 0, {"4=" + t}},
        {"timer already running", 6, 2, 55, 0, 0, t, 2, 55, 0, 0, {"4=55"}},
        {"day stamp", 8, 5, 0, 0, 0, "2023317", 5, 0, 2023317, 0, {"6=2023317"}},
        {"daily gem", 9, 5, 0, 2023316, 4, "2023317", 5, 0, 2023317, 5, {"6=2023317", "1=5"}},
        {"same day", 9, 5, 0, 2023317, 4, "2023317", 5, 0, 2023317, 4, {}},
        {"first visit", 9, 5, 0, 0, 4, "2023317", 5, 0, 0, 4, {}},
        {"no time in the answer", 6, 2, 0, 0, 0, "", 2, 0, 0, 0, {}},
        {"negative time", 8, 5, 0, 0, 0, "-5", 5, 0, 0, 0, {}},
    };
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        live().m_iHeart = c.hearts;
        live().m_iHeartTime = c.heartTime;
        live().m_iPointTime = c.pointTime;
        live().m_iDiamond = c.gems;
        server().m_XShopNotice.m_bShowDailyBonus = 0;
        // One past the current size skips the clock request itself, so urls(before) lists just the
        // uploads its answer caused.
        const size_t before = m_http->requests.size() + 1;
        // The row without a time still sends a non-empty object, because an empty one would raise
        // an alert.
        roundTrip(c.type, ok(c.unixtime.empty() ? R"({"x":"1"})" : R"({"unixtime":")" + c.unixtime + "\"}"));
        EXPECT_EQ(live().m_iHeart, c.wantHearts);
        EXPECT_EQ(live().m_iHeartTime, c.wantHeartTime);
        EXPECT_EQ(live().m_iPointTime, c.wantPointTime);
        EXPECT_EQ(live().m_iDiamond, c.wantGems);
        std::vector<std::string> sent;
        for (const std::string& url : urls(before)) {
            // Cuts the address down to key and value: &Info=4&Value=0 becomes 4=0.
            const size_t info = url.find("&Info=");
            ASSERT_NE(info, std::string::npos) << url;
            std::string kv = url.substr(info + 6);
            kv.replace(kv.find("&Value="), 7, "=");
            sent.push_back(kv);
        }
        // The order is checked too: the heart time goes up before the hearts, and the day before
        // the gem.
        EXPECT_EQ(sent, c.sentValues);
        EXPECT_EQ(server().m_XShopNotice.m_bShowDailyBonus, c.wantGems > c.gems ? 1 : 0);
        EXPECT_EQ(m_net->m_iLoading, 0);
    }
}

TEST_F(HttpLayer, TheShopMayAskForHeartsAgainAfterARefillAnswer) {
    openShop();
    // As if the shop had asked already. 100 seconds are too few for a heart, but the answer still
    // has to clear the flag.
    doors::ShopUI()->m_bHeartRequested = 1;
    live().m_iHeart = 1;
    live().m_iHeartTime = 1000;
    roundTrip(7, ok(R"({"unixtime":"1100"})"));
    EXPECT_EQ(doors::ShopUI()->m_bHeartRequested, 0);
    EXPECT_EQ(live().m_iHeart, 1);
}

// The heart time is the server's stamp: online the shop's timer counts on the
// server's clock, whatever this device's says, and asks for no refill the
// server would refuse.
TEST_F(HttpLayer, OnlineTheShopsHeartTimerCountsOnTheServersClock) {
    openShop();
    CXRenderShopUI* shop = doors::ShopUI();
    CXViewEntry view;
    view.m_iViewID = CXViewEntry::ID_VIEW_SHOP;
    view.m_iState = CXViewEntry::ID_STATE_RUNNING;
    shop->SetView(&view);
    const long long device = pf::Director::get().clock().now();
    struct Case {
        const char* name;
        long long serverAhead;  // seconds the server's clock runs ahead of the device's
    };
    const Case cases[] = {{"server behind by two days", -200000}, {"server ahead by a day", 86400}, {"same clock", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long serverNow = device + c.serverAhead;
        live().m_iHeart = 3;
        // Ten seconds earn no heart, so this answer leaves the hearts alone and just tells the
        // game how far the two clocks are apart.
        live().m_iHeartTime = static_cast<int>(serverNow - 10);
        roundTrip(7, ok(R"({"unixtime":")" + std::to_string(serverNow) + "\"}"));
        EXPECT_EQ(live().m_iHeart, 3);
        // On the server's clock 100 of the 600 seconds have passed, so 500 remain, shown as 08:20.
        // The device's clock would make it 200100 seconds in the first row, enough to ask for a
        // refill.
        live().m_iHeartTime = static_cast<int>(serverNow - 100);
        shop->m_bHeartRequested = 0;
        const size_t before = m_http->requests.size();
        shop->m_iNow = CXRenderShopUI::CurrentTime();  // the frame's clock reading
        shop->OnCheckTimer();
        EXPECT_EQ(shop->m_iNow, serverNow);
        EXPECT_EQ(shop->GetHeartTimerText(), "08:20");
        EXPECT_EQ(shop->m_bHeartRequested, 0);
        EXPECT_EQ(m_http->requests.size(), before);
    }
    // Single-player the device's clock is the only one.
    server().m_iMode = CXGameServer::ID_MODE_SINGLE;
    EXPECT_EQ(CXRenderShopUI::CurrentTime(), device);
}

TEST_F(HttpLayer, AnswersArrivingAfterTheLayerLeftTheMainLayerAreStillApplied) {
    m_net->OnSendMessage(5, 0, 0);
    m_net->removeFromParent();  // the layer's last owner is now the pending request
    EXPECT_EQ(CXGameServer::GetNetWork(), nullptr);
    m_http->complete(0, ok(R"({"MyRanking":"4"})"));
    m_http->poll();
    EXPECT_EQ(live().m_iMyRanking, 5);
    // The service still holds the finished request's callback, and with it the layer, until it is dropped.
    pf::Director::get().services().http.reset();
}

TEST_F(HttpLayer, InitializeStoresTheDeviceIdAndLoadsTheUserInfo) {
    CXGameInBilling::SetUUID(std::string(80, 'd'));
    m_systems = new CXSystems();
    m_systems->Create(SystemsSlot::TitleUI);
    doors::TitleUI()->m_bUserIDRequested = 1;
    m_net->Initialize();
    EXPECT_EQ(std::string(files().m_pFileGameMoney->m_pData->m_szUserID), std::string(63, 'd'));
    const std::vector<unsigned char> bytes = readBytes("xfile_gamemoney.xpp");
    // 8 bytes come before the id and 64 hold it, so its last character is at 70 and the closing
    // zero at 71.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(bytes[8 + 62], 'd');
    EXPECT_EQ(bytes[8 + 63], 0);
    EXPECT_EQ(doors::TitleUI()->m_bUserIDRequested, 0);
    ASSERT_EQ(m_http->requests.size(), 1u);
    EXPECT_NE(m_http->requests[0].url.find("downloadUserInfo.php?UserID=ddd"), std::string::npos);
    // The id is set on the class and not on an object of this test, so the test clears it itself.
    CXGameInBilling::SetUUID("");
}

}  // namespace
