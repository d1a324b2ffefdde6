#pragma once

// Every change of the player's data goes through the game server's messages.
class CXGameServer {
public:
    void OnBuyInApps(int product) {}
};
