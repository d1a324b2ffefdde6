/*
 * Turns each JSON recipe in the images folder into a job that draws one PNG. Parsing and size
 * checks happen while jobs are collected; drawing waits until the job runs. Tile sheets and
 * canvases end up in the same form, a list of pictures, and a cell size of 0 marks the canvas,
 * which is drawn without clip or offset. A bad recipe is logged and left out while the others
 * still become jobs.
 */
#include "tools/assetgen/ImageSheet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/Log.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Files.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSide = 4096;  // pixels; the phones' texture limit

struct ImageDef {
    std::string file;
    int width = 0, height = 0;
    int cell = 0, columns = 0;  // tile sheets only
    std::vector<Json> pictures;  // one per tile, or the canvas
};

// The file name is checked on the raw object; the fields are then read from the expanded copy. On
// failure `out` may be partly filled and must not be used.
bool parseImage(const Json& raw, ImageDef& out) {
    if (!raw.is_object() || !raw.value("file", Json()).is_string()) {
        pf::log("Error assetgen: an image recipe needs a \"file\" name");
        return false;
    }
    const Json entry = expandUse(raw, raw.value("defs", Json::object()));
    out.file = entry["file"].get<std::string>();
    if (entry.contains("grid")) {
        const Json& grid = entry["grid"];
        out.cell = grid.value("cell", 0);
        out.columns = grid.value("columns", 0);
        for (const Json& tile : entry.value("tiles", Json::array())) out.pictures.push_back(tile.value("draw", Json::array()));
        // Rounds up to whole rows: 23 tiles in 10 columns give (23 + 9) / 10 = 3. The max avoids a
        // division by zero; 0 columns then make the width 0, which is refused below.
        const int rows = (static_cast<int>(out.pictures.size()) + std::max(1, out.columns) - 1) / std::max(1, out.columns);
        out.width = out.cell * out.columns;
        out.height = out.cell * rows;
    } else {
        out.width = static_cast<int>(numAt(entry.value("size", Json()), 0));
        out.height = static_cast<int>(numAt(entry.value("size", Json()), 1));
        out.pictures.push_back(entry.value("draw", Json::array()));
    }
    // buildImage relies on this check: for a sheet, a positive width and height mean that cell and
    // columns are above zero, so it can divide by columns. A missing "size" reads as 0 x 0 and
    // fails here too.
    if (out.pictures.empty() || out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide) {
        pf::log("Error assetgen: image %s needs tiles or a size of 1 to %d pixels", out.file.c_str(), kMaxSide);
        return false;
    }
    return true;
}

bool buildImage(const ImageDef& image, const std::string& dir) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    for (std::size_t i = 0; i < image.pictures.size(); ++i) {
        // A new context for each picture, so no clip, transform or colour carries over from the
        // one before.
        cairo_t* cr = cairo_create(surface);
        if (image.cell > 0) {
            // With 10 columns of 54 pixels, tile 23 lands at x = 3 * 54 = 162, y = 2 * 54 = 108.
            const int x = static_cast<int>(i) % image.columns * image.cell;
            const int y = static_cast<int>(i) / image.columns * image.cell;
            // A tile draws in its own cell's units and cannot spill into its neighbours.
            cairo_rectangle(cr, x, y, image.cell, image.cell);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
        }
        drawOps(cr, image.pictures[i]);
        cairo_destroy(cr);
    }
    const bool png = writePng(surface, dir + "/" + image.file + ".png");
    cairo_surface_destroy(surface);
    if (!png) pf::log("Error assetgen: image %s not written", image.file.c_str());
    return png;
}

}  // namespace

bool imageJobs(const std::string& assetsDir, std::vector<Job>& jobs) {
    const std::string dir = assetsDir + "/images";
    std::vector<std::string> files;
    std::error_code ec;
    // With `ec`, a folder that cannot be opened gives an empty list, and so no image jobs, instead
    // of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // Directory order is unspecified; sorting makes the job order repeatable.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const std::string& path : files) {
        std::string text;
        if (!readText(path, text)) {
            pf::log("Error assetgen: cannot read %s", path.c_str());
            ok = false;
            continue;
        }
        // The flags turn exceptions off and allow comments in the recipe, so a syntax error comes
        // back as a discarded value.
        const Json raw = Json::parse(text, nullptr, false, true);
        // Shared with the job's function, which keeps the definition alive after this loop has
        // moved on.
        auto image = std::make_shared<ImageDef>();
        if (raw.is_discarded() || !parseImage(raw, *image)) {
            if (raw.is_discarded()) pf::log("Error assetgen: %s is not valid JSON", path.c_str());
            ok = false;
            continue;
        }
        // The stamp text is the expanded recipe without "defs", so editing a definition this image
        // does not use leaves its stamp alone.
        Json forStamp = expandUse(raw, raw.value("defs", Json::object()));
        forStamp.erase("defs");
        // Cannot overflow: sides are at most 4096, so the product is at most 16777216. The cost
        // grows by 1 per 512 x 512 pixels; a 1024 x 1024 image costs 5.
        const int pixels = image->width * image->height;
        jobs.push_back({"image " + image->file, forStamp.dump(), {image->file + ".png"},
                        [image](const std::string& out) { return buildImage(*image, out); },
                        1 + pixels / (512 * 512)});
    }
    return ok;
}

}  // namespace assetgen
