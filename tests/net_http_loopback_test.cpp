/*
 * Runs the online layer over the real curl service against a small responder thread, so that
 * encoding, waiting and failures are tested on actual sockets. The test thread plays frames:
 * polling the service delivers answers to the layer, while the responder records the targets it
 * reads and serves, holds or drops them by path. Frame loops stop at a time bound without
 * reporting it, so the checks after them decide the result. The service is dropped before the
 * layers its answers reach.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "app/CXViewEntry.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "platform/services/CurlHttp.h"
#include "platform_testing.h"
#include "render/CXSystemInitial.h"
#include "save/XServerInfoString.h"
#include "save_testing.h"
#include "ui/CXRenderDownload.h"
#include "ui/CXRenderShopUI.h"

namespace {

constexpr int kWaitMs = 5000;  // bound on every wait of the responder and of the frame loops

// A one-thread HTTP responder on 127.0.0.1 serving canned bodies by path
// (the request line's target without the query). One path may be held: its
// answer waits until release() or the bound, then the connection closes unanswered.
class Responder {
public:
    // Port 0 lets the system choose a free one, and getsockname() reads back which. If a step
    // fails, no thread is started and the port stays 0. The file map is complete before the thread
    // starts, so it is read without a lock.
    explicit Responder(std::map<std::string, std::string> files) : m_files(std::move(files)) {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_socket, 16) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The thread is joined before the socket is closed, because serve() goes on polling it until
    // it sees m_stop.
    ~Responder() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        close(m_socket);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    // Call this and drop() before the first request: both paths are plain strings the thread reads
    // without a lock.
    void hold(const std::string& path) { m_held = path; }
    // Requests for `path` are read and their connection closed without an answer.
    void drop(const std::string& path) { m_dropped = path; }
    void release() { m_released = true; }
    // Returns a copy made under the lock, since the thread may be adding a target at the same
    // time.
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

private:
    bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // Takes one connection at a time, so a held answer also keeps later requests waiting in the
    // listen queue. The loop ends by itself after 20 seconds, four times kWaitMs, should a test
    // hang.
    void serve() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs * 4);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            if (!readable(m_socket, 20)) continue;
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // A request may arrive in pieces; the blank line marks the end of its headers.
            while (request.find("\r\n\r\n") == std::string::npos && readable(client, kWaitMs)) {
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // From GET /a?b=1 HTTP/1.1 the target is /a?b=1 and the path /a. Without a question
            // mark find() gives npos and the path is the whole target.
            const size_t start = request.find(' ') + 1;
            const std::string target = request.substr(start, request.find(' ', start) - start);
            const std::string path = target.substr(0, target.find('?'));
            {
                // Recorded before any answer and in a short scope of its own, so targets() does
                // not block while an answer is held.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_targets.push_back(target);
            }
            if (path == m_dropped) {
                close(client);
                continue;
            }
            if (path == m_held) {
                for (int waited = 0; waited < kWaitMs && !m_released && !m_stop; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!m_released) {
                    close(client);
                    continue;
                }
            }
            auto it = m_files.find(path);
            const std::string body = it == m_files.end() ? "missing" : it->second;
            // Content-Length tells the client where the body ends, and Connection: close keeps it
            // from reusing a socket that is closed right after.
            const std::string reply = std::string(it == m_files.end() ? "HTTP/1.1 404 No\r\n" : "HTTP/1.1 200 OK\r\n") +
                                      "Content-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            // Without MSG_NOSIGNAL a client that has already gone could end the whole test process
            // with SIGPIPE.
            send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::map<std::string, std::string> m_files;
    std::string m_held;
    std::string m_dropped;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};

const std::string kScripts = "/torvel/gameserver/rumbolax/";
const std::string kData = "/torvel/ad/rumbolax/";

// The online layer over the real HTTP service, talking to a responder; a
// "frame" polls the services as the frame loop does.
class LoopbackLayer : public savetest::GameFixture {
protected:
    void start(Responder& responder) {
        CXNetSettings::SetServerOverride(responder.base());
        pf::Director::get().services().http = std::make_unique<pf::CurlHttp>();
        m_games->Create(GamesSlot::SystemInitial);
        m_games->m_pXSystemInitial->m_pRenderDownload = &m_list;
        attachNetWork(false);
        m_net = new CXLayerNetWork();
        m_layer->addChild(m_net, 0, CXLayerNetWork::ID_TAG);
        m_net->release();
        files().m_pFileGameMoney->m_pData->SetUserID("dev 1");
    }
    void TearDown() override {
        // Goes first, so that no later poll can deliver an answer into objects being taken down.
        pf::Director::get().services().http.reset();
        // m_list belongs to the fixture, so the game's pointer to it is cleared before the base
        // class takes the game down.
        if (m_games->m_pXSystemInitial) m_games->m_pXSystemInitial->m_pRenderDownload = nullptr;
        CXNetSettings::SetServerOverride(std::nullopt);
        GameFixture::TearDown();
    }
    // Answers are applied inside poll(), on the test's own thread; the sleep gives the responder
    // time to work.
    void frame() {
        pf::Director::get().services().http->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++m_frames;
    }
    // Frames until `done` or the bound.
    template <typename F>
    void framesUntil(F done) {
        // Running into the 10-second bound is not reported, so callers check the awaited state
        // again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs * 2);
        while (!done() && std::chrono::steady_clock::now() < deadline) frame();
    }

    CXRenderDownload m_list;
    CXLayerNetWork* m_net = nullptr;
    int m_frames = 0;
};

TEST_F(LoopbackLayer, TitleAndShopRequestsAreAnsweredFromTheServerFiles) {
    Responder responder({
        {kData + "adv_96.txt", "ios\nrumbo.two\nA new game\nfrom us\nplay now\n#end\n"},
        {kData + "game_update.txt", "1.0.3\n1.0.9\n#end\n"},
        {kData + "shop_update.txt", "1\n0\n0\n0\n0\n#end\n"},
        {kScripts + "downloadUserInfo.php", R"({"UserID":"dev 1","Gold":"1234","Heart":"3","MyNickName":"Hana"})"},
        {kScripts + "RankingDownload.php",
         R"({"a0":"x","a1":"1","a2":"2","a3":"X","a4":"5","a5":"900","a6":"dev 1","a7":"0","a8":"13","a9":"Hana","a10":"3","a11":"800"})"},
        {kScripts + "MyRankingDownload.php", R"({"MyRanking":"1"})"},
        {kScripts + "GetPointTime.php", R"({"unixtime":"2023317"})"},
    });
    start(responder);
    // The title's two files in single-player mode.
    m_net->OnSendMessage(CXGameServer::ID_ADV_DOWNLOAD, 0, 0);
    m_net->OnSendMessage(CXGameServer::ID_GAME_UPDATE, 0, 0);
    // Neither request counts in m_iLoading, so the wait watches the fields they fill.
    framesUntil([&] { return !m_list.m_strVersionAOS.empty() && !m_list.m_strAOS.empty(); });
    EXPECT_EQ(m_list.m_strAOS, "rumbo.two");
    // The lines after the second are joined, each followed by a space, up to #end. In the versions
    // below the dots are dropped, so 1.0.9 gives 109.
    EXPECT_EQ(m_list.m_strAdvText, "A new game from us play now ");
    EXPECT_EQ(m_list.m_strVersionIOS, "103");
    EXPECT_EQ(m_list.m_strVersionAOS, "109");

    // The shop's first frame in online mode.
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    live().m_iPointTime = 0;
    for (int type : {2, 4, 9, 8, 15}) server().OnSendMessage(type, 0, 0);
    EXPECT_EQ(m_net->m_iLoading, 2);  // the two clock requests go once the user info is in
    // The sale file is not counted, and the own place is asked for after the ranking has come, so
    // both are watched besides the counter.
    framesUntil([&] { return m_net->m_iLoading == 0 && m_list.m_iOffSale == 1 && live().m_iMyRanking != 0; });
    EXPECT_EQ(m_net->m_iLoading, 0);
    EXPECT_EQ(live().m_iGold, 1234);
    EXPECT_EQ(live().m_iHeart, 3);
    EXPECT_STREQ(live().m_szMyNickName, "Hana");
    ASSERT_EQ(m_net->m_vecRanking.size(), 2u);
    EXPECT_EQ(m_net->m_vecRanking[1].m_bMe, 1);
    EXPECT_EQ(live().m_iMyRanking, 2);
    EXPECT_EQ(m_list.m_iOffSale, 1);
    EXPECT_TRUE(m_dialogs->messages.empty());
    // The user id went out percent-encoded.
    bool sawEncoded = false;
    for (const std::string& t : responder.targets()) sawEncoded |= t == kScripts + "downloadUserInfo.php?UserID=dev%201";
    EXPECT_TRUE(sawEncoded) << ::testing::PrintToString(responder.targets());
}

TEST_F(LoopbackLayer, FramesKeepComingWhileAnAnswerIsHeld) {
    Responder responder({{kScripts + "GetUnixTime.php", R"({"unixtime":"1700000000"})"}});
    responder.hold(kScripts + "GetUnixTime.php");
    start(responder);
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    // A running heart time would be kept, so it has to be 0 for the answer to stamp it.
    live().m_iHeartTime = 0;
    server().OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
    // The responder keeps the answer until 90 frames (three seconds of play) were drawn; a poll that
    // waited for it would never get there, and the held answer would end unanswered.
    constexpr int kFrames = 90;
    // 90 sleeps of 2 ms take about 0.2 seconds, far less than the 5 seconds the responder holds an
    // answer.
    for (int i = 0; i < kFrames; ++i) {
        frame();
        EXPECT_EQ(m_net->m_iLoading, 1);
    }
    EXPECT_EQ(live().m_iHeartTime, 0);
    responder.release();
    framesUntil([&] { return m_net->m_iLoading == 0; });
    EXPECT_EQ(live().m_iHeartTime, 1700000000);
    EXPECT_GT(m_frames, kFrames);
    EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(LoopbackLayer, ADroppedConnectionShowsTheAlertOnceAndEndsTheWait) {
    Responder responder({});
    responder.drop(kScripts + "RankingDownload.php");
    start(responder);
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    server().OnSendMessage(CXGameServer::ID_RANKING_DOWNLOAD, 0, 0);
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);  // 404
    // The first failure ends both waits, so the counter alone could reach 0 with a request still
    // out. The recorded targets and pending() make sure both have finished before the boxes are
    // counted.
    framesUntil([&] { return m_net->m_bNetAlert && m_net->m_iLoading == 0 && responder.targets().size() == 2 &&
                             static_cast<pf::CurlHttp&>(pf::Director::get().services().http.operator*()).pending() == 0; });
    EXPECT_EQ(m_net->m_iLoading, 0);
    ASSERT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_EQ(m_dialogs->messages[0].title, "NETWORK");
}

TEST_F(LoopbackLayer, OnlineTheShopChecksTheUserInfoOnceTheServersAnswerArrivedOrFailed) {
    // The device's save holds a negative gold and a hero past the last; the
    // check sets a bad value right and sends the fix to the server.
    const std::string fixGold = "Info=" + std::to_string(XServerInfoString::ID_GOLD) + "&Value=0";
    const std::string fixHero = "Info=" + std::to_string(XServerInfoString::ID_MYCHARACTER) + "&Value=1";
    const struct {
        const char* what;
        const char* answer;  // the user info the server sends; null: not found
        int gold, hero;      // the live values after the check
        std::vector<std::string> fixes;
    } cases[] = {
        {"the server's values are good: nothing to fix", R"({"UserID":"dev 1","Gold":"1234","MyCharacter":"2"})", 1234,
         2, {}},
        {"the server's own bad value is fixed", R"({"UserID":"dev 1","Gold":"-7","MyCharacter":"2"})", 0, 2, {fixGold}},
        {"the download fails: the values the device has are checked", nullptr, 0, 1, {fixGold, fixHero}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string userInfo = kScripts + "downloadUserInfo.php";
        std::map<std::string, std::string> files = {{kScripts + "RankingDownload.php", "{}"}};
        // Without an entry the responder answers 404, which makes the download fail.
        if (c.answer) files[userInfo] = c.answer;
        Responder responder(files);
        responder.hold(userInfo);
        start(responder);
        openShop();
        CXRenderShopUI& shop = *m_systems->m_pXRenderShopUI;
        CXViewEntry view;
        shop.SetView(&view);
        server().m_iMode = CXGameServer::ID_MODE_ONLINE;
        // Bad values planted before the first shop frame. A good answer replaces them, so just the
        // failing row still has them to fix.
        live().m_iGold = -5;
        live().m_iMyCharacter = 9;
        pftest::LogCapture log;
        // One log line is expected per corrected value, so a second run of the check would show in
        // the count.
        auto fixLines = [&log] {
            return std::count_if(log.lines.begin(), log.lines.end(),
                                 [](const std::string& line) { return line.find("is outside") != std::string::npos; });
        };
        // Initialize() runs in each of these frames, so the check has to keep itself from running
        // twice.
        auto shopFrame = [&] {
            frame();
            shop.Initialize();
            ++shop.m_nFrame;
        };
        // Cuts each upload down to its Info and Value part, in order of arrival. The .php in the
        // search keeps updateUserInfoString.php out.
        auto fixesSent = [&] {
            std::vector<std::string> sent;
            for (const std::string& t : responder.targets())
                if (t.find("updateUserInfo.php") != std::string::npos) sent.push_back(t.substr(t.find("Info=")));
            return sent;
        };
        // While the answer is out the save's values are left alone.
        for (int f = 0; f < 10; ++f) shopFrame();
        EXPECT_EQ(live().m_iGold, -5);
        EXPECT_EQ(fixLines(), 0);
        responder.release();
        framesUntil([&] { return !m_net->UserInfoPending(); });
        ASSERT_FALSE(m_net->UserInfoPending());
        // framesUntil() polls but does not run the shop, so the frames in which the check happens
        // are played here.
        for (int f = 0; f < 3; ++f) shopFrame();
        framesUntil([&] { return fixesSent().size() >= c.fixes.size(); });
        EXPECT_EQ(live().m_iGold, c.gold);
        EXPECT_EQ(live().m_iMyCharacter, c.hero);
        EXPECT_EQ(fixesSent(), c.fixes);
        EXPECT_EQ(fixLines(), static_cast<long>(c.fixes.size()));  // checked once
        // The next row starts from a new online layer and shop.
        delete m_systems;
        m_systems = nullptr;
        m_games->m_pXSystemInitial->m_pRenderDownload = nullptr;
        // The service goes before the layers, as in TearDown(), and both before this row's
        // responder, which is destroyed at the end of the loop body.
        pf::Director::get().services().http.reset();
        detachLayers();
    }
}

}  // namespace
