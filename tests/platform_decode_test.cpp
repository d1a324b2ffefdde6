// Images decoded ahead of their upload: the texture cache's decode threads
// and the pool behind them, the pixel conversion and premultiplication, the
// log lines of work done on other threads, and the textures a screen change
// keeps for the next screen.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/GlHandOver.h"
#include "platform/HeadlessGL.h"
#include "platform/Log.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/ImageDecodePool.h"
#include "gl_readback.h"
#include "platform_testing.h"
#include "png_testing.h"
#include "render_support.h"

namespace {

using pngtest::Pixels;
using pngtest::plain;
using pngtest::savePng;

unsigned char premultiplied(unsigned c, unsigned a) {
    return static_cast<unsigned char>((c * a + 127) / 255);
}

TEST(ImageDecoding, EveryColourAtEveryAlphaUploadsPremultipliedAndRounded) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    // Column c, row a: colour (c, 255 - c, c / 3) at alpha a.
    Pixels all{256, 256, {}};
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            for (int v : {c, 255 - c, c / 3, a}) all.rgba.push_back(static_cast<unsigned char>(v));
    savePng(dir.file("all.png"), all);
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::GlTextureCache cache(files, 2);
    cache.prefetch({"all.png"});
    pf::Texture* t = cache.addImage("all.png");
    ASSERT_NE(t, nullptr);
    const std::vector<unsigned char> px = pftest::readTexture(*t);
    int wrong = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = all.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) wrong += px[i + c] != premultiplied(all.rgba[i + c], a);
        wrong += px[i + 3] != a;
    }
    EXPECT_EQ(wrong, 0);
}

// The same picture saved as RGBA, RGB and palette PNGs loads to the same pixels.
TEST(ImageDecoding, RgbaRgbAndPalettePngsLoadToTheSamePixels) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    const SDL_Colour colours[] = {{255, 0, 0, 255}, {0, 200, 40, 255}, {10, 20, 250, 255}, {90, 90, 90, 255}};
    constexpr int kW = 5, kH = 3;
    auto colourAt = [&](int x, int y) { return colours[(x + 2 * y) % 4]; };
    std::vector<unsigned char> expected;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (unsigned char v : {colourAt(x, y).r, colourAt(x, y).g, colourAt(x, y).b, colourAt(x, y).a})
                expected.push_back(v);

    struct Case {
        const char* file;
        Uint32 format;
    } cases[] = {{"rgba.png", SDL_PIXELFORMAT_RGBA32}, {"rgb.png", SDL_PIXELFORMAT_RGB24},
                 {"palette.png", SDL_PIXELFORMAT_INDEX8}};
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 0, c.format);
        ASSERT_NE(s, nullptr);
        if (c.format == SDL_PIXELFORMAT_INDEX8) SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const SDL_Colour k = colourAt(x, y);
                const SDL_Rect r{x, y, 1, 1};
                SDL_FillRect(s, &r, SDL_MapRGBA(s->format, k.r, k.g, k.b, k.a));
            }
        ASSERT_EQ(IMG_SavePNG(s, dir.file(c.file).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::GlTextureCache cache(files, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::Texture* t = cache.addImage(c.file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, kW);
        EXPECT_EQ(pftest::readTexture(*t), expected);
    }
}

// What a run of loads gives: per load the size and pixels (or nothing), and
// every log line in order.
struct Loads {
    std::vector<std::vector<unsigned char>> pixels;
    std::vector<std::string> log;
    bool operator==(const Loads&) const = default;
};

Loads loadAll(pf::GlTextureCache& cache, const std::vector<std::string>& order) {
    Loads out;
    pftest::LogCapture log;
    for (const std::string& file : order) {
        pf::Texture* t = cache.addImage(file);
        out.pixels.push_back(t ? pftest::readTexture(*t) : std::vector<unsigned char>{});
        if (t) out.pixels.back().push_back(static_cast<unsigned char>(t->width));
    }
    out.log = log.lines;
    return out;
}

TEST(ImageDecoding, PrefetchedLoadsGiveTheSameTexturesAndLogLinesWithAnyNumberOfThreads) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    std::vector<std::string> images;
    for (int i = 0; i < 9; ++i) {
        images.push_back("image" + std::to_string(i) + ".png");
        savePng(dir.file(images.back()), plain(3 + i * 7, 2 + i, static_cast<unsigned char>(20 * i)));
    }
    dir.write("broken.png", "not a png at all");
    pf::DirFileSystem files(dir.path(), dir.file("save"));

    // Loaded against the prefetch order, with a missing, a damaged, a
    // repeated and a never prefetched file (image4) among them.
    const std::vector<std::string> prefetched = {images[0], images[1], images[2], "missing.png", images[3],
                                                 images[5], images[6], images[7], images[8], "broken.png"};
    std::vector<std::string> order(images.rbegin(), images.rend());
    order.insert(order.begin() + 2, "broken.png");
    order.insert(order.begin() + 6, "missing.png");
    order.push_back(images[0]);

    Loads plainLoads;
    {
        pf::GlTextureCache cache(files, 1);
        plainLoads = loadAll(cache, order);
    }
    ASSERT_EQ(plainLoads.log.size(), 2u);  // the damaged and the missing file, one line each
    for (unsigned threads : {1u, 2u, 7u}) {
        SCOPED_TRACE(threads);
        pf::GlTextureCache cache(files, threads);
        EXPECT_EQ(cache.decodeThreads(), threads);
        cache.prefetch(prefetched);
        EXPECT_EQ(loadAll(cache, order), plainLoads);
    }
}

