// The nickname box: what it keeps of the typed text (whole UTF-8
// characters, at most 8 of them and 63 bytes), the input method's
// composition, and what Return does with the text (spaces refused with an
// alert, anything else uploaded with key 12 and made the live nickname).
// Also its life on the options page in online mode.

#include <gtest/gtest.h>

#include "net/CXEditBox.h"
#include "net/CXLayerEditBox.h"
#include "save/XServerInfoString.h"
#include "save_testing.h"
#include "ui/CXRenderShopUI.h"

namespace {

using savetest::RecordingNetWork;
using K = pf::TextInputEvent;

TEST(EditBoxText, KeepsWholeCharactersUpToEightAndSixtyThreeBytes) {
    const std::string kFourByte = "\xF0\x9F\x98\x80";  // one emoji, 4 bytes
    struct Case {
        const char* name;
        std::string before, typed;
        std::string after;
        bool allFitted;
    };
    const Case cases[] = {
        {"ascii", "", "Rumbo", "Rumbo", true},
        {"eight is full", "abcdefg", "hi", "abcdefgh", false},
        {"eight Korean", "", "가나다라마바사아자", "가나다라마바사아", false},
        {"emoji count as one each", "", kFourByte + kFourByte, kFourByte + kFourByte, true},
        {"tab is a character", "", "a\tb", "a\tb", true},
        {"full box takes nothing", "12345678", "9", "12345678", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.before;
        EXPECT_EQ(CXEditBox::Append(text, CXEditBox::Sanitize(c.typed), 8, CXEditBox::ID_TEXT_BYTES), c.allFitted);
        EXPECT_EQ(text, c.after);
    }
    // The byte limit holds on its own, on a character boundary.
    std::string text;
    EXPECT_FALSE(CXEditBox::Append(text, std::string(70, 'x'), 0, CXEditBox::ID_TEXT_BYTES));
    EXPECT_EQ(text.size(), 63u);
    text = std::string(61, 'x');
    EXPECT_FALSE(CXEditBox::Append(text, "가", 0, CXEditBox::ID_TEXT_BYTES));  // 3 bytes would make 64
    EXPECT_EQ(text.size(), 61u);
}

TEST(EditBoxText, DropsBrokenSequencesAndLineBreaksAndErasesWholeCharacters) {
    struct Case {
        const char* name;
        std::string typed, kept;
    };
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", "ab"},
        {"cut sequence", "\xEA\xB0", ""},
        {"overlong slash", "\xC0\xAF" "x", "x"},
        {"surrogate", "\xED\xA0\x80" "y", "y"},
        {"past the last code point", "\xF4\x90\x80\x80", ""},
        {"line breaks and controls", "a\nb\rc\x01" "d\x7F", "abcd"},
        {"Korean", "닉네임", "닉네임"},
    };
    for (const Case& c : cases) EXPECT_EQ(CXEditBox::Sanitize(c.typed), c.kept) << c.name;
    std::string text = "a닉";
    CXEditBox::EraseLast(text);
    EXPECT_EQ(text, "a");
    CXEditBox::EraseLast(text);
    CXEditBox::EraseLast(text);  // empty stays empty
    EXPECT_EQ(text, "");
}

// The layer under the game's layer, with the platform's keyboard recorded.
class NickName : public savetest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto keyboard = std::make_unique<pf::RecordingTextInput>();
        m_keyboard = keyboard.get();
        pf::Director::get().services().textInput = std::move(keyboard);
        server().OnSendMessage(CXGameServer::ID_USERINFO_DOWNLOAD_ALL, 0, 0);
        XUserInfo::CopyText(live().m_szMyNickName, "Old");
        attachNetWork(false);
        Build();
    }
    // A new box, as the options page makes it.
    void Build() {
        if (m_editor) m_editor->removeFromParent();
        m_editor = new CXLayerEditBox();
        m_editor->init();
        m_editor->Initialize();
        m_layer->addChild(m_editor, 0, CXLayerEditBox::ID_TAG);
        m_editor->release();
    }
    CXEditBox& box() { return *m_editor->GetEditBox(); }
    // The player taps the box and types; the frame takes what was typed.
    void Type(const std::vector<K>& events) {
        box().OnTouchBegan(PVRTVec2(400.0f, 450.0f));
        for (const K& e : events) m_keyboard->push(e);
        box().OnTextInput(m_keyboard->take());
    }

    pf::RecordingTextInput* m_keyboard = nullptr;
    CXLayerEditBox* m_editor = nullptr;
};

