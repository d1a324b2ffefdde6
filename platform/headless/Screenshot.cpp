/*
 * Copies the current GL framebuffer into memory and stores it as a PNG. saveFramebufferPng chains
 * the two steps: readFramebuffer fills an RGBA buffer with the top row first, and writePng hands
 * that buffer to SDL_image. Both count on tightly packed rows of width * 4 bytes.
 */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "platform/Backend.h"
#include "platform/GlHandOver.h"
#include "platform/Log.h"

namespace pf {

bool readFramebuffer(int width, int height, std::vector<unsigned char>& rgba) {
    if (width <= 0 || height <= 0) {
        pf::log("readFramebuffer: bad size %d x %d", width, height);
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(row * height);
    glHandOver();
    // No padding after a row, which the row * height buffer size and the copy below count on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        pf::log("readFramebuffer: cannot read the framebuffer (GL error 0x%x)", error);
        return false;
    }
    rgba.resize(row * height);
    // GL returns the bottom row first and a PNG starts at the top, so the rows swap ends: with
    // height 3, y = 0 copies row 2 and y = 2 copies row 0.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[row * y], &bottomUp[row * (height - 1 - y)], row);
    return true;
}

bool writePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    // SDL gets a bare pointer and would read row * height bytes whatever the vector holds, so the
    // size must match exactly: 2 x 2 pixels need 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != row * height) {
        pf::log("writePng: %d x %d pixels do not fit the %zu bytes given for %s", width, height, rgba.size(),
                file.c_str());
        return false;
    }
    // SDL only reads through the pointer; the surface does not outlive this call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), width,
                                                              height, 32, static_cast<int>(row),
                                                              SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) pf::log("writePng: cannot write %s (%s)", file.c_str(), IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

bool saveFramebufferPng(const std::string& file, int width, int height) {
    std::vector<unsigned char> rgba;
    if (!readFramebuffer(width, height, rgba)) {
        pf::log("Screenshot: cannot save %s", file.c_str());
        return false;
    }
    return writePng(file, width, height, rgba);
}

}  // namespace pf
