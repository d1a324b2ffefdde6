// Background bands: wide pictures that repeat side by side, so every layer is
// periodic in the band width "w" (ridges are sums of whole sine periods,
// scattered things are drawn again one band width to each side).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// Every painter takes the same band, so w is the one period that ridges, slots and repeated copies
// must agree on. Painters build their own generators from seed rather than share one, so the draws
// of one layer do not shift those of another.
struct Band {
    double w;     // band width: the period
    double h;     // picture height
    std::uint32_t seed;
};

// A periodic ridge: base height plus whole-period sine terms with random phases.
class Ridge {
public:
    Ridge(double w, double base, double amp, int first, int terms, std::uint32_t seed) : m_w(w), m_base(base) {
        Random rnd(seed);
        for (int i = 0; i < terms; ++i) {
            // k must stay a whole number, or the curve would not meet itself at x = w. Amplitudes
            // shrink as amp, amp/1.9, amp/2.8, amp/3.7, so four terms together can lift the ridge
            // up to about 2.15 times amp above the base.
            const int k = first + i * (1 + static_cast<int>(rnd.uniform() * 2));
            m_terms.push_back({static_cast<double>(k), amp / (1 + i * 0.9), rnd.range(0, 2 * M_PI)});
        }
    }
    double operator()(double x) const {
        double y = m_base;
        // Cairo's y grows downwards, so subtracting raises the ground. The sine is mapped to 0..1,
        // which for a positive amp keeps the ridge at or above the base line.
        for (const Term& t : m_terms) y -= t.amp * (0.5 + 0.5 * std::sin(2 * M_PI * t.k * x / m_w + t.phase));
        return y;
    }
    // Sharper peaks: |sin| terms.
    double peaks(double x) const {
        double y = m_base;
        // Half the angle of the smooth version is enough here: across one band the argument grows
        // by k times pi, which at most flips the sine's sign, and fabs hides that. The two edges
        // therefore still join.
        for (const Term& t : m_terms) y -= t.amp * std::pow(std::fabs(std::sin(M_PI * t.k * x / m_w + t.phase)), 1.6);
        return y;
    }

private:
    struct Term {
        double k, amp, phase;
    };
    double m_w, m_base;
    std::vector<Term> m_terms;
};

void ridgePath(cairo_t* cr, const Band& b, const Ridge& ridge, bool sharp, double bottom) {
    // One vertex about every 8 pixels; dividing by steps again puts the last one exactly on the
    // right edge even when w is no multiple of 8. The closed path is left current for the caller
    // to fill or clip.
    const int steps = static_cast<int>(b.w / 8);
    cairo_move_to(cr, 0, bottom);
    for (int i = 0; i <= steps; ++i) {
        const double x = b.w * i / steps;
        cairo_line_to(cr, x, sharp ? ridge.peaks(x) : ridge(x));
    }
    cairo_line_to(cr, b.w, bottom);
    cairo_close_path(cr);
}

void sky(cairo_t* cr, const Band& b, const Json& op) {
    const double top = num(op, "top", 0), bottom = num(op, "bottom", b.h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    const Json stops = op.value("stops", Json::array());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Rgba c = parseColor(stops[i]);
        // Stops are spread evenly, so three colours land at 0, 0.5 and 1. A single stop goes to 0,
        // which avoids dividing by zero.
        cairo_pattern_add_color_stop_rgba(p, stops.size() > 1 ? double(i) / (stops.size() - 1) : 0, c.r, c.g, c.b, c.a);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern after cairo_set_source, so only the local
    // one is dropped here.
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 0, top, b.w, bottom - top);
    cairo_fill(cr);
    if (op.contains("sun")) {
        const double sx = numAt(op["sun"], 0), sy = numAt(op["sun"], 1), sr = numAt(op["sun"], 2, 60);
        const Rgba c = color(op, "sun_color", "#fff6c8");
        // The halo reaches four sun radii and its square just covers it. The sun is painted once,
        // without copies at the sides, so it needs that much room from both band edges: 240 pixels
        // for the default radius of 60.
        radial(cr, sx, sy, sr * 4, alpha(c, 0.45), alpha(c, 0));
        cairo_rectangle(cr, sx - sr * 4, sy - sr * 4, sr * 8, sr * 8);
        cairo_fill(cr);
        circle(cr, sx, sy, sr);
        radial(cr, sx - sr * 0.3, sy - sr * 0.3, sr * 1.2, shade(c, 0.6), c);
        cairo_fill(cr);
    }
}

