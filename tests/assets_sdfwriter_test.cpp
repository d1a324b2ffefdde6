// The sprite-definition writer: byte layout at fixed offsets, and that the
// stored numbers load back (through the loader's percent scaling) as the
// pixel values that were written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tools/assetgen/SdfWriter.h"

using namespace assetgen;

namespace {

int intAt(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
    return static_cast<int>(v);
}

// What the loader makes of a stored length at percent p.
int loaded(int stored, int percent) {
    const int d = percent == 100 ? 1024 : ((10000 / percent) * 1024) / 100;
    return d == 0 ? 0 : (stored * 1024) / d;
}

// One animation with two frames (the first with two modules), a second animation with none.
SdfDefinition tiny(int percent) {
    SdfDefinition def;
    def.scalePercent = percent;
    SdfFrame f0;
    f0.offsetX = -10, f0.offsetY = 20, f0.flip = 1, f0.angle = -30, f0.shear = 5;
    f0.boxLeft = 4, f0.boxTop = -60, f0.boxRight = 50, f0.boxBottom = -2;
    f0.shiftX = 6, f0.shiftY = -8, f0.scale = 40;
    SdfModule m0;
    m0.srcLeft = 2, m0.srcTop = 4, m0.srcRight = 40, m0.srcBottom = 42, m0.offsetX = -19, m0.offsetY = -42;
    m0.angle = 370, m0.lean = -7, m0.mirrorY = 1, m0.mirrorX = 0, m0.colorCode = 2005, m0.scale = -50;
    SdfModule m1;
    m1.srcLeft = 100, m1.srcRight = 160, m1.srcBottom = 30, m1.mirrorX = 1, m1.colorCode = 3128;
    f0.modules = {m0, m1};
    SdfFrame f1;  // no modules: its record is followed directly by the next
    SdfAnimation a0;
    a0.frameDelay = 3;
    a0.frames = {f0, f1};
    SdfAnimation a1;
    a1.frameDelay = 7;
    def.animations = {a0, a1};
    return def;
}

}  // namespace

TEST(AssetsSdfWriter, LayoutAtFixedOffsets) {
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        const std::vector<std::uint8_t> b = encodeSdf(tiny(percent));
        const std::size_t anim0 = sdf::kHeaderSize, frame0 = anim0 + sdf::kAnimationHeaderSize;
        const std::size_t module0 = frame0 + sdf::kFrameSize, module1 = module0 + sdf::kModuleSize;
        const std::size_t frame1 = module1 + sdf::kModuleSize, anim1 = frame1 + sdf::kFrameSize;
        const std::size_t trailer = anim1 + sdf::kAnimationHeaderSize;
        ASSERT_EQ(b.size(), trailer + 2 * sdf::kTrailerSize);
        const int k = 100 / percent;  // stored lengths are the pixel values times this
        // Header and animation headers.
        EXPECT_EQ(intAt(b, 1), 2);
        EXPECT_EQ(intAt(b, 13), percent);
        EXPECT_EQ(intAt(b, anim0 + 16), 2);
        EXPECT_EQ(intAt(b, anim1 + 16), 0);
        // First frame: scaled lengths, plain flags, the module range.
        EXPECT_EQ(intAt(b, frame0 + 16), -10 * k);
        EXPECT_EQ(intAt(b, frame0 + 20), 20 * k);
        EXPECT_EQ(intAt(b, frame0 + 24), 0);
        EXPECT_EQ(intAt(b, frame0 + 28), 2);
        EXPECT_EQ(intAt(b, frame0 + 32), 5);
        EXPECT_EQ(intAt(b, frame0 + 36), 1);
        EXPECT_EQ(intAt(b, frame0 + 40), 330);  // -30 degrees, never negative on file
        EXPECT_EQ(intAt(b, frame0 + 44), 4 * k);
        EXPECT_EQ(intAt(b, frame0 + 48), 6 * k);
        EXPECT_EQ(intAt(b, frame0 + 52), -60 * k);
        EXPECT_EQ(intAt(b, frame0 + 56), -8 * k);
        EXPECT_EQ(intAt(b, frame0 + 60), 50 * k);
        EXPECT_EQ(intAt(b, frame0 + 64), 40 * k);  // the frame's scale change is scaled like a length
        EXPECT_EQ(intAt(b, frame0 + 68), -2 * k);
        // First module: scaled source and offset, the rest as given.
        EXPECT_EQ(intAt(b, module0 + 0), 2 * k);
        EXPECT_EQ(intAt(b, module0 + 4), 4 * k);
        EXPECT_EQ(intAt(b, module0 + 8), 40 * k);
        EXPECT_EQ(intAt(b, module0 + 12), 42 * k);
        EXPECT_EQ(intAt(b, module0 + 16), -19 * k);
        EXPECT_EQ(intAt(b, module0 + 20), -42 * k);
        EXPECT_EQ(intAt(b, module0 + 24), 10);
        EXPECT_EQ(intAt(b, module0 + 28), -7);
        EXPECT_EQ(intAt(b, module0 + 32), 1);
        EXPECT_EQ(intAt(b, module0 + 36), 0);
        EXPECT_EQ(intAt(b, module0 + 40), 2005);
        EXPECT_EQ(intAt(b, module0 + 64), -50);  // the module's scale change is not
        EXPECT_EQ(intAt(b, module1 + 8), 160 * k);
        EXPECT_EQ(intAt(b, module1 + 36), 1);
        EXPECT_EQ(intAt(b, module1 + 40), 3128);
        // The empty frame continues the module numbering and owns no records.
        EXPECT_EQ(intAt(b, frame1 + 24), 2);
        EXPECT_EQ(intAt(b, frame1 + 28), 2);
        // Trailer: the frame delays.
        EXPECT_EQ(intAt(b, trailer + 20), 3);
        EXPECT_EQ(intAt(b, trailer + sdf::kTrailerSize + 20), 7);
    }
}

