// The desktop's image decoding (SDL_image) for the GL texture cache, kept
// apart so that a build without SDL can use the cache with its own decoder.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/SdlSurface.h"

namespace pf {

GlTextureCache::GlTextureCache(FileSystem& files, unsigned decodeThreads)
    : GlTextureCache(files, &GlTextureCache::decode, decodeThreads, true) {
    // SDL_image sets its PNG reader up on first use; do it here, before any worker decodes.
    IMG_Init(IMG_INIT_PNG);
}

bool GlTextureCache::decode(const std::vector<unsigned char>& bytes, const std::string& what, Bitmap& out) {
    SDL_Surface* image = bytes.empty() ? nullptr
                                       : IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!takeSurface(image, out)) {
        pf::log("GlTextureCache: cannot decode %s (%s)", what.c_str(), bytes.empty() ? "empty" : IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace pf
