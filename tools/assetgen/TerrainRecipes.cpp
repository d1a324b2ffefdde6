// Map tiles: one 54-unit cell each, drawn from a zone palette. Surfaces that
// continue into the next cell (soil, bricks, water) repeat every cell, so a
// row of tiles reads as one stretch of ground.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// Many shapes below use literal coordinates that assume 54, such as the 27-unit bricks, so
// changing this alone would not resize the tiles.
constexpr double S = 54;          // the cell
constexpr double kSurface = 5;    // where the walkable surface is drawn, from the cell top
// This is the mean depth; the wave in surfaceBand varies it by up to 4 either way.
constexpr double kBand = 15;      // depth of the grass / snow / ash band

struct Palette {
    Rgba top, topDark, soil, soilDark, stone, wood, ice, water, spike, accent, leaf, outline;
    std::string theme;  // "meadow", "snow" or "volcano": small touches differ
};

// The theme string is not checked. A name other than the three known ones gets ember cracks in
// surfaceBand, but ordinary water and no snow caps, because each painter compares the name for
// itself.
Palette readPalette(const Json& op) {
    Palette p;
    p.top = color(op, "top", "#5cc23a");
    p.topDark = color(op, "top_dark", "#2f7d22");
    p.soil = color(op, "soil", "#a8673a");
    p.soilDark = color(op, "soil_dark", "#6e3f22");
    p.stone = color(op, "stone", "#9aa4ad");
    p.wood = color(op, "wood", "#b9773d");
    p.ice = color(op, "ice", "#bfeeff");
    p.water = color(op, "water", "#3aa0e8");
    p.spike = color(op, "spike", "#d8dde3");
    p.accent = color(op, "accent", "#ff5d8f");
    p.leaf = color(op, "leaf", "#3f9b3a");
    p.outline = color(op, "outline", "#2a1a0e");
    p.theme = op.value("theme", std::string("meadow"));
    return p;
}

// Soil with pebbles, kept off the cell edges so that neighbours join cleanly.
void soil(cairo_t* cr, Rgba base, double top, std::uint32_t seed) {
    // The fill spans the full cell width and runs to the bottom, so callers that need another
    // outline set a clip first.
    cairo_rectangle(cr, 0, top, S, S - top);
    linear(cr, 0, top, 0, S, shade(base, 0.08), shade(base, -0.12));
    cairo_fill(cr);
    Random rnd(seed);
    for (int i = 0; i < 8; ++i) {
        // The limits shrink by r so that larger pebbles keep further from the edges: with r = 3.4,
        // x lies between 7.4 and 46.6. r must be drawn first because both other ranges depend on
        // it, and any extra random call here would change all later pebbles.
        const double r = rnd.range(1.4, 3.4), x = rnd.range(4 + r, S - 4 - r), y = rnd.range(top + 4 + r, S - 2 - r);
        const Rgba c = rnd.uniform() < 0.5 ? shade(base, -0.28) : shade(base, 0.18);
        ellipse(cr, x, y, r * 1.3, r, 10);
        source(cr, c);
        cairo_fill(cr);
        // The highlight is placed and sized in shares of r, up and to the left, so the light seems
        // to come from the same side on every pebble.
        ellipse(cr, x - r * 0.3, y - r * 0.35, r * 0.5, r * 0.3);
        source(cr, alpha(shade(base, 0.45), 0.6));
        cairo_fill(cr);
    }
}

// The walkable band along y = f(x): its colour, a lit top rim and a dark
// wavy underside with drips, then blades or snow lumps on the rim.
template <typename F>
void surfaceBand(cairo_t* cr, const Palette& p, F f, double x0, double x1, std::uint32_t seed) {
    // Across a full cell this gives a point every 2 units, fine enough for the wave to look
    // curved.
    const int steps = 27;
    // Gives the band's depth at x, from 11 to 19 units. Both sines complete whole turns over one
    // cell, 2 and 3, so the depth at x = 0 equals that at x = 54 (about 16.3). It uses x itself
    // and not the distance from x0, so shortened bands on cliff tiles still meet their neighbours.
    auto wave = [&](double x) { return kBand + 2.5 * std::sin(x / S * 2 * M_PI * 2) + 1.5 * std::sin(x / S * 2 * M_PI * 3 + 1); };
    cairo_move_to(cr, x0, f(x0));
    for (int i = 1; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, f(x));
    }
    // The underside is traced from right to left so that the outline goes round the band; running
    // left to right again would make it cross itself.
    for (int i = steps; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, f(x) + wave(x));
    }
    cairo_close_path(cr);
    cairo_path_t* band = cairo_copy_path(cr);
    linear(cr, 0, f(x0) - 2, 0, f(x0) + kBand + 4, shade(p.top, 0.15), shade(p.top, -0.12));
    // cairo_fill clears the current path, so the shadow and rim lines below each trace their own.
    cairo_fill(cr);
    // Underside shadow line.
    cairo_move_to(cr, x0, f(x0) + wave(x0));
    for (int i = 1; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, f(x) + wave(x));
    }
    strokeWith(cr, p.topDark, 2.4);
    // Lit rim.
    cairo_move_to(cr, x0, f(x0) + 1.2);
    for (int i = 1; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, f(x) + 1.2);
    }
    // The line's centre is 1.2 below the surface and half its width is 0.8, so the rim covers 0.4
    // to 2 units down and stays inside the band.
    strokeWith(cr, alpha(shade(p.top, 0.55), 0.9), 1.6);
    cairo_path_destroy(band);
    Random rnd(seed);
    if (p.theme == "meadow") {
        // Grass blades leaning a little, dark then light.
        for (int i = 0; i < 11; ++i) {
            // Each blade has its own eleventh of the width and moves only within it, which avoids
            // bare patches and clumps. For i = 3 on a full cell, x falls between about 15.2 and
            // 19.1.
            const double x = x0 + (x1 - x0) * (i + rnd.range(0.1, 0.9)) / 11, y = f(x) + 0.5;
            const double h = rnd.range(3.5, 6), lean = rnd.range(-1.5, 1.5);
            // The foot reaches 2 units below y so that it sinks into the band and shows no gap
            // under the blade.
            cairo_move_to(cr, x - 1.6, y + 2);
            cairo_line_to(cr, x + lean, y - h);
            cairo_line_to(cr, x + 1.6, y + 2);
            cairo_close_path(cr);
            source(cr, i % 2 ? shade(p.top, 0.25) : shade(p.top, -0.15));
            cairo_fill(cr);
        }
    } else if (p.theme == "snow") {
        // Snow lumps and glints.
        for (int i = 0; i < 5; ++i) {
            // The same slot scheme as for the grass, with five slots and a wider margin between
            // lumps.
            const double x = x0 + (x1 - x0) * (i + rnd.range(0.2, 0.8)) / 5;
            ellipse(cr, x, f(x) + 1, rnd.range(4, 7), rnd.range(2, 3));
            source(cr, shade(p.top, 0.4));
            cairo_fill(cr);
        }
        for (int i = 0; i < 3; ++i) {
            const double x = x0 + (x1 - x0) * rnd.uniform();
            // A depth of 4 to 10 keeps the glint's centre above the shallowest underside, which is
            // 11 units down.
            circle(cr, x, f(x) + rnd.range(4, 10), 0.9);
            source(cr, Rgba{1, 1, 1, 0.9});
            cairo_fill(cr);
        }
    } else {
        // Ember cracks in the ash.
        for (int i = 0; i < 3; ++i) {
            // Reached for every theme that is neither meadow nor snow, not just for volcano.
            const double x = x0 + (x1 - x0) * rnd.uniform(), y = f(x) + rnd.range(5, 11);
            cairo_move_to(cr, x - 3, y);
            cairo_line_to(cr, x, y + rnd.range(-2, 2));
            cairo_line_to(cr, x + 4, y + rnd.range(-1, 2));
            strokeWith(cr, alpha(p.accent, 0.9), 1.3);
        }
    }
}

