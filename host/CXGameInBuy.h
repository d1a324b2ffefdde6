#pragma once

#include <functional>
#include <string>

#include "registry/CXSingleton.h"
#include "host/CXGameInBilling.h"

namespace pf {
class Node;
}

// The game's facade of the phone host: ads, purchases, store pages, device
// id and language. Created at start after the long-lived registry; reached
// through ms_pSingleton, on the frame thread only.
class CXGameInBuy : public CXSingleton<CXGameInBuy> {
public:
    // Store pages of the maker's games are this prefix + the game's package.
    static constexpr const char* kMarketPrefix = "market://details?id=com.torvelsoft.";
    static constexpr const char* kOwnStorePage = "market://details?id=com.torvelsoft.rumbolax";

    CXGameInBuy();

    // Asks the host to start the purchase of store item `item`; logs the
    // request line when the host took it. False when the host lacks the
    // method. The result comes later through the Purchases entry point.
    bool OnRequest(int item);
    // Full-screen advertisement.
    bool OnVisibleAdFullView();
    // Shows (1) or hides (0) the banner; does nothing and returns false
    // while there is no banner layer.
    bool OnVisibleAdView(int show);
    // The banner layer becomes a child of `layer` at z-order 2.
    bool OnCreateAdView(pf::Node* layer);
    // Opens a web or store page outside the game.
    void OnMarket(const char* url);

    // What the host delivered so far (copies; empty until delivered).
    std::string OnDeviceID() const;
    std::string OnCountryCode() const;

    // Hands the purchases the host finished since the last call to the game
    // server, in the order they finished. Runs at the start of every frame;
    // while there is no game server they wait. Returns how many went out.
    int DeliverPurchases();
    // The same hand-off to `buyInApps` in place of the game server.
    int DeliverPurchases(const std::function<void(int)>& buyInApps);

    // The language at construction ("kr" shows Korean texts): the host
    // delivers it before the game starts, and the texts never switch.
    std::string m_strCountryCode;

private:
    CXGameInBilling m_XGameInBilling;
};
