#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Mono constant-bit-rate MP3. The first frame is an "Info" frame carrying the
// encoder delay and padding, so gapless decoders return exactly the input
// samples (a looping track then joins end to start without a gap); no ID3
// tag is written. Empty (logged) on failure.
std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& pcm, int rate, int kbps);

}  // namespace assetgen
