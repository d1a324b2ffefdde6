/*
 * Checks the text handling beneath the data tables: cutting text into tokens, reading numbers from
 * them, grouping digits with commas, and fetching a named table. The tokenizer and comma tests are
 * plain calls, run mainly over lists of input and expected result. The loading tests go through
 * the director's file service instead, so they rest on a fixture that can install an in-memory
 * file system and collects the log. They compare the returned text, the file names that were asked
 * for and the warnings.
 */
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/CXSystemFiles.h"
#include "data/CXTokenizer.h"
#include "data_fixtures.h"

namespace {

using Tokens = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Tokens expected;
};

TEST(DataTokenizer, TableSeparatorsDropWordsAndKeepNumbers) {
    // Letters separate tokens just as spaces do, so headings vanish and "#end" shrinks to "#". A
    // digit in a heading survives: "HP2" leaves a stray 2 in front of the real values.
    const SplitCase cases[] = {
        {"titles, values and end marker", "iID fHP\n1, 2.5\n#end\n", {"1", "2.5", "#"}},
        {"digit inside a label", "HP2", {"2"}},
        {"separators only", " ,\t\r\n(){}[];:=_/%abcXYZ", {}},
        {"empty text", "", {}},
        {"runs of separators give no empty token", "1,,,;;  2\t\t(3)", {"1", "2", "3"}},
        {"signs, full stop and # belong to tokens", "-3.25 +4 # .5", {"-3.25", "+4", "#", ".5"}},
        {"an exponent falls apart", "1e3", {"1", "3"}},
        {"layer label", "Layer0 12 7", {"0", "12", "7"}},
        {"other punctuation stays", "a'b!c?d-", {"'", "!", "?", "-"}},
        {"bytes from 0x80 up stay", "HP \xed\x95\x9c 3", {"\xed\x95\x9c", "3"}},
        {"token at the very end", "x=42", {"42"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CXTokenizer::Split(c.text), c.expected);
    }
}

TEST(DataTokenizer, SeparatorSetsDifferOnlyByTheFullStop) {
    // 52 letters and 17 blanks, brackets and signs make 69; the full stop is the 70th.
    EXPECT_EQ(CXTokenizer::kTableSeparators.size(), 69u);
    EXPECT_EQ(CXTokenizer::kVersionSeparators.size(), 70u);
    std::string withoutStop(CXTokenizer::kVersionSeparators);
    // The comparison below depends on order as well: both sets must list their characters in the
    // same sequence. If the stop were missing, erase would throw and fail the test.
    withoutStop.erase(withoutStop.find('.'), 1);
    EXPECT_EQ(withoutStop, CXTokenizer::kTableSeparators);

    EXPECT_EQ(CXTokenizer::Split("version 1.0.12", CXTokenizer::kVersionSeparators),
              (Tokens{"1", "0", "12"}));
    EXPECT_EQ(CXTokenizer::Split("version 1.0.12"), (Tokens{"1.0.12"}));
}

struct NumberCase {
    const char* token;
    int asInt;
    float asFloat;
};

TEST(DataTokenizer, NumbersReadFromTheStartOfAToken) {
    // Conversion takes the longest numeric start of the token and ignores the rest, so "1.2.3"
    // gives 1 or 1.2. Integers are cut towards zero (-3.25 becomes -3), and a start that is no
    // number, such as two signs, gives 0.
    const NumberCase cases[] = {
        {"12", 12, 12.0f},
        {"12.7", 12, 12.7f},
        {"-3.25", -3, -3.25f},
        {"+4", 4, 4.0f},
        {"#", 0, 0.0f},
        {"-", 0, 0.0f},
        {"+-5", 0, 0.0f},
        {"--5", 0, 0.0f},
        {".5", 0, 0.5f},
        {"5.", 5, 5.0f},
        {"1.2.3", 1, 1.2f},
        {"7#", 7, 7.0f},
        {"007", 7, 7.0f},
        {"2147483647", INT_MAX, 2147483647.0f},
        {"-2147483648", INT_MIN, -2147483648.0f},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(CXTokenizer::ToInt(c.token), c.asInt);
        EXPECT_FLOAT_EQ(CXTokenizer::ToFloat(c.token), c.asFloat);
    }
}

TEST(DataTokenizer, OversizedNumbersSaturateInsteadOfWrapping) {
    EXPECT_EQ(CXTokenizer::ToInt("99999999999999999999999"), INT_MAX);
    EXPECT_EQ(CXTokenizer::ToInt("-99999999999999999999999"), INT_MIN);
    EXPECT_EQ(CXTokenizer::ToInt("2147483648"), INT_MAX);
    // 400 digits overflow a double as well as a float; the result must be the largest finite
    // float, not infinity.
    const std::string huge(400, '9');
    EXPECT_EQ(CXTokenizer::ToFloat(huge), std::numeric_limits<float>::max());
    EXPECT_EQ(CXTokenizer::ToFloat("-" + huge), -std::numeric_limits<float>::max());
    EXPECT_EQ(CXTokenizer::ToFloat("0." + std::string(400, '0') + "1"), 0.0f);
}

TEST(DataTokenizer, ReadersReportTheEndOfTheTextAndReadZeroThere) {
    CXTokenizer in("a 7 b 2.5");
    int i = -1;
    float f = -1.0f;
    std::string token;
    // Peek passes over the word but leaves the 7 in place for ReadInt.
    EXPECT_EQ(in.Peek(), "7");
    EXPECT_TRUE(in.ReadInt(i));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(in.ReadFloat(f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.Peek(), "");
    // i still holds 7 and f still holds 2.5 here, so the zeros show that a failed read overwrites
    // its output.
    EXPECT_FALSE(in.ReadInt(i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(in.ReadFloat(f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(in.ReadToken(token));
    EXPECT_EQ(token, "");
}

struct CommaCase {
    int value;
    const char* expected;
};

TEST(DataComma, IntegersGetThousandsSeparators) {
    // The sign must stay out of the grouping: counted as a character, it would turn -123 into
    // "-,123". INT_MIN is listed because its positive counterpart does not fit an int.
    const CommaCase cases[] = {
        {0, "0"},
        {12, "12"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {-1, "-1"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const CommaCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CXSystemFiles::GetComma(c.value), c.expected);
        EXPECT_EQ(CXSystemFiles::GetComma(std::to_string(c.value)), c.expected);
    }
}

TEST(DataComma, TextFormsGroupEveryCharacterFromTheRight) {
    EXPECT_EQ(CXSystemFiles::GetComma(std::string()), "");
    EXPECT_EQ(CXSystemFiles::GetComma(std::string("abcdefg")), "a,bcd,efg");
    EXPECT_EQ(CXSystemFiles::GetComma(std::string("+1234")), "+1,234");

    // The documented buffer size n + (n - 1) / 3 + 1 is enough, and exactly
    // that much is written for a text without sign.
    const char* in = "1234567890";
    const size_t n = std::strlen(in);
    // For n = 10 this is 10 + 3 + 1 = 14 bytes: 13 characters and the terminator. The filler is
    // not zero, so the terminator has to come from AddComma.
    std::vector<char> out(n + (n - 1) / 3 + 1, '\x7f');
    // The result matches the ten characters read, not the 13 written.
    EXPECT_EQ(CXSystemFiles::AddComma(in, out.data()), 10);
    EXPECT_STREQ(out.data(), "1,234,567,890");
    EXPECT_EQ(std::strlen(out.data()) + 1, out.size());

    // The size formula cannot serve an empty text, since n - 1 wraps around in size_t; one byte
    // for the terminator is enough.
    char empty[1] = {'x'};
    EXPECT_EQ(CXSystemFiles::AddComma("", empty), 0);
    EXPECT_STREQ(empty, "");
}

TEST(DataComma, ToStringIsPlainStreamText) {
    EXPECT_EQ(CXSystemFiles::ToString<int>(0), "0");
    EXPECT_EQ(CXSystemFiles::ToString<int>(-42), "-42");
    EXPECT_EQ(CXSystemFiles::ToString<int>(1234567), "1234567");
}

// Deriving without additions gives these tests a suite name of their own.
class DataLoad : public datatest::DataTest {};

TEST_F(DataLoad, ReadsTheNamedTableWithTxtAppended) {
    datatest::MemoryFs& fs = InstallMemoryFs();
    fs.files["state_pet.txt"] = std::string("iID 1\n#end\n");
    const std::optional<std::string> text = CXSystemFiles::Load("state_pet");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "iID 1\n#end\n");
    EXPECT_EQ(fs.asked, (Tokens{"state_pet.txt"}));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(DataLoad, EmptyNameAndMissingFileGiveNothing) {
    datatest::MemoryFs& fs = InstallMemoryFs();
    EXPECT_FALSE(CXSystemFiles::Load("").has_value());
    EXPECT_TRUE(fs.asked.empty()) << "an empty name must not reach the file system";
    EXPECT_TRUE(m_log.empty());

    EXPECT_FALSE(CXSystemFiles::Load("tile_stage99").has_value());
    EXPECT_EQ(fs.asked, (Tokens{"tile_stage99.txt"}));
    EXPECT_EQ(m_log, (Tokens{"Warning: CXSystemFiles::Load tile_stage99.txt"}));
}

TEST_F(DataLoad, WithoutAFileSystemNothingIsRead) {
    // With no file service at all, Load has to return empty instead of calling through it, and
    // still leaves one log line.
    pf::Director::get().services().files.reset();
    EXPECT_FALSE(CXSystemFiles::Load("state_global").has_value());
    EXPECT_EQ(m_log.size(), 1u);
}

}  // namespace
