#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/services/ImageDecodePool.h"

namespace pf {

// GL_TEXTURE_2D textures (linear filtering, clamped to the edge, so sizes
// need not be powers of two) from packaged images. Prefetched images are
// read and decoded on worker threads; uploads happen on the calling (frame)
// thread in the order of the addImage calls. The GL context must be current
// whenever the cache is used or destroyed.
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
    ~GlTextureCache() override;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    Texture* addImage(const std::string& file) override;
    void prefetch(const std::vector<std::string>& files) override;
    Texture* addBitmap(const std::string& key, const Bitmap& bitmap) override;
    Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    void removeTexture(Texture* texture) override;
    void removeAll() override;

    size_t size() const { return m_textures.size(); }

    // The SDL_image decoder.
    static bool decode(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out);
    // Reads a packaged image and decodes it premultiplied, keeping its log
    // lines in `out`; on any thread the decoder allows.
    void decodeFile(const std::string& file, DecodedImage& out);
    unsigned decodeThreads() const { return m_pool.threads(); }

private:
    GlTextureCache(FileSystem& files, ImageDecoder decoder, unsigned decodeThreads, bool workers);
    Texture* upload(const std::string& key, const Bitmap& bitmap, bool premultiplied);

    FileSystem& m_files;
    ImageDecoder m_decode;
    bool m_bWorkers = false;  // the decoder may run on the pool's threads
    std::map<std::string, std::unique_ptr<Texture>> m_textures;
    ImageDecodePool m_pool;  // last: its workers stop before the rest goes
};

}  // namespace pf
