/*
 * Feeds SDF bytes built in memory to CXTextureLoader::SDF and checks the sprite definition and the
 * log lines that result. SdfWriter turns animations, frames and modules into bytes, Read() stores
 * them as a file and loads them into a fresh definition, and the tests then inspect m_sprite and
 * m_log. The earlier tests cover field offsets, cleared marker values and rescaling, the later
 * ones data that is cut short or carries impossible counts. Records follow one another directly,
 * so a single wrong length would shift everything read after it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "render/CXSprite.h"
#include "render/CXTextureLoader.h"
#include "render_support.h"

namespace {

using rtest::SdfAnimation;
using rtest::SdfFrame;
using rtest::SdfModule;
using rtest::SdfWriter;

class SdfReader : public ::testing::Test {
protected:
    // The services take ownership of the MemoryFiles object; m_files is only a plain pointer kept
    // for adding files, and must not be deleted here.
    SdfReader() : m_files(new rtest::MemoryFiles()), m_services(std::unique_ptr<pf::FileSystem>(m_files), nullptr) {}
    ~SdfReader() override { CXSprite::ReleaseSDF(m_sprite, 1); }

    // Reads bytes as "test.sdf" into a fresh definition; null on failure.
    _tVXSPRITE* Read(const std::vector<unsigned char>& bytes) {
        m_files->files["test.sdf"] = bytes;
        // Releases the definition of the previous Read(), so a loop over cases does not leak. On
        // the first call m_sprite is still null. The count of 1 matches the one-element array
        // allocated next.
        CXSprite::ReleaseSDF(m_sprite, 1);
        m_sprite = new _tVXSPRITE[1];
        // The name goes in without its extension, although the file is stored as "test.sdf". When
        // the result is null, m_sprite still holds the new definition, so a test can check that it
        // was left empty.
        return CXTextureLoader::SDF("test", m_sprite, 0);
    }

    // Has to stay declared before m_services: members are initialised in declaration order, and
    // m_services is built from this pointer.
    rtest::MemoryFiles* m_files;
    rtest::ScopedServices m_services;
    _tVXSPRITE* m_sprite = nullptr;
    rtest::LogCapture m_log;
};

// Sets the source rectangle only; the other fields keep the defaults of SdfModule.
SdfModule module(int left, int top, int right, int bottom) {
    SdfModule m;
    m.left = left;
    m.top = top;
    m.right = right;
    m.bottom = bottom;
    return m;
}

TEST_F(SdfReader, EveryFieldComesFromItsOwnOffset) {
    // The module's values all differ, so a field read from a neighbour's offset shows up as a
    // wrong number. The frame's values are chosen the same way, apart from small ones such as the
    // flip.
    SdfModule m{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2005, 11};
    SdfFrame f;
    f.offsetX = 21;
    f.offsetY = 22;
    f.start = 4;
    f.shear = 23;
    f.flip = 1;
    f.angle = 24;
    f.boxLeft = 25;
    f.shiftX = 26;
    f.boxTop = 27;
    f.shiftY = 28;
    f.boxRight = 29;
    f.scale = 30;
    f.boxBottom = 31;
    f.reserved = 32;
    f.modules = {m};
    SdfAnimation first{{f}, 3};
    SdfFrame other;
    other.modules = {module(0, 0, 2, 2)};
    SdfAnimation second{{other}, 7};
    // Export scale 100 gives the divisor (10000 / 100) x 1024 / 100 = 1024, which leaves lengths
    // unchanged, so the values written can be compared directly.
    ASSERT_EQ(Read(SdfWriter::Build({first, second}, 100)), m_sprite);

    EXPECT_EQ(m_sprite->m_nAni, 2);
    EXPECT_EQ(m_sprite->m_iScale, 100);
    const _tVXSPRITEANI& ani = m_sprite->m_pAni[0];
    EXPECT_EQ(ani.m_nFrameCount, 1);
    EXPECT_EQ(ani.m_iFrameDelay, 3);
    EXPECT_EQ(m_sprite->m_pAni[1].m_iFrameDelay, 7);
    const _tVXSPRITEFRAME& fr = ani.m_pFrame[0];
    const int frameGot[] = {fr.m_iOffsetX, fr.m_iOffsetY, fr.m_iModuleStart, fr.m_iModuleEnd, fr.m_iShear,
                            fr.m_iFlip, fr.m_iAngle, fr.m_iBoxLeft, fr.m_iShiftX, fr.m_iBoxTop, fr.m_iShiftY,
                            fr.m_iBoxRight, fr.m_iScale, fr.m_iBoxBottom, fr.m_iReserved, fr.m_nModules};
    // The fourth value, the module end, is never set above: it is 5 because the frame starts at 4
    // and holds one module. The last value is the resulting module count, 5 - 4 = 1.
    const int frameWant[] = {21, 22, 4, 5, 23, 1, 24, 25, 26, 27, 28, 29, 30, 31, 32, 1};
    for (size_t i = 0; i < std::size(frameWant); ++i) EXPECT_EQ(frameGot[i], frameWant[i]) << "frame field " << i;
    const _tVXSPRITEMODULE& md = fr.m_pModules[0];
    const int moduleGot[] = {md.m_iSrcLeft, md.m_iSrcTop,  md.m_iSrcRight, md.m_iSrcBottom,
                             md.m_iOffsetX, md.m_iOffsetY, md.m_iAngle,    md.m_iLean,
                             md.m_iMirrorY, md.m_iMirrorX, md.m_iColorCode, md.m_iScale};
    const int moduleWant[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2005, 11};
    for (size_t i = 0; i < std::size(moduleWant); ++i) EXPECT_EQ(moduleGot[i], moduleWant[i]) << "module field " << i;
    EXPECT_TRUE(m_log.lines.empty());
}

TEST_F(SdfReader, FrameWithoutModulesIsFollowedDirectlyByTheNextFrame) {
    SdfFrame empty;
    // Equal start and end mean no modules, whatever the number itself is. The reader then has to
    // take the next frame straight after this record; the offset of 9 and the bottom edge of 40
    // come out wrong if it skips or consumes anything in between.
    empty.start = 5;
    empty.end = 5;
    SdfFrame next;
    next.offsetX = 9;
    next.modules = {module(10, 20, 30, 40)};
    ASSERT_TRUE(Read(SdfWriter::Build({SdfAnimation{{empty, next}, 0}})));

    const _tVXSPRITEANI& ani = m_sprite->m_pAni[0];
    ASSERT_EQ(ani.m_nFrameCount, 2);
    EXPECT_EQ(ani.m_pFrame[0].m_nModules, 0);
    EXPECT_EQ(ani.m_pFrame[0].m_pModules, nullptr);
    EXPECT_EQ(ani.m_pFrame[1].m_iOffsetX, 9);
    ASSERT_EQ(ani.m_pFrame[1].m_nModules, 1);
    EXPECT_EQ(ani.m_pFrame[1].m_pModules[0].m_iSrcBottom, 40);
    EXPECT_EQ(m_log.count("iCurrentModuleTotal (0) "), 1);
}

TEST_F(SdfReader, NoneMarkersAndNegativeValuesAreCleared) {
    struct Case {
        const char* name;
        void (*set)(SdfFrame&, SdfModule&);
        int (*get)(const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE&);
        int want;
    };
    // The limits are tested from both sides. For a frame angle 10000 means none while 9999 is
    // kept, and negative angles become 0. Shear goes to 0 only below -1000, so -1000 itself
    // survives, and a lean of -20 is an ordinary value.
    const Case cases[] = {
        {"colour code 10000", [](SdfFrame&, SdfModule& m) { m.colour = 10000; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iColorCode; }, 0},
        {"colour code 3128 kept", [](SdfFrame&, SdfModule& m) { m.colour = 3128; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iColorCode; }, 3128},
        {"frame angle 10000", [](SdfFrame& f, SdfModule&) { f.angle = 10000; },
         [](const _tVXSPRITEFRAME& f, const _tVXSPRITEMODULE&) { return f.m_iAngle; }, 0},
        {"frame angle negative", [](SdfFrame& f, SdfModule&) { f.angle = -30; },
         [](const _tVXSPRITEFRAME& f, const _tVXSPRITEMODULE&) { return f.m_iAngle; }, 0},
        {"frame angle 9999 kept", [](SdfFrame& f, SdfModule&) { f.angle = 9999; },
         [](const _tVXSPRITEFRAME& f, const _tVXSPRITEMODULE&) { return f.m_iAngle; }, 9999},
        {"shear below -1000", [](SdfFrame& f, SdfModule&) { f.shear = -1001; },
         [](const _tVXSPRITEFRAME& f, const _tVXSPRITEMODULE&) { return f.m_iShear; }, 0},
        {"shear -1000 kept", [](SdfFrame& f, SdfModule&) { f.shear = -1000; },
         [](const _tVXSPRITEFRAME& f, const _tVXSPRITEMODULE&) { return f.m_iShear; }, -1000},
        {"module angle negative", [](SdfFrame&, SdfModule& m) { m.angle = -1; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iAngle; }, 0},
        {"lean below -1000", [](SdfFrame&, SdfModule& m) { m.lean = -5000; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iLean; }, 0},
        {"lean -20 kept", [](SdfFrame&, SdfModule& m) { m.lean = -20; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iLean; }, -20},
        {"module scale below -1000", [](SdfFrame&, SdfModule& m) { m.scale = -1001; },
         [](const _tVXSPRITEFRAME&, const _tVXSPRITEMODULE& m) { return m.m_iScale; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdfFrame f;
        SdfModule m = module(0, 0, 8, 8);
        c.set(f, m);
        // Copies m into the frame, so it has to come after c.set(); a change made to m later would
        // not reach the bytes.
        f.modules = {m};
        ASSERT_TRUE(Read(SdfWriter::Build({SdfAnimation{{f}, 0}})));
        const _tVXSPRITEFRAME& got = m_sprite->m_pAni[0].m_pFrame[0];
        EXPECT_EQ(c.get(got, got.m_pModules[0]), c.want);
    }
}

TEST_F(SdfReader, ExportScaleRescalesLengthsOnly) {
    struct Case {
        int p;
        int length;  // a source right edge and a frame offset
        int want;
    };
    // A length v becomes v x 1024 / D, and every division drops its remainder. For p = 300, 10000
    // / 300 is 33 and 33 x 1024 / 100 is 337, which is why 10 becomes 30. For p = 0, and for p =
    // 20000 where 10000 / 20000 is already 0, D is 0 and every length has to come out as 0 instead
    // of being divided by it.
    const Case cases[] = {
        {100, 1024, 1024}, {200, 512, 1024},  // D = (10000 / 200) x 1024 / 100 = 512
        {50, 1024, 512},   {300, 10, 30},     // D = 337: 10240 / 337 = 30.4
        {300, -10, -30},                      // truncated toward zero
        {0, 1024, 0},      {20000, 1024, 0},  // D = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << " v=" << c.length);
        SdfFrame f;
        f.offsetX = c.length;
        f.start = 3;  // counts are not lengths
        f.flip = 1;
        SdfModule m = module(0, 0, c.length, 0);
        m.mirrorX = 1;
        m.colour = 3100;
        f.modules = {m};
        ASSERT_TRUE(Read(SdfWriter::Build({SdfAnimation{{f}, 0}}, c.p)));
        EXPECT_EQ(m_sprite->m_iScale, c.p);
        const _tVXSPRITEFRAME& got = m_sprite->m_pAni[0].m_pFrame[0];
        EXPECT_EQ(got.m_iOffsetX, c.want);
        EXPECT_EQ(got.m_pModules[0].m_iSrcRight, c.want);
        EXPECT_EQ(got.m_iModuleStart, 3);
        EXPECT_EQ(got.m_iFlip, 1);
        EXPECT_EQ(got.m_pModules[0].m_iMirrorX, 1);
        EXPECT_EQ(got.m_pModules[0].m_iColorCode, 3100);
    }
}

TEST_F(SdfReader, EmptyCountsAreReportedAndSkipped) {
    // A file that declares no animations counts as a failed read, yet the definition is left in a
    // consistent empty state with a null animation array.
    EXPECT_EQ(Read(SdfWriter::Build({}, 100)), nullptr);
    EXPECT_EQ(m_sprite->m_nAni, 0);
    EXPECT_EQ(m_sprite->m_pAni, nullptr);
    EXPECT_EQ(m_log.count("SprFileHeader.nSprCount (0) "), 1);

    SdfFrame f;
    f.modules = {module(0, 0, 4, 4)};
    // An animation without frames keeps its place, so the next one is still number 1 and gets its
    // own delay of 2, not that of its neighbour.
    ASSERT_TRUE(Read(SdfWriter::Build({SdfAnimation{}, SdfAnimation{{f}, 2}})));
    EXPECT_EQ(m_log.count("(0) (0) FrameInfoHeader.nFrameCount (0) "), 1);
    EXPECT_EQ(m_sprite->m_pAni[0].m_nFrameCount, 0);
    EXPECT_EQ(m_sprite->m_pAni[1].m_nFrameCount, 1);
    EXPECT_EQ(m_sprite->m_pAni[1].m_iFrameDelay, 2);
}

TEST_F(SdfReader, MissingOrEmptyFileReadsNothing) {
    // Allocated by hand because SDF is called directly here and needs a definition to fill; the
    // Read() below releases it.
    m_sprite = new _tVXSPRITE[1];
    EXPECT_EQ(CXTextureLoader::SDF("absent", m_sprite, 0), nullptr);
    EXPECT_EQ(CXTextureLoader::SDF("", m_sprite, 0), nullptr);
    EXPECT_EQ(CXTextureLoader::SDF("test", nullptr, 0), nullptr);
    // A file of zero bytes is treated like an absent one, without a log line. A file cut inside
    // its header, as in the truncation test, does log one.
    EXPECT_EQ(Read({}), nullptr);
    EXPECT_TRUE(m_log.lines.empty());
}

// Two animations: [0] two frames of two modules, [1] one frame of one module.
std::vector<unsigned char> twoAnimations() {
    SdfFrame a;
    a.modules = {module(0, 0, 1, 1), module(1, 1, 2, 2)};
    SdfFrame b = a;
    SdfFrame c;
    c.modules = {module(5, 5, 6, 6)};
    return SdfWriter::Build({SdfAnimation{{a, b}, 4}, SdfAnimation{{c}, 6}});
}

TEST_F(SdfReader, TruncatedDataKeepsTheWholeRecordsAndLogsOnce) {
    // Byte layout of twoAnimations(): header 20, animation 0 header 48 at 20,
    // frame 0 at 68 (+2 modules: 76 + 152), frame 1 at 296, animation 1
    // header at 524, its frame at 572, trailer at 724, end at 772.
    struct Case {
        const char* name;
        size_t size;
        bool read;           // a definition comes back
        int animations;      // m_nAni
        int framesOfFirst;   // frames of animation 0 kept
        int framesOfSecond;  // frames of animation 1 kept (when present)
    };
    // A frame counts only together with all its modules: the cut at 68 + 76 + 100 = 244 falls 24
    // bytes into the second module, and the whole frame is dropped although its first module is
    // complete. An animation counts as soon as its header is whole, so the cut at 572 leaves two
    // animations, the second without frames.
    const Case cases[] = {
        {"inside the header", 19, false, 0, 0, 0},
        {"right after the header", 20, true, 0, 0, 0},
        {"inside the first frame's modules", 68 + 76 + 100, true, 1, 0, 0},
        {"inside the second frame", 296 + 40, true, 1, 1, 0},
        {"inside the second animation's header", 524 + 10, true, 1, 2, 0},
        {"before the second animation's frame", 572, true, 2, 2, 0},
        {"inside the trailer", 724 + 30, true, 2, 2, 1},
    };
    const std::vector<unsigned char> whole = twoAnimations();
    ASSERT_EQ(whole.size(), 772u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, since each one expects exactly one line of its own.
        m_log.lines.clear();
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(c.size));
        EXPECT_EQ(Read(cut) != nullptr, c.read);
        EXPECT_EQ(m_log.lines.size(), 1u);
        // Only the cut inside the file header ends here. With the header complete a definition
        // comes back even if no animation could be read, unlike a file whose header declares none.
        if (!c.read) continue;
        EXPECT_EQ(m_sprite->m_nAni, c.animations);
        if (c.animations > 0) {
            EXPECT_EQ(m_sprite->m_pAni[0].m_nFrameCount, c.framesOfFirst);
        }
        if (c.animations > 1) {
            EXPECT_EQ(m_sprite->m_pAni[1].m_nFrameCount, c.framesOfSecond);
        }
        // Every frame kept is whole, modules included.
        for (int a = 0; a < m_sprite->m_nAni; ++a)
            for (int f = 0; f < m_sprite->m_pAni[a].m_nFrameCount; ++f) {
                const _tVXSPRITEFRAME& fr = m_sprite->m_pAni[a].m_pFrame[f];
                EXPECT_EQ(fr.m_nModules, fr.m_iModuleEnd - fr.m_iModuleStart);
                EXPECT_NE(fr.m_pModules, nullptr);
            }
    }
    // The trailer is where the delays live: cut inside it, the first is read.
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + 724 + 30);
    // 30 bytes of the trailer are enough for the first delay, 4, but not for the second, which
    // stays 0. Frames and modules are unaffected, because the trailer comes after them.
    ASSERT_TRUE(Read(cut));
    EXPECT_EQ(m_sprite->m_pAni[0].m_iFrameDelay, 4);
    EXPECT_EQ(m_sprite->m_pAni[1].m_iFrameDelay, 0);
}

TEST_F(SdfReader, CountsPastTheDataAreNotTrusted) {
    SdfFrame f;
    f.modules = {module(0, 0, 4, 4)};
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool read;
        int animations;
    };
    // The third value overrides the frame count written to the file, so this animation claims
    // 2147483647 frames while its bytes hold one. A reader that allocated or looped by that number
    // before checking the data would run far past the end.
    SdfAnimation manyFrames{{f}, 0, std::numeric_limits<int>::max()};
    SdfAnimation negativeFrames{{}, 0, 0};
    std::vector<unsigned char> negative = SdfWriter::Build({SdfAnimation{{f}, 0}, negativeFrames});
    // Frame count of animation 1 at 20 + 48 + 76 + 76 + 16.
    rtest::SdfWriter minus;
    // A second writer encodes the number, so the patch has the same byte layout as the rest of the
    // file. It replaces the four bytes at 20 + 48 + 152 + 16 = 236.
    minus.put(-3);
    std::copy(minus.bytes.begin(), minus.bytes.end(), negative.begin() + 20 + 48 + 152 + 16);
    SdfFrame backwards;
    backwards.start = 9;
    backwards.end = 2;
    // Every case logs one line, whether or not the read succeeds. A negative animation count fails
    // outright, whereas a bad count further in keeps what came before it: with the negative frame
    // count, animation 0 remains and animation 1 is left out.
    const Case cases[] = {
        {"animation count far past the data", SdfWriter::Build({SdfAnimation{{f}, 0}}, 100, 1 << 30), true, 1},
        {"negative animation count", SdfWriter::Build({SdfAnimation{{f}, 0}}, 100, -1), false, 0},
        {"frame count far past the data", SdfWriter::Build({manyFrames}), true, 1},
        {"negative frame count", negative, true, 1},
        {"module end before start", SdfWriter::Build({SdfAnimation{{backwards}, 0}}), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.lines.clear();
        EXPECT_EQ(Read(c.bytes) != nullptr, c.read);
        EXPECT_EQ(m_log.lines.size(), 1u);
        if (c.read) {
            EXPECT_EQ(m_sprite->m_nAni, c.animations);
        }
    }
}

// The two ends of a frame's module range are any 32-bit values: the count
// between them is not always an int.
TEST_F(SdfReader, ModuleRangesThatRunBackwardsOrPastTheIntRangeLeaveTheFrameWithoutModules) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Frame 0's start and end sit at 24 and 28 of its record, which starts at 20 + 48.
    constexpr size_t kFrameAt = 20 + 48;
    struct Case {
        const char* name;
        int start, end;
        int written;  // module records written after the frame
        int modules;  // modules the frame keeps
        size_t logLines;
    };
    // The difference end - start has to be taken in more than 32 bits. From kMax to kMin it is
    // -4294967295, which would wrap to 1 in an int, and the reader would take the next frame's
    // bytes for a module. Negative ends are valid as such: -3 - (-5) = 2 modules.
    const Case cases[] = {
        {"the whole int range", kMin, kMax, 0, 0, 1},
        {"ends swapped across the int range", kMax, kMin, 0, 0, 1},
        {"end before start", 9, 2, 0, 0, 1},
        {"negative ends, two modules", -5, -3, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdfFrame crafted, next;
        for (int i = 0; i < c.written; ++i) crafted.modules.push_back(module(i, 0, i + 1, 1));
        next.modules = {module(7, 0, 8, 1)};
        std::vector<unsigned char> bytes = SdfWriter::Build({SdfAnimation{{crafted, next}, 3}});
        SdfWriter ends;
        ends.put(c.start);
        ends.put(c.end);
        // Overwrites start and end together, 8 bytes from offset 68 + 24 = 92, after the file has
        // been built, so the number of module records in the file still follows c.written and not
        // the patched range.
        std::copy(ends.bytes.begin(), ends.bytes.end(), bytes.begin() + kFrameAt + 24);
        m_log.lines.clear();
        ASSERT_NE(Read(bytes), nullptr);
        EXPECT_EQ(m_log.lines.size(), c.logLines);
        ASSERT_EQ(m_sprite->m_nAni, 1);
        const _tVXSPRITEANI& ani = m_sprite->m_pAni[0];
        // The frame stays, and the next frame and the trailer are read where they are.
        ASSERT_EQ(ani.m_nFrameCount, 2);
        // The delay comes from the trailer behind both frames, so a value of 3 shows that the
        // reader did not lose its position on the patched frame.
        EXPECT_EQ(ani.m_iFrameDelay, 3);
        EXPECT_EQ(ani.m_pFrame[0].m_nModules, c.modules);
        EXPECT_EQ(ani.m_pFrame[0].m_pModules != nullptr, c.modules > 0);
        ASSERT_EQ(ani.m_pFrame[1].m_nModules, 1);
        EXPECT_EQ(ani.m_pFrame[1].m_pModules[0].m_iSrcLeft, 7);
    }
}

}  // namespace
