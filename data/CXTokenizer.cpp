/*
 * Cuts a text into tokens once, in the constructor, and then hands them out in order through a
 * single cursor, m_iNext. The Read methods convert the token under the cursor and move on by one;
 * Peek and AtEnd look without moving. The conversions are static and never fail: text that is not
 * a number becomes 0 and a value that is too large stops at the limit of its type.
 */
#include "data/CXTokenizer.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// Skips one leading "+": the engine's number reading accepts either sign,
// but only one of them.
std::string_view dropPlus(std::string_view token) {
    // The digit loop in ToInt and std::from_chars both refuse a "+", so it has to go first. "+-5"
    // turns into an empty token and reads as 0; without that check it would read as -5.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        if (!token.empty() && token.front() == '-') return {};
    }
    return token;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The tokens are copies, so the text may be released once the constructor returns.
CXTokenizer::CXTokenizer(std::string_view text, std::string_view separators)
    : m_vecTokens(Split(text, separators)) {}

std::vector<std::string> CXTokenizer::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> tokens;
    size_t pos = text.find_first_not_of(separators);
    // Neighbouring separators count as one gap: "1,,2" gives "1" and "2", never an empty token. A
    // column left blank in a table therefore shifts the values behind it.
    while (pos != std::string_view::npos) {
        const size_t end = text.find_first_of(separators, pos);
        tokens.emplace_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
        if (end == std::string_view::npos) break;
        pos = text.find_first_not_of(separators, end);
    }
    return tokens;
}

int CXTokenizer::ToInt(std::string_view token) {
    token = dropPlus(token);
    bool negative = false;
    if (!token.empty() && token.front() == '-') {
        negative = true;
        token.remove_prefix(1);
    }
    // Accumulate in 64 bits and stop growing once past the int range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (char c : token) {
        if (!isDigit(c)) break;
        // kLimit is 2147483648, the magnitude of the smallest int, so "-2147483648" still comes
        // out exact. Once the value is above it further digits are dropped, which keeps the 64-bit
        // product from overflowing, and the clamps below settle the result.
        if (value <= kLimit) value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

float CXTokenizer::ToFloat(std::string_view token) {
    token = dropPlus(token);
    double value = 0.0;
    // Fixed format: an exponent is never part of a number here.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value,
                                              std::chars_format::fixed);
    if (error == std::errc::invalid_argument) return 0.0f;
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: huge when there is a non-zero digit
        // before the point, otherwise too small to tell from 0.
        const size_t start = (!token.empty() && token.front() == '-') ? 1 : 0;
        bool huge = false;
        // std::from_chars leaves `value` untouched on a range error, so the size is judged from
        // the text: a 1 with 400 zeros is huge, while "0." with 400 zeros and a 1 is not.
        for (size_t i = start; i < token.size() && isDigit(token[i]); ++i) huge |= token[i] != '0';
        if (!huge) return 0.0f;
        value = start ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    // Converting a double outside the float range is undefined, so the clamp must come before the
    // cast.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

std::string_view CXTokenizer::Peek() const {
    return AtEnd() ? std::string_view{} : std::string_view{m_vecTokens[m_iNext]};
}

bool CXTokenizer::ReadToken(std::string& token) {
    if (AtEnd()) {
        token.clear();
        return false;
    }
    token = m_vecTokens[m_iNext++];
    return true;
}

bool CXTokenizer::ReadInt(int& value) {
    if (AtEnd()) {
        value = 0;
        return false;
    }
    // The token is used up even when it is no number: "#" reads as 0. A loop over a table of
    // variable length has to compare Peek() with kEndMarker before reading.
    value = ToInt(m_vecTokens[m_iNext++]);
    return true;
}

bool CXTokenizer::ReadFloat(float& value) {
    if (AtEnd()) {
        value = 0.0f;
        return false;
    }
    value = ToFloat(m_vecTokens[m_iNext++]);
    return true;
}
