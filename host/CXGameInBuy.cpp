/*
 * Gives the game one object for its host requests and for what the host sends back. Requests go
 * out through CXGameInBilling, while finished purchases wait in its queue until DeliverPurchases
 * passes them on.
 */
#include "host/CXGameInBuy.h"

#include <vector>

#include "host/CCXAdView.h"
#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "registry/CXDoors.h"

// A code delivered after this point shows up in OnCountryCode() but not in the member.
CXGameInBuy::CXGameInBuy() : CXSingleton(this), m_strCountryCode(CXGameInBilling::GetCountryCode()) {}

bool CXGameInBuy::OnRequest(int item) {
    if (!CXGameInBilling::CallHost("OnRequest", "(I)V", &item)) return false;
    pf::log("GetStatic(CXGameInBuy)->OnRequest (%d) \n", item);
    return true;
}

bool CXGameInBuy::OnVisibleAdFullView() {
    return CXGameInBilling::CallHost("OnInterstitial", "()V");
}

bool CXGameInBuy::OnVisibleAdView(int show) {
    CCXAdView* banner = m_XGameInBilling.m_pAdView;
    return banner && banner->SetShown(show != 0);
}

bool CXGameInBuy::OnCreateAdView(pf::Node* layer) {
    return m_XGameInBilling.CreateAdView(layer);
}

void CXGameInBuy::OnMarket(const char* url) {
    if (!url || !*url) {
        pf::log("CXGameInBuy::OnMarket: no address");
        return;
    }
    pf::Director::get().openUrl(url);
}

std::string CXGameInBuy::OnDeviceID() const {
    return CXGameInBilling::GetUUID();
}

std::string CXGameInBuy::OnCountryCode() const {
    return CXGameInBilling::GetCountryCode();
}

int CXGameInBuy::DeliverPurchases() {
    CXGameServer* server = doors::GameServer();
    // Tested before the queue is touched: taking the purchases without a server would lose them.
    if (!server) return 0;
    return DeliverPurchases([server](int n) { server->OnBuyInApps(n); });
}

int CXGameInBuy::DeliverPurchases(const std::function<void(int)>& buyInApps) {
    // The queue is emptied and its lock released before the callbacks run, so a purchase arriving
    // during one waits for the next call.
    const std::vector<int> purchases = CXGameInBilling::TakePurchases();
    for (int n : purchases) buyInApps(n);
    return static_cast<int>(purchases.size());
}
