#include "platform/services/GlTextureCache.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/services/SdlSurface.h"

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

}  // namespace

GlTextureCache::GlTextureCache(FileSystem& files, unsigned decodeThreads)
    : m_files(files),
      m_pool([this](const std::string& file, DecodedImage& out) { decodeFile(m_files, file, out); }, decodeThreads) {
    // SDL_image sets its PNG reader up on first use; do it here, before any worker decodes.
    IMG_Init(IMG_INIT_PNG);
}

GlTextureCache::~GlTextureCache() { removeAll(); }

bool GlTextureCache::decode(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out) {
    SDL_Surface* image = bytes.empty() ? nullptr
                                       : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!takeSurface(image, out)) {
        pf::log("GlTextureCache: cannot decode %s (%s)", what.c_str(), bytes.empty() ? "empty" : IMG_GetError());
        return false;
    }
    return true;
}

void GlTextureCache::decodeFile(FileSystem& files, const std::string& file, DecodedImage& out) {
    LogCapture capture;
    std::vector<unsigned char> bytes;
    out.ok = false;
    if (!files.readFile(file, bytes)) {
        pf::log("GlTextureCache: cannot read %s", file.c_str());
    } else if (decode(bytes, file, out.bitmap)) {
        premultiply(out.bitmap);
        out.ok = true;
    }
    out.log = std::move(capture.lines);
}

void GlTextureCache::prefetch(const std::vector<std::string>& files) {
    m_pool.clear();
    for (const std::string& file : files)
        if (!m_textures.count(file)) m_pool.queue(file);
}

Texture* GlTextureCache::addImage(const std::string& file) {
    auto found = m_textures.find(file);
    if (found != m_textures.end()) return found->second.get();
    DecodedImage image;
    if (!m_pool.take(file, image)) decodeFile(m_files, file, image);
    logLines(image.log);
    if (!image.ok) return nullptr;
    return upload(file, image.bitmap, true);
}

Texture* GlTextureCache::addImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
    Bitmap bitmap;
    if (!decode(bytes, key, bitmap)) return nullptr;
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
    // Drop errors left by earlier GL calls so they are not blamed on this upload.
    for (int i = 0; i < kStaleErrorsMax && glGetError() != GL_NO_ERROR; ++i) {
    }
    std::unique_ptr<Texture>& slot = m_textures[key];
    if (!slot) {
        slot = std::make_unique<Texture>();
        slot->key = key;
        GLuint name = 0;
        glGenTextures(1, &name);
        slot->name = name;
    }
    glBindTexture(GL_TEXTURE_2D, slot->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
        m_textures.erase(key);
        return nullptr;
    }
    slot->width = bitmap.width;
    slot->height = bitmap.height;
    slot->premultiplied = premultiplied;
    return slot.get();
}

void GlTextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    auto found = std::find_if(m_textures.begin(), m_textures.end(),
                              [texture](const auto& entry) { return entry.second.get() == texture; });
    if (found == m_textures.end()) return;
    GLuint name = found->second->name;
    glDeleteTextures(1, &name);
    m_textures.erase(found);
}

void GlTextureCache::removeAll() {
    m_pool.clear();
    for (auto& [key, texture] : m_textures) {
        GLuint name = texture->name;
        glDeleteTextures(1, &name);
    }
    m_textures.clear();
}

}  // namespace pf
