// Pickups drawn by the "pickup" op, centred on (x, y): coins that spin, gold
// bars, the coin bag, and the five power-ups on round badges.
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// A coin turned by `spin` (0 face on, 0.25 edge on).
void coin(cairo_t* cr, double r, double spin, const std::string& metal) {
    // The cosine squeezes the width only, and its absolute value makes the back look like the
    // front: spin 0.125 gives 0.71, while 0.25 would give 0 and is raised to 0.12. The floor also
    // keeps the scale invertible, since cairo puts a context into an error state on a zero scale.
    const double sx = std::max(0.12, std::fabs(std::cos(spin * 2 * M_PI)));
    cairo_save(cr);
    cairo_scale(cr, sx, 1);
    drawCoin(cr, Json{{"cx", 0}, {"cy", 0}, {"r", r}, {"color", metal}});
    cairo_restore(cr);
    // Drawn after the restore, so the strip keeps its width whatever the spin; it appears roughly
    // from spin 0.19 to 0.31 within the first half turn.
    if (sx < 0.35) {  // the rim catches the light edge on
        cairo_rectangle(cr, -r * 0.08, -r, r * 0.16, r * 2);
        source(cr, Rgba{1, 0.95, 0.7, 0.7});
        cairo_fill(cr);
    }
}

