// The online layer over the real HTTP service against the reference server
// on loopback: each of the server's fault switches (and no server at all)
// ends in its one message box and an ended wait while frames keep coming;
// and an https server signed by a private CA is trusted only with that CA.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "platform/services/CurlHttp.h"
#include "save_testing.h"
#include "server_testing.h"

namespace {

constexpr int kFrameWaitMs = 8000;  // bound on every frame loop
constexpr long kGameTimeoutSeconds = 1;  // the layer's request timeout in these tests
const std::string kPlayerId = "dev-1";

// The online layer attached under the game's layer, talking to `base` over
// curl; a "frame" polls the services and moves the test clock on by a frame.
class OnlineLayer : public savetest::GameFixture {
protected:
    void Start(const std::string& base, pf::CurlHttp::Options http = {}) {
        http.totalTimeoutSeconds = kGameTimeoutSeconds;
        CXNetSettings::SetServerOverride(base);
        pf::Director::get().services().http = std::make_unique<pf::CurlHttp>(http);
        attachNetWork(false);
        m_net = new CXLayerNetWork();
        m_layer->addChild(m_net, 0, CXLayerNetWork::ID_TAG);
        m_net->release();
        files().m_pFileGameMoney->m_pData->SetUserID(kPlayerId);
        live() = XUserInfo();
        XUserInfo::CopyText(live().m_szUserID, kPlayerId);
        server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    }
    void TearDown() override {
        pf::Director::get().services().http.reset();
        CXNetSettings::SetServerOverride(std::nullopt);
        GameFixture::TearDown();
    }
    pf::CurlHttp& Http() { return static_cast<pf::CurlHttp&>(*pf::Director::get().services().http); }
    // Frames until every request is answered (or the bound); the count of frames run.
    int FramesUntilAnswered() {
        int frames = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameWaitMs);
        while (Http().pending() != 0 && std::chrono::steady_clock::now() < deadline) {
            Http().poll();
            m_clock->advance(1.0 / 30.0);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return frames;
    }

