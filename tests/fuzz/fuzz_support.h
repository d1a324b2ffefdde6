#pragma once

// Shared pieces of the fuzz targets: packaged files served from memory, a
// log that swallows every line (a malformed input logs by design), and a
// scratch writable folder on a memory file system, so that the save writes
// cost no disk flushes.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace fuzz {

class MemoryFiles : public pf::FileSystem {
public:
    explicit MemoryFiles(std::string writable = "/dev/shm/") : m_writable(std::move(writable)) {}
    std::map<std::string, std::vector<unsigned char>> files;
    bool readFile(const std::string& name, std::vector<unsigned char>& out) override {
        const auto found = files.find(name);
        out = found != files.end() ? found->second : std::vector<unsigned char>{};
        return found != files.end();
    }
    std::string fullPath(const std::string& name) override { return name; }
    std::string writablePath() override { return m_writable; }

private:
    std::string m_writable;
};

inline void QuietLog() {
    pf::setLogSink([](const std::string&) {});
}

// A fresh folder ending in '/', removed when the process ends. Never freed,
// so the exit handler still finds its name.
inline const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        char pattern[] = "/dev/shm/rumbolax_fuzz_XXXXXX";
        const char* made = mkdtemp(pattern);
        auto* path = new std::string(made ? std::string(made) + "/" : std::string("/tmp/"));
        if (made) std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return path;
    }();
    return *folder;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken invariant: abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();     \
        }                     \
    } while (0)

}  // namespace fuzz
