#pragma once

// Shared helpers of the data tests: packaged files served from memory or
// from a folder, and the log lines a test produced.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace datatest {

// Packaged files kept in memory; counts the reads it was asked for.
class MemoryFs : public pf::FileSystem {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;

    bool readFile(const std::string& name, std::vector<unsigned char>& out) override {
        asked.push_back(name);
        out.clear();
        const auto it = files.find(name);
        if (it == files.end()) return false;
        out.assign(it->second.begin(), it->second.end());
        return true;
    }
    std::string fullPath(const std::string& name) override { return name; }
    std::string writablePath() override { return "/tmp/"; }
};

// Packaged files read from a folder (the build's data folder).
class FolderFs : public pf::FileSystem {
public:
    explicit FolderFs(std::string dir) : m_dir(std::move(dir)) {}
    bool readFile(const std::string& name, std::vector<unsigned char>& out) override {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        out.clear();
        if (!in) return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    std::string fullPath(const std::string& name) override { return m_dir + "/" + name; }
    std::string writablePath() override { return "/tmp/"; }

private:
    std::string m_dir;
};

// Installs a file system in the director and collects the log lines; both
// are removed again after the test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        pf::setLogSink(nullptr);
        pf::Director::get().services().files.reset();
    }

    MemoryFs& InstallMemoryFs() {
        auto fs = std::make_unique<MemoryFs>();
        MemoryFs& ref = *fs;
        pf::Director::get().services().files = std::move(fs);
        return ref;
    }
    void InstallFolderFs(const std::string& dir) {
        pf::Director::get().services().files = std::make_unique<FolderFs>(dir);
    }

    // Log lines that start with `prefix`.
    std::vector<std::string> LogLines(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> m_log;
};

}  // namespace datatest
