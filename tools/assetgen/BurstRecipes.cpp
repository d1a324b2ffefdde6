// Effects drawn by the "burst" op, centred on (x, y), at a moment `t` of their
// life (0 start, 1 gone) or of their loop: impact stars, rings, dust and
// smoke, sparkles, auras, explosions, slashes, rain and the GO arrow.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// What the effects in this file share: radius, moment, two colours and a seed. drawBurst fills it
// and has already moved the origin to the effect's centre and limited t to 0..1, so the painters
// work round (0, 0) without checking t again.
struct Burst {
    double r, t;
    Rgba c, c2;
    std::uint32_t seed;
};

// Only lays the path; the caller sets the colour and fills. Points alternate between r and ri, and
// the quarter turn taken off puts the first one straight up when rot is 0. With n = 4 there are 8
// points, 45 degrees apart.
void starPath(cairo_t* cr, double r, double ri, int n, double rot) {
    for (int i = 0; i < 2 * n; ++i) {
        const double a = rot + i * M_PI / n - M_PI / 2, rr = i % 2 ? ri : r;
        if (i == 0) cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void impact(cairo_t* cr, const Burst& b) {
    // The root makes the star burst out quickly and then slow down: k goes from 0.45 to 1.2 and is
    // already 0.825 at t = 0.25. The fade holds back, with 0.75 left at half time. At the end the
    // halo reaches 1.44 r, so the effect needs room beyond its radius.
    const double k = 0.45 + 0.75 * std::sqrt(b.t), fade = 1 - b.t * b.t;
    radial(cr, 0, 0, b.r * k * 1.2, alpha(b.c2, 0.6 * fade), alpha(b.c2, 0));
    circle(cr, 0, 0, b.r * k * 1.2);
    cairo_fill(cr);
    starPath(cr, b.r * k, b.r * k * 0.35, 8, b.t * 0.6);
    radial(cr, 0, 0, b.r * k, alpha(Rgba{1, 1, 1, 1}, fade), alpha(b.c, fade * 0.9));
    cairo_fill(cr);
    starPath(cr, b.r * k * 0.5, b.r * k * 0.2, 4, 0.4);
    source(cr, alpha(Rgba{1, 1, 1, 1}, fade));
    cairo_fill(cr);
}

void ring(cairo_t* cr, const Burst& b) {
    // The ring grows from 0.3 r to r while its line thins from 0.16 r to 0.048 r, plus 1. The
    // inner line follows at 0.85 of the radius and is fainter.
    const double rr = b.r * (0.3 + 0.7 * b.t), fade = 1 - b.t;
    circle(cr, 0, 0, rr);
    strokeWith(cr, alpha(b.c, fade), b.r * 0.16 * (1 - b.t * 0.7) + 1);
    circle(cr, 0, 0, rr * 0.85);
    strokeWith(cr, alpha(b.c2, fade * 0.6), b.r * 0.06 + 0.5);
}

void puff(cairo_t* cr, const Burst& b, bool ground) {
    // Seeded afresh on each call, so a puff keeps its shape as t advances and only grows and
    // fades. The order of the draws in the loop is part of that shape.
    Random rnd(b.seed);
    const double fade = (1 - b.t) * 0.85, k = 0.4 + 0.6 * b.t;
    for (int i = 0; i < 6; ++i) {
        // On the ground three puffs go left (pi, pi + 0.3, pi + 0.6) and three go right (0, -0.3,
        // -0.6). Otherwise the angle is random, which takes one more number per puff, so dust and
        // puff differ even with the same seed.
        const double a = ground ? (i < 3 ? M_PI + 0.3 * i : -0.3 * (i - 3)) : rnd.range(0, 2 * M_PI);
        const double d = b.r * k * rnd.range(0.45, 0.8);
        // For dust the height is flattened to 0.4 and never positive, so the centres stay on or
        // above the ground line and drift upwards by 0.2 r.
        const double x = std::cos(a) * d, y = (ground ? -std::fabs(std::sin(a)) * d * 0.4 - b.r * 0.2 * b.t : std::sin(a) * d);
        const double rr = b.r * rnd.range(0.25, 0.4) * (0.6 + 0.5 * b.t);
        circle(cr, x, y, rr);
        radial(cr, x - rr * 0.3, y - rr * 0.3, rr * 1.3, alpha(shade(b.c, 0.3), fade), alpha(shade(b.c, -0.2), fade * 0.8));
        cairo_fill(cr);
    }
}

void sparkle(cairo_t* cr, const Burst& b) {
    // Half a sine wave: the star swells from 0.3 r to r at half time and shrinks back, so it ends
    // as it began.
    const double s = std::sin(b.t * M_PI), k = 0.3 + 0.7 * s;
    starPath(cr, b.r * k, b.r * k * 0.18, 4, 0);
    radial(cr, 0, 0, b.r * k, alpha(Rgba{1, 1, 1, 1}, 0.95), alpha(b.c, 0.8));
    cairo_fill(cr);
    Random rnd(b.seed);
    for (int i = 0; i < 4; ++i) {
        // The dots leave along the diagonals, between the star's four points, with a little random
        // shift. They travel from 0.5 r to r while shrinking and fading.
        const double a = i * M_PI / 2 + M_PI / 4 + rnd.range(-0.2, 0.2), d = b.r * (0.5 + 0.5 * b.t);
        circle(cr, std::cos(a) * d, std::sin(a) * d, b.r * 0.08 * (1 - b.t) + 0.5);
        source(cr, alpha(b.c2, 1 - b.t));
        cairo_fill(cr);
    }
}

void bubble(cairo_t* cr, const Burst& b) {
    // The breathing is a full sine wave, so the last moment of the loop joins the first.
    const double rr = b.r * (0.95 + 0.05 * std::sin(b.t * 2 * M_PI));
    circle(cr, 0, 0, rr);
    // Built by hand because it needs three stops. Inside 0.55 rr Cairo goes on with the first
    // stop, so the middle stays almost clear while the rim is strong.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, rr * 0.55, 0, 0, rr);
    cairo_pattern_add_color_stop_rgba(p, 0, b.c.r, b.c.g, b.c.b, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0.8, b.c.r, b.c.g, b.c.b, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, b.c2.r, b.c2.g, b.c2.b, 0.85);
    cairo_set_source(cr, p);
    // The context holds its own reference once the source is set, so ours can be dropped before
    // the fill.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    const double a = b.t * 2 * M_PI;
    ellipse(cr, -rr * 0.35 + std::cos(a) * rr * 0.05, -rr * 0.45, rr * 0.28, rr * 0.14, -30);
    source(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
    // A glint of 1.2 radians that runs once round the rim in each loop.
    cairo_arc(cr, 0, 0, rr * 0.9, a, a + 1.2);
    strokeWith(cr, Rgba{1, 1, 1, 0.55}, rr * 0.05);
}

void flames(cairo_t* cr, const Burst& b) {
    const int n = 9;
    for (int i = 0; i < n; ++i) {
        // The added 1.7 per flame puts neighbours out of step. One loop is a whole wave for each
        // flame, so t = 1 matches t = 0.
        const double a = 2 * M_PI * i / n, phase = b.t * 2 * M_PI + i * 1.7;
        const double x = std::cos(a) * b.r * 0.55, y = std::sin(a) * b.r * 0.3 + b.r * 0.1;
        // Heights swing between 0.25 r and 0.65 r.
        const double h = b.r * (0.45 + 0.2 * std::sin(phase));
        cairo_move_to(cr, x - b.r * 0.12, y);
        cairo_curve_to(cr, x - b.r * 0.14, y - h * 0.5, x + b.r * 0.06 * std::sin(phase), y - h * 0.8, x, y - h);
        cairo_curve_to(cr, x + b.r * 0.05, y - h * 0.6, x + b.r * 0.14, y - h * 0.4, x + b.r * 0.12, y);
        cairo_close_path(cr);
        linear(cr, 0, y - h, 0, y, alpha(b.c2, 0.9), alpha(b.c, 0.75));
        cairo_fill(cr);
    }
    ellipse(cr, 0, b.r * 0.1, b.r * 0.6, b.r * 0.3);
    radial(cr, 0, b.r * 0.1, b.r * 0.6, alpha(b.c2, 0.5), alpha(b.c, 0));
    cairo_fill(cr);
}

void hearts(cairo_t* cr, const Burst& b) {
    for (int i = 0; i < 3; ++i) {
        // Three hearts a third of the loop apart. At t = 0.5 they stand at 0.5, 0.83 and 0.17 of
        // their way; the remainder starts each one again at the bottom.
        const double tt = std::fmod(b.t + i / 3.0, 1.0);
        const double x = (i - 1) * b.r * 0.45 + std::sin(tt * 6) * b.r * 0.08, y = b.r * 0.3 - tt * b.r;
        cairo_save(cr);
        // The heart is painted into a group first, so it fades as one picture and overlapping
        // parts do not show through. It is fully transparent at the end of its way, which hides
        // the jump back.
        cairo_push_group(cr);
        drawHeart(cr, Json{{"cx", x}, {"cy", y}, {"r", b.r * 0.22 * (1 - tt * 0.3)}, {"color", colorText(b.c)}});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - tt);
        cairo_restore(cr);
    }
}

void drop(cairo_t* cr, const Burst& b) {
    cairo_move_to(cr, b.r * 0.18, -b.r);
    cairo_line_to(cr, -b.r * 0.1, b.r * 0.7);
    // The streak is invisible at the top and strongest near the bead at its lower end. The drop
    // does not read t, so it looks the same at each moment.
    linear(cr, 0, -b.r, 0, b.r, alpha(b.c, 0), alpha(b.c, 0.9));
    cairo_set_line_width(cr, b.r * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, -b.r * 0.1, b.r * 0.72, b.r * 0.09);
    source(cr, alpha(b.c2, 0.95));
    cairo_fill(cr);
}

void explosion(cairo_t* cr, const Burst& b) {
    const double k = 0.35 + 0.65 * std::sqrt(b.t), fade = 1 - b.t;
    Random rnd(b.seed);
    for (int i = 0; i < 7; ++i) {  // smoke at the rim
        const double a = rnd.range(0, 2 * M_PI), d = b.r * k * 0.85;
        circle(cr, std::cos(a) * d, std::sin(a) * d, b.r * 0.3 * k);
        source(cr, alpha(Rgba{0.3, 0.26, 0.26, 1}, 0.5 * fade));
        cairo_fill(cr);
    }
    // This is the eighth number from the generator, after seven smoke angles. Changing the number
    // of smoke balls would therefore also turn the star.
    starPath(cr, b.r * k, b.r * k * 0.55, 10, rnd.range(0, 1));
    radial(cr, 0, 0, b.r * k, alpha(Rgba{1, 0.97, 0.75, 1}, fade), alpha(b.c, fade * 0.9));
    cairo_fill(cr);
    circle(cr, 0, 0, b.r * k * 0.45);
    radial(cr, 0, 0, b.r * k * 0.45, alpha(Rgba{1, 1, 1, 1}, fade), alpha(b.c2, fade * 0.8));
    cairo_fill(cr);
}

void slash(cairo_t* cr, const Burst& b) {
    // A crescent standing on its points, thickest in the middle.
    const double h = b.r, w = b.r * 0.35, wobble = std::sin(b.t * 2 * M_PI) * 0.08;
    cairo_move_to(cr, 0, -h);
    // The outer edge bulges to about 1.125 w and the inner one to 0.45 w. With r = 40, w is 14 and
    // the middle is about 9.5 thick. The wobble moves the outer edge alone, so the blade pulses in
    // thickness.
    cairo_curve_to(cr, w * (1.5 + wobble), -h * 0.5, w * (1.5 + wobble), h * 0.5, 0, h);
    cairo_curve_to(cr, w * 0.6, h * 0.4, w * 0.6, -h * 0.4, 0, -h);
    cairo_close_path(cr);
    linear(cr, 0, 0, w * 1.4, 0, alpha(b.c2, 0.3), alpha(b.c, 0.95));
    cairo_fill_preserve(cr);
    strokeWith(cr, alpha(Rgba{1, 1, 1, 1}, 0.8), 1.5);
}

void arrow(cairo_t* cr, const Burst& b) {
    const double s = b.r, pulse = 1 + 0.08 * std::sin(b.t * 2 * M_PI);
    // Scales the label along with the arrow, between 0.92 and 1.08. It is undone by the restore in
    // drawBurst.
    cairo_scale(cr, pulse, pulse);
    cairo_move_to(cr, -s * 0.9, -s * 0.28);
    cairo_line_to(cr, s * 0.25, -s * 0.28);
    cairo_line_to(cr, s * 0.25, -s * 0.6);
    cairo_line_to(cr, s, 0);
    cairo_line_to(cr, s * 0.25, s * 0.6);
    cairo_line_to(cr, s * 0.25, s * 0.28);
    cairo_line_to(cr, -s * 0.9, s * 0.28);
    cairo_close_path(cr);
    linear(cr, 0, -s * 0.6, 0, s * 0.6, shade(b.c, 0.4), shade(b.c, -0.2));
    cairo_fill_preserve(cr);
    strokeWith(cr, shade(b.c, -0.7), s * 0.08);
    drawLabel(cr, "GO", -s * 0.3, 0, s * 0.42, Json("#ffffff"), Json(colorText(shade(b.c, -0.7))), s * 0.08, "bold",
              "center");
}

// A still effect: t is not read.
void shadow(cairo_t* cr, const Burst& b) {
    ellipse(cr, 0, 0, b.r, b.r * 0.28);
    radial(cr, 0, 0, b.r, alpha(Rgba{0, 0, 0, 1}, 0.45), alpha(Rgba{0, 0, 0, 1}, 0));
    cairo_fill(cr);
}

void spray(cairo_t* cr, const Burst& b) {
    Random rnd(b.seed);
    for (int i = 0; i < 10; ++i) {
        // The angle always points up and to the left; the sign below sends even drops to the right
        // instead, so both sides get five.
        const double a = M_PI + rnd.range(0.2, 1.3), d = b.r * (0.2 + b.t) * rnd.range(0.5, 1);
        // The squared term pulls the drops down again: 0.225 r at half time, 0.9 r at the end.
        const double x = std::cos(a) * d * (i % 2 ? 1 : -1), y = -std::fabs(std::sin(a)) * d + b.r * 0.9 * b.t * b.t;
        circle(cr, x, y, b.r * 0.09 * (1 - b.t * 0.5));
        source(cr, alpha(b.c, 1 - b.t));
        cairo_fill(cr);
    }
}

void coins(cairo_t* cr, const Burst& b) {
    Random rnd(b.seed);
    for (int i = 0; i < 6; ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = b.r * b.t * rnd.range(0.6, 1);
        const double x = std::cos(a) * d, y = std::sin(a) * d - b.r * 0.3 * b.t;
        cairo_save(cr);
        cairo_push_group(cr);
        if (i % 2) {
            drawCoin(cr, Json{{"cx", x}, {"cy", y}, {"r", b.r * 0.16}});
        } else {
            // Moves the origin inside the group; closing the group brings it back.
            cairo_translate(cr, x, y);
            starPath(cr, b.r * 0.18, b.r * 0.06, 4, 0);
            source(cr, b.c2);
            cairo_fill(cr);
        }
        cairo_pop_group_to_source(cr);
        // A fifth of the opacity is left at t = 1, so coins and sparks do not vanish by
        // themselves.
        cairo_paint_with_alpha(cr, 1 - b.t * 0.8);
        cairo_restore(cr);
    }
    // The flash in the middle shrinks to nothing by the end.
    circle(cr, 0, 0, b.r * 0.6 * (1 - b.t));
    radial(cr, 0, 0, b.r * 0.6, alpha(b.c, 0.6 * (1 - b.t)), alpha(b.c, 0));
    cairo_fill(cr);
}

void glow(cairo_t* cr, const Burst& b) {
    const double k = 0.85 + 0.15 * std::sin(b.t * 2 * M_PI);
    ellipse(cr, 0, 0, b.r * k, b.r * k * 1.15);
    radial(cr, 0, 0, b.r * k * 1.15, alpha(b.c2, 0.55), alpha(b.c, 0));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        // Six dots 60 degrees apart make one full turn per loop.
        const double a = b.t * 2 * M_PI + i * M_PI / 3;
        circle(cr, std::cos(a) * b.r * 0.8, std::sin(a) * b.r * 0.95, b.r * 0.06);
        source(cr, alpha(Rgba{1, 1, 1, 1}, 0.8));
        cairo_fill(cr);
    }
}

void target(cairo_t* cr, const Burst& b) {
    // Starts at full size, tightens to 0.85 at a quarter of the loop and widens to 1.15 at three
    // quarters. The four ticks scale with the ring and cross it, from 0.55 to 1.25 of its radius.
    const double k = 1 - 0.15 * std::sin(b.t * 2 * M_PI);
    circle(cr, 0, 0, b.r * k);
    strokeWith(cr, alpha(b.c, 0.9), b.r * 0.1);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, std::cos(a) * b.r * 0.55 * k, std::sin(a) * b.r * 0.55 * k);
        cairo_line_to(cr, std::cos(a) * b.r * 1.25 * k, std::sin(a) * b.r * 1.25 * k);
        strokeWith(cr, alpha(b.c2, 0.9), b.r * 0.09);
    }
}

}  // namespace

