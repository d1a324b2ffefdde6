#pragma once

#include "platform/Services.h"

struct SDL_Surface;

namespace pf {

// Converts `surface` to RGBA8 rows (top to bottom) and frees it; false, with
// `out` empty, when there is no surface or it cannot be converted.
bool takeSurface(SDL_Surface* surface, Bitmap& out);

}  // namespace pf