TEST_F(NickName, TheBoxShowsTheNicknameAsPlaceholderAndOpensTheKeyboardWhereItIs) {
    EXPECT_EQ(m_layer->getChildByTag(102), m_editor);
    ASSERT_EQ(m_editor->getChildByTag(101), &box());
    EXPECT_EQ(box().GetPlaceHolder(), "Old");
    EXPECT_EQ(box().GetText(), "");
    box().OnTouchBegan(PVRTVec2(100.0f, 100.0f));  // beside it
    EXPECT_FALSE(m_keyboard->isActive());
    box().OnTouchBegan(PVRTVec2(400.0f, 450.0f));
    EXPECT_TRUE(m_keyboard->isActive());
    EXPECT_FLOAT_EQ(m_keyboard->box.x, 360.0f);  // the design point is the bottom-left corner
    EXPECT_FLOAT_EQ(m_keyboard->box.y, 430.0f);
    EXPECT_FLOAT_EQ(m_keyboard->box.w, 300.0f);
    EXPECT_FLOAT_EQ(m_keyboard->box.h, 50.0f);
    box().OnTouchBegan(PVRTVec2(100.0f, 100.0f));
    EXPECT_FALSE(m_keyboard->isActive());
}

TEST_F(NickName, ComposingShowsUntilCommittedAndBackspaceBelongsToTheInputMethodMeanwhile) {
    Type({{K::Text, "ab"}, {K::Composition, "ㅎ"}, {K::Composition, "하"}, {K::Backspace, ""}});
    EXPECT_EQ(box().GetText(), "ab");
    EXPECT_EQ(box().GetComposition(), "하");
    Type({{K::Text, "한"}, {K::Backspace, ""}, {K::Backspace, ""}});
    EXPECT_EQ(box().GetText(), "a");
    EXPECT_EQ(box().GetComposition(), "");
}

TEST_F(NickName, ReturnStoresATextWithoutSpacesAndRefusesOneWithSpaces) {
    struct Case {
        const char* name;
        std::string typed;
        std::string nickname;  // the live nickname afterwards
        bool alert;
    };
    const Case cases[] = {
        {"two words", "Ab Cd", "Old", true},
        {"leading space", " Abc", "Old", true},
        {"trailing space", "Abc ", "Old", true},
        {"empty", "", "Old", false},
        {"tab is fine", "A\tb", "A\tb", false},
        {"Korean", "용사님", "용사님", false},
        {"nine characters keep eight", "Rumbolax9", "Rumbolax", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XUserInfo::CopyText(live().m_szMyNickName, "Old");
        m_dialogs->messages.clear();
        std::filesystem::remove(path("xfile_gamedata.xpp"));
        Build();
        std::vector<K> typed;
        if (!c.typed.empty()) typed.push_back({K::Text, c.typed});
        typed.push_back({K::Return, ""});
        Type(typed);
        EXPECT_STREQ(live().m_szMyNickName, c.nickname.c_str());
        EXPECT_FALSE(m_keyboard->isActive());  // Return closes the keyboard
        const bool stored = c.nickname != "Old";
        // Single-player: the text is not stored in the progress file, which is written all the same.
        EXPECT_EQ(std::filesystem::exists(path("xfile_gamedata.xpp")), stored);
        if (stored) {
            EXPECT_EQ(progressBytes()[352], 0);
        }
        if (c.alert) {
            ASSERT_EQ(m_dialogs->messages.size(), 1u);
            EXPECT_EQ(m_dialogs->messages[0].message, "Your name has spaces.");
            EXPECT_EQ(m_dialogs->messages[0].title, "Alert");
            EXPECT_EQ(box().GetText(), c.typed);  // the box keeps what was typed
        } else {
            EXPECT_TRUE(m_dialogs->messages.empty());
        }
    }
}

TEST_F(NickName, OnlineTheUploadCarriesKeyTwelveAndTheBoxStaysForMoreTries) {
    m_editor->removeFromParent();
    m_editor = nullptr;
    detachLayers();
    RecordingNetWork* net = attachNetWork();
    server().m_iMode = CXGameServer::ID_MODE_ONLINE;
    openShop();
    m_systems->Create(SystemsSlot::Device);
    CXRenderShopUI* shop = m_systems->m_pXRenderShopUI;
    shop->OnChangeNickName();
    CXLayerEditBox* editor = CXRenderShopUI::GetNickNameLayer();
    ASSERT_NE(editor, nullptr);
    m_editor = editor;
    Type({{K::Text, "Hero1"}, {K::Return, ""}});
    Type({{K::Text, "2"}, {K::Return, ""}});
    const std::vector<RecordingNetWork::Sent> sent = {{3, 12, 0, "Hero1"}, {3, 12, 0, "Hero12"}};
    EXPECT_EQ(net->sent, sent);
    EXPECT_STREQ(live().m_szMyNickName, "Hero12");
    // Hidden under the credits it takes no text; the options' close button removes it.
    editor->SetShown(false);
    EXPECT_FALSE(m_keyboard->isActive());
    editor->SetShown(true);
    shop->Release();
    EXPECT_EQ(CXRenderShopUI::GetNickNameLayer(), nullptr);
}

}  // namespace
