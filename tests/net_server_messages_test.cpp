/*
 * Sends messages, purchases and run results through the game server object and checks where they
 * end up: the live player record, the stored record with its progress file, or a recording HTTP
 * layer. In single-player mode updates change both records and rewrite the file; in online mode
 * messages go to the HTTP layer and nothing is written locally. Several tests compare raw bytes at
 * fixed offsets, so they pin the file layout too. Table-driven tests run their cases on one
 * fixture, so state carries over unless the loop reloads or clears it.
 */
#include <filesystem>

#include "desktop/CXGameStatus.h"
#include "save/XServerInfoString.h"
#include "save_testing.h"

namespace {

using savetest::get32;
using savetest::put32;
using savetest::RecordingNetWork;

class ServerMessages : public savetest::GameFixture {
protected:
    // A progress file whose reserved bytes are not zero, so a rewrite shows.
    std::vector<unsigned char> loadMarkedProgress() {
        // The download comes first so that the stored record is loaded before the file on disk is
        // marked behind its back.
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        std::vector<unsigned char> bytes = progressBytes();
        std::memset(bytes.data(), 0x5A, 8);
        writeBytes("xfile_gamedata.xpp", bytes);
        // The caller gets the bytes with the reserved part zero, as a rewrite leaves them. If the
        // update under test writes nothing, the file still holds 0x5A and the comparison fails.
        std::memset(bytes.data(), 0, 8);
        return bytes;
    }
};

TEST_F(ServerMessages, UpdateStoresTheKeyAtItsFileOffsetInBothBlocks) {
    struct Case {
        int key;
        std::size_t offset;
    };
    // Hero and pet levels sit in 8-byte pairs: hero power is at 116 + 8 * ((key - 13) / 2), with
    // energy 4 bytes later, so key 27 lands at 172 and key 28 at 176. Pet power is at 180 + 8 *
    // (key - 29), so key 49 lands at 340.
    const Case cases[] = {
        {1, 72},    {2, 76},    {7, 96},    {11, 112},                // 68 + 4k
        {13, 116},  {15, 124},  {27, 172},                            // hero power levels
        {14, 120},  {16, 128},  {28, 176},                            // hero energy levels
        {29, 180},  {30, 188},  {49, 340},                            // pet power levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<unsigned char> expected = loadMarkedProgress();
        // The value differs per key (key 7 writes 1007), so a number left in a slot by an earlier
        // case can't pass for this one.
        const std::int32_t value = 1000 + c.key;
        put32(expected, c.offset, value);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, c.key, value);
        EXPECT_EQ(progressBytes(), expected);
        EXPECT_EQ(*live().GetKeyValue(c.key), value);
        EXPECT_EQ(*stored().GetKeyValue(c.key), value);
    }
}

TEST_F(ServerMessages, UpdateOfATextOrUnknownKeyOnlyRewritesTheFile) {
    std::memcpy(live().m_szMyNickName, "old", 4);
    struct Case {
        int key;
        const char* text;  // nullptr: sent as a number
    };
    // 12 is the nickname's key, which is text and has no number slot; 0, 50 and -3 lie outside the
    // key range 1 to 49.
    const Case cases[] = {{0, nullptr}, {12, nullptr}, {12, "Newname"}, {50, nullptr}, {-3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<unsigned char> expected = loadMarkedProgress();
        if (c.text)
            server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, c.key, std::string(c.text));
        else
            server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, c.key, 77);
        // Rewritten (the reserved bytes are zero again), nothing else changed.
        EXPECT_EQ(progressBytes(), expected);
        EXPECT_STREQ(stored().m_szMyNickName, "");
    }
}

TEST_F(ServerMessages, DownloadCopiesTheWholeStoredBlock) {
    // The offsets follow the file layout: 8 reserved bytes, the user id at 8, gold at 76, the own
    // ranking at 348 and the nickname at 352. The copied lengths include the terminating zero.
    std::vector<unsigned char> bytes(416, 0);
    std::memcpy(bytes.data() + 8, "id-1", 5);
    put32(bytes, 76, 5000);
    put32(bytes, 348, 17);
    std::memcpy(bytes.data() + 352, "Hana", 5);
    writeBytes("xfile_gamedata.xpp", bytes);
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    EXPECT_STREQ(live().m_szUserID, "id-1");
    EXPECT_EQ(live().m_iGold, 5000);
    // The file holds 0 gems while a fresh live record starts with 5, so this shows that a stored
    // zero overwrites the default too.
    EXPECT_EQ(live().m_iDiamond, 0);
    EXPECT_EQ(live().m_iMyRanking, 17);
    EXPECT_STREQ(live().m_szMyNickName, "Hana");
}

TEST_F(ServerMessages, UpdateBeforeAnyLoadKeepsTheStoredProgress) {
    std::vector<unsigned char> bytes(416, 0);
    put32(bytes, 76, 4321);  // gold
    put32(bytes, 100, 12);   // highest stage
    writeBytes("xfile_gamedata.xpp", bytes);
    // No download precedes this update, so it has to read the file itself before writing.
    // Otherwise the gold and highest stage on disk would be replaced by fresh values.
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_DIAMOND, 9);
    put32(bytes, 72, 9);
    EXPECT_EQ(progressBytes(), bytes);
}

