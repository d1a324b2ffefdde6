// The stage compiler: turns the stage drawings of a folder (stageNN.txt, each
// with its zone's legend) into the game's map files (tile_stageNN.txt).
// Usage: rumbolax_stagec --stages DIR --sheets DIR --out DIR
// Any error fails the whole run with "file:line:column: error: ..." lines.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tools/stagec/Stage.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string stages, sheets, out;
};

// "stageNN.txt", NN two digits: the stage files of the folder.
bool isStageFile(const std::string& name) {
    return name.size() == 11 && name.compare(0, 5, "stage") == 0 && std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6])) && name.compare(7, 4, ".txt") == 0;
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--stages") o.stages = argv[i + 1];
        else if (key == "--sheets") o.sheets = argv[i + 1];
        else if (key == "--out") o.out = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1 && !o.stages.empty() && !o.sheets.empty() && !o.out.empty();
}

// Writes through a temporary file, so the game never reads half a map.
bool writeFile(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s --stages DIR --sheets DIR --out DIR\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> stages;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(o.stages, ec))
        if (isStageFile(e.path().filename().string())) stages.push_back(e.path());
    if (ec) {
        pf::log("%s: error: cannot list the stages folder", o.stages.c_str());
        return 1;
    }
    std::sort(stages.begin(), stages.end());
    fs::create_directories(o.out, ec);
    int failed = 0;
    for (const fs::path& stage : stages) {
        stagec::Diagnostics diags;
        std::string map;
        const std::string name = "tile_" + stage.stem().string() + ".txt";
        if (!stagec::CompileStageFile(stage.string(), o.sheets, map, diags) || !writeFile(fs::path(o.out) / name, map)) {
            for (const stagec::Diagnostic& d : diags.list()) pf::log("%s", d.text().c_str());
            if (diags.empty()) pf::log("%s: error: cannot write %s", stage.string().c_str(), name.c_str());
            ++failed;
        }
    }
    std::printf("stagec: %zu stages, %d failed\n", stages.size(), failed);
    return failed == 0 ? 0 : 1;
}
