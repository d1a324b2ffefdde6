#include "platform/services/SdlSurface.h"

#include <SDL.h>

#include <algorithm>

namespace pf {

bool takeSurface(SDL_Surface* surface, Bitmap& out) {
    out = Bitmap{};
    if (!surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    // Rows may be padded: copy them one by one.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(out.width) * 4, out.rgba.data() + static_cast<size_t>(y) * out.width * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace pf
