/*
 * Checks the conversion of Java's UTF-16 text to UTF-8, covering well-formed text, unpaired
 * surrogates and a null string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CXJniText.h"

namespace {

struct TextCase {
    const char* name;
    std::vector<jchar> units;
    std::string utf8;
};

TEST(HostText, Utf16BecomesUtf8) {
    // An unpaired surrogate becomes U+FFFD (EF BF BD) and the next unit is still read: D83D D83D
    // DE00 gives one replacement, then U+1F600 from the valid pair.
    const TextCase cases[] = {
        {"empty", {}, ""},
        {"ascii", {'k', 'r'}, "kr"},
        {"two-byte", {0x00E9}, "\xC3\xA9"},
        {"Korean", {0xD55C, 0xAD6D}, "\xED\x95\x9C\xEA\xB5\xAD"},
        {"pair outside the basic plane", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"NUL stays one byte", {'a', 0, 'b'}, std::string("a\0b", 3)},
        {"lone high at the end", {'x', 0xD83D}, "x\xEF\xBF\xBD"},
        {"lone low", {0xDE00, 'y'}, "\xEF\xBF\xBDy"},
        {"high before a non-surrogate", {0xD83D, 'z'}, "\xEF\xBF\xBDz"},
        {"two highs then a low", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.units.data(), c.units.size()), c.utf8);
    }
}

TEST(HostText, NullStringIsRefused) {
    std::string out = "kept";
    // The environment is null too, so the string must be checked before the environment is used.
    EXPECT_FALSE(JStringToUtf8(nullptr, nullptr, out));
    EXPECT_EQ(out, "kept");
}

}  // namespace