void flatTop(cairo_t* cr, const Palette& p, std::uint32_t seed) {
    // Soil begins at 11 and the band covers from 5 to at least 16, so the straight soil edge is
    // hidden. The soil must therefore be drawn first. The band gets a different seed so that its
    // details don't follow the pebbles' random sequence.
    soil(cr, p.soil, kSurface + 6, seed);
    surfaceBand(cr, p, [](double) { return kSurface; }, 0, S, seed + 1);
}

// A cliff edge on one side: side = -1 left, +1 right. `withTop` adds the
// rounded band corner.
void edge(cairo_t* cr, const Palette& p, int side, bool withTop, std::uint32_t seed) {
    // The face stands 7 units inside the cell, at x = 7 or x = 47, and the strip beyond it stays
    // free of soil.
    const double ex = side < 0 ? 7 : S - 7;  // the cliff face
    cairo_save(cr);
    if (side < 0) cairo_rectangle(cr, ex, 0, S - ex, S);
    else cairo_rectangle(cr, 0, 0, ex, S);
    // soil fills the full width, so this clip is what cuts it at the face. It is lifted by the
    // restore below, before the band is drawn, because the band has to overhang the face.
    cairo_clip(cr);
    soil(cr, p.soil, withTop ? kSurface + 6 : 0, seed);
    // Shade toward the face.
    if (side < 0) linear(cr, ex, 0, ex + 12, 0, alpha(p.soilDark, 0.55), alpha(p.soilDark, 0));
    else linear(cr, ex - 12, 0, ex, 0, alpha(p.soilDark, 0), alpha(p.soilDark, 0.55));
    // Paints the whole clipped area, but the shade has faded to nothing 12 units in from the face,
    // so the far side still matches a plain soil tile.
    cairo_paint(cr);
    cairo_restore(cr);
    // With a top, the line starts at 13, under the band corner that is drawn over it later.
    // Without one it runs from the cell's upper edge, so stacked cliff tiles form one unbroken
    // line.
    cairo_move_to(cr, ex, withTop ? kSurface + 8 : 0);
    cairo_line_to(cr, ex, S);
    strokeWith(cr, p.outline, 2.6);
    if (withTop) {
        // The band covers 4 to 54 on a left edge and 0 to 50 on a right edge: it passes the face
        // by 3 units and reaches the cell border on the land side.
        const double a = side < 0 ? ex - 3 : 0, b = side < 0 ? S : ex + 3;
        surfaceBand(cr, p, [&](double x) {
            const double d = side < 0 ? x - a : b - x;  // distance from the corner
            // Lowers the surface over the last 5 units to round the corner. At the tip (d = 0) it
            // is 6 lower, at 11; from d = 5 inward it is the usual 5, level with the neighbouring
            // tile.
            return kSurface + std::max(0.0, 5 - d) * 1.2;
        }, a, b, seed + 3);
        // The band curls over the face.
        ellipse(cr, side < 0 ? ex + 1 : ex - 1, kSurface + 9, 4.5, 8);
        source(cr, p.top);
        // Preserving the path lets the same ellipse take its outline next; a plain fill would
        // leave nothing to stroke.
        cairo_fill_preserve(cr);
        strokeWith(cr, p.topDark, 1.6);
    }
}