void clouds(cairo_t* cr, const Band& b, const Json& op) {
    Random rnd(b.seed);
    const int n = static_cast<int>(num(op, "count", 8));
    const double y0 = num(op, "top", 60), y1 = num(op, "bottom", 300), size = num(op, "size", 160);
    const Rgba c = color(op, "color", "#ffffff"), under = color(op, "shadow", "#c8d8f0");
    for (int i = 0; i < n; ++i) {
        // Cloud i stays in its own slot of w / n, which prevents bunching. With w 2048 and 8
        // clouds a slot is 256 wide, and cloud 3 is centred between 793.6 and 998.4.
        const double cx = b.w * (i + rnd.range(0.1, 0.9)) / n, cy = rnd.range(y0, y1), w = size * rnd.range(0.7, 1.4);
        const int puffs = 5 + static_cast<int>(rnd.uniform() * 3);
        std::vector<std::array<double, 3>> blobs;
        for (int k = 0; k < puffs; ++k) {
            // t is the puff's place across the cloud: five puffs give -0.4, -0.2, 0, 0.2 and 0.4.
            // The cosine lifts the middle ones most, which makes the domed top.
            const double t = (k + 0.5) / puffs - 0.5;
            blobs.push_back({t * w, -std::cos(t * M_PI) * w * 0.16 * rnd.range(0.8, 1.3), w * rnd.range(0.14, 0.22)});
        }
        // The puffs are fixed before this loop so that all three copies are identical; drawing
        // random numbers inside it would break a cloud cut by the band edge.
        for (double dx : {-b.w, 0.0, b.w}) {
            // The shadow is the same shape lowered by 5% of the cloud's width and painted first,
            // so only its lower rim shows. Filling all puffs as one path keeps the 0.8 alpha even
            // where they overlap.
            for (const auto& bl : blobs) circle(cr, cx + dx + bl[0], cy + bl[1] + w * 0.05, bl[2]);
            source(cr, alpha(under, 0.8));
            cairo_fill(cr);
            for (const auto& bl : blobs) circle(cr, cx + dx + bl[0], cy + bl[1], bl[2]);
            linear(cr, 0, cy - w * 0.3, 0, cy + w * 0.15, c, shade(c, -0.08));
            cairo_fill(cr);
        }
    }
}

