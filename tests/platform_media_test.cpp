/*
 * Runs the GL texture cache, the text rasterizer and the mixer audio on a headless GL context, a
 * system font and a dummy audio device. Inputs are written to a temporary folder, or the font
 * folder is used directly, and reach the service through a DirFileSystem. The results are then
 * checked as texels read back, counts of pixels, reported state and log lines. LogCapture starts
 * just before the calls expected to fail, so the line counts cover those alone.
 */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HeadlessGL.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/SdlMixerAudio.h"
#include "platform/services/TtfTextRasterizer.h"
#include "gl_readback.h"
#include "platform_testing.h"

namespace {

// The folder serves as the data folder of a DirFileSystem and the font as a file name in it, so
// the text tests need this font installed here.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/nanum/";
constexpr const char* kSystemFont = "NanumGothic.ttf";

// A 3 x 2 PNG: opaque red, green, blue on top; white at alpha 128, then
// transparent white, then opaque black.
void writeTestPng(const std::string& path) {
    // Two rows of three RGBA pixels without padding, hence the pitch of 12 bytes given below.
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                  255, 255, 255, 128, 255, 255, 255, 0, 0, 0, 0, 255};
    // The surface borrows the array instead of copying it, so the array must outlive the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), 3, 2, 32, 12,
                                                        SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

TEST(GlTextureCacheTest, LoadsAPackagedPngPremultipliedAndCachesItByName) {
    // Declared before the cache, so it is destroyed after it and the context still exists while
    // the cache is torn down.
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    writeTestPng(dir.file("ui_test.png"));
    dir.write("broken.png", "not a png at all");
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::GlTextureCache cache(files);

    pf::Texture* t = cache.addImage("ui_test.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->key, "ui_test.png");
    EXPECT_TRUE(t->premultiplied);
    EXPECT_TRUE(glIsTexture(t->name));
    EXPECT_EQ(cache.addImage("ui_test.png"), t);
    // Four bytes a texel, top row first: texel (0, 1) of the 3-wide image starts at byte (1 * 3 +
    // 0) * 4 = 12, its right neighbour at 16.
    auto px = pftest::readTexture(*t);
    EXPECT_EQ(std::vector<unsigned char>(px.begin(), px.begin() + 4), (std::vector<unsigned char>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<unsigned char>(px.begin() + 12, px.begin() + 16),
              (std::vector<unsigned char>{128, 128, 128, 128}));  // white at half alpha, premultiplied
    // Premultiplying by alpha 0 turns transparent white into four zeros.
    EXPECT_EQ(std::vector<unsigned char>(px.begin() + 16, px.begin() + 20), (std::vector<unsigned char>{0, 0, 0, 0}));

    // A missing and an undecodable file each give null and one log line, and neither leaves an
    // entry behind.
    pftest::LogCapture log;
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(cache.size(), 1u);

    // Copied first, so the check after the removal need not read through t.
    unsigned name = t->name;
    cache.removeTexture(t);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(cache.size(), 0u);
}

TEST(GlTextureCacheTest, BitmapsKeepTheirTextureWhenUpdatedUnderTheSameKey) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::GlTextureCache cache(files);
    pf::Bitmap one{1, 1, {10, 20, 30, 40}};
    pf::Bitmap wide{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    pf::Texture* t = cache.addBitmap("label", one);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->premultiplied);
    EXPECT_EQ(pftest::readTexture(*t), one.rgba);  // uploaded as given
    // The same pointer comes back with the new size and pixels, so code that already holds the
    // texture sees the update.
    EXPECT_EQ(cache.addBitmap("label", wide), t);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(pftest::readTexture(*t), wide.rgba);

    pftest::LogCapture log;
    // A 2 x 2 bitmap needs 16 bytes; with 3 it is refused instead of uploaded.
    EXPECT_EQ(cache.addBitmap("bad", pf::Bitmap{2, 2, {1, 2, 3}}), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    unsigned name = t->name;
    cache.removeAll();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(cache.size(), 0u);
}

// With no white pixel found, minWhiteX stays huge and maxWhiteX stays -1, so the range is visibly
// empty.
struct Coverage {
    int white = 0, black = 0;  // opaque pixels of each
    int minWhiteX = 1 << 30, maxWhiteX = -1;
};

// Scans rows fromRow up to but not including toRow; a negative toRow means down to the bottom.
Coverage coverage(const pf::Bitmap& b, int fromRow = 0, int toRow = -1) {
    Coverage c;
    if (toRow < 0) toRow = b.height;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < b.width; ++x) {
            const unsigned char* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            // Skips the soft, partly transparent glyph edges. Greys where fill meets outline pass
            // this test but count as neither white nor black.
            if (p[3] < 250) continue;
            if (p[0] > 250 && p[1] > 250 && p[2] > 250) {
                ++c.white;
                c.minWhiteX = std::min(c.minWhiteX, x);
                c.maxWhiteX = std::max(c.maxWhiteX, x);
            }
            if (p[0] < 5 && p[1] < 5 && p[2] < 5) ++c.black;
        }
    return c;
}

TEST(TtfTextRasterizerTest, WhiteTextOverABlackOutline) {
    pftest::TempDir save;
    pf::DirFileSystem files(kSystemFontDir, save.path());
    pf::TtfTextRasterizer text(files);
    pf::Bitmap plain, outlined;
    ASSERT_TRUE(text.render(kSystemFont, 32, "Rumbo 한글", 0, plain));
    ASSERT_TRUE(text.render(kSystemFont, 32, "Rumbo 한글", 2, outlined));
    // An outline of 2 pixels widens the bitmap on both sides: 2 + 2 = 4, and the same in height.
    EXPECT_EQ(outlined.width, plain.width + 4);
    EXPECT_EQ(outlined.height, plain.height + 4);
    EXPECT_EQ(outlined.rgba.size(), static_cast<size_t>(outlined.width) * outlined.height * 4);
    Coverage p = coverage(plain), o = coverage(outlined);
    EXPECT_GT(p.white, 50);
    // Without an outline there is only white fill, so black in the second bitmap must come from
    // the ring.
    EXPECT_EQ(p.black, 0);
    EXPECT_GT(o.white, 50);
    EXPECT_GT(o.black, o.white / 4);  // the ring around every glyph
    // A pixel left of the first glyph's fill is outline: black, opaque.
    EXPECT_GE(o.minWhiteX, 2);
}

TEST(TtfTextRasterizerTest, LinesStackAndAlign) {
    pftest::TempDir save;
    pf::DirFileSystem files(kSystemFontDir, save.path());
    pf::TtfTextRasterizer text(files);
    pf::Bitmap one, two, left, centred;
    ASSERT_TRUE(text.render(kSystemFont, 24, "Congratulations!", 2, one));
    ASSERT_TRUE(text.render(kSystemFont, 24, "Congratulations!\nGem +5", 2, two));
    // The second line is shorter, so the longest line alone sets the width.
    EXPECT_EQ(two.width, one.width);
    EXPECT_GT(two.height, one.height * 3 / 2);
    ASSERT_TRUE(text.renderAligned(kSystemFont, 24, "Congratulations!\nok", 0, pf::TextAlign::Left, left));
    ASSERT_TRUE(text.renderAligned(kSystemFont, 24, "Congratulations!\nok", 0, pf::TextAlign::Centre, centred));
    // The lower half holds the short line "ok"; counting from there keeps the full-width first
    // line out of the measured columns.
    int half = left.height / 2;
    Coverage l = coverage(left, half), c = coverage(centred, half);
    // For a width of 240, the left-aligned "ok" must start before column 30, and the centred one
    // must lie between columns 80 and 160.
    EXPECT_LT(l.minWhiteX, left.width / 8);
    EXPECT_GT(c.minWhiteX, centred.width / 3);
    EXPECT_LT(c.maxWhiteX, centred.width * 2 / 3);

    // Starts with a size and a byte, to show that rendering empty text succeeds and clears the old
    // contents.
    pf::Bitmap empty{5, 5, {1}};
    EXPECT_TRUE(text.render(kSystemFont, 24, "", 2, empty));
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.rgba.empty());
    pftest::LogCapture log;
    EXPECT_FALSE(text.render("fonts/missing.ttf", 24, "x", 2, empty));
    EXPECT_FALSE(text.render("fonts/missing.ttf", 24, "again", 2, empty));  // logged once
    EXPECT_FALSE(text.render(kSystemFont, 0, "x", 2, empty));
    // Three failures but two lines: one for the missing font, one for the size of 0.
    EXPECT_EQ(log.lines.size(), 2u) << ::testing::PrintToString(log.lines);
}

// A mono 16-bit WAV of `samples` samples of a quiet tone.
std::string wav(int samples) {
    // Appends the low bytes of v, lowest first, as WAV wants: 22050 is 0x5622 and becomes 22 56 00
    // 00 in hex.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 2205 samples the field is 36 + 4410 = 4446.
    le(s, 36 + samples * 2, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2);  // PCM
    le(s, 1, 2);  // mono
    le(s, 22050, 4);
    // Bytes per second, followed by the bytes per sample frame and the bits per sample; these must
    // agree with each other.
    le(s, 22050 * 2, 4);
    le(s, 2, 2);
    le(s, 16, 2);
    s += "data";
    le(s, samples * 2, 4);
    // The cast goes through int16_t so that negative samples keep their two's complement bits:
    // -1000 is written as 0xFC18.
    for (int i = 0; i < samples; ++i)
        le(s, static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))), 2);
    return s;
}