TEST(ImageDecoding, ImagesPrefetchedButNeverAddedAreDroppedAndDoNotGoStale) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) savePng(dir.file(name), plain(4, 4, 1));
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    pf::GlTextureCache cache(files, 3);
    cache.prefetch({"a.png", "b.png", "c.png"});
    ASSERT_NE(cache.addImage("a.png"), nullptr);
    // The next screen's prefetch replaces what was not added; the file changes meanwhile.
    savePng(dir.file("b.png"), plain(6, 2, 99));
    cache.prefetch({"d.png"});
    pf::Texture* b = cache.addImage("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 6);
    // Left pending at removeAll and at the end: nothing leaks, nothing waits forever.
    cache.prefetch({"c.png"});
    cache.removeAll();
    EXPECT_EQ(cache.size(), 0u);
    cache.prefetch({"a.png", "c.png", "d.png"});
}

// The pool with an in-memory decoder: each picture is as wide as its name is long.
void fakeDecode(pf::FileSystem& files, const std::string& file, pf::DecodedImage& out) {
    std::vector<unsigned char> bytes;
    out.ok = files.readFile(file, bytes);
    out.bitmap = pf::Bitmap{static_cast<int>(file.size()), 1, std::vector<unsigned char>(file.size() * 4, bytes.size())};
}

TEST(ImageDecoding, ThePoolAnswersTakesInAnyOrderWhileItsWaitingRoomIsFull) {
    rtest::MemoryFiles files;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back(std::string(static_cast<size_t>(i + 1), 'x'));
        files.files[names.back()] = std::vector<unsigned char>(static_cast<size_t>(i), 1);
    }
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        pf::ImageDecodePool pool([&files](const std::string& file, pf::DecodedImage& out) { fakeDecode(files, file, out); },
                                 threads);
        for (const std::string& name : names) pool.queue(name);
        pool.queue(names[0]);  // queued once
        // Last first: the workers fill their few places from the front while the takes start at the back.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            pf::DecodedImage image;
            ASSERT_TRUE(pool.take(*name, image));
            EXPECT_TRUE(image.ok);
            EXPECT_EQ(image.bitmap.width, static_cast<int>(name->size()));
            EXPECT_EQ(image.bitmap.rgba.front(), name->size() - 1);
        }
        pf::DecodedImage again;
        EXPECT_FALSE(pool.take(names[0], again));  // taken once
    }
}