void underside(cairo_t* cr, const Palette& p, std::uint32_t seed) {
    // The soil stops at 45, leaving 9 units for the hanging shapes. They are at most 8 long, so
    // their tips end by 53.
    const double by = S - 9;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, S, by);
    // Cuts the soil and its shading off at the lower edge. The restore has to come before the
    // spikes below, which lie wholly outside this clip.
    cairo_clip(cr);
    soil(cr, p.soil, 0, seed);
    linear(cr, 0, by - 14, 0, by, alpha(p.soilDark, 0), alpha(p.soilDark, 0.6));
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 0, by);
    cairo_line_to(cr, S, by);
    strokeWith(cr, p.outline, 2.6);
    Random rnd(seed);
    for (int i = 0; i < 3; ++i) {  // roots or icicles under the overhang
        // The centres are 8, 25 and 42, each shifted by up to 3. With the half width of 2 the
        // shapes stay between 3 and 47, so none is cut at a cell side.
        const double x = 8 + i * 17 + rnd.range(-3, 3), len = rnd.range(4, 8);
        cairo_move_to(cr, x - 2, by);
        cairo_line_to(cr, x, by + len);
        cairo_line_to(cr, x + 2, by);
        cairo_close_path(cr);
        fillOutline(cr, p.theme == "snow" ? p.ice : p.soilDark, p.outline, 1.2);
    }
}

void bricks(cairo_t* cr, const Palette& p, bool cracked, std::uint32_t seed) {
    const Rgba mortar = shade(p.stone, -0.55);
    // Mortar covers the whole cell first; the joints are simply what the bricks leave uncovered.
    cairo_rectangle(cr, 0, 0, S, S);
    source(cr, mortar);
    cairo_fill(cr);
    Random rnd(seed);
    for (int row = 0; row < 2; ++row) {
        // Two rows of 27 fill the cell, and the lower one is shifted by half a brick.
        const double y = row * 27, shift = row ? 13.5 : 0;
        // Starting at -1 gives the shifted row its left half brick at -13.5; its last brick at
        // 40.5 runs off the right side, so the joints line up with the next cell. In the upper
        // row, i = -1 lies outside the cell but still uses up a random number, so changing the
        // loop limits also changes the later brick shades.
        for (int i = -1; i < 3; ++i) {
            const double x = shift + i * 27;
            const Rgba c = shade(p.stone, rnd.range(-0.12, 0.1));
            // A 24-unit brick in a 27-unit slot leaves 1.5 on each side. Neighbours thus share a
            // 3-unit joint, and the half joints at the cell edges complete each other across
            // tiles.
            roundedRect(cr, x + 1.5, y + 1.5, 24, 24, 3);
            linear(cr, 0, y, 0, y + 27, shade(c, 0.18), shade(c, -0.15));
            cairo_fill(cr);
            // Traces the left side and then the top in one open line, so those two sides look lit.
            cairo_move_to(cr, x + 3, y + 24);
            cairo_line_to(cr, x + 3, y + 3);
            cairo_line_to(cr, x + 24, y + 3);
            strokeWith(cr, alpha(shade(c, 0.5), 0.8), 1.4);
        }
    }
    if (cracked) {
        cairo_move_to(cr, 14, 2);
        cairo_line_to(cr, 21, 14);
        cairo_line_to(cr, 17, 22);
        cairo_line_to(cr, 28, 33);
        cairo_line_to(cr, 26, 44);
        cairo_line_to(cr, 35, 52);
        strokeWith(cr, shade(p.stone, -0.7), 1.8);
        // The side branch starts on the second point of the main crack, so moving that point means
        // moving this one too.
        cairo_move_to(cr, 21, 14);
        cairo_line_to(cr, 31, 16);
        strokeWith(cr, shade(p.stone, -0.7), 1.3);
    }
}

// Slopes: `y0` and `y1` are the surface heights at the cell's left and right.
void slope(cairo_t* cr, const Palette& p, double y0, double y1, std::uint32_t seed) {
    // The named slope parts are pairs: slope_up_lower runs from 52 to 32 and slope_up_upper from
    // 32 to 5, so they meet when placed side by side. Halfway along the first, the surface is at
    // 42.
    auto f = [&](double x) { return y0 + (y1 - y0) * x / S; };
    cairo_save(cr);
    // The clip follows the slope 4 units below the surface, giving the flat soil rectangle a
    // slanted top. The band is at least 11 deep and hides that cut, so it has to be drawn after
    // the clip is lifted.
    cairo_move_to(cr, 0, f(0) + 4);
    cairo_line_to(cr, S, f(S) + 4);
    cairo_line_to(cr, S, S);
    cairo_line_to(cr, 0, S);
    cairo_close_path(cr);
    cairo_clip(cr);
    soil(cr, p.soil, 0, seed);
    cairo_restore(cr);
    surfaceBand(cr, p, f, 0, S, seed + 1);
}