TEST(SdlMixerAudioTest, LoadsAndPlaysFilesOnTheDummyDevice) {
    pftest::TempDir dir;
    // At 22050 samples a second this is a tenth of a second; the music below lasts one second.
    dir.write("wave01.wav", wav(2205));
    dir.write("music01.wav", wav(22050));
    dir.write("broken.wav", "RIFF....");
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::SdlMixerAudio audio(files, "dummy");
    ASSERT_TRUE(audio.deviceOpen());

    audio.preloadEffect("wave01.wav");
    EXPECT_TRUE(audio.effectLoaded("wave01.wav"));
    // A non-zero id means the effect was accepted; 0 reports failure, as the calls at the end
    // show.
    EXPECT_NE(audio.playEffect("wave01.wav", false, 1.0f, -0.5f, 0.5f), 0u);
    audio.setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.25f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.unloadEffect("wave01.wav");
    EXPECT_FALSE(audio.effectLoaded("wave01.wav"));

    audio.playBackgroundMusic("music01.wav", true);
    EXPECT_TRUE(audio.musicLoaded());
    // Volumes above 1 are clamped.
    audio.setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    // Passing true also releases the loaded music, which the next check relies on.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.musicLoaded());

    pftest::LogCapture log;
    EXPECT_EQ(audio.playEffect("broken.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(audio.playEffect("broken.wav", false, 1, 0, 1), 0u);  // logged once, not per play
    EXPECT_EQ(audio.playEffect("wave99.wav", false, 1, 0, 1), 0u);
    audio.playBackgroundMusic("music99.mp3", true);
    EXPECT_FALSE(audio.musicLoaded());
    // Four failing calls, three lines: the repeated play of the broken file adds none.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(SdlMixerAudioTest, WithoutADeviceItKeepsTheStateAndPlaysNothing) {
    pftest::TempDir dir;
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pftest::LogCapture log;
    // An unknown driver name makes opening the device fail, which is logged once during
    // construction.
    pf::SdlMixerAudio audio(files, "no-such-driver");
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(log.lines.size(), 1u);
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("music01.mp3", true);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.5f);
    // The id is non-zero even though the folder holds no such file, so callers need no special
    // case for a machine without sound.
    EXPECT_NE(audio.playEffect("wave01.wav", false, 1, 0, 1), 0u);
}

}  // namespace