TEST_F(ServerMessages, OnlineModeHandsMessagesToTheHttpLayerUnchanged) {
    RecordingNetWork* net = attachNetWork();
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 1, 40);
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 12, std::string("Nick"));
    server().OnSendMessage(CXGameServer::ID_GET_UNIXTIME, 0, 0);
    // Each entry is type, key, value, text. The types are literal numbers, so renumbering the
    // message ids fails here; a text message is recorded with value 0.
    const std::vector<RecordingNetWork::Sent> expected = {{2, 0, 0, ""}, {3, 1, 40, ""}, {3, 12, 0, "Nick"}, {7, 0, 0, ""}};
    EXPECT_EQ(net->sent, expected);
    // Nothing is carried out locally.
    EXPECT_EQ(live().m_iDiamond, 5);
    EXPECT_FALSE(std::filesystem::exists(path("xfile_gamedata.xpp")));
}

TEST_F(ServerMessages, SinglePlayerPassesOnlyTypes10To12ToTheHttpLayer) {
    RecordingNetWork* net = attachNetWork();
    // The types on both sides of 10 to 12 are tried as well, so widening the forwarded range at
    // either end shows up.
    for (int type : {1, 4, 5, 10, 11, 12, 13, 14, 15, 16}) server().OnSendMessage(type, 2, 3);
    server().OnSendMessage(11, 12, std::string("text"));
    const std::vector<RecordingNetWork::Sent> expected = {{10, 2, 3, ""}, {11, 2, 3, ""}, {12, 2, 3, ""},
                                                          {11, 12, 0, "text"}};
    EXPECT_EQ(net->sent, expected);
}

TEST_F(ServerMessages, MessagesWithoutAWayToGoAreDropped) {
    enum Layers { kNone, kMainOnly, kWithNetWork };
    struct Case {
        const char* name;
        int mode;
        Layers layers;
    };
    const Case cases[] = {
        {"online without any main layer", CXGameServer::ID_MODE_ONLINE, kNone},
        {"online without the HTTP layer", CXGameServer::ID_MODE_ONLINE, kMainOnly},
        {"unknown mode", 2, kWithNetWork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a main layer there is nothing to record into, hence the null pointer and the
        // check on it further down.
        RecordingNetWork* net = c.layers == kNone ? nullptr : attachNetWork(c.layers == kWithNetWork);
        server().m_iMode = c.mode;
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 2, 99);
        server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 12, std::string("x"));
        server().OnSendMessage(CXGameServer::ID_GET_POINTTIME, 0, 0);
        EXPECT_EQ(live().m_iGold, 0);
        EXPECT_FALSE(std::filesystem::exists(path("xfile_gamedata.xpp")));
        if (net) {
            EXPECT_TRUE(net->sent.empty());
        }
        // The next case attaches its own set of layers, so this one's must be gone first.
        detachLayers();
    }
}

TEST_F(ServerMessages, ChildWithTag105ThatIsNoHttpLayerIsIgnored) {
    attachNetWork(false);
    auto* other = new pf::Layer();
    m_layer->addChild(other, 0, CXLayerNetWork::ID_TAG);
    other->release();
    // The tag alone is not enough: the lookup also has to check the child's type, or a plain layer
    // would be used as the HTTP layer.
    EXPECT_EQ(CXGameServer::GetNetWork(), nullptr);
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, 2, 99);
    EXPECT_EQ(live().m_iGold, 0);
}

