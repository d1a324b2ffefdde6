#pragma once

#include <string>
#include <vector>

namespace pf {
class Node;
}
class CCXAdView;

// The host's side of the bridge: calls into the host class, the banner
// layer, and what the host delivered (device id, language, finished
// purchases).
//
// The host may deliver from any thread, so the delivered values are kept
// behind one lock and read as copies; everything else is frame-thread only.
class CXGameInBilling {
public:
    // The host class: "com/torvelsoft/" + package + "/torvel".
    static constexpr const char* kHostClass = "com/torvelsoft/rumbolax/torvel";

    CXGameInBilling() = default;
    ~CXGameInBilling();
    CXGameInBilling(const CXGameInBilling&) = delete;
    CXGameInBilling& operator=(const CXGameInBilling&) = delete;

    // Calls a static void method of the host class through the installed
    // host runtime; `arg` is passed to "(I)V" methods. False, and nothing
    // called, when the method (or the runtime) is missing.
    static bool CallHost(const char* method, const char* signature, const int* arg = nullptr);

    // Makes a new banner layer and adds it to `layer` at z-order 2; an older
    // banner is taken off its layer first. False for a null layer.
    bool CreateAdView(pf::Node* layer);

    // Delivered by the host. An empty text until the host sets it.
    static void SetUUID(const std::string& uuid);
    static void SetCountryCode(const std::string& countryCode);
    static std::string GetUUID();
    static std::string GetCountryCode();

    // A finished purchase of product `n`, queued for the frame thread. A
    // negative number names no product: logged and dropped.
    static void OnPurchased(int n);
    // The queued purchases in arrival order; the queue is left empty.
    static std::vector<int> TakePurchases();

    CCXAdView* m_pAdView = nullptr;  // holds a reference; null until created

private:
    static std::string m_strUUID;
    static std::string m_strCountryCode;
    static std::vector<int> m_vecPurchases;
};
