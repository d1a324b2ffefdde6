/*
 * Reads a packaged text file into one string and groups decimal text with commas; both GetComma
 * overloads provide the buffer and leave the grouping to AddComma, which works on characters and
 * so is not bound to the int range.
 */
#include "data/CXSystemFiles.h"

#include <cstring>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace {

// Room for the longest grouped int ("-2,147,483,648") with a wide margin.
constexpr size_t kCommaBuffer = 64;

}  // namespace

std::optional<std::string> CXSystemFiles::Load(const std::string& name) {
    if (name.empty()) return std::nullopt;
    const std::string file = name + ".txt";
    pf::FileSystem* files = pf::Director::get().services().files.get();
    std::vector<unsigned char> bytes;
    if (!files || !files->readFile(file, bytes)) {
        pf::log("Warning: CXSystemFiles::Load %s", file.c_str());
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

int CXSystemFiles::AddComma(const char* in, char* out) {
    if (!in) in = "";
    const size_t n = std::strlen(in);
    if (!out) return static_cast<int>(n);
    // The digits are grouped; a sign in front stays outside the groups.
    const size_t first = (n > 0 && (in[0] == '-' || in[0] == '+')) ? 1 : 0;
    size_t w = 0;
    for (size_t p = 0; p < n; ++p) {
        out[w++] = in[p];
        const size_t remaining = n - 1 - p;
        // A comma follows a digit when a multiple of three characters is left: in "-1234" the "1"
        // has 3 after it, giving "-1,234". In "-123" the sign has 3 after it too, and p >= first
        // keeps the comma out.
        if (p >= first && remaining > 0 && remaining % 3 == 0) out[w++] = ',';
    }
    out[w] = '\0';
    return static_cast<int>(n);
}

std::string CXSystemFiles::GetComma(int value) {
    char buffer[kCommaBuffer];
    AddComma(ToString<int>(value).c_str(), buffer);
    return buffer;
}

std::string CXSystemFiles::GetComma(std::string text) {
    const size_t n = text.size();
    // Seven digits need 7 + 2 + 1 = 10 bytes. The n > 0 test keeps the unsigned n - 1 from
    // wrapping on empty text.
    std::string out(n + (n > 0 ? (n - 1) / 3 : 0) + 1, '\0');
    AddComma(text.c_str(), out.data());
    out.resize(std::strlen(out.c_str()));
    return out;
}
