/*
 * Reads single query parameters and turns them into checked values. The readers for an id, an
 * integer and a nickname fetch the raw text through first(), then validate it, and a failed check
 * gives nullopt for the caller to answer. IsCleanText() walks the text character by character with
 * characterEnd(), and Nickname() walks it the same way again to find where to cut.
 */
#include "server/Params.h"

#include <httplib.h>

#include <charconv>

namespace server::params {

namespace {

// Length of the UTF-8 sequence led by `lead`, 0 for a byte that cannot lead.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only lead overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The end of the character starting at `at`, or npos when it is not valid
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t characterEnd(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = sequenceLength(lead);
    // The caller keeps `at` below the size. A sequence cut short by the end of the text fails
    // here, before its missing bytes would be read.
    if (length == 0 || at + length > text.size()) return std::string::npos;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return std::string::npos;
    const unsigned char second = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (lead == 0xE0 && second < 0xA0) return std::string::npos;  // overlong
    if (lead == 0xED && second > 0x9F) return std::string::npos;  // surrogate
    if (lead == 0xF0 && second < 0x90) return std::string::npos;  // overlong
    if (lead == 0xF4 && second > 0x8F) return std::string::npos;  // past U+10FFFF
    return at + length;
}

std::optional<std::string> first(const httplib::Request& req, const char* name) {
    // Tells a missing parameter from an empty one: an empty "Value" is still a valid nickname,
    // while UserId() and Int32() reject empty text themselves.
    if (!req.has_param(name)) return std::nullopt;
    return req.get_param_value(name);
}

}  // namespace

bool IsCleanText(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7F) return false;
        const size_t end = characterEnd(text, at);
        if (end == std::string::npos) return false;
        at = end;
    }
    return true;
}

std::optional<std::string> UserId(const httplib::Request& req) {
    std::optional<std::string> id = first(req, "UserID");
    if (!id || id->empty() || id->size() > kMaxTextBytes || !IsCleanText(*id)) return std::nullopt;
    return id;
}

std::optional<std::int32_t> Int32(const httplib::Request& req, const char* name) {
    const std::optional<std::string> text = first(req, name);
    if (!text || text->empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // from_chars() takes no spaces or "+", and the whole text must be used: "12a" stops at the "a"
    // and fails, and 2147483648 fails as out of range.
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::string> Nickname(const httplib::Request& req) {
    std::optional<std::string> text = first(req, "Value");
    if (!text || !IsCleanText(*text)) return std::nullopt;
    size_t cut = 0;
    // The text is known to be valid here, so characterEnd() cannot give npos. With 62 ASCII bytes
    // and then a three-byte character, the next end would be 65, so the cut stays at 62.
    for (size_t at = 0; at < text->size() && characterEnd(*text, at) <= kMaxTextBytes;)
        cut = at = characterEnd(*text, at);
    text->resize(cut);
    return text;
}

}  // namespace server::params
