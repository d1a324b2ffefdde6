// Images of a screen sharing GL textures (pages): where the plan puts them,
// what each reads back and draws as, and how long a page lives.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/HeadlessGL.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/TexturePages.h"
#include "render/CXRenderDevice.h"
#include "render/CXSpriteData.h"
#include "render/XRenderDESC.h"
#include "gl_readback.h"
#include "platform_testing.h"
#include "png_testing.h"
#include "render_gl_support.h"

namespace {

TEST(PagePlan, ImagesGetPlacesThatNeverOverlapAndTheGapsCoverTheRestOfEachPage) {
    using Image = pf::PagePlan::XImage;
    struct Case {
        const char* what;
        std::vector<Image> images;
        int side, gutter;
        size_t placed, pages;
        long texelsMax = 0;  // of all pages; 0: any
    };
    const Case cases[] = {
        {"mixed sizes: the one left alone on a second page stays out",
         {{"a", 20, 12}, {"b", 9, 27}, {"c", 25, 7}, {"d", 3, 3}, {"e", 14, 14}, {"f", 28, 28}, {"g", 11, 25},
          {"h", 6, 9}, {"i", 28, 20}, {"j", 1, 1}},
         64, 2, 9, 1},
        {"two full pages, small images in the second one's room",
         {{"a", 28, 28}, {"b", 28, 28}, {"c", 28, 28}, {"d", 28, 28}, {"e", 28, 28}, {"f", 28, 28}, {"g", 10, 5},
          {"h", 3, 3}, {"i", 20, 12}},
         64, 2, 9, 2},
        {"too wide, too tall and empty images stay out; a name placed once",
         {{"wide", 29, 4}, {"tall", 4, 29}, {"empty", 0, 5}, {"a", 10, 10}, {"b", 10, 10}, {"a", 10, 10}}, 64, 2, 2, 1},
        {"half a page with its gutter fits", {{"a", 28, 28}, {"b", 28, 28}}, 64, 2, 2, 1},
        {"an image alone on its page is left out", {{"a", 30, 30}, {"b", 30, 30}, {"c", 30, 30}, {"d", 30, 30},
                                                    {"e", 30, 30}}, 64, 0, 4, 1},
        {"no gutter", {{"a", 5, 5}, {"b", 7, 3}}, 16, 0, 2, 1},
        {"a tall image and small ones: a narrow page beside it, not a row the side's width",
         {{"tall", 20, 120}, {"a", 20, 20}, {"b", 20, 20}, {"c", 20, 20}, {"d", 20, 20}, {"e", 20, 20}, {"f", 20, 20},
          {"g", 20, 20}, {"h", 20, 20}, {"i", 20, 20}, {"j", 20, 20}},
         256, 0, 11, 1, 60 * 120},
        {"nothing to place", {}, 64, 2, 0, 0},
        {"a page of no size", {{"a", 5, 5}, {"b", 5, 5}}, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pf::PagePlan plan = pf::PagePlan::Make(c.images, c.side, c.gutter);
        EXPECT_EQ(plan.places.size(), c.placed);
        ASSERT_EQ(plan.pages.size(), c.pages);
        // Each page texel is covered once: by one image with its gutter, or by one gap.
        std::vector<std::vector<int>> covered;
        long texels = 0;
        for (const pf::PagePlan::XPage& page : plan.pages) {
            ASSERT_TRUE(page.width > 0 && page.width <= c.side && page.height > 0 && page.height <= c.side);
            covered.emplace_back(static_cast<size_t>(page.width) * page.height, 0);
            texels += static_cast<long>(page.width) * page.height;
        }
        if (c.texelsMax > 0) {
            EXPECT_LE(texels, c.texelsMax);
        }
        auto cover = [&](int page, int x, int y, int w, int h) {
            const pf::PagePlan::XPage& p = plan.pages[static_cast<size_t>(page)];
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= p.width && y + h <= p.height) << x << "," << y << " " << w << "x" << h;
            for (int row = y; row < y + h; ++row)
                for (int col = x; col < x + w; ++col) ++covered[static_cast<size_t>(page)][static_cast<size_t>(row) * p.width + col];
        };
        for (const auto& entry : plan.places) {
            const std::string& file = entry.first;
            const pf::PagePlan::XPlace& place = entry.second;
            const auto image = std::find_if(c.images.begin(), c.images.end(), [&](const Image& i) { return i.file == file; });
            ASSERT_NE(image, c.images.end());
            cover(place.page, place.left - c.gutter, place.top - c.gutter, image->width + 2 * c.gutter,
                  image->height + 2 * c.gutter);
        }
        for (size_t p = 0; p < plan.pages.size(); ++p)
            for (const pf::PagePlan::XRect& gap : plan.pages[p].gaps) cover(static_cast<int>(p), gap.x, gap.y, gap.width, gap.height);
        for (const std::vector<int>& page : covered)
            EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](int n) { return n == 1; }));
    }
}

