#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

// 64-bit FNV-1a, used for recipe stamps (not for security).
class Hash {
public:
    Hash& add(std::string_view bytes);
    Hash& add(const std::vector<std::uint8_t>& bytes);
    std::uint64_t value() const { return m_value; }
    std::string hex() const;

private:
    std::uint64_t m_value = 1469598103934665603ull;
};

bool readFile(const std::string& path, std::vector<std::uint8_t>& out);
bool readText(const std::string& path, std::string& out);

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool writeText(const std::string& path, std::string_view text);

}  // namespace assetgen