// A mountain range: body gradient, a lit side and optional snow caps.
void mountains(cairo_t* cr, const Band& b, const Json& op) {
    const double base = num(op, "base", 700), amp = num(op, "height", 300);
    // Four summed terms can exceed "height": with the defaults a peak may stand up to about 646
    // pixels above the base, while the gradients below begin only 300 above it.
    const Ridge ridge(b.w, base, amp, static_cast<int>(num(op, "first", 3)), 4, b.seed);
    const Rgba body = color(op, "color", "#7d8fb8"), far = color(op, "haze", "#c9d6ee");
    ridgePath(cr, b, ridge, true, b.h);
    linear(cr, 0, base - amp, 0, base + 200, body, shade(far, -0.05));
    cairo_fill(cr);
    // Lit faces: the same ridge shifted left, clipped to the body.
    cairo_save(cr);
    // The fill consumed the first path, so it is built again for the clip. The clip trims the
    // light slabs to the mountain body and lasts until the restore further down.
    ridgePath(cr, b, ridge, true, b.h);
    cairo_clip(cr);
    const int steps = static_cast<int>(b.w / 8);
    for (int i = 0; i < steps; ++i) {
        const double x = b.w * i / steps, y = ridge.peaks(x), y2 = ridge.peaks(x + 8);
        if (y2 > y) {  // a slope going down to the right faces the light
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 8, y2);
            // Each lit step becomes a slab slanting 160 down and 40 to the left. All slabs wind
            // the same way and share one fill, so their overlaps do not get brighter.
            cairo_line_to(cr, x + 8 - 40, y2 + 160);
            cairo_line_to(cr, x - 40, y + 160);
            cairo_close_path(cr);
        }
    }
    linear(cr, 0, base - amp, 0, base, alpha(shade(body, 0.35), 0.55), alpha(shade(body, 0.35), 0));
    cairo_fill(cr);
    if (op.value("snow", false)) {
        // Caps: from the ridge down to a wavy snow line, thinning to nothing below it.
        const double line = base - amp * 0.5;
        auto lower = [&](double x) {
            const double y = ridge.peaks(x);
            // The cap is at most 0.35 amp thick, and max() keeps its lower edge from rising above
            // the ridge. With base 700 and height 300 the line is near 550: a peak at 400 has snow
            // down to 505, while a ridge at 600 returns 600, a cap of no thickness.
            return std::max(y, std::min(y + amp * 0.35, line + 14 * std::sin(x * 0.045) + 8 * std::sin(x * 0.13)));
        };
        cairo_new_path(cr);
        cairo_move_to(cr, 0, ridge.peaks(0));
        for (int i = 1; i <= steps; ++i) cairo_line_to(cr, b.w * i / steps, ridge.peaks(b.w * i / steps));
        // Walking back from right to left along the lower edge turns crest and snow line into one
        // closed strip.
        for (int i = steps; i >= 0; --i) cairo_line_to(cr, b.w * i / steps, lower(b.w * i / steps));
        cairo_close_path(cr);
        linear(cr, 0, base - amp, 0, line + 20, Rgba{1, 1, 1, 0.97}, Rgba{0.86, 0.92, 1, 0.92});
        cairo_fill(cr);
    }
    // The clip has to go before the haze, which covers the full band width and not just the
    // mountains. The haze starts at alpha 0, so its rectangle shows no upper edge.
    cairo_restore(cr);
    // Haze at the foot.
    cairo_rectangle(cr, 0, base - 60, b.w, b.h - base + 60);
    linear(cr, 0, base - 60, 0, base + 160, alpha(far, 0), alpha(far, 0.75));
    cairo_fill(cr);
}

// (x, y) is the foot of the trunk and h scales the shape, while outline widths are mostly fixed. A
// style other than "pine" or "dead" gets the round crown. No random numbers are used, so hills can
// repeat a tree at the band edges and get the same picture.
void tree(cairo_t* cr, double x, double y, double h, const std::string& style, Rgba leaf, Rgba trunk, Rgba outline) {
    if (style == "pine") {
        cairo_rectangle(cr, x - h * 0.04, y - h * 0.18, h * 0.08, h * 0.2);
        fillOutline(cr, trunk, outline, 2);
        for (int t = 0; t < 3; ++t) {
            // Tiers are painted from the bottom up, each overlapping the one below, with half
            // widths of 0.34, 0.26 and 0.18 h. The top tier's tip ends at 1.11 h, slightly above
            // the nominal height.
            const double ty = y - h * (0.15 + t * 0.27), tw = h * (0.34 - t * 0.08);
            cairo_move_to(cr, x - tw, ty);
            cairo_line_to(cr, x, ty - h * 0.42);
            cairo_line_to(cr, x + tw, ty);
            cairo_close_path(cr);
            linear(cr, x - tw, 0, x + tw, 0, shade(leaf, 0.15), shade(leaf, -0.3));
            cairo_fill_preserve(cr);
            strokeWith(cr, outline, 2.5);
        }
        return;
    }
    if (style == "dead") {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h * 0.7);
        cairo_move_to(cr, x, y - h * 0.45);
        cairo_line_to(cr, x - h * 0.22, y - h * 0.7);
        cairo_move_to(cr, x, y - h * 0.55);
        cairo_line_to(cr, x + h * 0.2, y - h * 0.8);
        strokeWith(cr, outline, h * 0.07 + 2);
        // The strokes above used up the path, so the branches are traced again. This pass is 2
        // units thinner and leaves a 1 unit outline on either side.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - h * 0.7);
        cairo_move_to(cr, x, y - h * 0.45);
        cairo_line_to(cr, x - h * 0.22, y - h * 0.7);
        cairo_move_to(cr, x, y - h * 0.55);
        cairo_line_to(cr, x + h * 0.2, y - h * 0.8);
        strokeWith(cr, trunk, h * 0.07);
        return;
    }
    cairo_rectangle(cr, x - h * 0.05, y - h * 0.45, h * 0.1, h * 0.46);
    fillOutline(cr, trunk, outline, 2);
    const double blobs[][3] = {{0, -0.58, 0.26}, {-0.18, -0.7, 0.2}, {0.18, -0.72, 0.2}, {0, -0.86, 0.2}};
    // Outline discs, 2.5 larger, go down before the leaf discs. Only the outer silhouette keeps a
    // dark edge, with no lines where the crown's parts meet.
    for (const auto& bl : blobs) circle(cr, x + bl[0] * h, y + bl[1] * h, bl[2] * h + 2.5);
    source(cr, outline);
    cairo_fill(cr);
    for (const auto& bl : blobs) circle(cr, x + bl[0] * h, y + bl[1] * h, bl[2] * h);
    radial(cr, x - h * 0.12, y - h * 0.85, h * 0.7, shade(leaf, 0.3), shade(leaf, -0.3));
    cairo_fill(cr);
}

