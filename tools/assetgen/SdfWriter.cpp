/*
 * Turns a sprite definition into file bytes, inverting the loader's percent scaling on the way.
 * Records are appended to one byte vector: a header, then for each animation its own header and
 * its frames, each followed by its modules, and last one trailer per animation. A running module
 * index links frames to their modules. Values that cannot be stored only mark the shared encoder
 * as failed, and the finished bytes are thrown away at the end.
 */
#include "tools/assetgen/SdfWriter.h"

#include <cstdlib>
#include <limits>

#include "platform/Log.h"

namespace assetgen {

namespace {

constexpr int kLengthUnit = 1024;     // the loader's fixed-point unit
constexpr int kMinLeanOrShear = -1000;  // the loader zeroes anything below

// Stores little-endian on any host and needs no alignment, which matters because the header fields
// sit at offsets 1 and 13. The four bytes must already exist, so grow comes first.
void putInt(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

int normalisedAngle(int degrees) {
    // The remainder keeps the sign of its operand: -90 gives -90 and becomes 270, while 725 gives
    // 5.
    const int a = degrees % 360;
    return a < 0 ? a + 360 : a;
}

// Appends a zeroed record of `size` bytes and returns its start.
std::size_t grow(std::vector<std::uint8_t>& out, int size) {
    // An offset is returned rather than a pointer, since later growth may move the buffer. The
    // zero fill also supplies the fields that are not written, such as module bytes 44 to 63.
    const std::size_t at = out.size();
    out.resize(at + size, 0);
    return at;
}

// Remembers failure so that the record writers need no checks of their own. Only the first bad
// value is logged; writing goes on and the caller asks ok() at the end.
class Encoder {
public:
    explicit Encoder(int percent) : m_percent(percent) {}

    bool ok() const { return m_ok; }

    // Writes a length that the loader scales.
    void length(std::vector<std::uint8_t>& out, std::size_t at, int pixels, const char* field) {
        int stored = 0;
        if (!sdfStoredValue(pixels, m_percent, stored)) {
            if (m_ok) pf::log("Error encodeSdf: %s %d cannot be stored at %d%%", field, pixels, m_percent);
            m_ok = false;
        }
        putInt(out, at, stored);
    }

    void plain(std::vector<std::uint8_t>& out, std::size_t at, int value) { putInt(out, at, value); }

    void bounded(std::vector<std::uint8_t>& out, std::size_t at, int value, const char* field) {
        // Rejected instead of clamped, because the loader would silently turn such a value into 0.
        if (value < kMinLeanOrShear) {
            if (m_ok) pf::log("Error encodeSdf: %s %d is below %d", field, value, kMinLeanOrShear);
            m_ok = false;
        }
        putInt(out, at, value);
    }

private:
    int m_percent;
    bool m_ok = true;
};

void encodeModule(Encoder& enc, std::vector<std::uint8_t>& out, const SdfModule& m) {
    const std::size_t at = grow(out, sdf::kModuleSize);
    enc.length(out, at + 0, m.srcLeft, "module source left");
    enc.length(out, at + 4, m.srcTop, "module source top");
    enc.length(out, at + 8, m.srcRight, "module source right");
    enc.length(out, at + 12, m.srcBottom, "module source bottom");
    enc.length(out, at + 16, m.offsetX, "module offset x");
    enc.length(out, at + 20, m.offsetY, "module offset y");
    enc.plain(out, at + 24, normalisedAngle(m.angle));
    enc.bounded(out, at + 28, m.lean, "module lean");
    enc.plain(out, at + 32, m.mirrorY);
    enc.plain(out, at + 36, m.mirrorX);
    enc.plain(out, at + 40, m.colorCode);
    enc.bounded(out, at + 64, m.scale, "module scale");
}

void encodeFrame(Encoder& enc, std::vector<std::uint8_t>& out, const SdfFrame& f, int& moduleIndex) {
    const std::size_t at = grow(out, sdf::kFrameSize);
    const int count = static_cast<int>(f.modules.size());
    enc.length(out, at + 16, f.offsetX, "frame offset x");
    enc.length(out, at + 20, f.offsetY, "frame offset y");
    enc.plain(out, at + 24, moduleIndex);
    // The range is half open and counts across all animations: frames with 3 and then 2 modules
    // store 0..3 and 3..5, and an empty frame stores the same number twice.
    enc.plain(out, at + 28, moduleIndex + count);
    enc.bounded(out, at + 32, f.shear, "frame shear");
    enc.plain(out, at + 36, f.flip);
    enc.plain(out, at + 40, normalisedAngle(f.angle));
    enc.length(out, at + 44, f.boxLeft, "box left");
    enc.length(out, at + 48, f.shiftX, "frame shift x");
    enc.length(out, at + 52, f.boxTop, "box top");
    enc.length(out, at + 56, f.shiftY, "frame shift y");
    enc.length(out, at + 60, f.boxRight, "box right");
    enc.length(out, at + 64, f.scale, "frame scale");
    enc.length(out, at + 68, f.boxBottom, "box bottom");
    moduleIndex += count;
    for (const SdfModule& m : f.modules) encodeModule(enc, out, m);
}

}  // namespace

int sdfDivisor(int percent) {
    if (percent == 100) return kLengthUnit;
    if (percent <= 0 || percent > 10000) return 0;
    // Both divisions must truncate in this order to match the loader: 30% gives 333, then 3409.
    // Above 10000 the first quotient would be 0.
    return ((10000 / percent) * kLengthUnit) / 100;
}

bool sdfStoredValue(int pixels, int percent, int& stored) {
    stored = 0;
    const long long d = sdfDivisor(percent);
    if (d == 0) return false;
    // Smallest magnitude whose truncated quotient reaches the target.
    const long long magnitude = (std::llabs(pixels) * d + kLengthUnit - 1) / kLengthUnit;
    const long long v = pixels < 0 ? -magnitude : magnitude;
    // The loader multiplies in 32 bits before dividing.
    if (std::llabs(v * kLengthUnit) > std::numeric_limits<int>::max()) return false;
    // Checks by loading the number back. At 200% the divisor is 512: 7 pixels give 4, which loads
    // as 8, while 3 would load as 6, so 7 is refused.
    if (v * kLengthUnit / d != pixels) return false;
    stored = static_cast<int>(v);
    return true;
}

std::vector<std::uint8_t> encodeSdf(const SdfDefinition& definition) {
    std::vector<std::uint8_t> out;
    Encoder enc(definition.scalePercent);
    // Checked first so that a bad percent gets its own message instead of being blamed on the
    // first length field.
    if (sdfDivisor(definition.scalePercent) == 0) {
        pf::log("Error encodeSdf: scale percent %d cannot be loaded", definition.scalePercent);
        return {};
    }
    if (definition.animations.empty()) {
        pf::log("Error encodeSdf: a definition needs at least one animation");
        return {};
    }
    grow(out, sdf::kHeaderSize);
    putInt(out, sdf::kHeaderCountAt, static_cast<int>(definition.animations.size()));
    putInt(out, sdf::kHeaderScaleAt, definition.scalePercent);
    int moduleIndex = 0;
    for (const SdfAnimation& a : definition.animations) {
        const std::size_t at = grow(out, sdf::kAnimationHeaderSize);
        putInt(out, at + sdf::kAnimationFrameCountAt, static_cast<int>(a.frames.size()));
        for (const SdfFrame& f : a.frames) encodeFrame(enc, out, f, moduleIndex);
    }
    // Trailers need a second pass, as they follow the frames of all animations, in the same
    // animation order.
    for (const SdfAnimation& a : definition.animations) {
        const std::size_t at = grow(out, sdf::kTrailerSize);
        putInt(out, at + sdf::kTrailerDelayAt, a.frameDelay);
    }
    if (!enc.ok()) return {};
    return out;
}

}  // namespace assetgen