void drawBurst(cairo_t* cr, const Json& op) {
    // The values follow the order of the fields in Burst. Limiting t matters: a negative one would
    // break the square roots, and one above 1 would make the fades negative. The seed must fit an
    // unsigned 32-bit number.
    const Burst b{num(op, "r", 30), std::clamp(num(op, "t", 0), 0.0, 1.0), color(op, "color", "#ffe070"),
                  color(op, "color2", "#ffffff"), static_cast<std::uint32_t>(num(op, "seed", 1))};
    // A missing kind becomes an empty string, matches no branch and ends in the log message, with
    // nothing drawn.
    const std::string kind = op.value("kind", std::string());
    cairo_save(cr);
    // Moving before turning makes rot spin the effect about its own centre and not about the
    // canvas origin.
    cairo_translate(cr, num(op, "x"), num(op, "y"));
    cairo_rotate(cr, num(op, "rot") * M_PI / 180);
    if (kind == "impact") impact(cr, b);
    else if (kind == "ring") ring(cr, b);
    else if (kind == "puff") puff(cr, b, false);
    else if (kind == "dust") puff(cr, b, true);
    else if (kind == "sparkle") sparkle(cr, b);
    else if (kind == "bubble") bubble(cr, b);
    else if (kind == "flames") flames(cr, b);
    else if (kind == "hearts") hearts(cr, b);
    else if (kind == "drop") drop(cr, b);
    else if (kind == "explosion") explosion(cr, b);
    else if (kind == "slash") slash(cr, b);
    else if (kind == "arrow") arrow(cr, b);
    else if (kind == "shadow") shadow(cr, b);
    else if (kind == "spray") spray(cr, b);
    else if (kind == "coins") coins(cr, b);
    else if (kind == "glow") glow(cr, b);
    else if (kind == "target") target(cr, b);
    else pf::log("Error assetgen: burst has no kind \"%s\"", kind.c_str());
    cairo_restore(cr);
}

}  // namespace assetgen
