/*
 * Draws a sheet's pictures one by one, cuts away their transparent margins, packs the rest into
 * one image and writes that image with a matching sprite definition. buildSheet drives the work:
 * render draws and trims, packShelves fills in positions, and sheetDefinition turns those
 * positions into source rectangles and offsets. The order of sheet.pictures ties the steps
 * together, since rendered, rects and placed share its indices and a module names its picture by
 * index.
 */
#include "tools/assetgen/SpriteSheet.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Files.h"
#include "tools/assetgen/Packer.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

namespace {

constexpr int kGutter = 2;  // transparent pixels between packed pictures, against filtering bleed

// There is no destructor, so copies share one surface; render creates it and buildSheet destroys
// it after copying. The right and bottom edges are exclusive.
struct Rendered {
    cairo_surface_t* surface = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;  // kept (non-transparent) box, in pixels
};

// The alpha box of the picture, widened to whole multiples of `step` so that
// the cut keeps offsets whole after the detail shrink.
void trim(Rendered& r, int step) {
    const int w = cairo_image_surface_get_width(r.surface), h = cairo_image_surface_get_height(r.surface);
    const int stride = cairo_image_surface_get_stride(r.surface);
    const unsigned char* data = cairo_image_surface_get_data(r.surface);
    // The box starts inside out, so the first visible pixel sets all four sides and rt stays -1 if
    // none is found.
    int l = w, t = h, rt = -1, b = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            l = std::min(l, x), rt = std::max(rt, x), t = std::min(t, y), b = std::max(b, y);
        }
    }
    if (rt < 0) {  // fully transparent: keep one pixel
        r.left = r.top = 0, r.right = r.bottom = std::min(step, std::min(w, h));
        return;
    }
    // With step 2, visible columns 5 to 8 give left 4 and right 10. The far sides are capped at
    // the surface size, so they alone may miss a multiple of step.
    r.left = l / step * step;
    r.top = t / step * step;
    r.right = std::min(w, (rt / step + 1) * step);
    r.bottom = std::min(h, (b / step + 1) * step);
}

Rendered render(const PictureDef& p, double factor, int detail) {
    Rendered r;
    // The small subtraction absorbs rounding noise: 100 * 0.07 comes out just above 7 and would
    // otherwise be raised to 8.
    const int w = std::max(1, static_cast<int>(std::ceil(p.w * factor - 1e-9)));
    const int h = std::max(1, static_cast<int>(std::ceil(p.h * factor - 1e-9)));
    r.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(r.surface);
    cairo_scale(cr, factor, factor);
    drawOps(cr, p.draw);
    cairo_destroy(cr);
    // trim reads the pixel memory directly, so pending drawing must reach it first.
    cairo_surface_flush(r.surface);
    trim(r, detail);
    return r;
}

int scaled(double value, int percent) {
    return static_cast<int>(std::lround(value * percent / 100.0));
}

}  // namespace

// Needs one entry in `placed` per sheet picture, in the same order, because m.picture indexes it
// without a check.
SdfDefinition sheetDefinition(const SheetDef& sheet, const std::vector<PlacedPicture>& placed) {
    SdfDefinition def;
    def.scalePercent = sheet.percent;
    const int p = sheet.percent, k = sheet.detail;
    for (const AnimationDef& a : sheet.animations) {
        SdfAnimation sa;
        sa.frameDelay = a.delay;
        for (const FrameDef& f : a.frames) {
            SdfFrame sf;
            // Positions scale by percent alone, while the source rectangles below are in sheet
            // pixels that also include the detail factor.
            sf.offsetX = scaled(f.offsetX, p), sf.offsetY = scaled(f.offsetY, p);
            sf.shiftX = scaled(f.shiftX, p), sf.shiftY = scaled(f.shiftY, p);
            sf.boxLeft = scaled(f.box[0], p), sf.boxTop = scaled(f.box[1], p);
            sf.boxRight = scaled(f.box[2], p), sf.boxBottom = scaled(f.box[3], p);
            sf.flip = f.flip, sf.angle = f.angle, sf.shear = f.shear, sf.scale = f.scale;
            for (const ModuleDef& m : f.modules) {
                const PlacedPicture& pp = placed[m.picture];
                SdfModule sm;
                sm.srcLeft = pp.x, sm.srcTop = pp.y, sm.srcRight = pp.x + pp.w, sm.srcBottom = pp.y + pp.h;
                // The cut-away margin moves the picture's top-left by trim / detail loaded pixels.
                sm.offsetX = scaled(m.x, p) + pp.trimLeft / k;
                // trim made the margin a multiple of detail, so the division is exact: 6 pixels
                // cut at detail 2 move the module by 3.
                sm.offsetY = scaled(m.y, p) + pp.trimTop / k;
                sm.angle = m.angle, sm.mirrorX = m.mirrorX, sm.mirrorY = m.mirrorY, sm.colorCode = m.colorCode;
                // Finer pictures are drawn back at their nominal size.
                sm.scale = k == 1 ? m.scale : static_cast<int>(std::lround((m.scale + 100.0) / k)) - 100;
                sf.modules.push_back(sm);
            }
            sa.frames.push_back(std::move(sf));
        }
        def.animations.push_back(std::move(sa));
    }
    return def;
}

bool buildSheet(const SheetDef& sheet, const std::string& dir) {
    const double factor = sheet.detail * sheet.percent / 100.0;
    std::vector<Rendered> rendered;
    std::vector<PackRect> rects;
    for (const PictureDef& p : sheet.pictures) {
        rendered.push_back(render(p, factor, sheet.detail));
        const Rendered& r = rendered.back();
        rects.push_back({r.right - r.left, r.bottom - r.top});
    }
    int sheetW = 0, sheetH = 0;
    packShelves(rects, kGutter, sheetW, sheetH);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, sheetW), std::max(1, sheetH));
    cairo_t* cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    std::vector<PlacedPicture> placed;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const Rendered& r = rendered[i];
        // The surface origin is shifted back by the margin, so with left 4 and a slot at x 20 it
        // sits at 16. The rectangle then limits the copy to the kept box.
        cairo_set_source_surface(cr, r.surface, rects[i].x - r.left, rects[i].y - r.top);
        cairo_rectangle(cr, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
        cairo_fill(cr);
        placed.push_back({rects[i].x, rects[i].y, rects[i].w, rects[i].h, r.left, r.top});
        // The context keeps its own reference while this surface is its source, so ours can be
        // released here.
        cairo_surface_destroy(r.surface);
    }
    cairo_destroy(cr);
    const bool png = writePng(out, dir + "/" + sheet.file + ".png");
    cairo_surface_destroy(out);
    const std::vector<std::uint8_t> definition = encodeSdf(sheetDefinition(sheet, placed));
    // An empty definition counts as failure. The two files are written independently, so one may
    // exist after a false return.
    const bool sdf = !definition.empty() && writeFile(dir + "/" + sheet.file + ".sdf", definition);
    if (!png || !sdf) pf::log("Error assetgen: sprite file %s not written", sheet.file.c_str());
    return png && sdf;
}

}  // namespace assetgen
