/*
 * Reads a save file through a scratch buffer into the caller's block, and writes one through
 * CXAtomicFile. Both take a bare file name and put the writable folder in front of it.
 */
#include "save/CXSaveFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"
#include "save/CXAtomicFile.h"

namespace CXSaveFile {

namespace {

// Bytes 0 to 7 of every save file carry no meaning.
constexpr std::size_t kReservedBytes = 8;

std::string folder() { return pf::Director::get().files().writablePath(); }

}  // namespace

bool Read(const std::string& name, unsigned char* image, std::size_t size) {
    const std::string path = folder() + name;
    if (CXAtomicFile::RemoveLeftover(path)) pf::log("Warning CXFileBase::OnLoad %s: removed an unfinished write", name.c_str());
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes(size);
    const std::size_t n = std::fread(bytes.data(), 1, size, file);
    std::fclose(file);
    // Only bytes really read are copied: a 20-byte file replaces image bytes 8 to 19 and the later
    // ones keep the caller's values. A file of 8 bytes or fewer changes nothing, yet still returns
    // true.
    if (n > kReservedBytes) std::copy(bytes.begin() + kReservedBytes, bytes.begin() + n, image + kReservedBytes);
    return true;
}

bool Write(const std::string& name, const unsigned char* data, std::size_t size) {
    std::string error;
    if (CXAtomicFile::Write(folder() + name, data, size, error)) return true;
    pf::log("Error CXFileBase::OnSave %s: %s", name.c_str(), error.c_str());
    return false;
}

}  // namespace CXSaveFile
