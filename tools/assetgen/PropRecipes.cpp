// Stage furniture drawn by the "prop" op: crates, moving platforms, ice blocks
// and checkpoint flags, with the broken pieces some of them leave.
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// One wooden crate with its frame boards and a cross brace; (x, y) top-left.
void crate(cairo_t* cr, double x, double y, double s, Rgba wood, Rgba outline, double tilt) {
    cairo_save(cr);
    // Moves the origin to the crate's centre, turns there and moves back, so the tilt pivots on
    // the centre while the code below still draws in 0..s.
    cairo_translate(cr, x + s / 2, y + s / 2);
    cairo_rotate(cr, tilt * M_PI / 180);
    cairo_translate(cr, -s / 2, -s / 2);
    roundedRect(cr, 0, 0, s, s, 3);
    linear(cr, 0, 0, 0, s, shade(wood, 0.15), shade(wood, -0.2));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 2.2);
    const double b = s * 0.16;
    roundedRect(cr, b * 0.35, b * 0.35, s - b * 0.7, s - b * 0.7, 2);
    strokeWith(cr, shade(wood, -0.35), b * 0.5);
    cairo_move_to(cr, b, b);
    cairo_line_to(cr, s - b, s - b);
    // The brace is stroked twice: the dark pass is 2 units wider, which leaves a border of 1 on
    // each side.
    strokeWith(cr, outline, b * 0.75 + 2);
    cairo_move_to(cr, b, b);
    cairo_line_to(cr, s - b, s - b);
    strokeWith(cr, shade(wood, 0.1), b * 0.75);
    for (double nx : {b * 0.6, s - b * 0.6})
        for (double ny : {b * 0.6, s - b * 0.6}) {
            circle(cr, nx, ny, 1.6);
            source(cr, Rgba{0.3, 0.3, 0.35, 1});
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// A stack of crates `count` high standing on (0, 0); `crack` 0..1 splits the boards.
void crateStack(cairo_t* cr, const Json& op) {
    // count is cut to a whole number in the loops, so 2.9 gives two crates and 0 or less gives
    // none.
    const double s = num(op, "size", 70), n = num(op, "count", 3), crack = num(op, "crack", 0);
    const Rgba wood = color(op, "wood", "#c4863e"), outline = color(op, "outline", "#2a1808");
    const double shake = num(op, "shake", 0);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        // Neighbours lean opposite ways: with shake 2 crate 0 tilts by -3.5 degrees and crate 1 by
        // 3.5, while shake also shifts the whole stack sideways.
        const double tilt = (i % 2 ? 1 : -1) * (1.5 + shake);
        // Rows are 0.96s apart, so crates overlap slightly: before the tilt, at s 70, crate 0
        // spans -67.2 to 2.8 and crate 1, painted over it, -134.4 to -64.4.
        crate(cr, -s / 2 + (i % 2 ? 2 : -2) + shake, -(i + 1) * s * 0.96, s, wood, outline, tilt);
    }
    if (crack > 0) {
        // A second pass, since a crack drawn inside the first loop could be covered by the next
        // crate.
        for (int i = 0; i < static_cast<int>(n); ++i) {
            const double cy = -(i + 0.5) * s * 0.96;
            cairo_move_to(cr, -s * 0.3, cy - s * 0.3);
            cairo_line_to(cr, -s * 0.05, cy - s * 0.05);
            // Only these two lower points follow crack; the upper part shows in full as soon as
            // crack is above 0.
            cairo_line_to(cr, -s * 0.15, cy + s * 0.1 * crack);
            cairo_line_to(cr, s * 0.2, cy + s * 0.3 * crack);
            strokeWith(cr, outline, 2.2);
        }
    }
}

