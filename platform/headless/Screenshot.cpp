#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace pf {

bool saveFramebufferPng(const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        pf::log("Screenshot: bad size %d x %d for %s", width, height, file.c_str());
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(row * height), topDown(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        pf::log("Screenshot: cannot read the framebuffer for %s (GL error 0x%x)", file.c_str(), error);
        return false;
    }
    for (int y = 0; y < height; ++y) std::memcpy(&topDown[row * y], &bottomUp[row * (height - 1 - y)], row);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 32,
                                                              static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) pf::log("Screenshot: cannot write %s (%s)", file.c_str(), IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace pf
