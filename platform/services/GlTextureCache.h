#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/Services.h"
#include "platform/services/ImageDecodePool.h"
#include "platform/services/TexturePages.h"

namespace pf {

// GL_TEXTURE_2D textures (linear filtering, clamped to the edge, so sizes
// need not be powers of two) from packaged images. Prefetched images are
// read and decoded on worker threads; uploads happen on the calling (frame)
// thread in the order of the addImage calls. The images of a prefetch share
// pages (see PagePlan), planned from their files' headers, those new to a
// screen first in the room the last screen left on the pages it takes
// back; the others, and those whose pixels come from the caller, get
// textures of their own. The GL context must be current whenever the cache
// is used or destroyed.
class GlTextureCache : public TextureCache {
public:
    // An image file's bytes to straight-alpha RGBA; false (with a log line
    // naming `what`) when they are not an image.
    using ImageDecoder =
        std::function<bool(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out)>;

    // Images decoded by SDL_image (SdlImageDecode.cpp, desktop builds only),
    // on worker threads; `decodeThreads` 0: one a hardware thread.
    explicit GlTextureCache(FileSystem& files, unsigned decodeThreads = 0);
    // A decoder of the host's, bound to the thread that made the cache (as
    // one calling into a virtual machine is): it decodes on that thread only
    // and prefetching does nothing.
    GlTextureCache(FileSystem& files, ImageDecoder decoder);
    // A decoder that any thread may call, run on worker threads as SDL_image is.
    GlTextureCache(FileSystem& files, ImageDecoder decoder, unsigned decodeThreads)
        : GlTextureCache(files, std::move(decoder), decodeThreads, true) {}
    ~GlTextureCache() override;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    Texture* addImage(const std::string& file) override;
    void prefetch(const std::vector<std::string>& files, const std::vector<std::string>& lasting = {}) override;
    Texture* addBitmap(const std::string& key, const Bitmap& bitmap) override;
    Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    void removeTexture(Texture* texture) override;
    void removeAll() override;
    // Only textures of addImage are set aside, never those of addBitmap or
    // addImageData (their pixels come from the caller and may differ on the
    // next call), and a file is taken back only when its bytes read the same.
    void keepRemovedImages() override;
    void dropKeptImages() override;
    void forgetKeptImages() override;
    // On by default; off, every removed texture is deleted at once.
    void setKeepImages(bool keep);
    // On by default; off, every image gets a texture of its own from the next prefetch on.
    void setPages(bool on);
    // Pages alive, and the images of the last prefetch still waiting for their place in one.
    size_t pageCount() const { return m_pages.size(); }
    size_t plannedImages() const { return m_planned.size(); }

    size_t size() const { return m_textures.size(); }
    size_t keptCount() const { return m_kept.size(); }
    // Images read and decoded since the cache was made, and the bytes of their pixels.
    size_t decodedImages() const { return m_nDecoded.load(); }
    size_t decodedPixelBytes() const { return m_nDecodedBytes.load(); }
    // Set-aside textures handed out again instead of a new decode.
    size_t takenBackImages() const { return m_nTakenBack; }
    // Pixel bytes (width x height x 4) of every GL texture alive, kept ones included.
    size_t pixelBytes() const { return m_nPixelBytes; }
    // The most pixelBytes() was since the cache was made or the last reset.
    size_t pixelBytesPeak() const { return m_nPixelBytesPeak; }
    void resetPixelBytesPeak() { m_nPixelBytesPeak = m_nPixelBytes; }

    // The SDL_image decoder.
    static bool decode(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out);
    // Reads a packaged image and decodes it premultiplied, keeping its log
    // lines in `out`; on any thread the decoder allows.
    void decodeFile(const std::string& file, DecodedImage& out);
    unsigned decodeThreads() const { return m_pool.threads(); }

private:
    // What a file's bytes were when its texture was made.
    struct XFileStamp {
        size_t bytes = 0;
        size_t hash = 0;
        bool operator==(const XFileStamp&) const = default;
    };
    struct XKept {
        std::unique_ptr<Texture> texture;
        XFileStamp stamp;
    };

    // A page: its size, and the textures (live or set aside) that are rectangles of it.
    struct XPage {
        int width = 0;
        int height = 0;
        int images = 0;
    };
    // A file's place in a page of the last plan.
    struct XPlanned {
        int page = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    GlTextureCache(FileSystem& files, ImageDecoder decoder, unsigned decodeThreads, bool workers);
    void planPages(const std::vector<std::string>& files, const std::vector<std::string>& lasting);
    // The pages that hold only images set aside for the next screen, with
    // the boxes those take, and (in `names`) their GL names.
    std::vector<PagePlan::XMade> roomOnKeptPages(std::vector<unsigned>& names) const;
    unsigned makePage(const PagePlan::XPage& page);
    // The image in its planned place; nullptr when it has none (or lost it).
    Texture* uploadToPage(const std::string& file, const Bitmap& bitmap);
    Texture* upload(const std::string& key, const Bitmap& bitmap, bool premultiplied);
    Texture* takeBack(const std::string& file);
    // glHandOver() must have been called. A page goes with its last image.
    void deleteTexture(const Texture& texture);
    // The same for a texture whose context is gone: no GL call.
    void forgetTexture(const Texture& texture);
    // Takes the texture off its page; true when the page had no other image and is gone from the list.
    bool leavePage(const Texture& texture);

    FileSystem& m_files;
    ImageDecoder m_decode;
    bool m_bWorkers = false;  // the decoder may run on the pool's threads
    bool m_bKeepImages = true;
    bool m_bKeeping = false;  // between keepRemovedImages and dropKeptImages
    bool m_bPages = true;
    std::map<std::string, std::unique_ptr<Texture>> m_textures;
    std::map<std::string, XFileStamp> m_stamps;  // live textures of addImage, by file
    std::map<std::string, XKept> m_kept;          // set aside, by file
    std::map<unsigned, XPage> m_pages;            // by GL name
    std::map<std::string, XPlanned> m_planned;    // files of the last prefetch not yet uploaded
    std::vector<PagePlan::XPage> m_planPages;     // that plan's pages
    std::vector<unsigned> m_planNames;            // their GL names once made, 0 before
    size_t m_nPlanMade = 0;                       // the first of them: pages taken back, made before
    std::atomic<size_t> m_nDecoded{0};
    std::atomic<size_t> m_nDecodedBytes{0};
    size_t m_nTakenBack = 0;
    size_t m_nPixelBytes = 0;
    size_t m_nPixelBytesPeak = 0;
    ImageDecodePool m_pool;  // last: its workers stop before the rest goes
};

}  // namespace pf