TEST_F(ServerMessages, RunResultsAreBookedOnlyWhenTheyImprove) {
    struct Case {
        const char* name;
        int type, value;
        float score, gold;
        int stage;
        int gems, bestGold, hiscore, histage;  // afterwards; before: 5, 100, 99, 3
    };
    // Type 7 reads the score from m_pResultValue[0], type 2 the gold from m_pResultValue[1], type
    // 8 m_iStage and type 1 the passed value. Fractions are cut off: 150.7 is booked as 150. Gold
    // and gems are added instead of compared, so 55.9 on top of 100 gives 155.
    const Case cases[] = {
        {"score 99.9 against best 99", 7, 0, 99.9f, 0, 0, 5, 100, 99, 3},
        {"score 150.7 beats 99", 7, 0, 150.7f, 0, 0, 5, 100, 150, 3},
        {"run gold truncated", 2, 0, 0, 55.9f, 0, 5, 155, 99, 3},
        {"stage 4 beats 3", 8, 0, 0, 0, 4, 5, 100, 99, 4},
        {"stage 2 does not", 8, 0, 0, 0, 2, 5, 100, 99, 3},
        {"gems added", 1, 3, 0, 0, 0, 8, 100, 99, 3},
        {"unknown type", 5, 3, 500, 500, 9, 5, 100, 99, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        // Puts gems, gold, best score and highest stage back to 5, 100, 99 and 3, because the
        // previous case's booking is still in the file.
        for (auto [key, value] : {std::pair{1, 5}, {2, 100}, {7, 99}, {8, 3}})
            server().OnSendMessage(CXGameServer::ID_USERINFO_UPDATE, key, value);
        server().m_pResultValue[0] = c.score;
        server().m_pResultValue[1] = c.gold;
        server().m_iStage = c.stage;
        server().OnSendMessageGameResultValue(c.type, c.value);
        const std::vector<unsigned char> bytes = progressBytes();
        EXPECT_EQ(live().m_iDiamond, c.gems);
        EXPECT_EQ(live().m_iGold, c.bestGold);
        EXPECT_EQ(live().m_iHiscore, c.hiscore);
        EXPECT_EQ(live().m_iHistage, c.histage);
        EXPECT_EQ(get32(bytes, 72), c.gems);
        EXPECT_EQ(get32(bytes, 76), c.bestGold);
        EXPECT_EQ(get32(bytes, 96), c.hiscore);
        EXPECT_EQ(get32(bytes, 100), c.histage);
    }
}

TEST_F(ServerMessages, PurchaseCreditsThePackOfItemMod5AndSavesIt) {
    struct Case {
        int item;
        int gems;  // added
        const char* shown;
    };
    // Item 7 is pack 2 (120 gems) and item 8 is pack 3 (400). In C++ -1 % 5 is -1, not 4, so item
    // -1 matches no pack and gives neither gems nor a notice.
    const Case cases[] = {
        {0, 10, "Gem +10"}, {7, 120, "Gem +120"}, {8, 400, "Gem +400"}, {4, 750, "Gem +750"}, {-1, 0, nullptr},
    };
    // The notice appears only with the shop open; the next test covers a purchase without it.
    openShop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        // Cleared for each case, or the notice of the purchase before would still be set when item
        // -1 expects none.
        server().m_XShopNotice = {};
        // Gems pile up over the cases, so each one is measured against the balance just before its
        // purchase.
        const int before = live().m_iDiamond;
        server().OnBuyInApps(c.item);
        EXPECT_EQ(live().m_iDiamond, before + c.gems);
        EXPECT_EQ(get32(progressBytes(), 72), before + c.gems);
        EXPECT_EQ(server().m_XShopNotice.m_bShowMessage, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(server().m_XShopNotice.m_strMessage,
                      std::string("Congratulations! \nSuccess Purchases. \n") + c.shown);
        }
    }
}

TEST_F(ServerMessages, PurchaseAwayFromTheShopIsSavedWithoutANotice) {
    server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
    server().OnBuyInApps(3);
    // 5 gems at the start plus the 400 of pack 3.
    EXPECT_EQ(get32(progressBytes(), 72), 405);
    EXPECT_EQ(server().m_XShopNotice.m_bShowMessage, 0);
}

TEST_F(ServerMessages, ResetStartsANewRunButKeepsPendingRewards) {
    CXGameServer& s = server();
    s.m_pResultValue[0] = 10;
    s.m_pResultValue[1] = 20;
    s.m_fSaveHP = 3;
    s.m_nSaveGauge = 4;
    s.m_iStage = 12;
    s.m_bBoostItem[5] = 1;
    s.m_iGameContinue = 0;
    s.m_fGoldPet = 1.5f;
    s.m_bGameRewardType[2] = 1;
    // Every field above holds a value other than its reset one, so a field that Reset skips is
    // noticed. Continues go back to 3, not 0, and the reward flag is the one that must survive.
    s.Reset();
    EXPECT_EQ(s.m_pResultValue[0], 0.0f);
    EXPECT_EQ(s.m_pResultValue[1], 0.0f);
    EXPECT_EQ(s.m_fSaveHP, 0.0f);
    EXPECT_EQ(s.m_nSaveGauge, 0);
    EXPECT_EQ(s.m_iStage, 0);
    EXPECT_EQ(s.m_bBoostItem[5], 0);
    EXPECT_EQ(s.m_iGameContinue, 3);
    EXPECT_EQ(s.m_fGoldPet, 0.0f);
    EXPECT_EQ(s.m_bGameRewardType[2], 1);
}

TEST_F(ServerMessages, DesktopStatusShowsTheLiveWalletWhileTheServerExists) {
    server().OnBuyInApps(2);
    // Set in the live record without an update message, so the status can show 70 only by reading
    // that record and not the file.
    live().m_iGold = 70;
    nlohmann::json status = CollectGameStatus();
    // 5 starting gems plus the 120 of pack 2.
    EXPECT_EQ(status["gems"], 125);
    EXPECT_EQ(status["gold"], 70);
    EXPECT_EQ(status["hearts"], 5);
    EXPECT_EQ(status["myhero"], 1);
    EXPECT_EQ(status["mypet"], 13);
    EXPECT_EQ(status["mode"], CXGameServer::ID_MODE_SINGLE);
    delete m_games->m_pXGameServer;
    // Has to be null before the status is collected again, or the pointer would dangle. The wallet
    // entries then drop out while the view is still reported.
    m_games->m_pXGameServer = nullptr;
    status = CollectGameStatus();
    EXPECT_FALSE(status.contains("gems"));
    EXPECT_EQ(status["view"], 0);
}

}  // namespace
