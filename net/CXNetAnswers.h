#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Readers of the game server's answers: the JSON objects of the scripts and
// the three small text files. They only parse; the layer applies.

// The string items of a JSON answer. Only items whose value is a JSON string
// count as values; every item counts in m_iCount.
struct XJsonAnswer {
    enum Kind { ID_NOT_JSON, ID_NO_ITEMS, ID_ITEMS };
    Kind m_iKind = ID_NOT_JSON;
    int m_iCount = 0;                              // items of the object
    std::map<std::string, std::string> m_mapText;  // key -> string value, each cut to kMaxTextBytes

    const std::string* Find(const std::string& key) const;
};

namespace CXNetAnswers {

// Longest string kept from an answer; a server text longer than this is cut
// (at a character boundary) before any field sees it.
constexpr std::size_t kMaxTextBytes = 256;
// Deepest nesting read; a deeper text is treated as not JSON.
constexpr int kMaxDepth = 32;

// Not JSON, a JSON value that is no object or an empty object (no items), or
// an object with items.
XJsonAnswer ParseJson(std::string_view text);

// The first `maxBytes` bytes of UTF-8 `text`, never ending inside a character.
std::string CutText(std::string_view text, std::size_t maxBytes);

// One record of the cross-promotion text: two store entries and three text
// lines, joined with blanks (one-line form) and with line breaks.
struct XAdvRecord {
    std::string m_strIOS;
    std::string m_strAOS;
    std::string m_strAdvText;
    std::string m_strAdvLines;
};
// Records of five lines up to the end marker or the end of the text; the last
// complete one wins. None when the text has no complete record.
std::optional<XAdvRecord> ParseAdv(std::string_view text);

// The version file: three tokens for iOS, three for Android, each three
// concatenated ("1.0.3" gives "103"). Missing tokens are left out.
struct XGameVersion {
    std::string m_strVersionIOS;
    std::string m_strVersionAOS;
};
XGameVersion ParseGameVersion(std::string_view text);

// The sale file's first token as an integer (0 when there is none).
int ParseSaleFlag(std::string_view text);

}  // namespace CXNetAnswers
