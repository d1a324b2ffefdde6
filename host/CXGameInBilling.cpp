/*
 * Carries calls from the game to the host and values from the host to the game. Outgoing calls go
 * through whatever runtime the Director's services hold at that moment. Incoming values land in
 * statics behind one mutex, to be copied out by the getters or drained by TakePurchases. The
 * banner node belongs to a single object and is not covered by that lock.
 */
#include "host/CXGameInBilling.h"

#include <mutex>

#include "host/CCXAdView.h"
#include "platform/Director.h"
#include "platform/Log.h"

std::string CXGameInBilling::m_strUUID;
std::string CXGameInBilling::m_strCountryCode;
std::vector<int> CXGameInBilling::m_vecPurchases;

namespace {

constexpr int kAdViewZOrder = 2;  // over the game's own layer content

// Guards the three statics: the host's entry points may run on its thread.
std::mutex& deliveredMutex() {
    // Built on first use, which C++ makes thread-safe, so an early call from a host thread finds
    // it ready.
    static std::mutex mutex;
    return mutex;
}

}  // namespace

CXGameInBilling::~CXGameInBilling() {
    if (!m_pAdView) return;
    // Our own reference keeps the node alive while it leaves its parent, so release() has to come
    // last.
    m_pAdView->removeFromParent();
    m_pAdView->release();
}

bool CXGameInBilling::CallHost(const char* method, const char* signature, const int* arg) {
    pf::HostRuntime* host = pf::Director::get().services().host.get();
    if (!host) {
        pf::log("CXGameInBilling::CallHost (%s): no host runtime", method);
        return false;
    }
    return host->callStaticVoid(kHostClass, method, signature, arg);
}

bool CXGameInBilling::CreateAdView(pf::Node* layer) {
    if (!layer) {
        pf::log("CXGameInBilling::CreateAdView: no layer");
        return false;
    }
    if (m_pAdView) {
        m_pAdView->removeFromParent();
        m_pAdView->release();
    }
    // Our creation reference is kept: the banner outlives whichever of the
    // layer and this object goes first.
    m_pAdView = new CCXAdView();
    m_pAdView->init();
    layer->addChild(m_pAdView, kAdViewZOrder);
    return true;
}

void CXGameInBilling::SetUUID(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(deliveredMutex());
    m_strUUID = uuid;
}

void CXGameInBilling::SetCountryCode(const std::string& countryCode) {
    std::lock_guard<std::mutex> lock(deliveredMutex());
    m_strCountryCode = countryCode;
}

std::string CXGameInBilling::GetUUID() {
    std::lock_guard<std::mutex> lock(deliveredMutex());
    return m_strUUID;
}

std::string CXGameInBilling::GetCountryCode() {
    std::lock_guard<std::mutex> lock(deliveredMutex());
    return m_strCountryCode;
}

void CXGameInBilling::OnPurchased(int n) {
    if (n < 0) {
        pf::log("CXGameInBilling::OnPurchased (%d): no such product, dropped", n);
        return;
    }
    std::lock_guard<std::mutex> lock(deliveredMutex());
    m_vecPurchases.push_back(n);
}

std::vector<int> CXGameInBilling::TakePurchases() {
    std::vector<int> taken;
    std::lock_guard<std::mutex> lock(deliveredMutex());
    // The swap empties the queue in the same locked step, so no purchase is handed out twice and a
    // later one waits for the next call.
    taken.swap(m_vecPurchases);
    return taken;
}
