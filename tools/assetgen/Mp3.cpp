/*
 * Encodes mono 16-bit samples to MP3 in memory with LAME. The settings must come before
 * lame_init_params; the chunks are followed by a flush, and then the first frame is overwritten
 * with the finished Info frame. An encoding error skips the remaining steps, closes the encoder
 * and gives an empty result.
 */
#include "tools/assetgen/Mp3.h"

#include <lame/lame.h>

#include "platform/Log.h"

namespace assetgen {

namespace {

constexpr int kQuality = 3;         // LAME's algorithm quality, 0 best .. 9 fastest
constexpr int kChunk = 1152 * 32;   // input samples per encode call

}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& pcm, int rate, int kbps) {
    lame_global_flags* lame = lame_init();
    if (!lame) {
        pf::log("Error assetgen: LAME did not start");
        return {};
    }
    lame_set_in_samplerate(lame, rate);
    // Equal rates keep LAME from picking a lower output rate for a small bit rate.
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, kQuality);
    lame_set_bWriteVbrTag(lame, 1);
    // An ID3 tag in front would displace the first frame from the start, where the Info frame is
    // copied below.
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        pf::log("Error assetgen: LAME refused %d Hz at %d kbps", rate, kbps);
        lame_close(lame);
        return {};
    }
    std::vector<std::uint8_t> out;
    // LAME's worst case, 1.25 bytes per sample plus 7200: here 53280 bytes.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * kChunk + 7200));
    bool ok = true;
    for (std::size_t at = 0; at < pcm.size() && ok; at += kChunk) {
        const int n = static_cast<int>(std::min<std::size_t>(kChunk, pcm.size() - at));
        // Mono input: the left channel is the only one read.
        const int written = lame_encode_buffer(lame, pcm.data() + at, nullptr, n, buffer.data(), static_cast<int>(buffer.size()));
        // Zero is normal, as LAME holds samples back until a frame is full.
        ok = written >= 0;
        if (ok) out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = ok ? lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size())) : -1;
    ok = flushed >= 0;
    if (ok) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    // The Info frame is known only now; it replaces the placeholder frame at the start.
    std::vector<unsigned char> tag(4096);
    // Returns the size needed if the buffer is too small, hence the comparison with tag.size().
    const std::size_t tagSize = ok ? lame_get_lametag_frame(lame, tag.data(), tag.size()) : 0;
    if (ok && (tagSize == 0 || tagSize > out.size() || tagSize > tag.size())) ok = false;
    if (ok) std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    lame_close(lame);
    if (!ok) {
        pf::log("Error assetgen: MP3 encoding failed");
        return {};
    }
    return out;
}

}  // namespace assetgen