// A ledge plank: ends = -1 left end, 0 middle, +1 right end.
void plank(cairo_t* cr, const Palette& p, int end, bool icy, std::uint32_t seed) {
    const double top = kSurface - 1, h = 14;
    // An outer end stops 4 units short of the cell side, while any other end runs 2 units past it.
    // That puts the outline of a joining end outside the cell, so adjoining planks show no dark
    // line between them.
    const double x0 = end < 0 ? 4 : -2, x1 = end > 0 ? S - 4 : S + 2;
    const Rgba base = icy ? p.ice : p.wood;
    // The drop shadow is the plank's own shape moved down 3 units. It goes first so that just its
    // lower strip remains visible.
    roundedRect(cr, x0, top + 3, x1 - x0, h, end == 0 ? 0 : 5);
    source(cr, alpha(Rgba{0, 0, 0, 1}, 0.25));
    cairo_fill(cr);
    roundedRect(cr, x0, top, x1 - x0, h, end == 0 ? 0 : 5);
    linear(cr, 0, top, 0, top + h, shade(base, icy ? 0.4 : 0.25), shade(base, icy ? -0.15 : -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, icy ? shade(base, -0.55) : p.outline, 2.2);
    if (icy) {
        cairo_move_to(cr, x0 + 4, top + 3.5);
        cairo_line_to(cr, x1 - 4, top + 3.5);
        strokeWith(cr, Rgba{1, 1, 1, 0.85}, 1.6);
        Random rnd(seed);
        for (int i = 0; i < 3; ++i) {  // icicles
            // Places icicles near both ends and in the middle: a middle piece spans -2 to 56,
            // which gives 6, 27 and 48 before the shift of up to 2.
            const double x = x0 + 8 + i * (x1 - x0 - 16) / 2 + rnd.range(-2, 2), len = rnd.range(6, 12);
            // The root starts 1 unit inside the plank, so the icicle overlaps it and no gap shows.
            cairo_move_to(cr, x - 3, top + h - 1);
            cairo_line_to(cr, x, top + h + len);
            cairo_line_to(cr, x + 3, top + h - 1);
            cairo_close_path(cr);
            linear(cr, 0, top + h, 0, top + h + len, shade(base, 0.3), alpha(base, 0.6));
            cairo_fill_preserve(cr);
            strokeWith(cr, shade(base, -0.45), 1);
        }
        // Ice pieces end here; the grain, nails and brackets that follow are for wood.
        return;
    }
    // Grain, a seam and nails; a bracket under each end.
    cairo_move_to(cr, x0 + 3, top + h / 2);
    cairo_line_to(cr, x1 - 3, top + h / 2);
    strokeWith(cr, alpha(shade(base, -0.35), 0.6), 1);
    for (double nx : {x0 + 7.0, x1 - 7.0}) {
        // A middle piece keeps just its left nail, at 5, while an end piece gets both, such as 11
        // and 49 on a left end. The exact comparison works because nx was computed from the same
        // expression.
        if ((nx < 0 || nx > S) || (end == 0 && nx != x0 + 7.0)) continue;
        circle(cr, nx, top + 4, 1.4);
        source(cr, shade(p.spike, -0.3));
        cairo_fill(cr);
    }
    if (end != 0) {
        // The bracket leans inward from the outer end: on a left piece it goes from (10, 18) to
        // (18, 28), and on a right piece it is the mirror image, from (44, 18) to (36, 28).
        const double bx = end < 0 ? x0 + 6 : x1 - 6;
        cairo_move_to(cr, bx, top + h);
        cairo_line_to(cr, bx + (end < 0 ? 8 : -8), top + h + 10);
        // The same line is drawn wide and dark, then narrower in wood colour, which leaves a
        // 1-unit outline along each side.
        strokeWith(cr, p.outline, 4.5);
        cairo_move_to(cr, bx, top + h);
        cairo_line_to(cr, bx + (end < 0 ? 8 : -8), top + h + 10);
        strokeWith(cr, shade(base, -0.1), 2.5);
    }
}

void spikes(cairo_t* cr, const Palette& p, bool down) {
    // The block the spikes stand on.
    const double baseY = down ? 0 : 26, baseH = 28;
    cairo_save(cr);
    // bricks paints the whole cell, so the clip keeps just the block: 26 to 54 for floor spikes, 0
    // to 28 for ceiling spikes.
    cairo_rectangle(cr, 0, baseY, S, baseH);
    cairo_clip(cr);
    // The fixed seed gives all spike tiles of one palette the same brick shades, whatever seed the
    // map entry carries.
    bricks(cr, p, false, 77);
    cairo_restore(cr);
    cairo_move_to(cr, 0, down ? baseY + baseH : baseY);
    cairo_line_to(cr, S, down ? baseY + baseH : baseY);
    strokeWith(cr, p.outline, 2);
    for (int i = 0; i < 4; ++i) {
        // Four spikes 13.5 apart fill 54 exactly, with half a gap at each side, so the spacing
        // carries on into the next cell.
        const double x = 6.75 + i * 13.5;
        // The root lies 1 unit inside the block, so the spike bases overlap its edge line. It
        // works out at 27 both ways up; the tips end at 2 or at 53.
        const double root = down ? baseY + baseH - 1 : baseY + 1, tip = down ? S - 1 : 2;
        cairo_move_to(cr, x - 6, root);
        cairo_line_to(cr, x, tip);
        cairo_line_to(cr, x + 6, root);
        cairo_close_path(cr);
        linear(cr, x - 6, 0, x + 6, 0, shade(p.spike, 0.45), shade(p.spike, -0.35));
        cairo_fill_preserve(cr);
        strokeWith(cr, shade(p.spike, -0.75), 1.4);
    }
}

void water(cairo_t* cr, const Palette& p, bool surface, std::uint32_t seed) {
    // The theme changes shading, opacity and details, but the base colour still comes from
    // p.water, so a volcano palette has to supply a lava colour there.
    const bool lava = p.theme == "volcano";
    const double top = surface ? 10 : 0;
    cairo_move_to(cr, 0, top);
    if (surface)
        for (int i = 1; i <= 27; ++i) {
            // Two full waves fit into the cell, so the line is at `top` on both sides and joins
            // the next tile. It swings between 7.8 and 12.2.
            const double x = S * i / 27;
            cairo_line_to(cr, x, top + 2.2 * std::sin(x / S * 4 * M_PI));
        }
    else
        cairo_line_to(cr, S, 0);
    cairo_line_to(cr, S, S);
    cairo_line_to(cr, 0, S);
    cairo_close_path(cr);
    // On a surface tile the gradient ends 20 units below the cell, so at the bottom edge it is
    // about 69 percent of the way to the dark colour. Lava is opaque; water lets some of the
    // background through.
    linear(cr, 0, top, 0, S + (surface ? 20 : 0), alpha(shade(p.water, lava ? 0.25 : 0.1), lava ? 1 : 0.88),
           alpha(shade(p.water, lava ? -0.35 : -0.35), lava ? 1 : 0.95));
    cairo_fill(cr);
    Random rnd(seed);
    if (surface) {
        // Traces the wave again as an open line. Stroking the filled shape instead would also draw
        // lines down the cell sides and show a grid across the water.
        cairo_move_to(cr, 0, top);
        for (int i = 1; i <= 27; ++i) {
            const double x = S * i / 27;
            cairo_line_to(cr, x, top + 2.2 * std::sin(x / S * 4 * M_PI));
        }
        strokeWith(cr, alpha(shade(p.water, 0.7), 0.95), 2);
    }
    for (int i = 0; i < 4; ++i) {  // glints or bubbles
        // Starting 6 below `top` keeps the marks under the lowest wave trough, which is 2.2 below
        // it.
        const double x = rnd.range(4, S - 8), y = rnd.range(top + 6, S - 4);
        if (lava) {
            circle(cr, x, y, rnd.range(1.5, 3));
            source(cr, alpha(shade(p.accent, 0.4), 0.8));
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + rnd.range(5, 9), y);
            strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.45), 1.3);
        }
    }
}