// Splinters flying apart; `t` 0..1 how far.
void debris(cairo_t* cr, const Json& op) {
    const double t = num(op, "t", 0.5), spread = num(op, "spread", 60);
    const Rgba c = color(op, "color", "#c4863e"), outline = color(op, "outline", "#2a1808");
    // The seed fixes each splinter's direction and reach whatever t is, so pictures that differ
    // only in t show the same pieces further along. Each piece takes two numbers in a fixed order;
    // another draw would change every later piece.
    Random rnd(static_cast<std::uint32_t>(num(op, "seed", 3)));
    for (int i = 0; i < 7; ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = spread * t * rnd.range(0.5, 1.0);
        // A shared rise and fall is added to the straight flight: at spread 60 it is -3 for t 0.5
        // and 18 for t 1, so the pieces first lift and then drop.
        const double x = std::cos(a) * d, y = std::sin(a) * d - spread * 0.5 * t + spread * 0.8 * t * t;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + t * 6 * (i % 2 ? 1 : -1));
        roundedRect(cr, -9, -3, 18, 6, 1.5);
        fillOutline(cr, alpha(c, 1 - t * 0.5), alpha(outline, 1 - t * 0.5), 1.4);
        cairo_restore(cr);
    }
}

// A floating stone slab on a frame, for the moving platform; bottom edge at y 0.
void platform(cairo_t* cr, const Json& op) {
    const double w = num(op, "w", 216), h = num(op, "h", 54);
    const Rgba stone = color(op, "color", "#a0968a"), trim = color(op, "trim", "#e0b040"), outline = color(op, "outline", "#241c14");
    const double glow = num(op, "glow", 0.6);
    // The jet is painted first, so the frame can cover its upper part; it reaches down to y 13.
    ellipse(cr, 0, 6, w * 0.35, 7);
    radial(cr, 0, 6, w * 0.35, alpha(color(op, "jet", "#9fe8ff"), glow), alpha(color(op, "jet", "#9fe8ff"), 0));
    cairo_fill(cr);
    // The slab ends at -0.45h, where the frame below it starts: h 54 gives -54 to -24.3.
    roundedRect(cr, -w / 2, -h, w, h * 0.55, 8);
    linear(cr, 0, -h, 0, -h * 0.45, shade(stone, 0.3), shade(stone, -0.15));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 2.4);
    cairo_move_to(cr, -w / 2 + 10, -h * 0.45);
    cairo_line_to(cr, -w * 0.3, -6);
    cairo_line_to(cr, w * 0.3, -6);
    cairo_line_to(cr, w / 2 - 10, -h * 0.45);
    cairo_close_path(cr);
    linear(cr, 0, -h * 0.45, 0, 0, shade(stone, -0.2), shade(stone, -0.45));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 2.2);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * w * 0.18, -h + 3);
        cairo_line_to(cr, i * w * 0.18, -h * 0.47);
        strokeWith(cr, alpha(shade(stone, -0.45), 0.7), 1.5);
    }
    cairo_move_to(cr, -w / 2 + 6, -h + 4);
    cairo_line_to(cr, w / 2 - 6, -h + 4);
    strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.45), 2);
    for (double gx : {-w * 0.3, 0.0, w * 0.3}) {
        circle(cr, gx, -h * 0.22, 4.5);
        radial(cr, gx - 1, -h * 0.22 - 1, 6, shade(trim, 0.5), trim);
        cairo_fill_preserve(cr);
        strokeWith(cr, outline, 1.4);
    }
}

// A solid block of ice standing on (0, 0).
void iceBlock(cairo_t* cr, const Json& op) {
    const double w = num(op, "w", 128), h = num(op, "h", 108);
    const Rgba ice = color(op, "color", "#b8ecff"), outline = color(op, "outline", "#2a5a7a");
    roundedRect(cr, -w / 2, -h, w, h, 10);
    linear(cr, -w / 2, -h, w / 2, 0, shade(ice, 0.5), shade(ice, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 2.6);
    roundedRect(cr, -w / 2 + 8, -h + 8, w - 16, h - 16, 6);
    strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.45), 2);
    cairo_move_to(cr, -w * 0.3, -h * 0.8);
    cairo_line_to(cr, -w * 0.1, -h * 0.8);
    cairo_line_to(cr, -w * 0.35, -h * 0.35);
    cairo_close_path(cr);
    source(cr, alpha(Rgba{1, 1, 1, 1}, 0.6));
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.1, -h * 0.25);
    cairo_line_to(cr, w * 0.25, -h * 0.5);
    cairo_line_to(cr, w * 0.32, -h * 0.42);
    strokeWith(cr, alpha(outline, 0.6), 1.4);
    ellipse(cr, 0, -h * 0.5, w * 0.2, h * 0.12);
    source(cr, alpha(shade(ice, -0.35), 0.35));
    cairo_fill(cr);
}

