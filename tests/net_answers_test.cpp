/*
 * Checks how text from a server or a settings file is turned into values the game can use, and
 * which addresses may be fetched. The answer parsers are run on complete, cut-off, oversized and
 * malformed input, where the expected result is shortened, empty or marked as unusable. Settings
 * fall back to built-in values and log when they refuse something. The address check logs once for
 * each refusal, so these tests capture the log and count its lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/CXNetAnswers.h"
#include "net/CXNetSettings.h"
#include "platform/services/UrlPolicy.h"
#include "platform_testing.h"

namespace {

TEST(NetAnswersTest, TextFilesReadTheirRecordsUpToTheEndMarker) {
    // A record is five lines: two names and three lines of text. The last complete record before
    // #end wins, so ios2 is returned and ios3 is ignored. The mixed line endings leave no trace in
    // the result.
    const auto adv = CXNetAnswers::ParseAdv(
        "ios1\nfirst.game\nA\nB\nC\r\nios2\r\nsecond.game\r\nOne\r\nTwo\r\nThree\r\n#end\r\nios3\nthird\nx\ny\nz\n");
    ASSERT_TRUE(adv);
    EXPECT_EQ(adv->m_strIOS, "ios2");
    EXPECT_EQ(adv->m_strAOS, "second.game");
    EXPECT_EQ(adv->m_strAdvText, "One Two Three ");
    EXPECT_EQ(adv->m_strAdvLines, "One\nTwo\nThree\n");
    // No end marker: the text's end; an incomplete last record is not used.
    const auto partial = CXNetAnswers::ParseAdv("i\na\nt1\nt2\nt3\ni2\nonly-two");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->m_strAOS, "a");
    EXPECT_FALSE(CXNetAnswers::ParseAdv("#end\n"));
    EXPECT_FALSE(CXNetAnswers::ParseAdv(""));
    // The 5000-byte line is cut to kMaxTextBytes, while the two short lines after it stay whole
    // with their newlines.
    EXPECT_EQ(CXNetAnswers::ParseAdv("i\na\n" + std::string(5000, 'x') + "\nb\nc\n")->m_strAdvLines.size(),
              CXNetAnswers::kMaxTextBytes + std::string("\nb\nc\n").size());

    // Only digits survive, and at most six: 1.0.99999999999999 becomes 109999. The first line
    // fills the iOS version and the second the AOS one; a line past #end leaves its version empty.
    const struct {
        const char* text;
        const char* ios;
        const char* aos;
    } versions[] = {
        {"1.0.3\n1.0.4\n#end\n", "103", "104"},
        {"ios 1.0.9\naos 1.1.0\n", "109", "110"},
        {"1.0\n#end\n2.0.0", "10", ""},
        {"1.0.99999999999999\n1.2.3", "109999", "123"},
        {"", "", ""},
    };
    for (const auto& v : versions) {
        SCOPED_TRACE(v.text);
        const CXNetAnswers::XGameVersion version = CXNetAnswers::ParseGameVersion(v.text);
        EXPECT_EQ(version.m_strVersionIOS, v.ios);
        EXPECT_EQ(version.m_strVersionAOS, v.aos);
    }

    // Only the first number matters; one too large for int is held at 2147483647, and no number
    // gives 0.
    const struct {
        const char* text;
        int flag;
    } sales[] = {{"1\n0\n0\n0\n0\n#end", 1}, {"0 1 1 1 1", 0}, {"#end", 0}, {"", 0}, {"99999999999", 2147483647}};
    for (const auto& s : sales) EXPECT_EQ(CXNetAnswers::ParseSaleFlag(s.text), s.flag) << s.text;
}

TEST(NetAnswersTest, JsonAnswersKeepOnlyStringItemsAndRefuseDeepNesting) {
    const XJsonAnswer good = CXNetAnswers::ParseJson(R"({"a":"1","b":2,"c":null,"d":{"x":"y"},"e":"tail"})");
    EXPECT_EQ(good.m_iKind, XJsonAnswer::ID_ITEMS);
    // The count covers all five top-level items, but the map holds just the strings a and e; the
    // nested x is not lifted out.
    EXPECT_EQ(good.m_iCount, 5);
    EXPECT_EQ(good.m_mapText.size(), 2u);
    ASSERT_TRUE(good.Find("e"));
    EXPECT_EQ(*good.Find("e"), "tail");
    EXPECT_FALSE(good.Find("b"));

    // Valid JSON without named items is told apart from text that is refused outright. The 100000
    // nested brackets are refused although they balance, because depth is limited.
    const struct {
        std::string text;
        XJsonAnswer::Kind kind;
    } cases[] = {
        {"", XJsonAnswer::ID_NOT_JSON},
        {"{\"a\":", XJsonAnswer::ID_NOT_JSON},
        {"Warning: mysql error", XJsonAnswer::ID_NOT_JSON},
        {std::string(100000, '[') + std::string(100000, ']'), XJsonAnswer::ID_NOT_JSON},
        {"{}", XJsonAnswer::ID_NO_ITEMS},
        {"[\"a\"]", XJsonAnswer::ID_NO_ITEMS},
        {"\"text\"", XJsonAnswer::ID_NO_ITEMS},
        {"{\"k\":\"[[[[\"}", XJsonAnswer::ID_ITEMS},  // brackets inside strings are no nesting
    };
    for (const auto& c : cases) EXPECT_EQ(CXNetAnswers::ParseJson(c.text).m_iKind, c.kind) << c.text.substr(0, 40);

    // A long string is cut, never inside a character.
    const std::string hangul = "\xEA\xB0\x80";
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += hangul;
    const XJsonAnswer cut = CXNetAnswers::ParseJson("{\"n\":\"" + longText + "\"}");
    ASSERT_TRUE(cut.Find("n"));
    EXPECT_EQ(cut.Find("n")->size(), 255u);  // 85 whole characters
    // Four bytes would end inside the second three-byte character, so only the first is kept.
    EXPECT_EQ(CXNetAnswers::CutText(hangul + hangul, 4), hangul);
}

TEST(NetSettingsTest, PackagedFileHostOverrideAndBadValues) {
    pftest::LogCapture log;
    const XNetSettings good = CXNetSettings::FromText(
        R"({"server":"https://game.example/base","contact":"help@x.example","social":"https://x.example/page"})");
    EXPECT_EQ(good.m_strServerBase, "https://game.example/base/");
    EXPECT_EQ(good.m_strContactMail, "help@x.example");
    EXPECT_EQ(good.m_strSocialPage, "https://x.example/page");
    EXPECT_TRUE(log.lines.empty());

    // An empty object gives the built-in values, which the bad rows are compared with.
    const XNetSettings builtIn = CXNetSettings::FromText("{}");
    const struct {
        const char* text;
        size_t logLines;
    } bad[] = {{"not json", 1}, {R"({"server":"ftp://x/"})", 2}, {R"({"server":5,"contact":"a b"})", 2}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        // The capture spans the whole test, so it is emptied here to make the count this row's
        // own.
        log.lines.clear();
        const XNetSettings s = CXNetSettings::FromText(b.text);
        EXPECT_EQ(s.m_strServerBase, builtIn.m_strServerBase);
        EXPECT_EQ(s.m_strContactMail, builtIn.m_strContactMail);
        EXPECT_EQ(log.lines.size(), b.logLines);
    }
    EXPECT_EQ(builtIn.m_strServerBase.rfind("http://127.0.0.1:", 0), 0u);  // the reference server on this machine

    // An accepted base ends in a slash, added if absent; a refused one becomes an empty string.
    const struct {
        const char* base;
        const char* normal;
    } bases[] = {{"http://127.0.0.1:9000", "http://127.0.0.1:9000/"}, {"https://h/x/", "https://h/x/"},
                 {"http://", ""}, {"https:///x", ""}, {"http://a b/", ""}, {"file:///etc/", ""}, {"", ""}};
    for (const auto& b : bases) EXPECT_EQ(CXNetSettings::NormalizeBase(b.base, "test"), b.normal) << b.base;
}

TEST(UrlPolicyTest, HttpsAnywherePlainHttpOnlyToThisMachine) {
    const struct {
        const char* url;
        bool fetched;
    } cases[] = {
        {"https://game.example/torvel/x.php?UserID=1", true},
        {"https://203.0.113.5:8443/", true},
        {"http://127.0.0.1:8480/torvel/ad/rumbolax/adv_96.txt", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:80/", true},
        {"http://[::1]:8080/", true},
        {"http://game.example/", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://localhost.evil.example/", false},
        {"http://127.0.0.256/", false},
        {"http://evil.example@127.0.0.1/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://127.0.0.1\\@evil.example/", false},
        {"https://a b.example/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        pftest::LogCapture log;
        EXPECT_EQ(pf::isFetchableUrl(c.url), c.fetched);
        EXPECT_EQ(log.lines.size(), c.fetched ? 0u : 1u);
    }
}

}  // namespace
