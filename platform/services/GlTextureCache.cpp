#include "platform/services/GlTextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include "platform/GlHandOver.h"
#include "platform/Log.h"
#include "platform/TexelOpacity.h"

namespace pf {

namespace {

constexpr int kStaleErrorsMax = 16;  // GL keeps at most one flag per error kind

// Colours times alpha, rounded: (c x a + 127) / 255 for every c and a, by
// the shift form that needs no division. Most sprite pixels are opaque or
// clear, which need no arithmetic.
void premultiply(Bitmap& bitmap) {
    unsigned char* p = bitmap.rgba.data();
    unsigned char* const end = p + bitmap.rgba.size() / 4 * 4;
    for (; p != end; p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
        }
    }
}

size_t hashBytes(const std::vector<unsigned char>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

size_t texelsOf(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

size_t pixelBytesOf(int width, int height) {
    return texelsOf(width, height) * 4;
}

size_t textureBytes(const Texture& texture) {
    return pixelBytesOf(texture.width, texture.height);
}

// Pages are at most this many texels a side, and never more than the
// context allows (a page is as tall as its images need); below
// kPageSideMin they are not worth it. A page GL cannot make leaves its
// images textures of their own.
constexpr int kPageSideMax = 8192;
constexpr int kPageSideMin = 1024;
// Texels repeated around each image in a page: quads reach at most half a
// texel past an image's edge, so its samples read the first one at most.
constexpr int kGutter = 2;
// Rows of zeros uploaded at a time into a new page's gaps.
constexpr int kZeroRows = 64;

// A PNG file's size from its header: the signature, then the IHDR chunk
// (length, type, width, height, all big-endian).
constexpr size_t kPngHeaderBytes = 24;
bool pngSize(const std::vector<unsigned char>& head, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (head.size() < kPngHeaderBytes || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
        std::string_view(reinterpret_cast<const char*>(head.data()) + 12, 4) != "IHDR")
        return false;
    auto word = [&](size_t at) {
        return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
               (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
    };
    constexpr std::uint32_t kSideMax = 1u << 16;
    const std::uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > kSideMax || h > kSideMax) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Uploads the image at (left, top) of the bound texture and, around it,
// `gutter` texels that repeat its edge texels: the image straight from its
// bitmap, the border as four thin strips.
void uploadWithGutter(const Bitmap& image, int left, int top, int gutter) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
    if (gutter <= 0) return;
    const size_t row = static_cast<size_t>(image.width) * 4;
    // The top and bottom rows, corners included, `gutter` times each.
    std::vector<unsigned char> strip(pixelBytesOf(image.width + 2 * gutter, gutter));
    for (int edge = 0; edge < 2; ++edge) {
        const unsigned char* from = image.rgba.data() + (edge ? static_cast<size_t>(image.height - 1) * row : 0);
        for (int y = 0; y < gutter; ++y) {
            unsigned char* to = strip.data() + static_cast<size_t>(y) * (row + static_cast<size_t>(gutter) * 8);
            for (int x = 0; x < gutter; ++x) {
                std::copy(from, from + 4, to + x * 4);
                std::copy(from + row - 4, from + row, to + row + static_cast<size_t>(gutter + x) * 4);
            }
            std::copy(from, from + row, to + static_cast<size_t>(gutter) * 4);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, left - gutter, edge ? top + image.height : top - gutter,
                        image.width + 2 * gutter, gutter, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
    // The left and right columns.
    strip.assign(pixelBytesOf(gutter, image.height), 0);
    for (int edge = 0; edge < 2; ++edge) {
        for (int y = 0; y < image.height; ++y) {
            const unsigned char* from = image.rgba.data() + static_cast<size_t>(y) * row + (edge ? row - 4 : 0);
            for (int x = 0; x < gutter; ++x)
                std::copy(from, from + 4, strip.data() + (static_cast<size_t>(y) * gutter + x) * 4);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, edge ? left + image.width : left - gutter, top, gutter, image.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, strip.data());
    }
}

void setSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void dropStaleErrors() {
    for (int i = 0; i < kStaleErrorsMax && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

GlTextureCache::GlTextureCache(FileSystem& files, ImageDecoder decoder)
    : GlTextureCache(files, std::move(decoder), 1, false) {}

GlTextureCache::GlTextureCache(FileSystem& files, ImageDecoder decoder, unsigned decodeThreads, bool workers)
    : m_files(files),
      m_decode(std::move(decoder)),
      m_bWorkers(workers),
      m_pool([this](const std::string& file, DecodedImage& out) { decodeFile(file, out); }, decodeThreads) {}

GlTextureCache::~GlTextureCache() { removeAll(); }

void GlTextureCache::decodeFile(const std::string& file, DecodedImage& out) {
    LogCapture capture;
    std::vector<unsigned char> bytes;
    out.ok = false;
    if (!m_files.readFile(file, bytes)) {
        pf::log("GlTextureCache: cannot read %s", file.c_str());
    } else if (m_decode(bytes, file, out.bitmap)) {
        premultiply(out.bitmap);
        out.ok = true;
        out.fileBytes = bytes.size();
        out.fileHash = hashBytes(bytes);
        ++m_nDecoded;
        m_nDecodedBytes += out.bitmap.rgba.size();
    }
    out.log = std::move(capture.lines);
}

void GlTextureCache::prefetch(const std::vector<std::string>& files, const std::vector<std::string>& lasting) {
    // The next view's list: what it will not take back goes before its own
    // textures are uploaded, so that the two views' textures are never all
    // alive at once.
    if (!m_kept.empty()) {
        const std::set<std::string> wanted(files.begin(), files.end());
        // A page stays whole while one image of it does: wanted images of a
        // page the new screen would use less than half of go too, and are
        // decoded again onto the new screen's pages.
        std::map<unsigned, size_t> staying;  // texels with their gutters, by page
        auto stays = [&](const Texture& texture) {
            if (m_pages.count(texture.name))
                staying[texture.name] += texelsOf(texture.width + 2 * kGutter, texture.height + 2 * kGutter);
        };
        for (const auto& [file, texture] : m_textures) stays(*texture);
        for (const auto& [file, kept] : m_kept)
            if (wanted.count(file)) stays(*kept.texture);
        auto worthKeeping = [&](const Texture& texture) {
            auto page = m_pages.find(texture.name);
            return page == m_pages.end() ||
                   2 * staying[texture.name] >= texelsOf(page->second.width, page->second.height);
        };
        glHandOver();
        for (auto kept = m_kept.begin(); kept != m_kept.end();) {
            if (wanted.count(kept->first) && worthKeeping(*kept->second.texture)) {
                ++kept;
                continue;
            }
            deleteTexture(*kept->second.texture);
            kept = m_kept.erase(kept);
        }
    }
    planPages(files, lasting);
    if (!m_bWorkers) return;
    m_pool.clear();
    for (const std::string& file : files)
        if (!m_textures.count(file) && !m_kept.count(file)) m_pool.queue(file);
}

Texture* GlTextureCache::addImage(const std::string& file) {
    auto found = m_textures.find(file);
    if (found != m_textures.end()) return found->second.get();
    if (Texture* kept = takeBack(file)) return kept;
    DecodedImage image;
    if (!m_pool.take(file, image)) decodeFile(file, image);
    logLines(image.log);
    if (!image.ok) return nullptr;
    Texture* texture = uploadToPage(file, image.bitmap);
    if (!texture) texture = upload(file, image.bitmap, true);
    if (texture) m_stamps[file] = {image.fileBytes, image.fileHash};
    return texture;
}

void GlTextureCache::planPages(const std::vector<std::string>& files, const std::vector<std::string>& lasting) {
    m_planned.clear();
    m_planPages.clear();
    m_planNames.clear();
    m_nPlanMade = 0;
    if (!m_bPages) return;
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    const int side = std::min(kPageSideMax, static_cast<int>(most));
    if (side < kPageSideMin) return;
    // Headers only: the files themselves are read on the workers. Images
    // that outlive the screen get pages of their own, which the screen's
    // end does not leave mostly empty.
    const std::set<std::string> lastingSet(lasting.begin(), lasting.end());
    std::vector<PagePlan::XImage> images[2];  // the screen's, the lasting ones
    std::vector<unsigned char> head;
    for (const std::string& file : files) {
        int width = 0, height = 0;
        if (m_textures.count(file) || m_kept.count(file)) continue;
        if (m_files.readFileStart(file, kPngHeaderBytes, head) && pngSize(head, width, height))
            images[lastingSet.count(file) ? 1 : 0].push_back({file, width, height});
    }
    // The screen's images go first where the last screen's were, on the pages
    // it takes back: its quads then go out with theirs, and what fits there
    // needs no page of its own.
    std::vector<unsigned> madeNames;
    const std::vector<PagePlan::XMade> made = roomOnKeptPages(madeNames);
    const std::map<std::string, PagePlan::XPlace> fitted = PagePlan::Fit(images[0], made, kGutter);
    for (const PagePlan::XMade& page : made) m_planPages.push_back({page.width, page.height, {}});
    m_nPlanMade = made.size();
    for (const PagePlan::XImage& image : images[0]) {
        auto place = fitted.find(image.file);
        if (place != fitted.end())
            m_planned[image.file] = {place->second.page, place->second.left, place->second.top, image.width,
                                     image.height};
    }
    std::erase_if(images[0], [&](const PagePlan::XImage& image) { return fitted.count(image.file) != 0; });
    for (const std::vector<PagePlan::XImage>& group : images) {
        PagePlan plan = PagePlan::Make(group, side, kGutter);
        const int first = static_cast<int>(m_planPages.size());
        for (const PagePlan::XImage& image : group) {
            auto place = plan.places.find(image.file);
            if (place != plan.places.end())
                m_planned[image.file] = {first + place->second.page, place->second.left, place->second.top, image.width,
                                         image.height};
        }
        m_planPages.insert(m_planPages.end(), plan.pages.begin(), plan.pages.end());
    }
    m_planNames.assign(m_planPages.size(), 0);
    std::copy(madeNames.begin(), madeNames.end(), m_planNames.begin());
}

std::vector<PagePlan::XMade> GlTextureCache::roomOnKeptPages(std::vector<unsigned>& names) const {
    std::map<unsigned, std::vector<PagePlan::XRect>> taken;  // by GL name
    for (const auto& [file, kept] : m_kept) {
        const Texture& t = *kept.texture;
        if (m_pages.count(t.name))
            taken[t.name].push_back({t.left - kGutter, t.top - kGutter, t.width + 2 * kGutter, t.height + 2 * kGutter});
    }
    // A page of images in use (those that outlast screens) keeps to them.
    for (const auto& [file, texture] : m_textures) taken.erase(texture->name);
    std::vector<PagePlan::XMade> made;
    names.clear();
    for (auto& [name, boxes] : taken) {
        const XPage& page = m_pages.at(name);
        made.push_back({page.width, page.height, std::move(boxes)});
        names.push_back(name);
    }
    return made;
}

unsigned GlTextureCache::makePage(const PagePlan::XPage& page) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // What no image covers is cleared, so that nothing read from a page is undefined.
    std::vector<unsigned char> zeros;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const PagePlan::XRect& gap : page.gaps) {
        zeros.resize(std::max(zeros.size(), pixelBytesOf(gap.width, std::min(gap.height, kZeroRows))));
        for (int y = 0; y < gap.height; y += kZeroRows)
            glTexSubImage2D(GL_TEXTURE_2D, 0, gap.x, gap.y + y, gap.width, std::min(kZeroRows, gap.height - y), GL_RGBA,
                            GL_UNSIGNED_BYTE, zeros.data());
    }
    const GLenum error = glGetError();
    if (name == 0 || error != GL_NO_ERROR) {
        pf::log("GlTextureCache: cannot make a page of %d x %d (GL error 0x%x); its images get textures of their own",
                page.width, page.height, error);
        if (name) glDeleteTextures(1, &name);
        return 0;
    }
    m_pages[name] = {page.width, page.height, 0};
    m_nPixelBytes += pixelBytesOf(page.width, page.height);
    m_nPixelBytesPeak = std::max(m_nPixelBytesPeak, m_nPixelBytes);
    return name;
}

Texture* GlTextureCache::uploadToPage(const std::string& file, const Bitmap& bitmap) {
    auto planned = m_planned.find(file);
    if (planned == m_planned.end()) return nullptr;
    const XPlanned at = planned->second;
    m_planned.erase(planned);
    // A file that changed since its header was read takes no chances with its neighbours.
    if (at.width != bitmap.width || at.height != bitmap.height) return nullptr;
    glHandOver();  // queued quads may sample the page
    dropStaleErrors();
    unsigned& name = m_planNames[static_cast<size_t>(at.page)];
    // A page taken back that went since (with its last image) is not made
    // again, as large as it was, for the few images placed in its room.
    if (!name && static_cast<size_t>(at.page) < m_nPlanMade) return nullptr;
    if (!name) name = makePage(m_planPages[static_cast<size_t>(at.page)]);
    if (!name) {
        for (auto other = m_planned.begin(); other != m_planned.end();)
            other = other->second.page == at.page ? m_planned.erase(other) : std::next(other);
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadWithGutter(bitmap, at.left, at.top, kGutter);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        pf::log("GlTextureCache: cannot upload %s into its page (GL error 0x%x)", file.c_str(), error);
        return nullptr;
    }
    XPage& page = m_pages[name];
    auto texture = std::make_unique<Texture>();
    texture->name = name;
    texture->width = bitmap.width;
    texture->height = bitmap.height;
    texture->left = at.left;
    texture->top = at.top;
    texture->pageWidth = page.width;
    texture->pageHeight = page.height;
    texture->key = file;
    texture->premultiplied = true;
    texture->opacity = TexelOpacity::Scan(bitmap.rgba, bitmap.width, bitmap.height);
    ++page.images;
    return (m_textures[file] = std::move(texture)).get();
}

Texture* GlTextureCache::takeBack(const std::string& file) {
    auto kept = m_kept.find(file);
    if (kept == m_kept.end()) return nullptr;
    XKept entry = std::move(kept->second);
    m_kept.erase(kept);
    // Reading is a small part of a load; the bytes tell a file replaced
    // since (a new version, a damaged copy) from the one on the texture.
    std::vector<unsigned char> bytes;
    if (!m_files.readFile(file, bytes) || XFileStamp{bytes.size(), hashBytes(bytes)} != entry.stamp) {
        // Loaded as if never seen, with that load's log lines.
        glHandOver();
        deleteTexture(*entry.texture);
        return nullptr;
    }
    ++m_nTakenBack;
    Texture* texture = entry.texture.get();
    m_stamps[file] = entry.stamp;
    m_textures.emplace(file, std::move(entry.texture));
    return texture;
}

Texture* GlTextureCache::addImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    Bitmap bitmap;
    if (!m_decode(bytes, key, bitmap)) return nullptr;
    premultiply(bitmap);
    return upload(key, bitmap, true);
}

Texture* GlTextureCache::addBitmap(const std::string& key, const Bitmap& bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4) {
        pf::log("GlTextureCache: bad bitmap for %s (%d x %d, %zu bytes)", key.c_str(), bitmap.width, bitmap.height,
                bitmap.rgba.size());
        return nullptr;
    }
    return upload(key, bitmap, false);
}

Texture* GlTextureCache::upload(const std::string& key, const Bitmap& bitmap, bool premultiplied) {
    glHandOver();  // queued quads may use this texture name's old pixels
    // A caller's own pixels under a file's key: the set-aside picture of that
    // file must not come back over them.
    if (auto kept = m_kept.find(key); kept != m_kept.end()) {
        deleteTexture(*kept->second.texture);
        m_kept.erase(kept);
    }
    m_stamps.erase(key);
    // Drop errors left by earlier GL calls so they are not blamed on this upload.
    dropStaleErrors();
    std::unique_ptr<Texture>& slot = m_textures[key];
    // New pixels for a key whose image is on a page: a texture of its own, the page left as it is.
    if (slot && m_pages.count(slot->name)) {
        deleteTexture(*slot);
        slot.reset();
    }
    const size_t oldBytes = slot ? textureBytes(*slot) : 0;
    if (!slot) {
        slot = std::make_unique<Texture>();
        slot->key = key;
        GLuint name = 0;
        glGenTextures(1, &name);
        slot->name = name;
    }
    glBindTexture(GL_TEXTURE_2D, slot->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    setSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.rgba.data());
    GLenum error = glGetError();
    if (slot->name == 0 || error != GL_NO_ERROR) {
        pf::log("GlTextureCache: cannot upload %s (%d x %d, GL error 0x%x)", key.c_str(), bitmap.width,
                bitmap.height, error);
        if (slot->name) {
            GLuint name = slot->name;
            glDeleteTextures(1, &name);
        }
        m_nPixelBytes -= oldBytes;
        m_textures.erase(key);
        return nullptr;
    }
    slot->width = bitmap.width;
    slot->height = bitmap.height;
    m_nPixelBytes = m_nPixelBytes - oldBytes + textureBytes(*slot);
    m_nPixelBytesPeak = std::max(m_nPixelBytesPeak, m_nPixelBytes);
    slot->premultiplied = premultiplied;
    slot->opacity = TexelOpacity::Scan(bitmap.rgba, bitmap.width, bitmap.height);
    return slot.get();
}

void GlTextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    auto found = std::find_if(m_textures.begin(), m_textures.end(),
                              [texture](const auto& entry) { return entry.second.get() == texture; });
    if (found == m_textures.end()) return;
    auto stamp = m_stamps.find(found->first);
    if (stamp != m_stamps.end()) {
        if (m_bKeeping) {
            m_kept[found->first] = XKept{std::move(found->second), stamp->second};
            m_stamps.erase(stamp);
            m_textures.erase(found);
            return;
        }
        m_stamps.erase(stamp);
    }
    glHandOver();
    deleteTexture(*found->second);
    m_textures.erase(found);
}

bool GlTextureCache::leavePage(const Texture& texture) {
    auto page = m_pages.find(texture.name);
    if (--page->second.images > 0) return false;
    m_nPixelBytes -= pixelBytesOf(page->second.width, page->second.height);
    m_pages.erase(page);
    // A page of the last plan may be made again for its images still to come.
    std::replace(m_planNames.begin(), m_planNames.end(), texture.name, 0u);
    return true;
}

void GlTextureCache::deleteTexture(const Texture& texture) {
    GLuint name = texture.name;
    if (m_pages.count(name)) {
        if (leavePage(texture)) glDeleteTextures(1, &name);
        return;
    }
    glDeleteTextures(1, &name);
    m_nPixelBytes -= textureBytes(texture);
}

void GlTextureCache::forgetTexture(const Texture& texture) {
    if (m_pages.count(texture.name))
        leavePage(texture);
    else
        m_nPixelBytes -= textureBytes(texture);
}

void GlTextureCache::keepRemovedImages() { m_bKeeping = m_bKeepImages; }

void GlTextureCache::dropKeptImages() {
    m_bKeeping = false;
    if (m_kept.empty()) return;
    glHandOver();
    for (const auto& [file, kept] : m_kept) deleteTexture(*kept.texture);
    m_kept.clear();
}

void GlTextureCache::forgetKeptImages() {
    m_bKeeping = false;
    // The names died with their context; deleting them now could hit the
    // new context's textures of the same numbers.
    for (const auto& [file, kept] : m_kept) forgetTexture(*kept.texture);
    m_kept.clear();
}

void GlTextureCache::setKeepImages(bool keep) {
    m_bKeepImages = keep;
    if (!keep) dropKeptImages();
}

void GlTextureCache::setPages(bool on) { m_bPages = on; }

void GlTextureCache::removeAll() {
    m_pool.clear();
    m_planned.clear();
    dropKeptImages();
    if (!m_textures.empty()) glHandOver();
    for (auto& [key, texture] : m_textures) deleteTexture(*texture);
    m_textures.clear();
    m_stamps.clear();
}

}  // namespace pf
