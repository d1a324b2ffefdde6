/*
 * Moves whole files between disk and memory and hashes bytes for stamps. The text functions go
 * through the byte functions and so share their error handling. Failed reads are silent and left
 * for the caller to report, while failed writes are logged here.
 */
#include "tools/assetgen/Files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace assetgen {

// Continues from the current value, so chained calls hash like one joined string: adding "a" then
// "b" equals adding "ab". The unsigned loop variable keeps bytes above 127 from being
// sign-extended.
Hash& Hash::add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        m_value ^= c;
        m_value *= 1099511628211ull;
    }
    return *this;
}

Hash& Hash::add(const std::vector<std::uint8_t>& bytes) {
    return add(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Hash::hex() const {
    // Sixteen hex digits and the terminating null.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(m_value));
    return buffer;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. After an error
    // `out` holds the part already read.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool readText(const std::string& path, std::string& out) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        pf::log("Error assetgen: cannot open %s", temp.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes, so a full disk may show up only here. The rename has to wait
    // for it.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (written && closed) std::filesystem::rename(temp, path, ec);
    if (!written || !closed || ec) {
        pf::log("Error assetgen: cannot write %s", path.c_str());
        // Reusing `ec` is fine here because the rename result has already been tested.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool writeText(const std::string& path, std::string_view text) {
    return writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
