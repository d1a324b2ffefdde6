/*
 * Takes a picture name from request to texture: Load fetches the bytes over HTTP and its answer
 * callback hands them to Accept, which checks, decodes, stores and wraps them. The decoder only
 * sees bytes whose total size, header sides and chunk lengths have already passed. Each refusal
 * logs a line and ends in null, so a caller has one outcome to test. No state is kept here between
 * calls.
 */
#include "ui/CXLayerUrlDownload.h"

#include <algorithm>
#include <cstring>

#include "platform/Director.h"
#include "platform/Log.h"
#include "render/CXSpriteData.h"
#include "save/CXAtomicFile.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length (4), "IHDR", width (4), height (4).
constexpr std::size_t kIhdrEnd = 8 + 4 + 4 + 8;
constexpr int kHttpOk = 200;

// PNG stores integers high byte first. Widening comes before the shift, since a byte of 0x80 or
// more shifted by 24 would not fit a signed int; 00 00 02 00 gives 512.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool sane(std::uint32_t side) { return side >= 1 && side <= CXLayerUrlDownload::kMaxPictureSide; }

// Every chunk (length, type, data, CRC) lies inside the bytes, up to IEND.
// The decoder trusts a chunk's length and, given fewer bytes, spins over the
// missing ones for a long time: a short hostile answer would freeze the game.
bool chunksWhole(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kChunkFrame = 4 + 4 + 4;  // length, type, CRC
    // Needs at least 8 bytes, and IsSanePng has already demanded 24. Each pass keeps at within the
    // size, so the unsigned subtractions cannot wrap.
    std::size_t at = sizeof kPngSignature;
    while (bytes.size() - at >= kChunkFrame) {
        const std::uint32_t length = bigEndian(bytes.data() + at);
        // The length is compared with the room left rather than added to at, so a huge value
        // cannot overflow. In a 45-byte file the IHDR at 8 has 45 - 8 - 12 = 25 bytes of room for
        // its 13; at becomes 33, where an empty IEND just fits.
        if (length > bytes.size() - at - kChunkFrame) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += kChunkFrame + length;
    }
    return false;
}

}  // namespace

// Dots pass in any position here, unlike in IsPlainFileName, so neither check can stand in for the
// other.
bool CXLayerUrlDownload::IsPackageToken(const std::string& text) {
    if (text.empty() || text.size() > kMaxNameLength) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

bool CXLayerUrlDownload::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // Bytes of 0x80 and above fail whether char is signed or not: they are either negative, so
    // below the space, or not below 0x7f.
    return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7f && c != '/' && c != '\\'; });
}

bool CXLayerUrlDownload::IsSanePng(const std::vector<unsigned char>& bytes, int* width, int* height) {
    // The size test comes first because the fixed offsets below read up to byte 23.
    if (bytes.size() < kIhdrEnd || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = bigEndian(bytes.data() + 16), h = bigEndian(bytes.data() + 20);
    if (!sane(w) || !sane(h) || !chunksWhole(bytes)) return false;
    if (width) *width = static_cast<int>(w);
    if (height) *height = static_cast<int>(h);
    return true;
}

void CXLayerUrlDownload::Load(const std::string& folderUrl, const std::string& name, Done done) {
    if (!IsPlainFileName(name)) {
        pf::log("Error CXLayerUrlDownload::Load refused picture name (%s)", name.c_str());
        done(nullptr);
        return;
    }
    const auto& http = pf::Director::get().services().http;
    if (!http || folderUrl.empty()) {
        pf::log("Error CXLayerUrlDownload::Load no data folder for %s", name.c_str());
        done(nullptr);
        return;
    }
    // The name and done are captured by value because the answer may come after Load has returned.
    http->get(folderUrl + name + ".png", kTag, [name, done](const std::string&, const pf::HttpResponse& response) {
        if (!response.success || response.status != kHttpOk) {
            pf::log("Error CXLayerUrlDownload::Load %s failed (%d)", name.c_str(), response.status);
            done(nullptr);
            return;
        }
        done(Accept(name, std::vector<unsigned char>(response.body.begin(), response.body.end())));
    });
}

_MyBitmap* CXLayerUrlDownload::Accept(const std::string& name, const std::vector<unsigned char>& bytes) {
    if (!IsPlainFileName(name)) {
        pf::log("Error CXLayerUrlDownload::Accept refused picture name (%s)", name.c_str());
        return nullptr;
    }
    if (bytes.size() > kMaxPictureBytes) {
        pf::log("Error CXLayerUrlDownload::Accept %s too big (%zu bytes)", name.c_str(), bytes.size());
        return nullptr;
    }
    if (!IsSanePng(bytes, nullptr, nullptr)) {
        pf::log("Error CXLayerUrlDownload::Accept %s is not a PNG of a sane size", name.c_str());
        return nullptr;
    }
    pf::Services& services = pf::Director::get().services();
    if (!services.files || !services.textures) {
        pf::log("Error CXLayerUrlDownload::Accept %s: no files or textures", name.c_str());
        return nullptr;
    }
    // Decoded before anything is written, so a damaged picture leaves no file;
    // keyed by the stored path, never mistaken for a packaged image.
    const std::string path = services.files->writablePath() + name + ".png";
    pf::Texture* texture = services.textures->addImageData(path, bytes);
    if (!texture) {
        pf::log("Error CXLayerUrlDownload::Accept %s does not decode", name.c_str());
        return nullptr;
    }
    std::string error;
    if (!CXAtomicFile::Write(path, bytes.data(), bytes.size(), error)) {
        pf::log("Error CXLayerUrlDownload::Accept %s: %s", path.c_str(), error.c_str());
        // The caller gets only null from here, so nobody else could release the texture.
        services.textures->removeTexture(texture);
        return nullptr;
    }
    auto* bitmap = new _MyBitmap();
    bitmap->m_pTexture = texture;
    pf::log("CXLayerUrlDownload::Accept %s (%d x %d)", name.c_str(), texture->width, texture->height);
    return bitmap;
}