// Rolling hills with a rim light and, optionally, trees along the crest.
void hills(cairo_t* cr, const Band& b, const Json& op) {
    const double base = num(op, "base", 900), amp = num(op, "height", 140);
    const Ridge ridge(b.w, base, amp, static_cast<int>(num(op, "first", 2)), 3, b.seed);
    const Rgba c = color(op, "color", "#4f9a48"), outline = color(op, "outline", "#1f3a1a");
    const std::string trees = op.value("trees", std::string());
    // This generator serves the trees first and the dots afterwards, so changing the tree count
    // also moves the dots.
    Random rnd(b.seed + 7);
    if (!trees.empty()) {
        const int n = static_cast<int>(num(op, "tree_count", 24));
        const Rgba leaf = color(op, "leaf", "#2f7a2c"), trunk = color(op, "trunk", "#6b4420");
        for (int i = 0; i < n; ++i) {
            const double x = b.w * (i + rnd.range(0, 1)) / n, h = num(op, "tree_size", 150) * rnd.range(0.7, 1.2);
            // Trees are painted before the hill and sunk 20 below the crest, so the hill body
            // hides their feet.
            for (double dx : {-b.w, 0.0, b.w}) tree(cr, x + dx, ridge(x) + 20, h, trees, leaf, trunk, outline);
        }
    }
    ridgePath(cr, b, ridge, false, b.h);
    linear(cr, 0, base - amp, 0, base + 260, shade(c, 0.12), shade(c, -0.35));
    cairo_fill(cr);
    const int steps = static_cast<int>(b.w / 8);
    cairo_move_to(cr, 0, ridge(0));
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, b.w * i / steps, ridge(b.w * i / steps));
    // Stroking clears the current path, so the crest is copied for the second stroke. The copy
    // belongs to this function and must be destroyed.
    cairo_path_t* crest = cairo_copy_path(cr);
    strokeWith(cr, outline, 4);
    cairo_append_path(cr, crest);
    cairo_path_destroy(crest);
    cairo_translate(cr, 0, 4);
    strokeWith(cr, alpha(shade(c, 0.45), 0.9), 3);
    cairo_translate(cr, 0, -4);
    // Tufts and stones on the slope.
    const Rgba dot = color(op, "dots", "#3a7a34");
    for (int i = 0; i < static_cast<int>(num(op, "dot_count", 60)); ++i) {
        const double x = rnd.range(0, b.w), y = ridge(x) + rnd.range(30, 220);
        for (double dx : {-b.w, 0.0, b.w}) {
            ellipse(cr, x + dx, y, rnd.range(6, 14), rnd.range(3, 6));
            source(cr, alpha(dot, 0.7));
            cairo_fill(cr);
        }
    }
}

