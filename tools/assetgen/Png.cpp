/*
 * Encodes a cairo surface to PNG in memory, through a callback that appends each piece to a
 * vector, and hands the bytes to writeFile only when the encoding succeeded.
 */
#include "tools/assetgen/Png.h"

#include <cstdint>
#include <vector>

#include "platform/Log.h"
#include "tools/assetgen/Files.h"

namespace assetgen {

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writePng(cairo_surface_t* surface, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // Completes pending drawing before the pixels are read.
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS) {
        pf::log("Error assetgen: cannot encode %s", path.c_str());
        return false;
    }
    return writeFile(path, bytes);
}

}  // namespace assetgen