void crystal(cairo_t* cr, const Palette& p) {
    const Rgba c = p.theme == "volcano" ? p.accent : p.ice;
    // The tall middle shard comes first, so the two side shards are drawn in front of it.
    const double shards[][4] = {{27, 50, 8, 34}, {16, 50, 6, 22}, {38, 50, 6, 26}};  // x, base, half width, height
    for (const auto& s : shards) {
        cairo_move_to(cr, s[0] - s[2], s[1]);
        // The shoulders sit at 80 percent of the half width and 75 percent of the height. For the
        // middle shard that is x = 27 ± 6.4 at y = 24.5, below a tip at 16.
        cairo_line_to(cr, s[0] - s[2] * 0.8, s[1] - s[3] * 0.75);
        cairo_line_to(cr, s[0], s[1] - s[3]);
        cairo_line_to(cr, s[0] + s[2] * 0.8, s[1] - s[3] * 0.75);
        cairo_line_to(cr, s[0] + s[2], s[1]);
        cairo_close_path(cr);
        linear(cr, s[0] - s[2], 0, s[0] + s[2], 0, shade(c, 0.55), shade(c, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, shade(c, -0.65), 1.5);
        cairo_move_to(cr, s[0], s[1] - s[3] + 3);
        cairo_line_to(cr, s[0] - s[2] * 0.3, s[1] - 3);
        strokeWith(cr, Rgba{1, 1, 1, 0.7}, 1.2);
    }
    // Drawn last so that the mound covers the flat shard bases at y = 50.
    ellipse(cr, 27, 51, 22, 3);
    source(cr, alpha(shade(p.soilDark, -0.3), 0.6));
    cairo_fill(cr);
}

void bush(cairo_t* cr, const Palette& p) {
    const bool snow = p.theme == "snow";
    const double blobs[][3] = {{15, 40, 12}, {39, 40, 12}, {27, 32, 15}, {27, 44, 12}};
    // Slightly larger circles are filled dark first, then the leaf circles go on top. This
    // outlines the bush as a whole; stroking each circle would leave lines where they overlap.
    for (const auto& b : blobs) circle(cr, b[0], b[1], b[2] + 1.6);
    source(cr, p.outline);
    cairo_fill(cr);
    for (const auto& b : blobs) circle(cr, b[0], b[1], b[2]);
    // One gradient covers all the circles in the path, so the light falls across the bush as a
    // single mass.
    radial(cr, 22, 26, 30, shade(p.leaf, 0.35), shade(p.leaf, -0.3));
    cairo_fill(cr);
    if (snow) {
        ellipse(cr, 27, 20, 12, 5);
        ellipse(cr, 14, 30, 8, 4);
        source(cr, Rgba{0.97, 0.99, 1, 1});
        cairo_fill(cr);
    } else {
        // The first entry names the pair type; without it the compiler could not deduce a type for
        // the braced list.
        for (const auto& d : {std::pair{19.0, 34.0}, {33.0, 29.0}, {38.0, 42.0}}) {
            circle(cr, d.first, d.second, 2.2);
            source(cr, p.accent);
            cairo_fill(cr);
        }
    }
}

void flowers(cairo_t* cr, const Palette& p) {
    const double xs[] = {12, 28, 42};
    for (int i = 0; i < 3; ++i) {
        // Gives flower heads at 30, 36 and 30, so the middle one stands lower.
        const double x = xs[i], top = 30 + (i % 2) * 6;
        cairo_move_to(cr, x, S);
        cairo_curve_to(cr, x - 2, 46, x + 2, 40, x, top);
        strokeWith(cr, shade(p.leaf, -0.2), 2);
        ellipse(cr, x + 4, 44, 4, 2, -30);
        source(cr, p.leaf);
        cairo_fill(cr);
        const Rgba petal = i == 1 ? Rgba{1, 0.85, 0.3, 1} : p.accent;
        for (int k = 0; k < 5; ++k) {
            // Five petals, 72 degrees apart and 4 units from the centre, are gathered in one path
            // and coloured together after the loop.
            const double a = k * 2 * M_PI / 5;
            circle(cr, x + 4 * std::cos(a), top + 4 * std::sin(a), 3);
        }
        fillOutline(cr, petal, shade(petal, -0.6), 1);
        // The centre goes on last to hide where the petal outlines meet.
        circle(cr, x, top, 2.2);
        source(cr, Rgba{1, 0.95, 0.6, 1});
        cairo_fill(cr);
    }
}

void rock(cairo_t* cr, const Palette& p) {
    // The base is at 52, so half of the 2.2-wide outline still fits above the cell's lower edge.
    cairo_move_to(cr, 6, S - 2);
    cairo_curve_to(cr, 4, 34, 18, 22, 30, 24);
    cairo_curve_to(cr, 44, 24, 52, 38, 49, S - 2);
    cairo_close_path(cr);
    radial(cr, 22, 28, 34, shade(p.stone, 0.35), shade(p.stone, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, p.outline, 2.2);
    cairo_move_to(cr, 18, 30);
    cairo_curve_to(cr, 22, 27, 28, 27, 32, 28);
    strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.5), 1.6);
    if (p.theme == "snow") {
        ellipse(cr, 28, 26, 14, 4);
        source(cr, Rgba{0.97, 0.99, 1, 1});
        cairo_fill(cr);
    }
}

