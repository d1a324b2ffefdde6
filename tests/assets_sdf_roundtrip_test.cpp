// The generator's sprite-definition writer against the game's reader: what
// is written at any export percent loads as exactly the pixel values given,
// and the packaged definitions load whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "render/CXSprite.h"
#include "render/CXTextureLoader.h"
#include "render_support.h"
#include "tests/assets_testing.h"
#include "tools/assetgen/SdfWriter.h"

using namespace assetgen;

namespace {

// Feeds bytes to the game's own loader through a file system held in memory, so a definition can
// be loaded without being written to disk.
class AssetsSdfRoundTrip : public ::testing::Test {
protected:
    // m_services takes ownership of the file system; m_files is only a second pointer to it for
    // adding files. The member order matters: m_files is initialised first and then handed over.
    AssetsSdfRoundTrip()
        : m_files(new rtest::MemoryFiles()), m_services(std::unique_ptr<pf::FileSystem>(m_files), nullptr) {}
    // The sprite is released in the destructor body, thus before the members go and while
    // m_services still exists. If no test step called Read, the pointer passed is null.
    ~AssetsSdfRoundTrip() override { CXSprite::ReleaseSDF(m_sprite, 1); }

    // Loads the bytes as a fresh sprite and returns the loader's result, which the tests compare
    // with m_sprite. Each call replaces the sprite of the call before, so pointers into the old
    // one must not be kept.
    _tVXSPRITE* Read(const std::vector<std::uint8_t>& bytes) {
        // Stored with the extension but loaded as "test": the loader is given the bare name. A
        // second call overwrites the entry.
        m_files->files["test.sdf"] = std::vector<unsigned char>(bytes.begin(), bytes.end());
        CXSprite::ReleaseSDF(m_sprite, 1);
        // An array of one, matching the count of 1 given to ReleaseSDF and the index 0 given to
        // the loader.
        m_sprite = new _tVXSPRITE[1];
        return CXTextureLoader::SDF("test", m_sprite, 0);
    }

    rtest::MemoryFiles* m_files;
    rtest::ScopedServices m_services;
    _tVXSPRITE* m_sprite = nullptr;
};

// Every field with a different value, odd lengths and negatives included.
SdfDefinition sample(int percent) {
    SdfDefinition def;
    def.scalePercent = percent;
    // Animation a has a + 1 frames and frame f has f + 1 modules, so the counts differ and a
    // reader that loses its place in the data meets wrong ones.
    for (int a = 0; a < 3; ++a) {
        SdfAnimation anim;
        anim.frameDelay = a * 2 + 1;
        for (int f = 0; f <= a; ++f) {
            SdfFrame fr;
            // k differs for every frame: 0, then 10 and 11, then 20, 21 and 22. Values built on it
            // show when a frame was read from another's place.
            const int k = 10 * a + f;
            fr.offsetX = -37 + k, fr.offsetY = 41 - k, fr.flip = f % 2, fr.angle = 15 * k, fr.shear = -3 * k;
            fr.boxLeft = -23 - k, fr.boxTop = -71 + k, fr.boxRight = 57 + k, fr.boxBottom = -1 - k;
            fr.shiftX = 7 + k, fr.shiftY = -9 - k, fr.scale = 33 + k;
            for (int m = 0; m < f + 1; ++m) {
                SdfModule md;
                // Modules lie 50 apart and are 44 x 86: module 0 spans 3 to 47 across, module 1
                // spans 53 to 97.
                md.srcLeft = 3 + 50 * m, md.srcTop = 5 + k, md.srcRight = 47 + 50 * m, md.srcBottom = 91 + k;
                md.offsetX = -45 + m, md.offsetY = -89 + k, md.angle = 90 * m, md.lean = -m;
                // The two mirror flags are always opposite, so swapping them shows. The colour
                // codes run 0, 2001, 2002, covering both none and a value too big for one byte.
                md.mirrorY = m % 2, md.mirrorX = (m + 1) % 2, md.colorCode = m ? 2000 + m : 0, md.scale = -50;
                fr.modules.push_back(md);
            }
            anim.frames.push_back(fr);
        }
        def.animations.push_back(anim);
    }
    return def;
}

}  // namespace