// A volcano cone with a glowing crater and lava streaks, then a smoke column.
void volcano(cairo_t* cr, const Band& b, const Json& op) {
    const double cx = num(op, "x", b.w / 2), base = num(op, "base", 760), h = num(op, "height", 420);
    // "width" is used as the half width: 520 gives a foot 1040 wide, and a crater 0.12 of that to
    // each side, about 125 across.
    const double r = num(op, "width", 520);
    const Rgba body = color(op, "color", "#4a3a40"), lava = color(op, "lava", "#ff7a1a");
    for (double dx : {-b.w, 0.0, b.w}) {
        const double x = cx + dx;
        cairo_move_to(cr, x - r, base);
        cairo_curve_to(cr, x - r * 0.5, base - h * 0.5, x - r * 0.2, base - h, x - r * 0.12, base - h);
        cairo_line_to(cr, x + r * 0.12, base - h);
        cairo_curve_to(cr, x + r * 0.2, base - h, x + r * 0.5, base - h * 0.5, x + r, base);
        cairo_close_path(cr);
        linear(cr, x - r, 0, x + r, 0, shade(body, 0.15), shade(body, -0.35));
        cairo_fill(cr);
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, x + i * r * 0.06, base - h + 4);
            cairo_curve_to(cr, x + i * r * 0.14, base - h * 0.6, x + i * r * 0.3, base - h * 0.35, x + i * r * 0.42, base - h * 0.05);
            strokeWith(cr, alpha(lava, 0.85), 7 - std::abs(i) * 2);
        }
        radial(cr, x, base - h, r * 0.4, alpha(shade(lava, 0.4), 0.9), alpha(lava, 0));
        cairo_rectangle(cr, x - r * 0.4, base - h - r * 0.4, r * 0.8, r * 0.8);
        cairo_fill(cr);
        // The generator is created anew for each copy, so all three get the same puff sizes and
        // the smoke continues across the band edge.
        Random rnd(b.seed + 3);
        for (int i = 0; i < 9; ++i) {
            const double t = i / 8.0;
            // The column drifts right and widens as it rises. Halfway, at t = 0.5, a puff sits
            // about 96 to the right and 250 above the crater, with a radius of 85 give or take 10.
            circle(cr, x + std::sin(t * 4) * 40 + t * 120, base - h - 40 - t * 420, 50 + t * 70 + rnd.range(-10, 10));
        }
        source(cr, alpha(color(op, "smoke", "#5a4a50"), 0.55));
        cairo_fill(cr);
    }
}

// Embers, stars or snowflakes scattered over a region.
void specks(cairo_t* cr, const Band& b, const Json& op) {
    Random rnd(b.seed + 11);
    const double y0 = num(op, "top", 0), y1 = num(op, "bottom", b.h), size = num(op, "size", 3);
    const Rgba c = color(op, "color", "#ffffff");
    for (int i = 0; i < static_cast<int>(num(op, "count", 80)); ++i) {
        // Position and size are drawn once, outside the copy loop, so a speck cut by one edge is
        // completed at the other.
        const double x = rnd.range(0, b.w), y = rnd.range(y0, y1), r = size * rnd.range(0.5, 1.2);
        for (double dx : {-b.w, 0.0, b.w}) {
            radial(cr, x + dx, y, r * 2.5, alpha(c, 0.9), alpha(c, 0));
            circle(cr, x + dx, y, r * 2.5);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Paints one layer per call, so a full background is a series of calls from back to front. The
// save and restore pair keeps a painter's source, clip and transform from reaching the next
// drawing; an unknown kind is logged and paints nothing.
void drawScenery(cairo_t* cr, const Json& op) {
    const Band b{num(op, "w", 2048), num(op, "h", 1024), static_cast<std::uint32_t>(num(op, "seed", 1))};
    const std::string kind = op.value("kind", std::string());
    cairo_save(cr);
    if (kind == "sky") sky(cr, b, op);
    else if (kind == "clouds") clouds(cr, b, op);
    else if (kind == "mountains") mountains(cr, b, op);
    else if (kind == "hills") hills(cr, b, op);
    else if (kind == "volcano") volcano(cr, b, op);
    else if (kind == "specks") specks(cr, b, op);
    else pf::log("Error assetgen: scenery has no kind \"%s\"", kind.c_str());
    cairo_restore(cr);
}

}  // namespace assetgen