void sign(cairo_t* cr, const Palette& p) {
    // The post starts at 24 and the board reaches down to 30; drawing the board second hides the
    // top of the post.
    roundedRect(cr, 24, 24, 6, 30, 1);
    fillOutline(cr, shade(p.wood, -0.2), p.outline, 1.8);
    cairo_move_to(cr, 6, 10);
    cairo_line_to(cr, 38, 10);
    cairo_line_to(cr, 50, 20);
    cairo_line_to(cr, 38, 30);
    cairo_line_to(cr, 6, 30);
    cairo_close_path(cr);
    linear(cr, 0, 10, 0, 30, shade(p.wood, 0.25), shade(p.wood, -0.2));
    cairo_fill_preserve(cr);
    strokeWith(cr, p.outline, 2);
    cairo_move_to(cr, 13, 20);
    cairo_line_to(cr, 33, 20);
    // Starting a new subpath lets the arrow's shaft and head share one stroke of the same colour
    // and width.
    cairo_move_to(cr, 27, 15);
    cairo_line_to(cr, 34, 20);
    cairo_line_to(cr, 27, 25);
    strokeWith(cr, Rgba{1, 0.97, 0.85, 1}, 3);
}

void fence(cairo_t* cr, const Palette& p) {
    // Rails come before the pickets so that they appear to pass behind them, and they span the
    // whole cell to continue into the next one.
    for (double y : {28.0, 42.0}) {
        cairo_rectangle(cr, 0, y, S, 5);
        fillOutline(cr, shade(p.wood, -0.1), p.outline, 1.4);
    }
    // The pickets are 27 apart and 13.5 from each side, so the spacing stays even over a run of
    // fence tiles.
    for (double x : {13.5, 40.5}) {
        cairo_move_to(cr, x - 5, S);
        cairo_line_to(cr, x - 5, 22);
        cairo_line_to(cr, x, 16);
        cairo_line_to(cr, x + 5, 22);
        cairo_line_to(cr, x + 5, S);
        cairo_close_path(cr);
        linear(cr, x - 5, 0, x + 5, 0, shade(p.wood, 0.3), shade(p.wood, -0.2));
        cairo_fill_preserve(cr);
        strokeWith(cr, p.outline, 1.8);
    }
}

void tallGrass(cairo_t* cr, const Palette& p) {
    // The seed is fixed, so this part looks the same for every seed in the operation.
    Random rnd(5);
    const Rgba c = p.theme == "volcano" ? shade(p.leaf, -0.1) : p.leaf;
    for (int i = 0; i < 9; ++i) {
        // Roots are spaced 6 units apart, from 3 to 51, with a shift of up to 1.5. Tips rise 18 to
        // 34 units from the cell floor.
        const double x = 3 + i * 6 + rnd.range(-1.5, 1.5), h = rnd.range(18, 34), lean = rnd.range(-7, 7);
        cairo_move_to(cr, x - 3, S);
        // One curve climbs to the tip and the next returns to the other side of the root; the lean
        // grows along the way, so the blade bends rather than tilts.
        cairo_curve_to(cr, x - 1, S - h * 0.5, x + lean * 0.5, S - h * 0.8, x + lean, S - h);
        cairo_curve_to(cr, x + lean * 0.4, S - h * 0.7, x + 2, S - h * 0.4, x + 3, S);
        cairo_close_path(cr);
        fillOutline(cr, i % 2 ? shade(c, 0.2) : shade(c, -0.1), shade(c, -0.6), 1);
    }
}

