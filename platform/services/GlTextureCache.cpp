#include "platform/services/GlTextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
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
    }
    out.log = std::move(capture.lines);
}

void GlTextureCache::prefetch(const std::vector<std::string>& files) {
    if (!m_bWorkers) return;
    m_pool.clear();
    for (const std::string& file : files)
        if (!m_textures.count(file)) m_pool.queue(file);
}

Texture* GlTextureCache::addImage(const std::string& file) {
    auto found = m_textures.find(file);
    if (found != m_textures.end()) return found->second.get();
    DecodedImage image;
    if (!m_pool.take(file, image)) decodeFile(file, image);
    logLines(image.log);
    if (!image.ok) return nullptr;
    return upload(file, image.bitmap, true);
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
    slot->opacity = TexelOpacity::Scan(bitmap.rgba, bitmap.width, bitmap.height);
    return slot.get();
}

void GlTextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    auto found = std::find_if(m_textures.begin(), m_textures.end(),
                              [texture](const auto& entry) { return entry.second.get() == texture; });
    if (found == m_textures.end()) return;
    glHandOver();
    GLuint name = found->second->name;
    glDeleteTextures(1, &name);
    m_textures.erase(found);
}

void GlTextureCache::removeAll() {
    m_pool.clear();
    if (!m_textures.empty()) glHandOver();
    for (auto& [key, texture] : m_textures) {
        GLuint name = texture->name;
        glDeleteTextures(1, &name);
    }
    m_textures.clear();
}

}  // namespace pf
