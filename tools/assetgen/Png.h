#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// Writes an image surface as PNG (cairo writes no time or text chunks, so the
// bytes depend on the pixels only).
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace assetgen
