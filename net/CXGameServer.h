#pragma once

// Every change of the player's data goes through the game server's messages.
class CXGameServer {
public:
    void OnBuyInApps(int product) {}

    int m_iStage = 0;  // the stage being played, 0-based
};
