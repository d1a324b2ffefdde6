#include "platform/services/GlTextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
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

size_t textureBytes(const Texture& texture) {
    return static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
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

void GlTextureCache::prefetch(const std::vector<std::string>& files) {
    // The next view's list: what it will not take back goes before its own
    // textures are uploaded, so that the two views' textures are never all
    // alive at once.
    if (!m_kept.empty()) {
        const std::set<std::string> wanted(files.begin(), files.end());
        glHandOver();
        for (auto kept = m_kept.begin(); kept != m_kept.end();) {
            if (wanted.count(kept->first)) {
                ++kept;
                continue;
            }
            deleteTexture(*kept->second.texture);
            kept = m_kept.erase(kept);
        }
    }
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
    Texture* texture = upload(file, image.bitmap, true);
    if (texture) m_stamps[file] = {image.fileBytes, image.fileHash};
    return texture;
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
    for (int i = 0; i < kStaleErrorsMax && glGetError() != GL_NO_ERROR; ++i) {
    }
    std::unique_ptr<Texture>& slot = m_textures[key];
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

void GlTextureCache::deleteTexture(const Texture& texture) {
    GLuint name = texture.name;
    glDeleteTextures(1, &name);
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
    for (const auto& [file, kept] : m_kept) m_nPixelBytes -= textureBytes(*kept.texture);
    m_kept.clear();
}

void GlTextureCache::setKeepImages(bool keep) {
    m_bKeepImages = keep;
    if (!keep) dropKeptImages();
}

void GlTextureCache::removeAll() {
    m_pool.clear();
    dropKeptImages();
    if (!m_textures.empty()) glHandOver();
    for (auto& [key, texture] : m_textures) deleteTexture(*texture);
    m_textures.clear();
    m_stamps.clear();
}

}  // namespace pf
