// The title screen: the online layer of each visit and its two downloads, the
// update offer against the version file, the social page and its one-time
// gem, the exit question, the start into the shop in either mode, and what a
// popup keeps from the buttons beneath it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CXMusic.h"
#include "net/CXLayerNetWork.h"
#include "net/CXNetSettings.h"
#include "save/XServerInfoString.h"
#include "ui_title_testing.h"

namespace {

using titletest::Title;
using titletest::TitleFixture;
using Sent = savetest::RecordingNetWork::Sent;

const PVRTVec2 kStart(640.0f, 475.0f);
const PVRTVec2 kSocial(1210.0f, 590.0f);
const PVRTVec2 kAlertCancel(540.0f, 470.0f);
const PVRTVec2 kAlertOk(745.0f, 470.0f);
constexpr const char* kOwnStore = "market://details?id=com.torvelsoft.rumbolax";

class TitleScreen : public TitleFixture {};

std::string Wave(int id) {
    return CXMusic::WaveName(id) + ".wav";
}

TEST_F(TitleScreen, EachVisitAsksTheOneOnlineLayerForThePromotionTextAndTheVersionFile) {
    Frame();
    const std::vector<Sent> both = {{CXGameServer::ID_ADV_DOWNLOAD, 0, 0, ""}, {CXGameServer::ID_GAME_UPDATE, 0, 0, ""}};
    EXPECT_EQ(m_net->sent, both);
    EXPECT_EQ(title().m_bUserIDRequested, 0);  // set, then cleared by the layer's Initialize
    Frame(40);
    EXPECT_EQ(m_net->sent.size(), 2u);  // only on the first frame

    // The next visit: a new title UI finds the same layer and asks again.
    delete m_systems;
    m_systems = new CXSystems();
    for (SystemsSlot slot : {SystemsSlot::Device, SystemsSlot::Music, SystemsSlot::TitleUI}) m_systems->Create(slot);
    title().SetView(&m_view);
    Frame();
    EXPECT_EQ(m_net->sent.size(), 4u);
    int layers = 0;
    for (pf::Node* child : m_layer->children()) layers += child->tag() == CXLayerNetWork::ID_TAG;
    EXPECT_EQ(layers, 1);
}

TEST_F(TitleScreen, WithoutANetworkLayerTheFirstVisitMakesOneUnderTheGameLayer) {
    detachLayers();
    attachNetWork(false);
    Frame();
    Frame();
    int layers = 0;
    for (pf::Node* child : m_layer->children())
        layers += child->tag() == CXLayerNetWork::ID_TAG && dynamic_cast<CXLayerNetWork*>(child) != nullptr;
    EXPECT_EQ(layers, 1);
}

TEST_F(TitleScreen, TheUpdateOfferOpensOnlyForANewerAndroidVersionAndOnlyUntilAnswered) {
    struct Case {
        const char* version;
        bool offered;
    };
    const Case cases[] = {
        {"", false}, {"108", false}, {"107", false}, {"0109", true},  // leading zeros still read as 109
        {"109", true}, {"1.0.9", false},                              // reads the leading digits: 1
        {"99999999999999999999", true},                               // saturates instead of overflowing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        list().m_strVersionAOS = c.version;
        Frame();
        EXPECT_EQ(title().m_bUpdatePopUp, c.offered ? 1 : 0);
    }

    // Cancel closes it for the rest of this visit; OK opens the own store page.
    for (const PVRTVec2& answer : {kAlertCancel, kAlertOk}) {
        TearDown();
        SetUp();
        list().m_strVersionAOS = "109";
        Frame();
        ASSERT_EQ(title().m_bUpdatePopUp, 1);
        TapFrame(answer);
        EXPECT_EQ(title().m_bUpdatePopUp, 0);
        EXPECT_EQ(title().m_bUpdateAnswered, 1);
        EXPECT_EQ(title().m_iNextView, 0);  // the answering tap does not reach the start button
        Frame(5);
        EXPECT_EQ(title().m_bUpdatePopUp, 0);
        if (answer.x == kAlertOk.x) {
            EXPECT_EQ(m_urls->opened, std::vector<std::string>{kOwnStore});
        } else {
            EXPECT_TRUE(m_urls->opened.empty());
            EXPECT_EQ(Sounds().back(), Wave(CXMusic::ID_WAVE_BACK));
        }
    }
}

// The version file as the server sends it, read by the title's own layer.
TEST_F(TitleScreen, TheServersVersionFileOffersTheUpdateOnlyForAHigherAndroidVersion) {
    struct Case {
        const char* file;  // iOS line, then Android line
        bool offered;
    };
    const Case cases[] = {
        {"1.0.8\n1.0.8\n#end\n", false},
        {"1.0.8\n1.0.9\n#end\n", true},
        {"1.0.9\n1.0.7\n#end\n", false},  // only the Android version counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        detachLayers();
        attachNetWork(false);  // the title makes the real layer
        Frame();
        bool answered = false;
        for (std::size_t i = 0; i < m_http->requests.size(); ++i)
            if (m_http->requests[i].url.ends_with("/game_update.txt")) answered = m_http->complete(i, {true, 200, c.file});
        ASSERT_TRUE(answered);
        Frame(2);
        EXPECT_EQ(title().m_bUpdatePopUp, c.offered ? 1 : 0);
    }
}

TEST_F(TitleScreen, TheSocialPageGivesItsGemOnceOnOkAndOnlyFromFrame30) {
    Title::ms_strSocialPage = "https://127.0.0.1/rumbolax";
    RunTo(29);
    TapFrame(kSocial);  // frame 29: not yet
    EXPECT_EQ(title().m_bFaceBookPopUp, 0);
    TapFrame(kSocial);
    ASSERT_EQ(title().m_bFaceBookPopUp, 1);
    EXPECT_EQ(Sounds().back(), Wave(CXMusic::ID_WAVE_BUTTON));

    TapFrame(kAlertCancel);  // cancel: no page, no gem
    EXPECT_EQ(title().m_bFaceBookPopUp, 0);
    EXPECT_TRUE(m_urls->opened.empty());
    EXPECT_EQ(reward().GetReward(Title::ID_REWARD_SOCIAL), 0);

    for (int visit = 0; visit < 2; ++visit) {
        TapFrame(kSocial);
        TapFrame(kAlertOk);
        EXPECT_EQ(title().m_bFaceBookPopUp, 0);
    }
    EXPECT_EQ(m_urls->opened, (std::vector<std::string>{Title::ms_strSocialPage, Title::ms_strSocialPage}));
    EXPECT_EQ(reward().GetReward(Title::ID_REWARD_SOCIAL), 1);
    EXPECT_EQ(m_dialogs->messages.size(), 1u);  // one congratulation box
    EXPECT_EQ(server().m_bGameRewardType[Title::ID_REWARD_SOCIAL], 1);  // the gem waits for the shop
    EXPECT_EQ(server().m_XUserInfo.m_iGameReward, 1);
    // Stored in the progress file at once, not yet the gem itself.
    files().m_pFileGameData->OnLoad();
    EXPECT_EQ(stored().m_iGameReward, 1);
    EXPECT_EQ(stored().m_iDiamond, server().m_XUserInfo.m_iDiamond);
}

TEST_F(TitleScreen, TheExitQuestionBlocksTheScreenAndEndsTheGameOnlyOnOk) {
    Frame(40);
    m_view.m_bBackKey = 1;
    TapFrame(kStart);  // under the question: nothing
    EXPECT_EQ(title().m_iNextView, 0);
    TapFrame(kAlertCancel);
    EXPECT_EQ(m_view.m_bBackKey, 0);
    EXPECT_EQ(m_view.m_bExit, 0);
    EXPECT_EQ(Sounds().back(), Wave(CXMusic::ID_WAVE_BACK));

    m_view.m_bBackKey = 1;
    TapFrame(kAlertOk);
    EXPECT_EQ(m_view.m_bExit, 1);
    EXPECT_EQ(title().m_bExitConfirmed, 1);
    m_view.m_bExit = 0;
    TapFrame(kAlertOk);  // only the first OK counts
    EXPECT_EQ(m_view.m_bExit, 0);
}

TEST_F(TitleScreen, StartLeadsToTheShopInTheModeTheHostChose) {
    struct Case {
        int hostMode;
        int mode;
    };
    for (const Case c : {Case{CXGameServer::ID_MODE_SINGLE, CXGameServer::ID_MODE_SINGLE},
                         Case{CXGameServer::ID_MODE_ONLINE, CXGameServer::ID_MODE_ONLINE}}) {
        SCOPED_TRACE(c.hostMode);
        // The host's choice is read when the online layer is made.
        CXNetSettings::SetOnlineStart(c.hostMode == CXGameServer::ID_MODE_ONLINE);
        TearDown();
        SetUp();
        server().m_iMode = 7;  // neither: the button sets it
        TapFrame(kStart);      // from the first frame on
        CXNetSettings::SetOnlineStart(false);
        EXPECT_EQ(server().m_iMode, c.mode);
        EXPECT_EQ(m_view.m_iNextViewID, CXViewEntry::ID_VIEW_SHOP);
        EXPECT_EQ(Sounds().back(), Wave(CXMusic::ID_WAVE_START));
    }
}

TEST_F(TitleScreen, AnOpenPopupKeepsTheStartButtonAndTheBackKeyStill) {
    RunTo(30);
    TapFrame(kSocial);
    ASSERT_EQ(title().m_bFaceBookPopUp, 1);
    TapFrame(kStart);
    EXPECT_EQ(title().m_iNextView, 0);
    EXPECT_TRUE(title().IsPopupOpen());  // the main layer's back key asks this before opening the question
}

TEST_F(TitleScreen, TheNickNameIsTheDeviceIdsStartAndTheConfirmationCreatesTheUser) {
    files().m_pFileGameMoney->m_pData->SetUserID("0123456789abcdef");
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    title().UpdateNickName();
    title().OnConfirmUserID();
    const std::vector<Sent> sent = {
        {CXGameServer::ID_USERINFO_UPDATE, XServerInfoString::ID_MYNICKNAME, 0, "01234567"},
        {CXGameServer::ID_USERID_CREATE, 0, 0, ""},
    };
    EXPECT_EQ(m_net->sent, sent);
    EXPECT_EQ(title().m_bUserIDRequested, 1);
    EXPECT_EQ(LogCount("OnConfirmUserID "), 1);

    m_net->sent.clear();
    files().m_pFileGameMoney->m_pData->SetUserID("abc");  // shorter than eight
    title().UpdateNickName();
    ASSERT_EQ(m_net->sent.size(), 1u);
    EXPECT_EQ(m_net->sent[0].text, "abc");
}

}  // namespace
