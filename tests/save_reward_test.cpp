/*
 * Checks how CXGameReward records, announces and pays rewards 0 to 3. The record is one decimal
 * number in m_iGameReward: SetReward sets a reward's digit, saves it, uploads it when an HTTP
 * layer is attached and shows a box, while SetCost adds the gold or gems as a separate step. The
 * tests put starting values in through the game server or straight into the live record, then
 * compare the live record, the progress file's bytes and what the recording dialogs and HTTP layer
 * caught.
 */
#include "host/CXGameInBuy.h"
#include "save/CXGameReward.h"
#include "save/XServerInfoString.h"
#include "save_testing.h"

namespace {

using savetest::get32;
using savetest::RecordingNetWork;

class Rewards : public savetest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    }
    void TearDown() override {
        // The host goes first, while the base fixture's registry and services still exist. It is
        // null unless speakKorean ran, and deleting null does nothing.
        delete m_host;
        GameFixture::TearDown();
    }
    void speakKorean() {
        m_host = new CXGameInBuy();
        m_host->m_strCountryCode = "kr";
    }

    CXGameReward m_reward;
    CXGameInBuy* m_host = nullptr;
};

// Digits count from the left of a four-digit number, so reward 0 is the thousands and reward 3 the
// units: 1011 reads as 1, 0, 1, 1. A digit above 1 still reads as 1, as 9999 shows.
TEST_F(Rewards, EachRewardIsOneDecimalDigit) {
    struct Case {
        int record;
        int granted[4];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},    {1000, {1, 0, 0, 0}}, {1011, {1, 0, 1, 1}}, {20, {0, 0, 1, 0}},
        {1111, {1, 1, 1, 1}}, {9999, {1, 1, 1, 1}}, {10000, {0, 0, 0, 0}},  // a fifth digit is no reward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        live().m_iGameReward = c.record;
        for (int r = 0; r < 4; ++r) EXPECT_EQ(m_reward.GetReward(r), c.granted[r]) << r;
    }
    // Any other number reads the units digit.
    live().m_iGameReward = 1;
    EXPECT_EQ(m_reward.GetReward(4), 1);
    EXPECT_EQ(m_reward.GetReward(-1), 1);
}

TEST_F(Rewards, GrantingRecordsTheDigitOnceUploadsItAndShowsTheBox) {
    RecordingNetWork* net = attachNetWork();
    // Rewards 0, 2 and 3 are already granted, so granting reward 1 must add 100 and leave the
    // other digits alone.
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GAMEREWARD, 1011);

    m_reward.SetReward(1);
    EXPECT_EQ(live().m_iGameReward, 1111);
    EXPECT_EQ(get32(progressBytes(), 112), 1111);
    const std::vector<RecordingNetWork::Sent> upload = {{3, 11, 1111, ""}};
    EXPECT_EQ(net->sent, upload);
    ASSERT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_EQ(m_dialogs->messages[0].message, "GOLD +2,000\nYou've earned your bonus for reward!");
    EXPECT_EQ(m_dialogs->messages[0].title, "Congratulations!");
    EXPECT_EQ(server().m_bGameRewardType[1], 1);
    EXPECT_EQ(server().m_iMode, CXGameServer::ID_MODE_SINGLE);
    // The currency waits for SetCost.
    EXPECT_EQ(live().m_iGold, 0);

    // A second grant shows nothing and changes nothing.
    server().m_bGameRewardType[1] = 0;
    // With the flag cleared just before, a repeated grant that set it again would show up below.
    m_reward.SetReward(1);
    EXPECT_EQ(live().m_iGameReward, 1111);
    EXPECT_EQ(net->sent.size(), 1u);
    EXPECT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_EQ(server().m_bGameRewardType[1], 0);
}

TEST_F(Rewards, GrantWithoutHttpLayerIsStillSavedAndTheModeComesBack) {
    server().m_iMode = 7;  // whatever the mode was, it is restored
    m_reward.SetReward(3);
    EXPECT_EQ(server().m_iMode, 7);
    EXPECT_EQ(live().m_iGameReward, 1);
    EXPECT_EQ(get32(progressBytes(), 112), 1);
    ASSERT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_EQ(m_dialogs->messages[0].message, "GEM +1\nYou've earned your bonus for reward!");
}

TEST_F(Rewards, BoxInKorean) {
    speakKorean();
    m_reward.SetReward(0);
    ASSERT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_EQ(m_dialogs->messages[0].message, "골드 +3,000\n보상 보너스를 받았습니다!");
    EXPECT_EQ(m_dialogs->messages[0].title, "축하합니다!");
}

TEST_F(Rewards, OutOfRangeRewardIsRefused) {
    pf::setLogSink([](const std::string&) {});
    m_reward.SetReward(4);
    m_reward.SetCost(-1);
    pf::setLogSink(nullptr);
    EXPECT_EQ(live().m_iGameReward, 0);
    EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(Rewards, CreditingAddsTheAmountToTheRightWallet) {
    struct Case {
        const char* name;
        int mode;
        int r;
        int liveGems, storedGems, liveGold, storedGold;
        int gems, gold;  // live afterwards
        bool uploaded;
    };
    // The amounts follow from the rows: reward 0 pays 3000 gold (100 + 3000 = 3100), 1 pays 2000
    // gold, 2 pays 5 gems (20 + 5 = 25) and 3 pays 1 gem.
    const Case cases[] = {
        {"single-player gems from the stored count", 1, 2, 7, 20, 0, 0, 25, 0, false},
        {"single-player gold from the stored count", 1, 0, 0, 0, 50, 100, 0, 3100, false},
        {"online gems from the live count", 0, 3, 7, 20, 0, 0, 8, 0, true},
        {"online gold from the live count", 0, 1, 0, 0, 50, 100, 0, 2050, true},
        {"no mode keeps the live count", 2, 2, 7, 20, 0, 0, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingNetWork* net = attachNetWork();
        server().m_iMode = CXGameServer::ID_MODE_SINGLE;
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, c.storedGems);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_GOLD, c.storedGold);
        // The live counts are written after the stored ones so that the two differ, and the result
        // tells which of them was the base of the sum.
        live().m_iDiamond = c.liveGems;
        live().m_iGold = c.liveGold;
        server().m_iMode = c.mode;

        m_reward.SetCost(c.r);
        EXPECT_EQ(live().m_iDiamond, c.gems);
        EXPECT_EQ(live().m_iGold, c.gold);
        EXPECT_EQ(net->sent.size(), c.uploaded ? 1u : 0u);
        if (c.mode == CXGameServer::ID_MODE_SINGLE) {
            EXPECT_EQ(get32(progressBytes(), 72), c.gems);
            EXPECT_EQ(get32(progressBytes(), 76), c.gold);
        }
        // Each pass attaches a new layer, so the old one is released here; net must not be used
        // after this.
        detachLayers();
    }
}

}  // namespace
