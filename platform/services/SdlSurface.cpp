#include "platform/services/SdlSurface.h"

#include <SDL.h>

namespace pf {

namespace {

// Any format without a palette, from its (possibly padded) rows straight
// into tight RGBA8 rows in one pass.
bool convertInto(SDL_Surface* surface, Bitmap& out) {
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    if (SDL_LockSurface(surface) != 0) return false;
    const bool ok = SDL_ConvertPixels(out.width, out.height, surface->format->format, surface->pixels,
                                      surface->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) == 0;
    SDL_UnlockSurface(surface);
    return ok;
}

}  // namespace

bool takeSurface(SDL_Surface* surface, Bitmap& out) {
    out = Bitmap{};
    if (!surface) return false;
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        // Palette images (some downloads) need the surface's palette: an RGBA copy first.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return false;
        surface = rgba;
    }
    const bool ok = convertInto(surface, out);
    SDL_FreeSurface(surface);
    if (!ok) out = Bitmap{};
    return ok;
}

}  // namespace pf
