// The promotion picture as the server sends it: the check, the decoding and
// the stored copy. A picture taken is a PNG of a sane size that decoded, and
// its stored copy holds exactly the bytes received.
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include "fuzz_support.h"
#include "platform/services/SdlSurface.h"
#include "render/CXSpriteData.h"
#include "render/CXTextureLoader.h"
#include "ui/CXLayerUrlDownload.h"

namespace {

// Decodes as the game's texture cache does, keeping only the sizes.
class DecodingTextures : public pf::TextureCache {
public:
    // Pictures by name or from a ready bitmap give no texture here; only encoded bytes do.
    pf::Texture* addImage(const std::string&) override { return nullptr; }
    pf::Texture* addBitmap(const std::string&, const pf::Bitmap&) override { return nullptr; }
    pf::Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) override {
        // The stream reads straight from bytes without a copy, and the final 1 makes IMG_Load_RW
        // close it, also when decoding fails.
        SDL_Surface* image = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        pf::Bitmap bitmap;
        if (!pf::takeSurface(image, bitmap)) return nullptr;
        // Only one texture is held: a new one destroys the last, and the pointer returned below
        // stays owned by this cache.
        m_texture = std::make_unique<pf::Texture>();
        m_texture->key = key;
        m_texture->width = bitmap.width;
        m_texture->height = bitmap.height;
        return m_texture.get();
    }
    void removeTexture(pf::Texture* texture) override {
        if (texture == m_texture.get()) m_texture.reset();
    }
    void removeAll() override { m_texture.reset(); }

private:
    std::unique_ptr<pf::Texture> m_texture;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once per process; the services and the scratch folder then stay in place for every
    // later input.
    static const bool ready = [] {
        fuzz::QuietLog();
        pf::Services& services = pf::Director::get().services();
        services.files = std::make_unique<fuzz::MemoryFiles>(fuzz::ScratchFolder());
        services.textures = std::make_unique<DecodingTextures>();
        return true;
    }();
    (void)ready;
    const std::vector<unsigned char> bytes(data, data + size);
    const std::string stored = fuzz::ScratchFolder() + "adv.png";
    // A copy left by an earlier input would break the check that a refused picture stores nothing.
    // Removing a missing file is no error.
    std::filesystem::remove(stored);

    int width = 0, height = 0;
    const bool sane = CXLayerUrlDownload::IsSanePng(bytes, &width, &height);
    if (sane)
        FUZZ_CHECK(width >= 1 && height >= 1 && width <= CXLayerUrlDownload::kMaxPictureSide &&
                   height <= CXLayerUrlDownload::kMaxPictureSide);

    _MyBitmap* bitmap = CXLayerUrlDownload::Accept("adv", bytes);
    if (bitmap) {
        // Holds in one direction only: a picture with a sane header may still be refused, for
        // instance when it does not decode.
        FUZZ_CHECK(sane && size <= CXLayerUrlDownload::kMaxPictureBytes);
        FUZZ_CHECK(bitmap->Width() == width && bitmap->Height() == height);
        std::ifstream in(stored, std::ios::binary);
        // The stream buffer iterators keep whitespace bytes, which formatted reading would skip
        // and so spoil the comparison.
        const std::vector<unsigned char> kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(kept == bytes);
        // Accept hands the bitmap over to the caller, so it is freed for each input or memory
        // would grow over the run.
        CXTextureLoader::FreeMyBitmap(bitmap);
    } else {
        FUZZ_CHECK(!std::filesystem::exists(stored));
    }
    return 0;
}
