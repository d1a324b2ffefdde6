#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Services.h"

namespace pf {

// GL_TEXTURE_2D textures (linear filtering, clamped to the edge, so sizes
// need not be powers of two) from packaged images. The GL context must be
// current whenever the cache is used or destroyed.
class GlTextureCache : public TextureCache {
public:
    // An image file's bytes to straight-alpha RGBA; false (with a log line
    // naming `what`) when they are not an image.
    using ImageDecoder =
        std::function<bool(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out)>;

    // Images decoded by SDL_image (SdlImageDecode.cpp, desktop builds only).
    explicit GlTextureCache(FileSystem& files);
    GlTextureCache(FileSystem& files, ImageDecoder decoder);
    ~GlTextureCache() override;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    Texture* addImage(const std::string& file) override;
    Texture* addBitmap(const std::string& key, const Bitmap& bitmap) override;
    Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    void removeTexture(Texture* texture) override;
    void removeAll() override;

    size_t size() const { return m_textures.size(); }

    // The SDL_image decoder.
    static bool decode(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out);

private:
    Texture* upload(const std::string& key, const Bitmap& bitmap, bool premultiplied);

    FileSystem& m_files;
    ImageDecoder m_decode;
    std::map<std::string, std::unique_ptr<Texture>> m_textures;
};

}  // namespace pf