TEST(AssetsSdfWriter, StoredValuesLoadBackExactly) {
    for (int percent : {100, 75, 50, 33, 25, 10, 1}) {
        SCOPED_TRACE(percent);
        for (int pixels = -2000; pixels <= 2000; ++pixels) {
            int stored = 0;
            ASSERT_TRUE(sdfStoredValue(pixels, percent, stored)) << pixels;
            ASSERT_EQ(loaded(stored, percent), pixels) << "stored " << stored;
        }
    }
}

TEST(AssetsSdfWriter, RefusesValuesTheLoaderCannotProduce) {
    struct Case {
        int pixels, percent;
    };
    // Above 100 percent the loader multiplies, so odd lengths are out of reach;
    // 0 percent and anything over 10000 load as nothing; huge values overflow the loader.
    for (const Case c : {Case{3, 200}, Case{-5, 200}, Case{10, 0}, Case{10, 20000}, Case{3000000, 100}}) {
        int stored = 1;
        EXPECT_FALSE(sdfStoredValue(c.pixels, c.percent, stored)) << c.pixels << " at " << c.percent;
    }
    int stored = 0;
    EXPECT_TRUE(sdfStoredValue(4, 200, stored));
    EXPECT_EQ(loaded(stored, 200), 4);
}

TEST(AssetsSdfWriter, BadDefinitionsGiveNoBytesAndOneLogLine) {
    std::vector<std::string> lines;
    pf::setLogSink([&](const std::string& line) { lines.push_back(line); });
    SdfDefinition lean = tiny(100);
    lean.animations[0].frames[0].modules[0].lean = -1001;  // the loader would zero it
    SdfDefinition unreachable = tiny(200);                 // odd lengths at 200 percent
    SdfDefinition empty;
    SdfDefinition zero = tiny(0);
    for (const SdfDefinition* d : {&lean, &unreachable, &empty, &zero}) {
        lines.clear();
        EXPECT_TRUE(encodeSdf(*d).empty());
        EXPECT_EQ(lines.size(), 1u);
    }
    pf::setLogSink(nullptr);
}