void goalPart(cairo_t* cr, const Palette& p, const std::string& part) {
    const Rgba pole = Rgba{0.93, 0.93, 0.96, 1}, gold = Rgba{1, 0.78, 0.15, 1};
    if (part == "goal_base") {
        roundedRect(cr, 9, 30, 36, 24, 4);
        linear(cr, 0, 30, 0, 54, shade(p.stone, 0.3), shade(p.stone, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, p.outline, 2);
        roundedRect(cr, 14, 22, 26, 10, 3);
        fillOutline(cr, shade(p.stone, 0.1), p.outline, 2);
    }
    // Decides how much of the pole this part shows. On the base it stops at 22, where the plinth
    // begins; on the top piece it starts at 18, just under the ball, which reaches 19 and covers
    // the end. The other parts use the full 0 to 54, and as x is the same throughout, stacked
    // pieces line up.
    const double bottom = part == "goal_base" ? 22 : S, top = part == "goal_pole_top" ? 18 : 0;
    roundedRect(cr, 24, top, 6, bottom - top, 2);
    linear(cr, 24, 0, 30, 0, shade(pole, 0.2), shade(pole, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, p.outline, 1.6);
    if (part == "goal_pole_top") {
        circle(cr, 27, 11, 8);
        radial(cr, 24, 8, 10, shade(gold, 0.6), shade(gold, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, shade(gold, -0.7), 1.8);
    }
    if (part == "goal_flag") {
        cairo_move_to(cr, 30, 4);
        cairo_curve_to(cr, 40, 0, 46, 10, 54, 6);
        cairo_line_to(cr, 54, 32);
        cairo_curve_to(cr, 46, 36, 40, 26, 30, 30);
        cairo_close_path(cr);
        cairo_save(cr);
        // Keeping the path lets one outline serve as both the clip and the white fill. The clip
        // then bends the straight 6 by 8 checker squares to the waving edge.
        cairo_clip_preserve(cr);
        source(cr, Rgba{1, 1, 1, 1});
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if ((i + j) % 2 == 0) {
                    cairo_rectangle(cr, 30 + i * 6, j * 8, 6, 8);
                    source(cr, Rgba{0.12, 0.12, 0.16, 1});
                    cairo_fill(cr);
                }
        cairo_restore(cr);
        // Just the upper and lower edges are outlined. The right side lies on the cell border at
        // 54, where a stroke would show as a vertical line.
        cairo_move_to(cr, 30, 4);
        cairo_curve_to(cr, 40, 0, 46, 10, 54, 6);
        cairo_move_to(cr, 54, 32);
        cairo_curve_to(cr, 46, 36, 40, 26, 30, 30);
        strokeWith(cr, p.outline, 1.6);
    }
}

void backWall(cairo_t* cr, const Palette& p, bool window) {
    // Works on a copy so that bricks takes both its brick and mortar shades from the darker stone,
    // while the window below still uses the original palette.
    Palette dark = p;
    dark.stone = shade(p.stone, -0.45);
    bricks(cr, dark, false, 31);
    if (window) {
        cairo_move_to(cr, 15, 48);
        cairo_line_to(cr, 15, 22);
        // With y pointing down, the arc from pi to 2 pi passes over the top: from (15, 22) through
        // (27, 10) to (39, 22), which joins the two window sides.
        cairo_arc(cr, 27, 22, 12, M_PI, 2 * M_PI);
        cairo_line_to(cr, 39, 48);
        cairo_close_path(cr);
        const Rgba glow = p.theme == "volcano" ? p.accent : Rgba{0.55, 0.78, 1, 1};
        linear(cr, 0, 10, 0, 48, shade(glow, 0.3), shade(glow, -0.4));
        cairo_fill_preserve(cr);
        strokeWith(cr, shade(p.stone, -0.75), 2.5);
        // The bars follow the glass so that they lie on top of it, and they run from frame to
        // frame: 10 to 48 down and 15 to 39 across.
        cairo_move_to(cr, 27, 10);
        cairo_line_to(cr, 27, 48);
        cairo_move_to(cr, 15, 30);
        cairo_line_to(cr, 39, 30);
        strokeWith(cr, shade(p.stone, -0.75), 2);
    }
}

void column(cairo_t* cr, const Palette& p) {
    cairo_rectangle(cr, 12, 0, 30, S);
    linear(cr, 12, 0, 42, 0, shade(p.stone, -0.35), shade(p.stone, 0.2));
    cairo_fill(cr);
    for (double x : {19.0, 27.0, 35.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, S);
        strokeWith(cr, alpha(shade(p.stone, -0.6), 0.7), 1.5);
    }
    // Strokes the two sides alone. Outlining the rectangle would add lines at the top and bottom,
    // which would show as seams between stacked columns.
    cairo_move_to(cr, 12, 0);
    cairo_line_to(cr, 12, S);
    cairo_move_to(cr, 42, 0);
    cairo_line_to(cr, 42, S);
    strokeWith(cr, p.outline, 2);
}

void torch(cairo_t* cr, const Palette& p) {
    // Bracket, cup, then a flame with a glow.
    radial(cr, 27, 16, 26, Rgba{1, 0.75, 0.3, 0.5}, Rgba{1, 0.6, 0.2, 0});
    // The glow is painted over the whole cell before anything else, so it stays behind the torch.
    // Its outer colour has zero alpha, so it fades out rather than ending in a visible edge.
    cairo_paint(cr);
    cairo_move_to(cr, 27, 46);
    cairo_line_to(cr, 27, 30);
    strokeWith(cr, p.outline, 5);
    cairo_move_to(cr, 27, 46);
    cairo_line_to(cr, 27, 30);
    strokeWith(cr, shade(p.wood, -0.1), 3);
    cairo_move_to(cr, 18, 26);
    cairo_line_to(cr, 36, 26);
    cairo_line_to(cr, 32, 33);
    cairo_line_to(cr, 22, 33);
    cairo_close_path(cr);
    fillOutline(cr, shade(p.spike, -0.4), p.outline, 1.6);
    // Two mirrored curves form the flame, from the tip at 4 down to 26, which is the rim of the
    // cup drawn just before.
    cairo_move_to(cr, 27, 4);
    cairo_curve_to(cr, 36, 14, 35, 24, 27, 26);
    cairo_curve_to(cr, 19, 24, 18, 14, 27, 4);
    linear(cr, 0, 4, 0, 26, Rgba{1, 0.95, 0.5, 1}, Rgba{1, 0.4, 0.1, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, Rgba{0.6, 0.15, 0.05, 1}, 1.4);
    ellipse(cr, 27, 20, 3.5, 5);
    source(cr, Rgba{1, 1, 0.85, 1});
    cairo_fill(cr);
}

void bridge(cairo_t* cr, const Palette& p) {
    const double top = kSurface - 1;
    // The rope has the same height, 3.5, at both sides and sags between them, so it joins up from
    // cell to cell. It is drawn twice, dark and then lighter and thinner, to give it an outline.
    cairo_move_to(cr, 0, top - 0.5);
    cairo_curve_to(cr, 18, top + 3, 36, top + 3, S, top - 0.5);
    strokeWith(cr, p.outline, 3.2);
    cairo_move_to(cr, 0, top - 0.5);
    cairo_curve_to(cr, 18, top + 3, 36, top + 3, S, top - 0.5);
    strokeWith(cr, Rgba{0.85, 0.75, 0.5, 1}, 1.6);
    for (int i = 0; i < 4; ++i) {
        // Boards 11.5 wide start every 13.5 units, at 1, 14.5, 28 and 41.5. The last ends at 53,
        // so the 2-unit gap also holds across the cell border.
        const double x = 1 + i * 13.5;
        roundedRect(cr, x, top + 1, 11.5, 10, 1.5);
        linear(cr, 0, top, 0, top + 11, shade(p.wood, 0.25), shade(p.wood, -0.25));
        cairo_fill_preserve(cr);
        strokeWith(cr, p.outline, 1.6);
    }
}

using Painter = void (*)(cairo_t*, const Palette&, std::uint32_t);

// Maps each accepted `part` name to its painter; a new tile needs a row here to be reachable. The
// lambdas capture nothing, which is what lets them be stored as plain function pointers. Rows that
// leave the seed parameter unnamed draw the same picture for any seed. The table is built on the
// first call and shared afterwards.
const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"top", [](cairo_t* cr, const Palette& p, std::uint32_t s) { flatTop(cr, p, s); }},
        {"top_left", [](cairo_t* cr, const Palette& p, std::uint32_t s) { edge(cr, p, -1, true, s); }},
        {"top_right", [](cairo_t* cr, const Palette& p, std::uint32_t s) { edge(cr, p, 1, true, s); }},
        {"fill", [](cairo_t* cr, const Palette& p, std::uint32_t s) { soil(cr, p.soil, 0, s); }},
        {"fill_deep", [](cairo_t* cr, const Palette& p, std::uint32_t s) { soil(cr, p.soilDark, 0, s); }},
        {"fill_left", [](cairo_t* cr, const Palette& p, std::uint32_t s) { edge(cr, p, -1, false, s); }},
        {"fill_right", [](cairo_t* cr, const Palette& p, std::uint32_t s) { edge(cr, p, 1, false, s); }},
        {"bottom", [](cairo_t* cr, const Palette& p, std::uint32_t s) { underside(cr, p, s); }},
        {"block", [](cairo_t* cr, const Palette& p, std::uint32_t s) { bricks(cr, p, false, s); }},
        {"block_cracked", [](cairo_t* cr, const Palette& p, std::uint32_t s) { bricks(cr, p, true, s); }},
        {"slope_up_lower", [](cairo_t* cr, const Palette& p, std::uint32_t s) { slope(cr, p, S - 2, S / 2 + kSurface, s); }},
        {"slope_up_upper", [](cairo_t* cr, const Palette& p, std::uint32_t s) { slope(cr, p, S / 2 + kSurface, kSurface, s); }},
        {"slope_down_upper", [](cairo_t* cr, const Palette& p, std::uint32_t s) { slope(cr, p, kSurface, S / 2 + kSurface, s); }},
        {"slope_down_lower", [](cairo_t* cr, const Palette& p, std::uint32_t s) { slope(cr, p, S / 2 + kSurface, S - 2, s); }},
        {"platform_left", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, -1, false, s); }},
        {"platform_mid", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, 0, false, s); }},
        {"platform_right", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, 1, false, s); }},
        {"ice_left", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, -1, true, s); }},
        {"ice_mid", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, 0, true, s); }},
        {"ice_right", [](cairo_t* cr, const Palette& p, std::uint32_t s) { plank(cr, p, 1, true, s); }},
        {"spikes", [](cairo_t* cr, const Palette& p, std::uint32_t) { spikes(cr, p, false); }},
        {"spikes_ceiling", [](cairo_t* cr, const Palette& p, std::uint32_t) { spikes(cr, p, true); }},
        {"water_top", [](cairo_t* cr, const Palette& p, std::uint32_t s) { water(cr, p, true, s); }},
        {"water_fill", [](cairo_t* cr, const Palette& p, std::uint32_t s) { water(cr, p, false, s); }},
        {"crystal", [](cairo_t* cr, const Palette& p, std::uint32_t) { crystal(cr, p); }},
        {"bush", [](cairo_t* cr, const Palette& p, std::uint32_t) { bush(cr, p); }},
        {"flower", [](cairo_t* cr, const Palette& p, std::uint32_t) { flowers(cr, p); }},
        {"rock", [](cairo_t* cr, const Palette& p, std::uint32_t) { rock(cr, p); }},
        {"sign_arrow", [](cairo_t* cr, const Palette& p, std::uint32_t) { sign(cr, p); }},
        {"fence", [](cairo_t* cr, const Palette& p, std::uint32_t) { fence(cr, p); }},
        {"grass_front", [](cairo_t* cr, const Palette& p, std::uint32_t) { tallGrass(cr, p); }},
        {"goal_pole_top", [](cairo_t* cr, const Palette& p, std::uint32_t) { goalPart(cr, p, "goal_pole_top"); }},
        {"goal_pole", [](cairo_t* cr, const Palette& p, std::uint32_t) { goalPart(cr, p, "goal_pole"); }},
        {"goal_flag", [](cairo_t* cr, const Palette& p, std::uint32_t) { goalPart(cr, p, "goal_flag"); }},
        {"goal_base", [](cairo_t* cr, const Palette& p, std::uint32_t) { goalPart(cr, p, "goal_base"); }},
        {"back_wall", [](cairo_t* cr, const Palette& p, std::uint32_t) { backWall(cr, p, false); }},
        {"back_window", [](cairo_t* cr, const Palette& p, std::uint32_t) { backWall(cr, p, true); }},
        {"column", [](cairo_t* cr, const Palette& p, std::uint32_t) { column(cr, p); }},
        {"torch", [](cairo_t* cr, const Palette& p, std::uint32_t) { torch(cr, p); }},
        {"bridge", [](cairo_t* cr, const Palette& p, std::uint32_t) { bridge(cr, p); }},
    };
    return table;
}

}  // namespace

void drawTerrain(cairo_t* cr, const Json& op) {
    // A missing `part` becomes an empty string, which is not in the table, so it takes the same
    // path as an unknown name: a log line and nothing drawn.
    const std::string part = op.value("part", std::string());
    auto it = painters().find(part);
    if (it == painters().end()) {
        pf::log("Error assetgen: terrain has no part \"%s\"", part.c_str());
        return;
    }
    // Painters change the source colour and line width and don't put them back; the save and
    // restore here keep those changes from reaching the caller's next drawing.
    cairo_save(cr);
    it->second(cr, readPalette(op), static_cast<std::uint32_t>(num(op, "seed", 1)));
    cairo_restore(cr);
}

}  // namespace assetgen