// The room pages made earlier leave: new images go where nothing is, the
// room between boxes seen whole, not cut at their edges.
TEST(PagePlan, NewImagesFitTheRoomPagesMadeEarlierLeave) {
    using Image = pf::PagePlan::XImage;
    using Made = pf::PagePlan::XMade;
    struct Case {
        const char* what;
        std::vector<Image> images;
        std::vector<Made> made;
        int gutter;
        std::vector<std::string> placed;  // sorted
    };
    // A 64 x 64 page full but for the left half of its top row of 32 x 32 boxes.
    const Made topLeftFree{64, 64, {{32, 0, 32, 32}, {0, 32, 64, 32}}};
    // A 32 x 32 page free in its top half, with a box below whose edge is at
    // x = 16: the room above runs across that edge.
    const Made topFree{32, 32, {{0, 16, 32, 12}, {16, 28, 16, 4}}};
    const Case cases[] = {
        {"the place of a freed image takes one of its size, not one larger",
         {{"same", 28, 28}, {"larger", 30, 30}}, {topLeftFree}, 2, {"same"}},
        {"one as wide as the page fits across the edges of the boxes below", {{"wide", 28, 12}}, {topFree}, 2,
         {"wide"}},
        {"tallest first: the tall one is placed, the small ones in what is left",
         {{"a", 10, 10}, {"tall", 12, 28}, {"b", 10, 10}, {"c", 10, 10}, {"d", 10, 10}}, {topLeftFree}, 0,
         {"a", "b", "c", "d", "tall"}},
        {"the next page when the first is full; a name once; empty images out",
         {{"x", 20, 20}, {"x", 20, 20}, {"y", 20, 20}, {"empty", 0, 4}},
         {Made{32, 32, {{0, 0, 32, 32}}}, Made{64, 64, {}}}, 0, {"x", "y"}},
        {"no page made earlier", {{"a", 4, 4}}, {}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<std::string, pf::PagePlan::XPlace> places = pf::PagePlan::Fit(c.images, c.made, c.gutter);
        std::vector<std::string> placed;
        for (const auto& entry : places) placed.push_back(entry.first);
        EXPECT_EQ(placed, c.placed);
        // Every placed box, gutter included, on its page and over no other box.
        std::vector<std::vector<int>> covered;
        for (const Made& page : c.made) {
            covered.emplace_back(static_cast<size_t>(page.width) * page.height, 0);
            for (const pf::PagePlan::XRect& box : page.taken)
                for (int y = box.y; y < box.y + box.height; ++y)
                    for (int x = box.x; x < box.x + box.width; ++x) ++covered.back()[static_cast<size_t>(y) * page.width + x];
        }
        for (const auto& entry : places) {
            const std::string& file = entry.first;
            const pf::PagePlan::XPlace& place = entry.second;
            const auto image = std::find_if(c.images.begin(), c.images.end(), [&](const Image& i) { return i.file == file; });
            ASSERT_NE(image, c.images.end());
            ASSERT_TRUE(place.page >= 0 && static_cast<size_t>(place.page) < c.made.size());
            const Made& page = c.made[static_cast<size_t>(place.page)];
            const int x0 = place.left - c.gutter, y0 = place.top - c.gutter;
            const int x1 = place.left + image->width + c.gutter, y1 = place.top + image->height + c.gutter;
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= page.width && y1 <= page.height) << file;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ++covered[static_cast<size_t>(place.page)][static_cast<size_t>(y) * page.width + x];
        }
        for (const std::vector<int>& page : covered)
            EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](int n) { return n <= 1; }));
    }
}

using pngtest::plain;
using pngtest::savePng;