TEST(ImageDecoding, LinesLoggedUnderACaptureStayWithItAndOtherThreadsLogAsUsual) {
    pftest::LogCapture sink;
    std::vector<std::string> kept;
    std::thread worker([&] {
        pf::LogCapture capture;
        pf::log("on the worker %d", 1);
        pf::log("on the worker %d\n", 2);
        kept = capture.lines;
    });
    worker.join();
    pf::log("on the test");
    EXPECT_EQ(sink.lines, std::vector<std::string>{"on the test"});
    EXPECT_EQ(kept, (std::vector<std::string>{"on the worker 1", "on the worker 2"}));
    pf::logLines(kept);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"on the test", "on the worker 1", "on the worker 2"}));
}

// A screen change: the files of the old screen that the new one loads again
// come back as the very same textures, and everything the new screen sees
// (pixels, sizes, log lines) is what a cache that never saw them would give.
TEST(TextureKeeping, AScreenChangeTakesBackUnchangedFilesAndLoadsTheRestAsAFirstLoadWould) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    savePng(dir.file("same.png"), plain(5, 3, 10));
    savePng(dir.file("changed.png"), plain(6, 2, 30));
    savePng(dir.file("gone.png"), plain(3, 3, 50));
    savePng(dir.file("unwanted.png"), plain(4, 4, 70));
    dir.write("broken.png", "not a png at all");
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        pf::GlTextureCache cache(files, threads);
        cache.setPages(false);  // a texture a file: its name and bytes tell what is kept
        const std::vector<std::string> first = {"same.png", "changed.png", "gone.png", "unwanted.png", "broken.png",
                                                "missing.png"};
        cache.prefetch(first);
        std::vector<pf::Texture*> loaded;
        for (const std::string& file : first) loaded.push_back(cache.addImage(file));
        pf::Texture* same = loaded[0];
        ASSERT_NE(same, nullptr);
        const std::vector<unsigned char> samePixels = pftest::readTexture(*same);
        const auto sameOpacity = same->opacity;
        const unsigned unwantedName = loaded[3]->name;

        cache.keepRemovedImages();
        for (pf::Texture* t : loaded) cache.removeTexture(t);
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_EQ(cache.keptCount(), 4u);
        // Between the two screens: one file gets other pixels of the same size, one goes.
        savePng(dir.file("changed.png"), plain(6, 2, 90));
        std::filesystem::remove(dir.file("gone.png"));

        const std::vector<std::string> second = {"broken.png", "same.png", "changed.png", "gone.png", "missing.png"};
        const size_t decodedBefore = cache.decodedImages();
        cache.prefetch(second);
        EXPECT_EQ(cache.keptCount(), 3u);  // not asked for: gone before the new uploads
        EXPECT_FALSE(glIsTexture(unwantedName));
        const Loads loads = loadAll(cache, second);
        cache.dropKeptImages();
        Loads fresh;
        {
            pf::GlTextureCache never(files, threads);
            fresh = loadAll(never, second);
        }
        EXPECT_EQ(loads, fresh);
        EXPECT_EQ(fresh.log.size(), 3u);  // the damaged, the removed and the missing file

        pf::Texture* again = cache.addImage("same.png");
        EXPECT_EQ(again, same);
        EXPECT_EQ(again->opacity, sameOpacity);
        EXPECT_EQ(pftest::readTexture(*again), samePixels);
        EXPECT_EQ(cache.decodedImages() - decodedBefore, 1u);  // the changed file only
        EXPECT_EQ(cache.takenBackImages(), 1u);
        EXPECT_EQ(cache.keptCount(), 0u);
        EXPECT_EQ(cache.pixelBytes(), (5u * 3 + 6u * 2) * 4);  // same and changed, nothing left over
        savePng(dir.file("gone.png"), plain(3, 3, 50));
        savePng(dir.file("changed.png"), plain(6, 2, 30));
    }
}

