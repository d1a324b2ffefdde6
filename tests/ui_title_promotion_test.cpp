// The cross-promotion list: its tap areas in both layouts, the store page
// and the one-time 2,000-gold bonus, the blinking bonus line, and the
// promoted game's picture: fetched once, checked, stored whole; every
// hostile name or answer refused with one log line and nothing written,
// opened or asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/CXAtomicFile.h"
#include "ui_title_testing.h"

namespace {

using titletest::List;
using titletest::PngHead;
using titletest::TitleFixture;

constexpr const char* kFolder = "http://127.0.0.1:8080/torvel/ad/rumbolax/";
constexpr int kBonus = 1;

class Promotion : public TitleFixture {
protected:
    // One frame of the list's input in `layout` with a tap at `at`.
    void TapList(int layout, PVRTVec2 at) {
        Tap(at);
        list().m_iLayout = layout;
        list().MoveAdv();
        device().Release();
    }
    void Move(int layout) {
        list().m_iLayout = layout;
        list().MoveAdv();
        m_http->poll();
    }
    // Asks for the picture of `name` and answers the request with `response`.
    void Download(const std::string& name, pf::HttpResponse response) {
        list().m_strAdvFolder = kFolder;
        list().m_strAOS = name;
        Move(List::ID_LAYOUT_TITLE);
        ASSERT_EQ(m_http->requests.size(), 1u);
        ASSERT_TRUE(m_http->complete(0, std::move(response)));
        m_http->poll();
    }
    static pf::HttpResponse Answer(const std::string& body, int status = 200) {
        return pf::HttpResponse{status == 200, status, body};
    }
};

TEST_F(Promotion, ATapOpensTheStorePageAndGrantsTheGoldBonusOnceAndSavesIt) {
    GivePicture(100, 80);
    list().m_strAOS = "skyrunner";
    const std::int32_t goldBefore = stored().m_iGold;
    for (int i = 0; i < 3; ++i) TapList(List::ID_LAYOUT_TITLE, PVRTVec2(500.0f, 700.0f));

    const std::string page = "market://details?id=com.torvelsoft.skyrunner";
    EXPECT_EQ(m_urls->opened, (std::vector<std::string>{page, page, page}));
    EXPECT_EQ(list().m_bAdvTapped, 1);
    EXPECT_EQ(m_dialogs->messages.size(), 1u);
    EXPECT_NE(m_dialogs->messages[0].message.find("2,000"), std::string::npos);
    // Recorded in the progress file at once; the gold follows on the shop's credit step.
    files().m_pFileGameData->OnLoad();
    EXPECT_EQ(stored().m_iGameReward, 100);
    ASSERT_EQ(server().m_bGameRewardType[kBonus], 1);
    reward().SetCost(kBonus);
    files().m_pFileGameData->OnLoad();
    EXPECT_EQ(stored().m_iGold, goldBefore + 2000);

    // A later run (the list starts untapped) can no longer earn it.
    list().m_bAdvTapped = 0;
    TapList(List::ID_LAYOUT_SHOP, PVRTVec2(300.0f, 650.0f));
    EXPECT_EQ(m_urls->opened.size(), 4u);
    EXPECT_EQ(m_dialogs->messages.size(), 1u);
    files().m_pFileGameData->OnLoad();
    EXPECT_EQ(stored().m_iGameReward, 100);
}

TEST_F(Promotion, TheTapAreasFollowThePictureOnTheTitleAndStayFixedInTheShop) {
    struct Case {
        int layout;
        PVRTVec2 at;
        bool tap;
    };
    // A 100 x 80 picture: on the title its rectangle is (0, 640, 100, 80), the strip (0, 670, 980, 50).
    const Case cases[] = {
        {List::ID_LAYOUT_TITLE, {980.0f, 700.0f}, true},   // the strip's right edge
        {List::ID_LAYOUT_TITLE, {982.0f, 700.0f}, false},  // just past it
        {List::ID_LAYOUT_TITLE, {50.0f, 645.0f}, true},    // the picture above the strip
        {List::ID_LAYOUT_TITLE, {50.0f, 638.0f}, false},   // above the picture
        {List::ID_LAYOUT_TITLE, {300.0f, 645.0f}, false},  // beside the picture, above the strip
        {List::ID_LAYOUT_SHOP, {600.0f, 650.0f}, true},    // the fixed rectangle (20, 620, 580, 80)
        {List::ID_LAYOUT_SHOP, {602.0f, 650.0f}, false},
        {List::ID_LAYOUT_SHOP, {50.0f, 618.0f}, false},
        {List::ID_LAYOUT_SHOP, {500.0f, 700.0f}, true},
        {7, {500.0f, 700.0f}, false},  // no such layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " at " << c.at.x << ", " << c.at.y);
        TearDown();
        SetUp();
        GivePicture(100, 80);
        list().m_strAOS = "skyrunner";
        TapList(c.layout, c.at);
        EXPECT_EQ(m_urls->opened.size(), c.tap ? 1u : 0u);
        EXPECT_EQ(list().m_nAdvTick, 1);
    }
}

TEST_F(Promotion, WithoutAPictureTheListTakesNoTouchAndItsTickStands) {
    list().m_strAOS = "skyrunner";
    TapList(List::ID_LAYOUT_TITLE, PVRTVec2(500.0f, 700.0f));
    EXPECT_TRUE(m_urls->opened.empty());
    EXPECT_EQ(list().m_nAdvTick, 0);
    EXPECT_EQ(list().m_bAdvTapped, 0);
}

TEST_F(Promotion, TheBonusLineBlinksAndGoesForGoodOnceTappedOrGranted) {
    GivePicture(100, 80);
    list().m_strAOS = "skyrunner";
    struct Case {
        int tick;
        bool shown;
    };
    for (const Case c : {Case{0, false}, Case{9, false}, Case{10, true}, Case{69, true}, Case{70, false},
                         Case{79, false}, Case{80, true}}) {
        list().m_nAdvTick = c.tick;
        EXPECT_EQ(list().ShowsBonusLine(), c.shown) << "tick " << c.tick;
    }
    list().m_nAdvTick = 10;
    server().m_XUserInfo.m_iGameReward = 100;  // granted in an earlier run
    EXPECT_FALSE(list().ShowsBonusLine());
    server().m_XUserInfo.m_iGameReward = 1011;  // every other bonus, not this one
    EXPECT_TRUE(list().ShowsBonusLine());
    list().m_bAdvTapped = 1;
    EXPECT_FALSE(list().ShowsBonusLine());
}

TEST_F(Promotion, AHostileProductNameNeverReachesTheStoreAddress) {
    for (const char* name : {"sky runner", "sky&id=other", "../../evil", "sky\nrunner", "", "sky%20runner"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        GivePicture(100, 80);
        list().m_strAOS = name;
        TapList(List::ID_LAYOUT_TITLE, PVRTVec2(500.0f, 700.0f));
        EXPECT_TRUE(m_urls->opened.empty());
        EXPECT_EQ(list().m_bAdvTapped, 0);
        EXPECT_EQ(reward().GetReward(kBonus), 0);
        EXPECT_TRUE(m_dialogs->messages.empty());
        EXPECT_EQ(LogCount("Error CXRenderDownload: refused store entry"), 1);
    }
}

TEST_F(Promotion, ThePictureIsFetchedOnceStoredWholeAndShown) {
    std::string png = PngHead(96, 64, 200);
    Download("skyrunner", Answer(png));
    EXPECT_EQ(m_http->requests[0].url, std::string(kFolder) + "skyrunner.png");
    EXPECT_EQ(m_http->requests[0].tag, CXLayerUrlDownload::kTag);
    ASSERT_NE(list().m_pAdvBitmap, nullptr);
    EXPECT_EQ(list().m_pAdvBitmap->Width(), 96);
    EXPECT_EQ(list().m_pAdvBitmap->Height(), 64);
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{"skyrunner.png"});  // no temporary file left
    const std::vector<unsigned char> stored = readBytes("skyrunner.png");
    EXPECT_EQ(std::string(stored.begin(), stored.end()), png);

    for (int i = 0; i < 5; ++i) Move(List::ID_LAYOUT_TITLE);
    EXPECT_EQ(m_http->requests.size(), 1u);
    // A new promotion text names another game: its picture replaces the first.
    list().m_strAOS = "cloudhopper";
    Move(List::ID_LAYOUT_TITLE);
    ASSERT_EQ(m_http->requests.size(), 2u);
    ASSERT_TRUE(m_http->complete(1, Answer(PngHead(50, 50))));
    m_http->poll();
    ASSERT_NE(list().m_pAdvBitmap, nullptr);
    EXPECT_EQ(list().m_pAdvBitmap->Width(), 50);
    EXPECT_EQ(m_textures->removed.size(), 1u);  // the first picture's texture went with it
}

TEST_F(Promotion, AHostilePictureNameIsNeverAskedForNorWritten) {
    const std::string tooLong(CXLayerUrlDownload::kMaxNameLength + 1, 'a');
    for (const std::string& name : {std::string("../evil"), std::string("a/b"), std::string("a\\b"),
                                    std::string(".hidden"), std::string("a..b"), std::string("a b"), tooLong}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        list().m_strAdvFolder = kFolder;
        list().m_strAOS = name;
        for (int i = 0; i < 3; ++i) Move(List::ID_LAYOUT_TITLE);
        EXPECT_TRUE(m_http->requests.empty());
        EXPECT_EQ(list().m_pAdvBitmap, nullptr);
        EXPECT_TRUE(OtherFiles().empty());
        EXPECT_EQ(LogCount("Error CXLayerUrlDownload"), 1);
    }
}

// A picture whose image chunk claims `extra` bytes more than it carries.
std::string Chunked(std::uint32_t w, std::uint32_t h, std::uint32_t extra) {
    std::string png = PngHead(w, h, 16);
    const std::size_t lengthAt = 8 + 25;  // signature, whole IHDR chunk
    const std::uint32_t length = 16 + extra;
    for (int i = 0; i < 4; ++i) png[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>((length >> (24 - 8 * i)) & 0xff);
    return png;
}

TEST_F(Promotion, AHostileAnswerLeavesNoPictureAndNoFile) {
    struct Case {
        const char* what;
        pf::HttpResponse response;
        bool accepted;
    };
    const std::string big = PngHead(64, 64) + std::string(CXLayerUrlDownload::kMaxPictureBytes, '\0');
    const Case cases[] = {
        {"largest sides", Answer(PngHead(512, 512)), true},
        {"one byte over the size cap", Answer(big.substr(0, CXLayerUrlDownload::kMaxPictureBytes + 1)), false},
        {"not a PNG", Answer("GIF89a" + std::string(40, '\0')), false},
        {"a page instead of a picture", Answer("<html>not found</html>"), false},
        {"cut before the sizes", Answer(PngHead(64, 64).substr(0, 20)), false},
        {"zero wide", Answer(PngHead(0, 64)), false},
        {"one pixel too tall", Answer(PngHead(64, 513)), false},
        {"giant", Answer(PngHead(0x7fffffff, 0x7fffffff)), false},
        // The decoder would spin over the bytes a chunk claims but the answer lacks.
        {"a chunk one byte longer than the answer", Answer(Chunked(64, 64, 1)), false},
        {"a chunk claiming 272 MB", Answer(Chunked(64, 64, 0x10424944)), false},
        {"no end chunk", Answer(PngHead(64, 64).substr(0, PngHead(64, 64).size() - 12)), false},
        {"a chunk that just fits", Answer(Chunked(64, 64, 0)), true},
        {"not found", Answer(PngHead(64, 64), 404), false},
        {"connection failed", pf::HttpResponse{false, 0, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Download("skyrunner", c.response);
        EXPECT_EQ(list().m_pAdvBitmap != nullptr, c.accepted);
        EXPECT_EQ(OtherFiles().size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_EQ(LogCount("Error CXLayerUrlDownload"), 1);
            EXPECT_TRUE(m_textures->decoded.empty());
        }
    }
}

TEST_F(Promotion, APictureThatCannotBeStoredIsDroppedWithItsTexture) {
    for (int step : {CXAtomicFile::ID_STEP_OPEN, CXAtomicFile::ID_STEP_WRITE, CXAtomicFile::ID_STEP_RENAME}) {
        SCOPED_TRACE(step);
        TearDown();
        SetUp();
        CXAtomicFile::SetFailingStep(step);
        Download("skyrunner", Answer(PngHead(64, 64)));
        EXPECT_EQ(list().m_pAdvBitmap, nullptr);
        EXPECT_TRUE(OtherFiles().empty());
        EXPECT_EQ(m_textures->removed.size(), 1u);
        EXPECT_EQ(LogCount("Error CXLayerUrlDownload"), 1);
    }
}

TEST_F(Promotion, AnAnswerArrivingAfterTheListIsGoneIsDropped) {
    auto* other = new CXRenderDownload();
    other->m_strAdvFolder = kFolder;
    other->m_strAOS = "skyrunner";
    other->MoveAdv();
    ASSERT_EQ(m_http->requests.size(), 1u);
    delete other;
    ASSERT_TRUE(m_http->complete(0, Answer(PngHead(64, 64))));
    m_http->poll();
    EXPECT_EQ(m_textures->removed.size(), 1u);  // the picture's texture is not left behind
}

}  // namespace
