#pragma once

#include <string>

#include "app/CXSingleton.h"

namespace pf {
class Node;
}

// The game's facade of the phone host: ads, purchases, device id, language.
class CXGameInBuy : public CXSingleton<CXGameInBuy> {
public:
    static void OnCreateAdView(pf::Node* layer) {}
    static void OnVisibleAdView(int show) {}
    // Hands purchases the host reported to the game server, on the frame thread.
    void DeliverPurchases() {}

    std::string m_strCountryCode;
};
