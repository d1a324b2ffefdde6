// The music tracks: real MP3 streams of at least 20 s, and the looping ones
// decode (gaplessly, as the game's player does) to whole bars whose end runs
// into their start without a gap or a jump.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/assets_testing.h"

using namespace assets_testing;

namespace {

constexpr double kMinSeconds = 20;

std::string trackName(int n, const char* ext) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "music%02d%s", n, ext);
    return buffer;
}

// Frames of an MPEG-1 layer III stream; 0 when the data is not one.
int countFrames(const std::vector<std::uint8_t>& b, int& rate) {
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[] = {44100, 48000, 32000, 0};
    int frames = 0;
    std::size_t at = 0;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff || (b[at + 1] & 0xfe) != 0xfa) return 0;  // sync, MPEG-1, layer III
        const int bitrate = kbps[b[at + 2] >> 4] * 1000;
        rate = rates[(b[at + 2] >> 2) & 3];
        if (bitrate == 0 || rate == 0) return 0;
        at += 144 * bitrate / rate + ((b[at + 2] >> 1) & 1);
        ++frames;
    }
    return at == b.size() ? frames : 0;
}

std::vector<short> decode(const std::string& path, long& rate) {
    std::vector<short> out;
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return out;
    mpg123_param(mh, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
        int channels = 0, encoding = 0;
        mpg123_getformat(mh, &rate, &channels, &encoding);
        mpg123_format_none(mh);
        mpg123_format(mh, rate, MPG123_MONO, MPG123_ENC_SIGNED_16);
        std::vector<unsigned char> buffer(65536);
        std::size_t done = 0;
        int rc = MPG123_OK;
        while ((rc = mpg123_read(mh, buffer.data(), buffer.size(), &done)) == MPG123_OK || rc == MPG123_NEW_FORMAT) {
            const short* s = reinterpret_cast<const short*>(buffer.data());
            out.insert(out.end(), s, s + done / 2);
        }
        if (done > 0) {
            const short* s = reinterpret_cast<const short*>(buffer.data());
            out.insert(out.end(), s, s + done / 2);
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return out;
}

// The loop length the track's data ask for: whole bars of sixteen steps.
long expectedLoopSamples(int n, long rate) {
    std::FILE* f = std::fopen((std::string(RUMBOLAX_ASSET_SOURCE_DIR) + "/music/" + trackName(n, ".json")).c_str(), "rb");
    if (!f) return -1;
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    const nlohmann::json track = nlohmann::json::parse(text, nullptr, false, true);
    if (track.is_discarded()) return -1;
    long bars = 0;
    for (const auto& name : track["order"]) bars += track["sections"][name.get<std::string>()].value("bars", 4);
    const long step = std::lround(rate * 60.0 / track.value("bpm", 120.0) / 4.0);
    return bars * 16 * step;
}

}  // namespace

TEST(AssetsMusic, TracksAreConstantRateMp3WithoutTags) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const auto b = readBytes(dataPath(trackName(n, ".mp3")));
        ASSERT_GT(b.size(), 1000u);
        EXPECT_NE(std::string(b.begin(), b.begin() + 3), "ID3");
        EXPECT_NE(std::string(b.end() - 128, b.end() - 125), "TAG");
        int rate = 0;
        const int frames = countFrames(b, rate);
        ASSERT_GT(frames, 0) << "not a clean MPEG-1 layer III stream";
        EXPECT_GE(frames * 1152.0 / rate, kMinSeconds);
    }
}

TEST(AssetsMusic, LoopingTracksJoinEndToStart) {
    for (int n : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(n);
        long rate = 0;
        const std::vector<short> pcm = decode(dataPath(trackName(n, ".mp3")), rate);
        ASSERT_GT(rate, 0);
        // Exactly the composed bars: the encoder's lead-in and padding are trimmed away.
        EXPECT_EQ(static_cast<long>(pcm.size()), expectedLoopSamples(n, rate));
        ASSERT_GT(pcm.size(), 4096u);
        // The first beat sounds at once, not after a stretch of encoder silence.
        double energy = 0;
        for (int i = 0; i < 1024; ++i) energy += static_cast<double>(pcm[i]) * pcm[i];
        EXPECT_GT(std::sqrt(energy / 1024), 300.0);
        // The step from the last sample to the first is no bigger than the music's own steps.
        std::vector<int> steps;
        for (std::size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const int usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), usual);
    }
}

TEST(AssetsMusic, DefeatJingleEndsInSilence) {
    long rate = 0;
    const std::vector<short> pcm = decode(dataPath(trackName(5, ".mp3")), rate);
    ASSERT_GT(pcm.size(), 1000u);
    EXPECT_GE(static_cast<double>(pcm.size()) / rate, kMinSeconds);
    int tail = 0;
    for (std::size_t i = pcm.size() - 200; i < pcm.size(); ++i) tail = std::max(tail, std::abs(static_cast<int>(pcm[i])));
    EXPECT_LT(tail, 300);
}
