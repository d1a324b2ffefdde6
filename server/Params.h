#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace server {

// Reading the query of a game request. Each reader gives nullopt for a
// missing or malformed value; nothing is trimmed or guessed.
namespace params {

constexpr size_t kMaxTextBytes = 63;  // the game keeps 63 bytes of an id or a nickname

// Text that is valid UTF-8 without control characters.
bool IsCleanText(const std::string& text);

// The first "UserID": 1 to 63 bytes of clean text.
std::optional<std::string> UserId(const httplib::Request& req);

// The first `name` as a plain decimal integer (an optional "-", digits) that
// fits 32 bits.
std::optional<std::int32_t> Int32(const httplib::Request& req, const char* name);

// The first "Value" as a nickname: clean text, cut to at most 63 bytes at a
// character boundary.
std::optional<std::string> Nickname(const httplib::Request& req);

}  // namespace params
}  // namespace server
