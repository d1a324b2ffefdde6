#pragma once

#include <cstdint>
#include <vector>

// Writer of the binary sprite-definition format (".sdf"). Every value given
// here is the pixel value the game sees after loading; the writer stores the
// numbers that the loader's percent scaling turns back into exactly these.
namespace assetgen {

struct SdfModule {
    int srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;  // texture pixels
    int offsetX = 0, offsetY = 0;                             // from the frame position
    int angle = 0;      // degrees; stored in 0..359
    int lean = 0;       // top-edge shift, >= -1000
    int mirrorY = 0, mirrorX = 0;
    int colorCode = 0;  // 0, 1, 2000-2999 or 3000-3999
    int scale = 0;      // size change in percent, 0 = none; not touched by the loader's scaling
};

struct SdfFrame {
    int offsetX = 0, offsetY = 0;
    int flip = 0;
    int angle = 0;  // degrees; stored in 0..359
    int shear = 0;  // >= -1000
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;  // attack box, from the sprite position
    int shiftX = 0, shiftY = 0;
    int scale = 0;  // size change in percent; the loader scales this field like a length
    std::vector<SdfModule> modules;
};

struct SdfAnimation {
    int frameDelay = 0;  // each frame shows for frameDelay + 1 game frames
    std::vector<SdfFrame> frames;
};

struct SdfDefinition {
    int scalePercent = 100;  // header percent p: the loader scales lengths by p / 100
    std::vector<SdfAnimation> animations;
};

// Record sizes and field offsets of the file layout.
namespace sdf {
constexpr int kHeaderSize = 20;
constexpr int kHeaderCountAt = 1;
constexpr int kHeaderScaleAt = 13;
constexpr int kAnimationHeaderSize = 48;
constexpr int kAnimationFrameCountAt = 16;
constexpr int kFrameSize = 76;
constexpr int kModuleSize = 76;
constexpr int kTrailerSize = 24;
constexpr int kTrailerDelayAt = 20;
}  // namespace sdf

// The loader's divisor for percent p (0 when p cannot be loaded).
int sdfDivisor(int percent);

// The stored number that loads as `pixels` at `percent`; false when no stored
// number does (p above 100 makes some values unreachable, p 0 none).
bool sdfStoredValue(int pixels, int percent, int& stored);

// The file bytes; empty (with one log line) when a value cannot be stored.
std::vector<std::uint8_t> encodeSdf(const SdfDefinition& definition);

}  // namespace assetgen
