#pragma once

// PNG files written by the tests, read back by the engine's decoders.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pngtest {

// Straight-alpha RGBA rows, w x h.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

inline void savePng(const std::string& path, const Pixels& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(p.rgba.data()), p.w, p.h, 32,
                                                        p.w * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A w x h picture that tells the files apart by its colour and its texels
// apart by their blue.
inline Pixels plain(int w, int h, unsigned char seed) {
    Pixels p{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        for (unsigned char v : {seed, static_cast<unsigned char>(255 - seed), static_cast<unsigned char>(i % 256),
                                static_cast<unsigned char>(seed / 2 + 100)})
            p.rgba.push_back(v);
    return p;
}

}  // namespace pngtest