// The images of a prefetch on one page: each reads back as its own texture
// would; what cannot go on it (too wide, not prefetched, changed since its
// header was read, the caller's pixels) gets a texture of its own; a screen
// change takes the page's images back when the next screen wants most of it.
TEST(TexturePages, PrefetchedImagesShareAPageThatTheNextScreenTakesBackWhenItWantsMostOfIt) {
    pf::HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    pftest::TempDir dir;
    std::vector<std::string> small;
    for (int i = 0; i < 5; ++i) {
        small.push_back("s" + std::to_string(i) + ".png");
        savePng(dir.file(small.back()), plain(5 + 9 * i, 3 + 4 * i, static_cast<unsigned char>(30 * i)));
    }
    savePng(dir.file("wide.png"), plain(4200, 2, 7));  // more than half the widest page
    savePng(dir.file("late.png"), plain(6, 6, 90));
    savePng(dir.file("grows.png"), plain(4, 4, 11));
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    std::vector<std::string> prefetched = small;
    prefetched.push_back("wide.png");
    prefetched.push_back("grows.png");

    pf::GlTextureCache cache(files, 2);
    cache.prefetch(prefetched);
    EXPECT_EQ(cache.plannedImages(), small.size() + 1);
    savePng(dir.file("grows.png"), plain(7, 5, 11));  // after its header was read

    std::map<std::string, std::vector<unsigned char>> own;
    {
        pf::GlTextureCache alone(files, 1);
        alone.setPages(false);
        for (const std::string& file : {small[0], small[1], small[2], small[3], small[4], std::string("wide.png"),
                                        std::string("late.png"), std::string("grows.png")})
            own[file] = pftest::readTexture(*alone.addImage(file));
    }
    std::map<std::string, pf::Texture*> loaded;
    pftest::LogCapture log;
    for (const auto& [file, pixels] : own) {
        SCOPED_TRACE(file);
        loaded[file] = cache.addImage(file);
        ASSERT_NE(loaded[file], nullptr);
        EXPECT_EQ(pftest::readTexture(*loaded[file]), pixels);
    }
    EXPECT_TRUE(log.lines.empty());
    const pf::Texture& first = *loaded[small[0]];
    const unsigned page = first.name;
    for (const std::string& file : small) EXPECT_EQ(loaded[file]->name, page) << file;
    for (const char* file : {"wide.png", "late.png", "grows.png"}) {
        EXPECT_NE(loaded[file]->name, page) << file;
        EXPECT_EQ(loaded[file]->pageWidth, 0) << file;
    }
    EXPECT_EQ(cache.pageCount(), 1u);
    const size_t pageBytes = static_cast<size_t>(first.pageWidth) * first.pageHeight * 4;
    const size_t ownBytes = (4200 * 2 + 6 * 6 + 7 * 5) * 4;
    EXPECT_EQ(cache.pixelBytes(), pageBytes + ownBytes);

    // New pixels under a paged image's name move it off the page; the others stay as they were.
    const pf::Bitmap mine{3, 2, std::vector<unsigned char>(24, 200)};
    pf::Texture* replaced = cache.addBitmap(small[0], mine);
    ASSERT_NE(replaced, nullptr);
    EXPECT_NE(replaced->name, page);
    EXPECT_EQ(pftest::readTexture(*replaced), mine.rgba);
    for (size_t i = 1; i < small.size(); ++i) EXPECT_EQ(pftest::readTexture(*loaded[small[i]]), own[small[i]]);

    // A screen change that wants the page's images back takes them back as they are.
    cache.keepRemovedImages();
    for (const auto& [file, texture] : loaded)
        if (file != small[0]) cache.removeTexture(texture);
    cache.removeTexture(replaced);
    // An image new to that screen goes in the room the first one left on the page.
    const std::vector<std::string> paged(small.begin() + 1, small.end());
    std::vector<std::string> next = paged;
    next.push_back("late.png");
    next.push_back("fresh.png");
    savePng(dir.file("fresh.png"), plain(5, 3, 140));  // as large as the image that left
    own["fresh.png"] = pftest::readTexture(*pf::GlTextureCache(files, 1).addImage("fresh.png"));
    cache.prefetch(next);
    EXPECT_TRUE(glIsTexture(page));
    for (const std::string& file : paged) {
        EXPECT_EQ(cache.addImage(file), loaded[file]) << file;
        EXPECT_EQ(pftest::readTexture(*loaded[file]), own[file]) << file;
    }
    pf::Texture* fresh = cache.addImage("fresh.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, page);
    EXPECT_EQ(pftest::readTexture(*fresh), own["fresh.png"]);
    for (const std::string& file : paged) EXPECT_EQ(pftest::readTexture(*loaded[file]), own[file]) << file;
    EXPECT_EQ(cache.pageCount(), 1u);
    cache.dropKeptImages();
    EXPECT_EQ(cache.takenBackImages(), paged.size());
    EXPECT_EQ(cache.pixelBytes(), pageBytes);  // no texture of its own for it

    // One that wants a small part of the page lets it go, and decodes that part again.
    cache.keepRemovedImages();
    for (const std::string& file : paged) cache.removeTexture(loaded[file]);
    cache.removeTexture(fresh);
    const size_t decoded = cache.decodedImages();
    cache.prefetch({small[3]});
    EXPECT_FALSE(glIsTexture(page));
    EXPECT_EQ(cache.pageCount(), 0u);
    pf::Texture* again = cache.addImage(small[3]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pftest::readTexture(*again), own[small[3]]);
    EXPECT_EQ(cache.decodedImages() - decoded, 1u);
    cache.dropKeptImages();
    cache.removeTexture(again);
    EXPECT_EQ(cache.pixelBytes(), 0u);
}

// Quads drawn from a page give the pixels of the same quads drawn from the
// images' own textures (to the rounding of a sampling position): bilinear
// between pixels, scaled, mirrored, turned, reaching the images' edges,
// where a texture of its own clamps.
class PageDraw : public rtest::GLFrame {
protected:
    PageDraw() : GLFrame(320, 180) {}
    ~PageDraw() override { CXRenderPipeline::SetBatching(true); }

    // The frame of the scene drawn from these textures, by file.
    std::vector<unsigned char> Frame(const std::map<std::string, pf::Texture*>& textures) {
        Clear(90);
        int i = 0;
        for (const auto& [file, texture] : textures) {
            _MyBitmap bitmap;
            bitmap.m_pTexture = texture;
            XRenderDESC desc{};
            desc.m_pBitmap = &bitmap;
            const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
            const float x = 40.0f + 150.0f * static_cast<float>(i % 4), y = 40.0f + 170.0f * static_cast<float>(i / 4);
            CXRender2D::DrawSprite(x + 0.37f, y + 0.61f, w, h, 0, 0, w, h, &desc, PVRTVec3());
            CXRender2D::DrawSprite(x + 60.2f, y + 3.3f, w * 1.37f, h * 0.71f, 0, 0, w, h, &desc, PVRTVec3());
            CXRender2D::DrawSprite(x + 10.5f, y + 80.25f, w * 2.0f, h * 1.5f, 1, 1, w - 2, h - 2, &desc,
                                   PVRTVec3(0, 0, 17));
            desc.m_iFlip = 1;
            CXRender2D::DrawSprite(x + 70.75f, y + 90.1f, w * 1.2f, h * 1.2f, 0, 0, w, h, &desc, PVRTVec3());
            ++i;
        }
        CXRenderPipeline::Flush();
        Read();
        return m_pixels;
    }
};

TEST_F(PageDraw, QuadsFromAPageDrawTheSamePixelsAsFromTheImagesOwnTextures) {
    pftest::TempDir dir;
    // Hard edges on every side (opaque up to the edge, or a translucent rim), so
    // a sample past an edge that read a neighbour or the page's blank would show.
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("p" + std::to_string(i) + ".png");
        pngtest::Pixels p = plain(17 + 5 * i, 13 + 7 * i, static_cast<unsigned char>(40 * i + 10));
        if (i % 2)
            for (size_t t = 3; t < p.rgba.size(); t += 4) p.rgba[t] = 255;
        savePng(dir.file(names.back()), p);
    }
    pf::DirFileSystem files(dir.path(), dir.file("save"));
    for (bool batching : {true, false}) {
        SCOPED_TRACE(batching);
        CXRenderPipeline::SetBatching(batching);
        std::vector<unsigned char> frames[2];
        for (bool pages : {false, true}) {
            pf::GlTextureCache cache(files, 1);
            cache.setPages(pages);
            cache.prefetch(names);
            std::map<std::string, pf::Texture*> textures;
            for (const std::string& name : names) textures[name] = cache.addImage(name);
            EXPECT_EQ(cache.pageCount(), pages ? 1u : 0u);
            frames[pages] = Frame(textures);
            CXRenderPipeline::Finish();
        }
        // Sampling positions worked out in the larger texture may round the
        // other way in their last bit: a step of one in a few channels. A
        // sample that read a neighbour or the page's blank would be far off.
        size_t differ = 0;
        int most = 0;
        for (size_t b = 0; b < frames[0].size(); ++b) {
            differ += frames[0][b] != frames[1][b];
            most = std::max(most, std::abs(frames[0][b] - frames[1][b]));
        }
        EXPECT_LE(most, 1);
        EXPECT_LE(differ, frames[0].size() / 1000);
    }
}

}  // namespace
