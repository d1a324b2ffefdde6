#pragma once

// The one-time rewards: a store review, installing a promoted game, and the
// game's social page (one more, r = 2, exists that no screen grants). A
// granted reward is recorded at once as its decimal digit of the player's
// m_iGameReward; its currency is credited later by SetCost. Works on the
// game server and the save files of CXSystemsGames.
class CXGameReward {
public:
    static constexpr int ID_REWARD_MAX = 4;

    // 1 when reward r was already granted, else 0.
    int GetReward(int r) const;
    // Grants reward r once: records it, shows the congratulation box and
    // marks its currency as pending (CXGameServer::m_bGameRewardType).
    void SetReward(int r);
    // Credits the currency of reward r to the wallet and sends the new amount.
    void SetCost(int r);

    // Amounts: gold for r = 0 and 1, gems for r = 2 and 3.
    int m_iRewardValue[ID_REWARD_MAX] = {3000, 2000, 5, 1};
    // Weight of each reward's digit in m_iGameReward.
    int m_iRewardDigit[ID_REWARD_MAX] = {1000, 100, 10, 1};
    // Shop visits towards the review request; the shop reads and resets it.
    int m_iReviewCount = 0;
};
