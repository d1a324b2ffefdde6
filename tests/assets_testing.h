#pragma once

// Readers for the generated data folder, written independently of the
// generator so that the asset tests check its output against the formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace assets_testing {

inline std::string dataPath(const std::string& name) {
    return std::string(RUMBOLAX_TEST_DATA_DIR) + "/" + name;
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::vector<std::uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return out;
}

inline std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Width and height from a PNG's header; false when it is no PNG.
inline bool pngSize(const std::vector<std::uint8_t>& b, int& w, int& h) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    w = static_cast<int>(be32(b, 16));
    h = static_cast<int>(be32(b, 20));
    return true;
}

// A sprite definition as the game's loader reads it (at percent 100 no scaling applies).
struct Module {
    int left, top, right, bottom, offsetX, offsetY, scale;
};
struct Frame {
    int boxLeft, boxTop, boxRight, boxBottom;
    std::vector<Module> modules;
};
struct Animation {
    int delay = 0;
    std::vector<Frame> frames;
};
struct Definition {
    int percent = 0;
    std::vector<Animation> animations;
};

// False when the counts run past the end of the data or the file has bytes left over.
inline bool parseSdf(const std::vector<std::uint8_t>& b, Definition& def) {
    if (b.size() < 20) return false;
    const int count = static_cast<int>(le32(b, 1));
    def.percent = static_cast<int>(le32(b, 13));
    std::size_t at = 20;
    for (int a = 0; a < count; ++a) {
        if (at + 48 > b.size()) return false;
        Animation anim;
        const int frames = static_cast<int>(le32(b, at + 16));
        at += 48;
        for (int f = 0; f < frames; ++f) {
            if (at + 76 > b.size()) return false;
            auto i = [&](std::size_t off) { return static_cast<int>(le32(b, at + off)); };
            Frame fr{i(44), i(52), i(60), i(68), {}};
            const int modules = i(28) - i(24);
            at += 76;
            for (int m = 0; m < modules; ++m) {
                if (at + 76 > b.size()) return false;
                fr.modules.push_back({i(0), i(4), i(8), i(12), i(16), i(20), i(64)});
                at += 76;
            }
            anim.frames.push_back(fr);
        }
        def.animations.push_back(anim);
    }
    for (int a = 0; a < count; ++a) {
        if (at + 24 > b.size()) return false;
        def.animations[a].delay = static_cast<int>(le32(b, at + 20));
        at += 24;
    }
    return at == b.size();
}

// A packaged sheet's definition; a failure to read it fails the test.
inline Definition loadDefinition(const std::string& name) {
    Definition def;
    EXPECT_TRUE(parseSdf(readBytes(dataPath(name + ".sdf")), def)) << name;
    return def;
}

}  // namespace assets_testing