// A checkpoint flag on a pole whose foot is at (0, 27): `lit` raises a bright banner with a star.
void flag(cairo_t* cr, const Json& op) {
    const bool lit = num(op, "lit", 0) != 0;
    const Rgba cloth = lit ? color(op, "lit_color", "#ffcf30") : color(op, "color", "#d84040");
    const Rgba outline = color(op, "outline", "#241410"), pole = Rgba{0.85, 0.85, 0.9, 1};
    const double foot = 27, top = -58;
    ellipse(cr, 0, foot, 14, 4);
    source(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    roundedRect(cr, -8, foot - 8, 16, 8, 2);
    fillOutline(cr, Rgba{0.55, 0.5, 0.5, 1}, outline, 1.6);
    // The pole ends on top of the base at y 19, so a change of foot moves the base and stretches
    // the pole: 27 - 8 + 58 gives a length of 77.
    roundedRect(cr, -2.5, top, 5, foot - 8 - top, 2);
    linear(cr, -2.5, 0, 2.5, 0, shade(pole, 0.2), shade(pole, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 1.4);
    circle(cr, 0, top - 2, 4);
    fillOutline(cr, Rgba{1, 0.8, 0.2, 1}, outline, 1.3);
    // wave bends the upper and lower edge alike: each lower control point is its upper one moved
    // down by 24, so the cloth keeps its height while the curve deepens.
    const double wave = lit ? 5 : 2;
    cairo_move_to(cr, 2.5, top + 2);
    cairo_curve_to(cr, 14, top - 2 - wave, 22, top + 6 + wave, 34, top + 2);
    cairo_line_to(cr, 30, top + 14);
    cairo_line_to(cr, 34, top + 26);
    cairo_curve_to(cr, 22, top + 30 + wave, 14, top + 22 - wave, 2.5, top + 26);
    cairo_close_path(cr);
    linear(cr, 0, top, 0, top + 28, shade(cloth, 0.3), shade(cloth, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, 1.6);
    if (lit) {
        // drawOp takes JSON, so the outline colour goes back to text.
        Json star = {{"op", "star"}, {"cx", 16}, {"cy", top + 13}, {"r", 7}, {"ri", 3}, {"fill", "#ffffff"}, {"stroke", colorText(outline)}, {"lw", 1}};
        drawOp(cr, star);
    } else {
        cairo_move_to(cr, 10, top + 13);
        cairo_line_to(cr, 24, top + 13);
        strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.6), 2);
    }
    // The checkpoint's number on the base.
    const std::string label = op.value("label", std::string());
    if (!label.empty())
        drawLabel(cr, label, 0, foot - 4, 8, Json("#ffffff"), Json(colorText(outline)), 1.5, "bold", "center");
}

}  // namespace

// Each drawer works around its own (0, 0), which is placed at (x, y) here. cairo_restore undoes
// the transform but not a leftover path, so a drawer has to end with its path filled or stroked.
// An unknown kind is logged and draws nothing.
void drawProp(cairo_t* cr, const Json& op) {
    const std::string kind = op.value("kind", std::string());
    cairo_save(cr);
    cairo_translate(cr, num(op, "x"), num(op, "y"));
    if (kind == "crates") crateStack(cr, op);
    else if (kind == "debris") debris(cr, op);
    else if (kind == "platform") platform(cr, op);
    else if (kind == "ice_block") iceBlock(cr, op);
    else if (kind == "flag") flag(cr, op);
    else pf::log("Error assetgen: prop has no kind \"%s\"", kind.c_str());
    cairo_restore(cr);
}

}  // namespace assetgen
