/*
 * Drives the bridge between the game and its host in both directions. Outgoing calls go through
 * CXGameInBuy into a recording host runtime and URL opener, while device id, country code and
 * purchases come in through the exported Java functions and CXGameInBilling. The fixture swaps the
 * recorders into the process-wide Director, and the tests compare what they captured with the log
 * lines. Incoming values live in static state, so they must be set in the right order around the
 * construction of the bridge, and purchases stay queued until DeliverPurchases gets a receiver.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/CCXAdView.h"
#include "host/CXGameInBuy.h"
#include "host/CXJniExports.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/services/Recording.h"

namespace {

// Installs recording services in the Director and clears what the host delivered;
// restores the Director's services afterwards.
class HostBridge : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Services& services = pf::Director::get().services();
        m_savedHost = std::move(services.host);
        m_savedUrls = std::move(services.urls);
        auto host = std::make_unique<pf::RecordingHostRuntime>();
        auto urls = std::make_unique<pf::RecordingUrlOpener>();
        // The raw pointers are taken before ownership moves into the Director; they stay valid
        // only while it holds the recorders.
        m_host = host.get();
        m_urls = urls.get();
        services.host = std::move(host);
        services.urls = std::move(urls);
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        // The billing state is static, so an id, country code or purchase left by an earlier test
        // would show up here. TakePurchases is called only to empty the queue.
        CXGameInBilling::SetUUID("");
        CXGameInBilling::SetCountryCode("");
        CXGameInBilling::TakePurchases();
    }

    void TearDown() override {
        // The sink captures this fixture, so it has to be detached before the fixture goes away.
        pf::setLogSink(nullptr);
        pf::Services& services = pf::Director::get().services();
        // Moving the saved services back destroys the recorders; m_host and m_urls must not be
        // used after this.
        services.host = std::move(m_savedHost);
        services.urls = std::move(m_savedUrls);
        CXGameInBilling::TakePurchases();
    }

    // Compares whole lines, so a difference in trailing spaces counts as no match.
    int logCount(const std::string& line) const {
        int n = 0;
        for (const std::string& l : m_log) n += l == line;
        return n;
    }

    pf::RecordingHostRuntime* m_host = nullptr;
    pf::RecordingUrlOpener* m_urls = nullptr;
    std::vector<std::string> m_log;

private:
    std::unique_ptr<pf::HostRuntime> m_savedHost;
    std::unique_ptr<pf::UrlOpener> m_savedUrls;
};

// One outgoing call: run makes it, and the other fields are what the host must then have recorded.
// An empty arg means that no integer was passed, which differs from passing 0.
struct Operation {
    const char* method;
    const char* signature;
    std::optional<int> arg;
    std::function<bool(CXGameInBuy&)> run;
};

const Operation kOperations[] = {
    {"OnRequest", "(I)V", 7, [](CXGameInBuy& b) { return b.OnRequest(7); }},
    {"OnInterstitial", "()V", std::nullopt, [](CXGameInBuy& b) { return b.OnVisibleAdFullView(); }},
    {"OnShowBanner", "()V", std::nullopt, [](CXGameInBuy& b) { return b.OnVisibleAdView(1); }},
    {"OnHideBanner", "()V", std::nullopt, [](CXGameInBuy& b) { return b.OnVisibleAdView(0); }},
};

// Runs each row twice, with the method present and then missing. A missing method still leaves
// exactly one recorded call, marked as not found, and the bridge returns false.
TEST_F(HostBridge, EachOperationCallsItsHostMethodOrReportsItMissing) {
    for (bool missing : {false, true}) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(op.method) + (missing ? " missing" : " present"));
            m_host->calls.clear();
            m_host->missingMethods.clear();
            if (missing) m_host->missingMethods.insert(op.method);
            m_log.clear();
            pf::Layer* layer = new pf::Layer();
            {
                // The inner scope ends the bridge before the layer is released, so the bridge
                // still has a living layer to take its banner from.
                CXGameInBuy buy;
                ASSERT_TRUE(buy.OnCreateAdView(layer));
                EXPECT_EQ(op.run(buy), !missing);
            }
            layer->release();
            ASSERT_EQ(m_host->calls.size(), 1u);
            const pf::RecordingHostRuntime::Call& call = m_host->calls[0];
            EXPECT_EQ(call.classPath, "com/torvelsoft/rumbolax/torvel");
            EXPECT_EQ(call.method, op.method);
            EXPECT_EQ(call.signature, op.signature);
            EXPECT_EQ(call.intArg, op.arg);
            EXPECT_EQ(call.found, !missing);
            // The request line is logged only for a request the host took.
            const bool request = std::string(op.method) == "OnRequest";
            EXPECT_EQ(logCount("GetStatic(CXGameInBuy)->OnRequest (7) "), request && !missing ? 1 : 0);
        }
    }
}

TEST_F(HostBridge, WithoutAHostRuntimeEveryCallFailsWithOneLogLine) {
    pf::Director::get().services().host.reset();
    // The reset destroyed the recorder, so the pointer would dangle.
    m_host = nullptr;
    CXGameInBuy buy;
    EXPECT_FALSE(buy.OnRequest(1));
    EXPECT_FALSE(buy.OnVisibleAdFullView());
    // Two failed calls, one line each.
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(HostBridge, BannerCallsNeedTheBannerLayer) {
    CXGameInBuy buy;
    // Before a banner layer exists both calls are refused inside the bridge; the empty call list
    // shows that the host was not asked.
    EXPECT_FALSE(buy.OnVisibleAdView(1));
    EXPECT_FALSE(buy.OnVisibleAdView(0));
    EXPECT_TRUE(m_host->calls.empty());
    EXPECT_FALSE(buy.OnCreateAdView(nullptr));

    pf::Layer* first = new pf::Layer();
    pf::Layer* second = new pf::Layer();
    ASSERT_TRUE(buy.OnCreateAdView(first));
    ASSERT_EQ(first->children().size(), 1u);
    auto* banner = dynamic_cast<CCXAdView*>(first->children()[0]);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->zOrder(), 2);
    // Hiding acts on both sides: it calls the host and also makes the local banner node invisible.
    EXPECT_TRUE(buy.OnVisibleAdView(0));
    EXPECT_FALSE(banner->isVisible());

    // A new banner layer replaces the old one, which leaves its layer.
    ASSERT_TRUE(buy.OnCreateAdView(second));
    EXPECT_TRUE(first->children().empty());
    ASSERT_EQ(second->children().size(), 1u);
    // The bridge keeps its banner alive when the layer goes first.
    second->release();
    EXPECT_TRUE(buy.OnVisibleAdView(1));
    // Only the hide on the first banner and the show on the second reached the host; the refused
    // calls at the start left no record.
    ASSERT_EQ(m_host->calls.size(), 2u);
    EXPECT_EQ(m_host->calls[1].method, "OnShowBanner");
    first->release();
}

TEST_F(HostBridge, BridgeTakesItsBannerOffTheLayerWhenDeleted) {
    pf::Layer* layer = new pf::Layer();
    // Made on the heap so that the bridge can be deleted while the layer is still alive to be
    // inspected.
    auto* buy = new CXGameInBuy();
    EXPECT_EQ(CXGameInBuy::ms_pSingleton, buy);
    buy->OnCreateAdView(layer);
    ASSERT_EQ(layer->children().size(), 1u);
    delete buy;
    EXPECT_EQ(CXGameInBuy::ms_pSingleton, nullptr);
    EXPECT_TRUE(layer->children().empty());
    layer->release();
}

// The bridge copies the country code when it is constructed, so m_strCountryCode stays "kr" after
// the change to "us". OnCountryCode and OnDeviceID give the latest delivered values instead.
TEST_F(HostBridge, CountryCodeIsTheOneDeliveredBeforeConstruction) {
    CXGameInBilling::SetCountryCode("kr");
    CXGameInBilling::SetUUID("device-1");
    CXGameInBuy buy;
    CXGameInBilling::SetCountryCode("us");
    CXGameInBilling::SetUUID("device-2");
    EXPECT_EQ(buy.m_strCountryCode, "kr");
    EXPECT_EQ(buy.OnCountryCode(), "us");
    EXPECT_EQ(buy.OnDeviceID(), "device-2");
}

TEST_F(HostBridge, NullStringsFromTheHostKeepTheOldValues) {
    CXGameInBilling::SetUUID("device-1");
    CXGameInBilling::SetCountryCode("kr");
    Java_com_torvelsoft_rumbolax_torvel_GetUUID(nullptr, nullptr, nullptr);
    Java_com_torvelsoft_rumbolax_torvel_GetLanguage(nullptr, nullptr, nullptr);
    EXPECT_EQ(CXGameInBilling::GetUUID(), "device-1");
    EXPECT_EQ(CXGameInBilling::GetCountryCode(), "kr");
    // One line for each refused null string.
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(HostBridge, OnMarketOpensTheAddressGiven) {
    CXGameInBuy buy;
    buy.OnMarket(CXGameInBuy::kOwnStorePage);
    buy.OnMarket(nullptr);
    buy.OnMarket("");
    // Only the first call opens anything; the null and the empty address add one log line each.
    ASSERT_EQ(m_urls->opened.size(), 1u);
    EXPECT_EQ(m_urls->opened[0], "market://details?id=com.torvelsoft.rumbolax");
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(HostBridge, PurchasesWaitForTheFrameThreadAndKeepTheirOrder) {
    std::vector<int> bought;
    auto collect = [&bought](int n) { bought.push_back(n); };
    CXGameInBuy buy;
    Java_com_torvelsoft_rumbolax_torvel_Purchases(nullptr, nullptr, 3);
    Java_com_torvelsoft_rumbolax_torvel_Purchases(nullptr, nullptr, 8);
    Java_com_torvelsoft_rumbolax_torvel_Purchases(nullptr, nullptr, -1);  // no such product
    Java_com_torvelsoft_rumbolax_torvel_Purchases(nullptr, nullptr, 0);
    // The single line belongs to -1; product 0 is valid and is queued.
    EXPECT_EQ(m_log.size(), 1u);
    // No game server yet: the purchases stay queued, none is lost.
    EXPECT_EQ(buy.DeliverPurchases(), 0);
    EXPECT_TRUE(bought.empty());
    // The earlier call without a receiver handed over nothing, so all three accepted purchases are
    // still here in arrival order. This call empties the queue, and the next one returns 0.
    EXPECT_EQ(buy.DeliverPurchases(collect), 3);
    EXPECT_EQ(bought, (std::vector<int>{3, 8, 0}));
    EXPECT_EQ(buy.DeliverPurchases(collect), 0);
}

TEST_F(HostBridge, HostThreadDeliversWhileTheFrameThreadReads) {
    constexpr int kPurchases = 2000;
    // Each id repeats a single letter, so a read that mixed two deliveries would equal neither of
    // them.
    const std::string idA(64, 'a'), idB(64, 'b');
    CXGameInBuy buy;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 0; i < kPurchases; ++i) {
            Java_com_torvelsoft_rumbolax_torvel_Purchases(nullptr, nullptr, i);
            if (i % 10 == 0) CXGameInBilling::SetUUID(i % 20 ? idA : idB);
        }
        // Set after the last purchase, so the reading loop cannot end while deliveries are still
        // to come.
        done = true;
    });
    std::vector<int> bought;
    auto collect = [&bought](int n) { bought.push_back(n); };
    bool torn = false;
    while (!done) {
        buy.DeliverPurchases(collect);
        const std::string id = buy.OnDeviceID();
        // Empty is a valid reading too: SetUp cleared the id and the host thread may not have
        // delivered one yet.
        torn |= !(id.empty() || id == idA || id == idB);
    }
    host.join();
    // Purchases may arrive between the loop's last drain and its check of done, so the queue is
    // drained once more after the join.
    buy.DeliverPurchases(collect);
    EXPECT_FALSE(torn);
    ASSERT_EQ(bought.size(), static_cast<size_t>(kPurchases));
    // There is one producer, so the value at position i must be i; a lost, doubled or reordered
    // purchase breaks the match.
    for (int i = 0; i < kPurchases; ++i) ASSERT_EQ(bought[i], i);
}

}  // namespace
