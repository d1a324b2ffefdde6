#include "net/CXNetAnswers.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "data/CXTokenizer.h"
#include "platform/Log.h"

namespace {

// The cross-promotion text is read line by line.
constexpr std::string_view kLineSeparators = "\t\n\r";
constexpr int kAdvLines = 5;
constexpr int kVersionParts = 3;
// A version part is a few digits; a longer token is cut so the text stays a number the title can read.
constexpr std::size_t kMaxVersionPart = 4;

// Nesting deeper than kMaxDepth outside strings: refused before parsing, so
// no hostile answer can run the parser or the destructor deep.
bool tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > CXNetAnswers::kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// A line that reads "#" once the letters and blanks fall away ("#end").
bool isEndLine(std::string_view line) {
    std::string rest;
    for (char c : line)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ') rest += c;
    return rest == CXTokenizer::kEndMarker;
}

}  // namespace

const std::string* XJsonAnswer::Find(const std::string& key) const {
    auto it = m_mapText.find(key);
    return it == m_mapText.end() ? nullptr : &it->second;
}

namespace CXNetAnswers {

std::string CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = maxBytes;
    // Back up over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

XJsonAnswer ParseJson(std::string_view text) {
    XJsonAnswer answer;
    if (tooDeep(text)) {
        pf::log("Warning: CXNetAnswers: answer nested deeper than %d; read as not JSON", kMaxDepth);
        return answer;
    }
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return answer;
    answer.m_iKind = XJsonAnswer::ID_NO_ITEMS;
    if (!doc.is_object() || doc.empty()) return answer;
    answer.m_iKind = XJsonAnswer::ID_ITEMS;
    answer.m_iCount = static_cast<int>(doc.size());
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) answer.m_mapText[CutText(key, kMaxTextBytes)] = CutText(value.get_ref<const std::string&>(), kMaxTextBytes);
    return answer;
}

std::optional<XAdvRecord> ParseAdv(std::string_view text) {
    const std::vector<std::string> lines = CXTokenizer::Split(text, kLineSeparators);
    std::optional<XAdvRecord> last;
    for (std::size_t i = 0; i + kAdvLines <= lines.size(); i += kAdvLines) {
        bool ended = false;
        for (int k = 0; k < kAdvLines; ++k) ended = ended || isEndLine(lines[i + k]);
        if (ended) break;
        XAdvRecord record;
        record.m_strIOS = CutText(lines[i], kMaxTextBytes);
        record.m_strAOS = CutText(lines[i + 1], kMaxTextBytes);
        for (int k = 2; k < kAdvLines; ++k) {
            const std::string line = CutText(lines[i + k], kMaxTextBytes);
            record.m_strAdvText += line + " ";
            record.m_strAdvLines += line + "\n";
        }
        last = std::move(record);
    }
    return last;
}

XGameVersion ParseGameVersion(std::string_view text) {
    const std::vector<std::string> tokens = CXTokenizer::Split(text, CXTokenizer::kVersionSeparators);
    XGameVersion version;
    std::string* targets[2] = {&version.m_strVersionIOS, &version.m_strVersionAOS};
    for (std::size_t i = 0; i < tokens.size() && i < 2 * kVersionParts; ++i) {
        if (tokens[i] == CXTokenizer::kEndMarker) break;
        *targets[i / kVersionParts] += CutText(tokens[i], kMaxVersionPart);
    }
    return version;
}

int ParseSaleFlag(std::string_view text) {
    const std::vector<std::string> tokens = CXTokenizer::Split(text, CXTokenizer::kVersionSeparators);
    if (tokens.empty() || tokens[0] == CXTokenizer::kEndMarker) return 0;
    return CXTokenizer::ToInt(tokens[0]);
}

}  // namespace CXNetAnswers