    CXLayerNetWork* m_net = nullptr;
};

TEST_F(OnlineLayer, EachServerFaultShowsItsBoxOnceAndEndsTheWaitWhileFramesGoOn) {
    const std::string network = "NETWORK";
    struct Case {
        std::string name;
        std::string fault;  // empty: no server on the port
        std::string title;  // the one box; empty: none
        std::string message;
    };
    const std::string unstable = "Your internet connection is unstable. \nSingle-player mode is ready \nfor the game.";
    const Case cases[] = {
        {"answers", "none", "", ""},
        {"slow, within the timeout", "slow:300", "", ""},
        {"down", "", network, unstable},
        {"slow past the timeout", "slow:1600", network, unstable},
        {"500", "500", network, unstable},
        {"not JSON", "notjson", "Error", "Your account is not valid. Your ID is \n" + kPlayerId + "\nPlease Contact us. \n"},
        {"empty JSON", "emptyjson", "Alert", "Internet Needed. OnDownloadRanking"},
        {"10 MB body", "oversized:10485760", network, unstable},
        {"dropped connection", "drop", network, unstable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servertest::RunningServer s;
        ASSERT_TRUE(s.started);
        ASSERT_EQ(s.Script("createUserID.php?UserID=" + kPlayerId).status, 200);
        const int port = s.Port();
        if (c.fault.empty())
            s.Stop();
        else
            ASSERT_EQ(s.Get("/admin/fault?Value=" + c.fault).status, 200);
        Start("http://127.0.0.1:" + std::to_string(port) + "/");
        // Twice, as two screens might: still one box.
        server().OnSendMessage(CXGameServer::ID_RANKING_DOWNLOAD, 0, 0);
        server().OnSendMessage(CXGameServer::ID_RANKING_DOWNLOAD, 0, 0);
        EXPECT_EQ(m_net->m_iLoading, 2);
        const int frames = FramesUntilAnswered();
        // A poll that waited for the answer would have run a frame or two at most.
        if (c.fault.rfind("slow", 0) == 0) {
            EXPECT_GE(frames, 5);
        }
        // An answered ranking asks for the own place next.
        FramesUntilAnswered();
        EXPECT_EQ(Http().pending(), 0u);
        EXPECT_EQ(m_net->m_iLoading, 0);
        if (c.title.empty()) {
            EXPECT_TRUE(m_dialogs->messages.empty());
            EXPECT_EQ(m_net->m_vecRanking.size(), 1u);
            EXPECT_EQ(live().m_iMyRanking, 1);
        } else {
            ASSERT_EQ(m_dialogs->messages.size(), 1u);
            EXPECT_EQ(m_dialogs->messages[0].title, c.title);
            EXPECT_EQ(m_dialogs->messages[0].message.rfind(c.message, 0), 0u) << m_dialogs->messages[0].message;
            EXPECT_TRUE(m_net->m_vecRanking.empty());
        }
        TearDown();
        SetUp();
    }
}

// A throwaway CA and a server certificate for 127.0.0.1 signed by it, made
// with the openssl tool; false when the tool is missing or fails.
bool MakeCertificates(const pftest::TempDir& dir) {
    dir.write("san.txt", "subjectAltName=IP:127.0.0.1\n");
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string quiet = " >> " + dir.file("openssl.txt") + " 2>&1";
    const std::string steps[] = {
        "openssl req -x509" + key + " -days 2 -subj /CN=Test-CA -keyout " + dir.file("ca.key") + " -out " +
            dir.file("ca.pem") + quiet,
        "openssl req" + key + " -subj /CN=127.0.0.1 -keyout " + dir.file("server.key") + " -out " +
            dir.file("server.csr") + quiet,
        "openssl x509 -req -in " + dir.file("server.csr") + " -CA " + dir.file("ca.pem") + " -CAkey " +
            dir.file("ca.key") + " -CAcreateserial -days 2 -extfile " + dir.file("san.txt") + " -out " +
            dir.file("server.pem") + quiet,
    };
    for (const std::string& step : steps)
        if (std::system(step.c_str()) != 0) return false;
    return true;
}

TEST_F(OnlineLayer, AnHttpsServerOfAPrivateCaIsTrustedOnlyWithThatCa) {
    pftest::TempDir certs;
    if (!MakeCertificates(certs)) GTEST_SKIP() << "no openssl tool";
    server::Options options;
    options.cert = certs.file("server.pem");
    options.key = certs.file("server.key");
    servertest::RunningServer s(options);
    ASSERT_TRUE(s.started);
    const std::string base = "https://127.0.0.1:" + std::to_string(s.Port()) + "/";
    s.Server().Clock().Set(1700000123);

    for (const bool withCa : {true, false}) {
        SCOPED_TRACE(withCa ? "with the CA" : "the system's CAs");
        servertest::LogLines log;
        Start(base, pf::CurlHttp::Options{withCa ? certs.file("ca.pem") : ""});
        live().m_iHeartTime = 0;
        server().OnSendMessage(CXGameServer::ID_SEND_UNIXTIME, 0, 0);
        FramesUntilAnswered();
        EXPECT_EQ(m_net->m_iLoading, 0);
        if (withCa) {
            EXPECT_EQ(live().m_iHeartTime, 1700000123);
            EXPECT_TRUE(m_dialogs->messages.empty());
            EXPECT_TRUE(log.Matching("CurlHttp").empty());
        } else {
            EXPECT_EQ(live().m_iHeartTime, 0);
            ASSERT_EQ(m_dialogs->messages.size(), 1u);
            EXPECT_EQ(m_dialogs->messages[0].title, "NETWORK");
            const auto failures = log.Matching("CurlHttp: GET " + base);
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find("certificate"), std::string::npos) << failures[0];
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
