/*
 * Reads packaged files by joining a checked relative name to the data folder. Each read goes
 * through fullPath, whose empty result stands for a refused name. Both folders get their final
 * slash in the constructor, so joining is plain concatenation.
 */
#include "platform/services/DirFileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"

namespace pf {

namespace {

std::string withSlash(std::string dir) {
    // An empty folder means the current one; a bare "/" would point at the root.
    if (dir.empty()) return std::string("./");
    if (dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

DirFileSystem::DirFileSystem(std::string dataDir, std::string writableDir)
    : m_data(withSlash(std::move(dataDir))), m_writable(withSlash(std::move(writableDir))) {
    std::error_code ec;
    std::filesystem::create_directories(m_writable, ec);
    if (ec) pf::log("DirFileSystem: cannot create the writable folder %s: %s", m_writable.c_str(), ec.message().c_str());
}

bool DirFileSystem::isSafeName(const std::string& name) {
    // A zero byte would end the path early in fopen, which would then open another name than the
    // one checked.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    // Whole components are compared, so "a..b.png" passes while "a/../b.png" does not.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::string DirFileSystem::fullPath(const std::string& name) {
    if (!isSafeName(name)) {
        pf::log("DirFileSystem: rejected file name \"%s\" (outside the data folder)", name.c_str());
        return {};
    }
    return m_data + name;
}

bool DirFileSystem::readFile(const std::string& name, std::vector<unsigned char>& out) {
    return readFileStart(name, SIZE_MAX, out);
}

bool DirFileSystem::readFileStart(const std::string& name, size_t bytes, std::vector<unsigned char>& out) {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char buffer[64 * 1024];
    size_t got = 0;
    // A file shorter than the limit still counts as success, so callers that need a full header
    // must check out.size(). An empty file gives true with nothing in out.
    while (out.size() < bytes && (got = std::fread(buffer, 1, std::min(sizeof buffer, bytes - out.size()), file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before fclose.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        pf::log("DirFileSystem: read error in %s", path.c_str());
        out.clear();
        return false;
    }
    return true;
}

}  // namespace pf