TEST_F(AssetsSdfRoundTrip, WrittenValuesLoadBackAtEveryPercent) {
    // The percent is stored in the file but must not change the loaded pixels: the expected values
    // are the same in each round. 33 does not divide 100, so scaling by it cannot come out even
    // for every value.
    for (int percent : {100, 50, 25, 75, 33}) {
        SCOPED_TRACE(percent);
        const SdfDefinition def = sample(percent);
        // The assertion takes its arguments by reference, so m_sprite is compared as it stands
        // after Read has replaced it.
        ASSERT_EQ(Read(encodeSdf(def)), m_sprite);
        ASSERT_EQ(m_sprite->m_nAni, 3);
        EXPECT_EQ(m_sprite->m_iScale, percent);
        for (int a = 0; a < 3; ++a) {
            const SdfAnimation& want = def.animations[a];
            const _tVXSPRITEANI& got = m_sprite->m_pAni[a];
            // Fatal, because the loop below indexes the expected frames by the loaded count.
            ASSERT_EQ(got.m_nFrameCount, static_cast<int>(want.frames.size()));
            EXPECT_EQ(got.m_iFrameDelay, want.frameDelay);
            for (int f = 0; f < got.m_nFrameCount; ++f) {
                const SdfFrame& w = want.frames[f];
                const _tVXSPRITEFRAME& g = got.m_pFrame[f];
                // Both arrays list the fields in the same order, as a failure reports only the
                // position: field 4 is the shear, field 12 the module count. A new field has to go
                // into both at the same place.
                const int frameGot[] = {g.m_iOffsetX, g.m_iOffsetY, g.m_iFlip,     g.m_iAngle,  g.m_iShear,
                                        g.m_iBoxLeft, g.m_iBoxTop,  g.m_iBoxRight, g.m_iBoxBottom, g.m_iShiftX,
                                        g.m_iShiftY,  g.m_iScale,   g.m_nModules};
                const int frameWant[] = {w.offsetX, w.offsetY, w.flip,     w.angle,     w.shear,
                                         w.boxLeft, w.boxTop,  w.boxRight, w.boxBottom, w.shiftX,
                                         w.shiftY,  w.scale,   static_cast<int>(w.modules.size())};
                for (std::size_t i = 0; i < std::size(frameWant); ++i)
                    EXPECT_EQ(frameGot[i], frameWant[i]) << "animation " << a << " frame " << f << " field " << i;
                for (int m = 0; m < g.m_nModules; ++m) {
                    const SdfModule& wm = w.modules[m];
                    const _tVXSPRITEMODULE& gm = g.m_pModules[m];
                    // Paired by position like the frame arrays; fields 8 and 9 are the vertical
                    // and horizontal mirror flags in the order the structs name them, Y before X.
                    const int modGot[] = {gm.m_iSrcLeft,  gm.m_iSrcTop,  gm.m_iSrcRight, gm.m_iSrcBottom,
                                          gm.m_iOffsetX,  gm.m_iOffsetY, gm.m_iAngle,    gm.m_iLean,
                                          gm.m_iMirrorY,  gm.m_iMirrorX, gm.m_iColorCode, gm.m_iScale};
                    const int modWant[] = {wm.srcLeft, wm.srcTop, wm.srcRight, wm.srcBottom, wm.offsetX, wm.offsetY,
                                           wm.angle,   wm.lean,   wm.mirrorY,  wm.mirrorX,   wm.colorCode, wm.scale};
                    for (std::size_t i = 0; i < std::size(modWant); ++i)
                        EXPECT_EQ(modGot[i], modWant[i]) << "module " << m << " field " << i;
                }
            }
        }
    }
}

TEST_F(AssetsSdfRoundTrip, PackagedDefinitionsLoadWhole) {
    for (const char* name : {"ui_logo", "ui_loading01", "ui_loading02", "ui_title01", "ui_popup01", "ui_shopmain03",
                             "player01", "player02", "ui_font01"}) {
        SCOPED_TRACE(name);
        const auto bytes = assets_testing::readBytes(assets_testing::dataPath(std::string(name) + ".sdf"));
        assets_testing::Definition parsed;
        // The tests' own parser supplies the expected counts, so the packaged file is read by two
        // separate readers that must agree.
        ASSERT_TRUE(assets_testing::parseSdf(bytes, parsed));
        ASSERT_EQ(Read(bytes), m_sprite);
        ASSERT_EQ(m_sprite->m_nAni, static_cast<int>(parsed.animations.size()));
        for (int a = 0; a < m_sprite->m_nAni; ++a) {
            ASSERT_EQ(m_sprite->m_pAni[a].m_nFrameCount, static_cast<int>(parsed.animations[a].frames.size()));
            EXPECT_EQ(m_sprite->m_pAni[a].m_iFrameDelay, parsed.animations[a].delay);
            // Only delays and counts are compared here; the test above covers the values of the
            // single fields.
            for (int f = 0; f < m_sprite->m_pAni[a].m_nFrameCount; ++f)
                EXPECT_EQ(m_sprite->m_pAni[a].m_pFrame[f].m_nModules,
                          static_cast<int>(parsed.animations[a].frames[f].modules.size()));
        }
    }
}
