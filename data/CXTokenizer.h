#pragma once

#include <string>
#include <string_view>
#include <vector>

// The token syntax of every packaged table and of the server's small texts:
// a token is a maximal run of characters outside the separator set. Every
// ASCII letter is a separator, so words in a file (titles, labels) vanish
// while the digits inside them stay.
class CXTokenizer {
public:
    // State tables, global settings and stage maps (69 characters).
    static constexpr std::string_view kTableSeparators =
        " ,\t\n\r(){}[];:=_/%abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Version and notice texts: the full stop splits a dotted version too.
    static constexpr std::string_view kVersionSeparators =
        " .,\t\n\r(){}[];:=_/%abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The token that ends a table of variable length ("#end" in a file).
    static constexpr std::string_view kEndMarker = "#";

    CXTokenizer(std::string_view text, std::string_view separators = kTableSeparators);

    static std::vector<std::string> Split(std::string_view text,
                                          std::string_view separators = kTableSeparators);

    // Decimal integer from the start of a token: optional sign, digits, and
    // nothing after the first other character ("12.7" is 12, "#" is 0).
    // Values beyond the int range saturate.
    static int ToInt(std::string_view token);
    // Decimal number with an optional fraction ("-3.25"); anything else is 0.
    // Values beyond the float range saturate.
    static float ToFloat(std::string_view token);

    bool AtEnd() const { return m_iNext >= m_vecTokens.size(); }
    // The next token without taking it; empty at the end.
    std::string_view Peek() const;
    // Takes the next token; false (and the value 0) at the end of the text.
    bool ReadInt(int& value);
    bool ReadFloat(float& value);
    bool ReadToken(std::string& token);

    const std::vector<std::string>& Tokens() const { return m_vecTokens; }

private:
    std::vector<std::string> m_vecTokens;
    size_t m_iNext = 0;
};
