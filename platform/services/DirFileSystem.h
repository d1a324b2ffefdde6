#pragma once

#include <string>
#include <vector>

#include "platform/Services.h"

namespace pf {

// Packaged files from a data folder on disk; the writable folder is a
// directory of its own, created when missing.
class DirFileSystem : public FileSystem {
public:
    DirFileSystem(std::string dataDir, std::string writableDir);

    bool readFile(const std::string& name, std::vector<unsigned char>& out) override;
    bool readFileStart(const std::string& name, size_t bytes, std::vector<unsigned char>& out) override;
    // Empty for a name that is rejected (see isSafeName).
    std::string fullPath(const std::string& name) override;
    std::string writablePath() override { return m_writable; }

    // Packaged names are relative and stay inside the data folder: no
    // absolute path, no ".." component, no empty name.
    static bool isSafeName(const std::string& name);

private:
    std::string m_data;      // ends with '/'
    std::string m_writable;  // ends with '/'
};

}  // namespace pf