// Centred on the origin, with w as the bottom width: w 80 gives a height of 33.6 and a top edge of
// 57.6, as the lip of 11.2 is taken off both ends.
void bar(cairo_t* cr, double w) {
    const double h = w * 0.42, lip = w * 0.14;
    cairo_move_to(cr, -w / 2, h / 2);
    cairo_line_to(cr, -w / 2 + lip, -h / 2);
    cairo_line_to(cr, w / 2 - lip, -h / 2);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_close_path(cr);
    linear(cr, 0, -h / 2, 0, h / 2, Rgba{1, 0.93, 0.5, 1}, Rgba{0.85, 0.55, 0.08, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, Rgba{0.4, 0.22, 0.02, 1}, w * 0.05);
    cairo_move_to(cr, -w / 2 + lip + 3, -h / 2 + 4);
    cairo_line_to(cr, w / 2 - lip - 3, -h / 2 + 4);
    strokeWith(cr, Rgba{1, 1, 0.9, 0.9}, w * 0.05);
    Json star = {{"op", "star"}, {"cx", w * 0.3}, {"cy", -h * 0.55}, {"r", w * 0.12}, {"ri", w * 0.03}, {"n", 4}, {"fill", "#ffffff"}};
    drawOp(cr, star);
}

void bag(cairo_t* cr, double s) {
    const Rgba cloth = Rgba{0.78, 0.58, 0.3, 1}, outline = Rgba{0.25, 0.14, 0.05, 1};
    cairo_move_to(cr, -s * 0.18, -s * 0.32);
    cairo_curve_to(cr, -s * 0.5, -s * 0.2, -s * 0.55, s * 0.42, 0, s * 0.42);
    cairo_curve_to(cr, s * 0.55, s * 0.42, s * 0.5, -s * 0.2, s * 0.18, -s * 0.32);
    cairo_close_path(cr);
    radial(cr, -s * 0.15, 0, s * 0.6, shade(cloth, 0.3), shade(cloth, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, s * 0.035);
    cairo_move_to(cr, -s * 0.18, -s * 0.32);
    cairo_curve_to(cr, -s * 0.3, -s * 0.48, s * 0.3, -s * 0.48, s * 0.18, -s * 0.32);
    cairo_line_to(cr, s * 0.1, -s * 0.4);
    cairo_line_to(cr, -s * 0.1, -s * 0.4);
    cairo_close_path(cr);
    fillOutline(cr, shade(cloth, -0.1), outline, s * 0.03);
    cairo_move_to(cr, -s * 0.2, -s * 0.3);
    cairo_line_to(cr, s * 0.2, -s * 0.3);
    strokeWith(cr, Rgba{0.85, 0.2, 0.15, 1}, s * 0.05);
    drawCoin(cr, Json{{"cx", -s * 0.24}, {"cy", -s * 0.42}, {"r", s * 0.12}});
    drawCoin(cr, Json{{"cx", s * 0.02}, {"cy", -s * 0.5}, {"r", s * 0.13}});
    drawCoin(cr, Json{{"cx", s * 0.26}, {"cy", -s * 0.4}, {"r", s * 0.11}});
    drawLabel(cr, "$", 0, s * 0.1, s * 0.42, Json("#ffe070"), Json("#5a3208"), s * 0.05, "bold", "center");
}

// A round badge behind a power-up icon; `glow` 0..1 pulses its halo.
void badge(cairo_t* cr, double r, Rgba c, double glow) {
    // The gradient reaches alpha 0 exactly at the radius of the circle, so the halo has no edge;
    // glow 0 hides it and glow 1 starts it at an alpha of 0.55.
    radial(cr, 0, 0, r * 1.35, alpha(shade(c, 0.5), 0.55 * glow), alpha(c, 0));
    circle(cr, 0, 0, r * 1.35);
    cairo_fill(cr);
    circle(cr, 0, 0, r);
    radial(cr, -r * 0.3, -r * 0.35, r * 1.4, shade(c, 0.55), shade(c, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, shade(c, -0.7), r * 0.09);
    ellipse(cr, -r * 0.15, -r * 0.5, r * 0.55, r * 0.25);
    source(cr, Rgba{1, 1, 1, 0.4});
    cairo_fill(cr);
}

void clockIcon(cairo_t* cr, double r, double hand) {
    const Rgba outline = Rgba{0.12, 0.15, 0.3, 1};
    circle(cr, 0, r * 0.05, r * 0.62);
    fillOutline(cr, Rgba{1, 1, 0.96, 1}, outline, r * 0.08);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Sine for x and minus cosine for y put angle 0 at twelve o'clock and turn clockwise,
        // since y grows downwards: i = 3 lands on the right.
        cairo_move_to(cr, std::sin(a) * r * 0.48, r * 0.05 - std::cos(a) * r * 0.48);
        cairo_line_to(cr, std::sin(a) * r * 0.56, r * 0.05 - std::cos(a) * r * 0.56);
        strokeWith(cr, outline, r * 0.04);
    }
    // hand counts whole turns, so 0.25 points right and 1 is back at the top. The short dark hand
    // below stays at three o'clock and is painted over the red one.
    const double a = hand * 2 * M_PI;
    cairo_move_to(cr, 0, r * 0.05);
    cairo_line_to(cr, std::sin(a) * r * 0.42, r * 0.05 - std::cos(a) * r * 0.42);
    strokeWith(cr, Rgba{0.85, 0.15, 0.15, 1}, r * 0.07);
    cairo_move_to(cr, 0, r * 0.05);
    cairo_line_to(cr, r * 0.25, r * 0.05);
    strokeWith(cr, outline, r * 0.09);
    roundedRect(cr, -r * 0.14, -r * 0.78, r * 0.28, r * 0.18, r * 0.05);
    fillOutline(cr, Rgba{0.95, 0.75, 0.2, 1}, outline, r * 0.05);
}

void shieldIcon(cairo_t* cr, double r) {
    const Rgba outline = Rgba{0.08, 0.2, 0.32, 1};
    cairo_move_to(cr, 0, -r * 0.62);
    cairo_curve_to(cr, r * 0.3, -r * 0.5, r * 0.45, -r * 0.5, r * 0.55, -r * 0.55);
    cairo_curve_to(cr, r * 0.58, r * 0.1, r * 0.35, r * 0.45, 0, r * 0.68);
    cairo_curve_to(cr, -r * 0.35, r * 0.45, -r * 0.58, r * 0.1, -r * 0.55, -r * 0.55);
    cairo_curve_to(cr, -r * 0.45, -r * 0.5, -r * 0.3, -r * 0.5, 0, -r * 0.62);
    cairo_close_path(cr);
    linear(cr, -r * 0.5, 0, r * 0.5, 0, Rgba{0.85, 0.9, 0.96, 1}, Rgba{0.5, 0.6, 0.72, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, r * 0.08);
    cairo_move_to(cr, 0, -r * 0.45);
    cairo_line_to(cr, 0, r * 0.5);
    cairo_move_to(cr, -r * 0.42, -r * 0.1);
    cairo_line_to(cr, r * 0.42, -r * 0.1);
    strokeWith(cr, Rgba{0.2, 0.6, 0.95, 1}, r * 0.12);
}

void powerIcon(cairo_t* cr, double r, double flicker) {
    // A blade in a flame.
    cairo_move_to(cr, 0, -r * 0.75 - flicker * r * 0.06);
    // Only the tip moves with flicker, by 2.4 units at r 40 and flicker 1. The gradient below
    // stays put, and above its start cairo continues the first colour.
    cairo_curve_to(cr, r * 0.45, -r * 0.35, r * 0.55, r * 0.25, 0, r * 0.6);
    cairo_curve_to(cr, -r * 0.55, r * 0.25, -r * 0.45, -r * 0.35, 0, -r * 0.75 - flicker * r * 0.06);
    linear(cr, 0, -r * 0.75, 0, r * 0.6, Rgba{1, 0.95, 0.4, 1}, Rgba{1, 0.35, 0.08, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, Rgba{0.5, 0.1, 0.02, 1}, r * 0.07);
    cairo_move_to(cr, 0, -r * 0.55);
    cairo_line_to(cr, r * 0.1, r * 0.15);
    cairo_line_to(cr, -r * 0.1, r * 0.15);
    cairo_close_path(cr);
    fillOutline(cr, Rgba{0.95, 0.97, 1, 1}, Rgba{0.2, 0.2, 0.3, 1}, r * 0.04);
    // The same line is stroked twice because a stroke consumes its path: the dark pass is 0.14r
    // wide and the gold one 0.08r, which leaves a border of 0.03r all round.
    cairo_move_to(cr, -r * 0.28, r * 0.18);
    cairo_line_to(cr, r * 0.28, r * 0.18);
    strokeWith(cr, Rgba{0.2, 0.12, 0.05, 1}, r * 0.14);
    cairo_move_to(cr, -r * 0.28, r * 0.18);
    cairo_line_to(cr, r * 0.28, r * 0.18);
    strokeWith(cr, Rgba{0.95, 0.75, 0.2, 1}, r * 0.08);
    cairo_move_to(cr, 0, r * 0.2);
    cairo_line_to(cr, 0, r * 0.45);
    strokeWith(cr, Rgba{0.45, 0.25, 0.1, 1}, r * 0.1);
}

void magnetIcon(cairo_t* cr, double r) {
    const Rgba outline = Rgba{0.25, 0.05, 0.1, 1};
    // The badge's strokeWith left round caps set on the context, and these would lengthen the ends
    // of the horseshoe.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    source(cr, outline);
    cairo_set_line_width(cr, r * 0.36);
    cairo_move_to(cr, -r * 0.38, -r * 0.5);
    cairo_line_to(cr, -r * 0.38, 0);
    // Running backwards from pi to 0 passes through pi / 2, which is down in cairo, so the bend
    // closes the bottom; cairo_arc would go over the top.
    cairo_arc_negative(cr, 0, 0, r * 0.38, M_PI, 0);
    cairo_line_to(cr, r * 0.38, -r * 0.5);
    // The stroke clears the path, so a copy is kept for the narrower red pass, which leaves 0.05r
    // of outline on each side. The copy belongs to this function and must be destroyed.
    cairo_path_t* u = cairo_copy_path(cr);
    cairo_stroke(cr);
    cairo_append_path(cr, u);
    source(cr, Rgba{0.9, 0.15, 0.2, 1});
    cairo_set_line_width(cr, r * 0.26);
    cairo_stroke(cr);
    cairo_path_destroy(u);
    for (double tx : {-r * 0.38, r * 0.38}) {
        cairo_rectangle(cr, tx - r * 0.13, -r * 0.6, r * 0.26, r * 0.18);
        fillOutline(cr, Rgba{0.92, 0.94, 0.98, 1}, outline, r * 0.04);
    }
    for (int i = 0; i < 3; ++i) {
        // Three rays, half a radian apart, around straight up; the factor 0.6 on the sine flattens
        // the fan.
        const double a = -M_PI / 2 + (i - 1) * 0.5;
        cairo_move_to(cr, std::cos(a) * r * 0.72, -r * 0.15 + std::sin(a) * r * 0.72 * 0.6);
        cairo_line_to(cr, std::cos(a) * r * 0.88, -r * 0.15 + std::sin(a) * r * 0.88 * 0.6);
        strokeWith(cr, Rgba{1, 1, 1, 0.8}, r * 0.05);
    }
}

}  // namespace

void drawPickup(cairo_t* cr, const Json& op) {
    const std::string kind = op.value("kind", std::string());
    // t means something different for each kind: the coin's turn, the badge's glow, and for the
    // clock and power icons also the hand or the flicker. It is used as given, with no clamping
    // here.
    const double r = num(op, "r", 40), t = num(op, "t", 0);
    cairo_save(cr);
    cairo_translate(cr, num(op, "x"), num(op, "y") + num(op, "bob"));
    // The power-ups: a badge of their colour under their icon.
    struct PowerUp {
        const char* kind;
        Rgba badge;
    };
    static const PowerUp kPowerUps[] = {{"clock", {0.3, 0.55, 0.95, 1}}, {"heart", {1, 0.45, 0.6, 1}},
                                        {"power", {0.95, 0.45, 0.15, 1}}, {"shield", {0.3, 0.8, 0.9, 1}},
                                        {"magnet", {0.6, 0.4, 0.9, 1}}};
    // Stays null for a kind outside the table, which is how the chain below tells power-ups from
    // the rest.
    const PowerUp* power = nullptr;
    for (const PowerUp& p : kPowerUps)
        if (kind == p.kind) power = &p;
    if (kind == "coin") {
        coin(cr, r, t, op.value("metal", std::string("#ffc629")));
    } else if (kind == "bar") {
        // bar and bag scale by a full size, not a radius, hence twice r.
        bar(cr, r * 2);
    } else if (kind == "bag") {
        bag(cr, r * 2);
    } else if (power) {
        badge(cr, r, power->badge, t);
        // The last branch takes whatever is left of the table, so a new entry there needs its own
        // branch here or it is drawn as a magnet.
        if (kind == "clock") clockIcon(cr, r, t);
        else if (kind == "heart") drawHeart(cr, Json{{"cx", 0}, {"cy", r * 0.05}, {"r", r * 0.5}});
        else if (kind == "power") powerIcon(cr, r, t);
        else if (kind == "shield") shieldIcon(cr, r);
        else magnetIcon(cr, r);
    } else {
        pf::log("Error assetgen: pickup has no kind \"%s\"", kind.c_str());
    }
    cairo_restore(cr);
}

}  // namespace assetgen