// What must never come back: textures removed outside a screen change, the
// caller's own pixels, textures after keeping was turned off, and textures
// of a context that is gone. Deletions hand the GL over first.
TEST(TextureKeeping, NothingElseIsKeptAndKeptTexturesAreHandedOverBeforeTheyGo) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    savePng(dir.file("a.png"), plain(4, 2, 40));
    std::vector<unsigned char> png;
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    ASSERT_TRUE(files.readFile("a.png", png));
    const pf::Bitmap own{2, 2, std::vector<unsigned char>(16, 200)};

    // How the texture is removed, and whether a.png is then read and decoded again.
    struct Case {
        const char* what;
        std::function<void(pf::GlTextureCache&, pf::Texture*)> remove;
        bool decodedAgain;
    };
    const Case cases[] = {
        {"a screen change", [](pf::GlTextureCache& c, pf::Texture* t) { c.keepRemovedImages(); c.removeTexture(t); },
         false},
        {"no screen change", [](pf::GlTextureCache& c, pf::Texture* t) { c.removeTexture(t); }, true},
        {"keeping off", [](pf::GlTextureCache& c, pf::Texture* t) {
             c.setKeepImages(false);
             c.keepRemovedImages();
             c.removeTexture(t);
         }, true},
        {"a screen change that ended", [](pf::GlTextureCache& c, pf::Texture* t) {
             c.keepRemovedImages();
             c.removeTexture(t);
             c.dropKeptImages();
         }, true},
        {"the caller's pixels under the file's name", [&](pf::GlTextureCache& c, pf::Texture* t) {
             c.keepRemovedImages();
             c.removeTexture(t);
             c.removeTexture(c.addBitmap("a.png", own));
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pf::GlTextureCache cache(files, 1);
        pf::Texture* a = cache.addImage("a.png");
        ASSERT_NE(a, nullptr);
        const std::vector<unsigned char> pixels = pftest::readTexture(*a);
        c.remove(cache, a);
        const size_t decoded = cache.decodedImages();
        pf::Texture* back = cache.addImage("a.png");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(cache.decodedImages() - decoded, c.decodedAgain ? 1u : 0u);
        EXPECT_EQ(pftest::readTexture(*back), pixels);
        cache.dropKeptImages();
    }

    // The caller's own pixels are never set aside.
    {
        pf::GlTextureCache cache(files, 1);
        cache.keepRemovedImages();
        cache.removeTexture(cache.addBitmap("own", own));
        cache.removeTexture(cache.addImageData("download.png", png));
        EXPECT_EQ(cache.keptCount(), 0u);
        EXPECT_EQ(cache.pixelBytes(), 0u);
    }

    // A lost context: its names are left alone (the numbers may be the new
    // context's), and the file is decoded anew.
    {
        pf::GlTextureCache cache(files, 1);
        pf::Texture* a = cache.addImage("a.png");
        const GLuint name = a->name;
        cache.keepRemovedImages();
        cache.removeTexture(a);
        cache.forgetKeptImages();
        EXPECT_EQ(cache.keptCount(), 0u);
        EXPECT_TRUE(glIsTexture(name));
        glDeleteTextures(1, &name);
        const size_t decoded = cache.decodedImages();
        ASSERT_NE(cache.addImage("a.png"), nullptr);
        EXPECT_EQ(cache.decodedImages() - decoded, 1u);
    }

    // Dropped, whether by the end of the change or by the next screen's list:
    // the hand-over runs while the texture is still there.
    static GLuint watched = 0;
    static int handOversWhileAlive = 0;
    for (bool byList : {false, true}) {
        SCOPED_TRACE(byList);
        pf::GlTextureCache cache(files, 1);
        pf::Texture* a = cache.addImage("a.png");
        watched = a->name;
        handOversWhileAlive = 0;
        cache.keepRemovedImages();
        cache.removeTexture(a);
        pf::setGlHandOver([] { handOversWhileAlive += glIsTexture(watched) ? 1 : 0; });
        if (byList) cache.prefetch({"b.png"});
        else cache.dropKeptImages();
        pf::setGlHandOver(nullptr);
        EXPECT_GE(handOversWhileAlive, 1);
        EXPECT_FALSE(glIsTexture(watched));
    }
}

}  // namespace
