// Stage machinery drawn by the "device" op: the boxes that move, hurt, carry
// or launch a character. Every kind fills the box's collision rectangle w x h
// standing on (x, y), that is [x - w/2, x + w/2] x [y - h, y], so that what
// the player sees is where the box acts; `t` (0 to 1) is the phase of a loop.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/PaintKit.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

using namespace kit;

// One full turn in radians. Multiplying it by `t` gives a sine the same value at t = 0 and t = 1,
// which lets a loop close without a jump.
constexpr double kTau = 2 * M_PI;

// The values the drawing functions share, read from the op by drawDevice. They draw with the
// origin already moved to (x, y) and cairo's y growing downwards, so the top of the box is -h and
// its foot is 0. `t` is a loop phase except in door, where it is how far the leaves stand open.
struct Box {
    double w, h, t;
    Rgba c, outline;
};

const Rgba kWhite{1, 1, 1, 1};

// A flame tongue standing on (x, y), `h` high, flickering with `phase` (radians).
void tongue(cairo_t* cr, double x, double y, double w, double h, double phase, Rgba outer, Rgba inner) {
    // The tip swings up to 0.35 w to either side, and the height breathes between 0.7 h and h, so
    // a tongue does not rise above the `h` it was given.
    const double sway = w * 0.35 * std::sin(phase), hh = h * (0.85 + 0.15 * std::sin(phase * 1.7 + 1));
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w * 0.6, y - hh * 0.5, x + sway - w * 0.1, y - hh * 0.7, x + sway, y - hh);
    cairo_curve_to(cr, x + sway + w * 0.2, y - hh * 0.6, x + w * 0.6, y - hh * 0.4, x + w / 2, y);
    cairo_close_path(cr);
    linear(cr, 0, y - hh, 0, y, alpha(outer, 0.2), outer);
    cairo_fill(cr);
    // The inner flame is half as wide at the foot and 60% as tall. Its tip takes 0.6 of the same
    // sway, so it leans with the outer flame and stays inside it.
    cairo_move_to(cr, x - w / 4, y);
    cairo_curve_to(cr, x - w * 0.3, y - hh * 0.3, x + sway * 0.5, y - hh * 0.45, x + sway * 0.6, y - hh * 0.6);
    cairo_curve_to(cr, x + w * 0.3, y - hh * 0.3, x + w * 0.3, y - hh * 0.2, x + w / 4, y);
    cairo_close_path(cr);
    linear(cr, 0, y - hh * 0.6, 0, y, alpha(inner, 0.5), inner);
    cairo_fill(cr);
}

// An upward chevron centred on (x, y).
void chevron(cairo_t* cr, double x, double y, double s, Rgba c) {
    // `s` is half the width and also the full height: s = 18 gives a mark 36 wide and 18 high,
    // with a stroke of 8.1.
    cairo_move_to(cr, x - s, y + s * 0.5);
    cairo_line_to(cr, x, y - s * 0.5);
    cairo_line_to(cr, x + s, y + s * 0.5);
    strokeWith(cr, c, s * 0.45);
}

// Box 187: a grated air vent whose updraft fills the whole column.
void vent(cairo_t* cr, const Box& b) {
    // Height of the grate at the foot. The updraft gets the rest, b.h - 40, so the box has to be
    // taller than this.
    const double base = 40;
    cairo_rectangle(cr, -b.w / 2 + 10, -b.h, b.w - 20, b.h - base);
    linear(cr, 0, -b.h, 0, -base, alpha(b.c, 0), alpha(b.c, 0.35));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        const double x = -b.w / 2 + 22 + (b.w - 44) * i / 5.0;
        // The 0.37 step staggers the six streaks, and fmod wraps them: at t = 0, streak 3 has
        // 1.11, which becomes 0.11. A streak climbs from the grate to 30 below the top and has
        // faded to nothing by f = 1, so its return to the bottom is not seen.
        const double f = std::fmod(b.t + i * 0.37, 1.0), y = -base - f * (b.h - base - 30);
        cairo_move_to(cr, x, y + 40);
        cairo_line_to(cr, x, y);
        strokeWith(cr, alpha(kWhite, 0.55 * (1 - f)), 4);
    }
    for (int k = 0; k < 3; ++k) {
        const double f = std::fmod(b.t + k / 3.0, 1.0);
        // The chevrons run a third of a loop apart, from 70 above the floor to 50 below the top,
        // and fade out on the way like the streaks.
        chevron(cr, 0, -base - 30 - f * (b.h - base - 80), 18, alpha(kWhite, 0.7 * (1 - f)));
    }
    // The grate comes after the air because a streak starts with its tail down at y = 0; painting
    // the grate over it makes the air seem to come out of the slots.
    roundedRect(cr, -b.w / 2, -base, b.w, base, 6);
    linear(cr, 0, -base, 0, 0, shade(b.c, -0.2), shade(b.c, -0.6));
    // The preserve form keeps the path after filling, so the outline that follows runs round
    // exactly the same shape. The other devices rely on this too.
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.6);
    for (int i = 0; i < 7; ++i) {
        const double x = -b.w / 2 + 16 + (b.w - 32) * i / 6.0;
        cairo_move_to(cr, x, -base + 8);
        cairo_line_to(cr, x, -8);
        strokeWith(cr, shade(b.c, -0.75), 5);
    }
    cairo_move_to(cr, -b.w / 2 + 6, -base + 3);
    cairo_line_to(cr, b.w / 2 - 6, -base + 3);
    strokeWith(cr, alpha(kWhite, 0.5), 2);
}

// Box 189: a coil spring under a red pad; `press` 0 at rest, + squeezed, - stretched.
void spring(cairo_t* cr, const Box& b, double press) {
    // The height follows from `press` alone; b.h is not read. At press 0 the coil is 64 and padY
    // is -78; at 1 they are 35.2 and -49.2; at -1 they are 92.8 and -106.8. The foot plate takes
    // the lowest 14.
    const double rest = 64, coil = rest * (1 - 0.45 * press), padY = -14 - coil;
    // The hint arrows are placed from padY, so they ride up and down with the pad. Their opacity
    // drops from 0.35 to 0.25 to 0.15 going up.
    for (int k = 0; k < 3; ++k) chevron(cr, 0, padY - 60 - k * 50, 14, alpha(b.c, 0.35 - k * 0.1));
    roundedRect(cr, -b.w * 0.42, -14, b.w * 0.84, 14, 4);
    fillOutline(cr, Rgba{0.45, 0.45, 0.5, 1}, b.outline, 2.2);
    const int turns = 5;
    cairo_move_to(cr, -b.w * 0.3, -14);
    // A turn goes right at its half height and back left at its full height. The last point is
    // therefore at -14 - coil, which is padY, and the wire meets the pad at whatever `press` is
    // given.
    for (int i = 0; i < turns; ++i) {
        const double y0 = -14 - coil * (i + 0.5) / turns, y1 = -14 - coil * (i + 1.0) / turns;
        cairo_line_to(cr, b.w * 0.3, y0);
        cairo_line_to(cr, -b.w * 0.3, y1);
    }
    strokeWith(cr, b.outline, 9);
    // The same zigzag is traced again, thinner: 5 of light steel over 9 of outline leaves a dark
    // rim of 2 on both sides. Both loops must stay identical or the rim becomes uneven.
    cairo_move_to(cr, -b.w * 0.3, -14);
    for (int i = 0; i < turns; ++i) {
        const double y0 = -14 - coil * (i + 0.5) / turns, y1 = -14 - coil * (i + 1.0) / turns;
        cairo_line_to(cr, b.w * 0.3, y0);
        cairo_line_to(cr, -b.w * 0.3, y1);
    }
    strokeWith(cr, Rgba{0.85, 0.87, 0.92, 1}, 5);
    // The pad reaches 2 below padY to cover the end of the wire, which is why it is drawn after
    // the coil.
    roundedRect(cr, -b.w / 2 + 4, padY - 16, b.w - 8, 18, 8);
    linear(cr, 0, padY - 16, 0, padY + 2, shade(b.c, 0.3), shade(b.c, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.6);
    cairo_move_to(cr, -b.w / 2 + 14, padY - 11);
    cairo_line_to(cr, b.w / 2 - 14, padY - 11);
    strokeWith(cr, alpha(kWhite, 0.6), 3);
}

// Box 188: a belt over rollers; `dir` -1 carries to the left, +1 to the right.
void conveyor(cairo_t* cr, const Box& b, double dir) {
    const double top = -b.h, belt = 30, r = 18;
    // The housing starts 4 above the lower edge of the belt, and the belt is painted over that
    // overlap, so no gap shows between them.
    roundedRect(cr, -b.w / 2, top + belt - 4, b.w, b.h - belt + 4, 8);
    linear(cr, 0, top, 0, 0, shade(b.c, -0.35), shade(b.c, -0.65));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.4);
    // Bolts stand at a fixed pitch, so a wider belt gets more of them: w = 100 puts them at -20
    // and 34, and the next, at 88, is past the limit of 40.
    for (double x = -b.w / 2 + 30; x < b.w / 2 - 10; x += 54) {
        circle(cr, x, top + belt + 30, 7);
        fillOutline(cr, shade(b.c, 0.2), b.outline, 1.6);
    }
    roundedRect(cr, -b.w / 2, top, b.w, belt, belt / 2);
    linear(cr, 0, top, 0, top + belt, Rgba{0.32, 0.32, 0.36, 1}, Rgba{0.12, 0.12, 0.15, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.4);
    // Over one loop the arrows move by exactly one spacing, so the last frame runs into the first.
    // With w = 270 the spacing is 30, and at t = 0.5 with dir -1 the shift is -15.
    const double n = 9, span = b.w / n, shift = dir * b.t * span;
    // The clip hides arrows that slide past the flat part of the belt. It has to be undone by the
    // restore before the rollers are drawn, since they reach outside it.
    cairo_save(cr);
    roundedRect(cr, -b.w / 2 + r, top + 2, b.w - 2 * r, belt - 4, 4);
    cairo_clip(cr);
    // One arrow more than needed is drawn beyond both ends (i = -1 and i = 9), so that a shift to
    // either side brings in a new arrow instead of leaving a gap.
    for (int i = -1; i <= n; ++i) {
        const double x = -b.w / 2 + span * (i + 0.5) + shift;
        // The tip lies at x + 6 dir and the tails at x - 8 dir, so the sign of `dir` alone turns
        // the arrow round.
        cairo_move_to(cr, x - dir * 8, top + 6);
        cairo_line_to(cr, x + dir * 6, top + belt / 2);
        cairo_line_to(cr, x - dir * 8, top + belt - 6);
        strokeWith(cr, b.c, 5);
    }
    cairo_restore(cr);
    for (double x : {-b.w / 2 + r, b.w / 2 - r}) {
        circle(cr, x, top + belt / 2, r - 4);
        fillOutline(cr, Rgba{0.7, 0.7, 0.75, 1}, b.outline, 2);
        // With y pointing down, a growing angle turns clockwise on screen, which is how a roller
        // turns when the belt above it moves right. It makes one whole turn per loop.
        const double a = dir * b.t * kTau;
        cairo_move_to(cr, x, top + belt / 2);
        cairo_line_to(cr, x + std::cos(a) * (r - 6), top + belt / 2 + std::sin(a) * (r - 6));
        strokeWith(cr, b.outline, 2.5);
    }
}

// Boxes 190 and 209: a slick sheet (ice) or a pool (mud) filling the lower
// half of the rectangle, its surface at mid-height where a character stands.
void sheet(cairo_t* cr, const Box& b, bool mud) {
    const double top = -b.h / 2;
    cairo_move_to(cr, -b.w / 2, top + 6);
    for (int i = 0; i <= 12; ++i) {
        const double x = -b.w / 2 + b.w * i / 12.0;
        // Mud gets a wave 3 high that travels with `t` and closes over a full turn. Ice gets a
        // fixed jagged edge, 3 down at even points and 0 at odd ones.
        cairo_line_to(cr, x, top + (mud ? 3 * std::sin(i * 1.3 + b.t * kTau) : (i % 2 ? 0 : 3)));
    }
    cairo_line_to(cr, b.w / 2, top + 6);
    cairo_line_to(cr, b.w / 2 - 10, -8);
    cairo_line_to(cr, -b.w / 2 + 10, -8);
    cairo_close_path(cr);
    linear(cr, 0, top, 0, 0, alpha(shade(b.c, 0.3), mud ? 1 : 0.9), alpha(shade(b.c, -0.3), mud ? 0.95 : 0.6));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.4);
    if (mud) {
        for (int i = 0; i < 5; ++i) {
            // The product modulo 5 visits the columns in the order 0, 2, 4, 1, 3, so bubbles close
            // in phase are not neighbours and no column is used twice. With w = 280 they stand at
            // x = -100, 0, 100, -50 and 50.
            const double f = std::fmod(b.t + i * 0.23, 1.0), x = -b.w / 2 + 40 + (b.w - 80) * ((i * 37) % 5) / 4.0;
            // A bubble rises from 30 to 10 below the surface while its radius grows from 4 to 10
            // and it fades, as if it burst near the top.
            circle(cr, x, top + 10 + 20 * (1 - f), 4 + 6 * f);
            strokeWith(cr, alpha(shade(b.c, 0.4), 1 - f), 2.5);
        }
        for (int i = 0; i < 8; ++i) {
            ellipse(cr, -b.w / 2 + 30 + (b.w - 60) * i / 7.0, top + 30 + (i % 3) * 12, 10, 4);
            source(cr, alpha(shade(b.c, -0.5), 0.6));
            cairo_fill(cr);
        }
        // Mud is complete here; what follows is drawn for ice alone.
        return;
    }
    cairo_move_to(cr, -b.w / 2 + 8, top + 4);
    cairo_line_to(cr, b.w / 2 - 8, top + 4);
    strokeWith(cr, alpha(kWhite, 0.85), 3);
    // The slanted glint crosses from the left edge to the right edge once per loop.
    const double glint = -b.w / 2 + b.w * b.t;
    cairo_move_to(cr, glint - 20, top + 40);
    cairo_line_to(cr, glint + 10, top + 6);
    cairo_line_to(cr, glint + 30, top + 6);
    cairo_line_to(cr, glint, top + 40);
    cairo_close_path(cr);
    source(cr, alpha(kWhite, 0.6));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = -b.w / 2 + 60 + (b.w - 120) * i / 3.0;
        cairo_move_to(cr, x, top + 20);
        cairo_line_to(cr, x + 16, top + 50);
        cairo_line_to(cr, x + 6, top + 62);
        strokeWith(cr, alpha(b.outline, 0.5), 1.4);
    }
    // Frost sparkles above the surface tell the player the ground is slick.
    for (int i = 0; i < 5; ++i) {
        // A sparkle climbs from 14 to 44 above the surface. Its outer radius shrinks from 9 to 2,
        // which equals the inner radius, so the star closes to a dot as it fades out.
        const double f = std::fmod(b.t + i * 0.41, 1.0), x = -b.w / 2 + 50 + (b.w - 100) * i / 4.0;
        const Json star = {{"op", "star"}, {"cx", x}, {"cy", top - 14 - 30 * f}, {"r", 7 * (1 - f) + 2},
                           {"ri", 2}, {"n", 4}, {"fill", colorText(alpha(kWhite, 1 - f))}};
        // The star shape is borrowed from the general op drawing, so it is described as an op,
        // with its colour turned into text.
        drawOp(cr, star);
    }
}

// Box 192: a row of steel spikes pointing up, their bases at mid-height.
void spikes(cairo_t* cr, const Box& b) {
    // The cast drops the fraction and the spikes then share the width evenly: w = 100 gives 3
    // spikes of 33.3 each. The minimum of 1 keeps a box narrower than 27 from having no spikes,
    // which would also make `n` a zero divisor.
    const int n = std::max(1, static_cast<int>(b.w / 27));
    const double base = 0, tip = -b.h;
    // The plate is 0.3 h high and the spikes start at 0.25 h, so their feet overlap it and they
    // appear set into it.
    roundedRect(cr, -b.w / 2, -b.h * 0.3, b.w, b.h * 0.3, 2);
    fillOutline(cr, shade(b.c, -0.45), b.outline, 1.8);
    for (int i = 0; i < n; ++i) {
        const double x0 = -b.w / 2 + b.w * i / n, x1 = x0 + b.w / n, xm = (x0 + x1) / 2;
        cairo_move_to(cr, x0 + 1, base - b.h * 0.25);
        cairo_line_to(cr, xm, tip);
        cairo_line_to(cr, x1 - 1, base - b.h * 0.25);
        cairo_close_path(cr);
        linear(cr, x0, 0, x1, 0, shade(b.c, 0.5), shade(b.c, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, b.outline, 1.6);
        // A glint walks along the row: spike i shines while `t` is between i / n and (i + 1) / n.
        // With n = 3 and t = 0.5, i = 1 gives fmod(3.5, 3) = 0.5 and shines, while i = 0 gives 1.5
        // and i = 2 gives 2.5. Adding n keeps the dividend positive, because fmod takes its sign.
        if (std::fabs(std::fmod(b.t * n + n - i, static_cast<double>(n))) < 1.0) {
            const Json star = {{"op", "star"}, {"cx", xm}, {"cy", tip + 3}, {"r", 8}, {"ri", 2}, {"n", 4}, {"fill", "#ffffff"}};
            drawOp(cr, star);
        }
    }
}

// Boxes 193 and 194: a stone crusher with spikes on its top and bottom and a scowl.
void crusher(cairo_t* cr, const Box& b) {
    // The spikes take 26 at the top and at the bottom, and the body gets the rest: h = 152 leaves
    // 100. The inner border is another 20 lower than the body, so its height is positive only if h
    // is above 72.
    const double sp = 26, bodyTop = -b.h + sp, bodyH = b.h - 2 * sp;
    for (int side = 0; side < 2; ++side) {
        const int n = 6;
        for (int i = 0; i < n; ++i) {
            const double x0 = -b.w / 2 + 8 + (b.w - 16) * i / n, x1 = x0 + (b.w - 16) / n;
            // Side 0 points up from the body to -h, side 1 points down from the body to the floor,
            // so the tips touch both ends of the box.
            const double y0 = side ? -sp : bodyTop, yt = side ? 0 : -b.h;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, (x0 + x1) / 2, yt);
            cairo_line_to(cr, x1, y0);
            cairo_close_path(cr);
            fillOutline(cr, Rgba{0.82, 0.84, 0.9, 1}, b.outline, 1.8);
        }
    }
    roundedRect(cr, -b.w / 2, bodyTop, b.w, bodyH, 14);
    linear(cr, -b.w / 2, bodyTop, b.w / 2, bodyTop + bodyH, shade(b.c, 0.25), shade(b.c, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 3);
    roundedRect(cr, -b.w / 2 + 10, bodyTop + 10, b.w - 20, bodyH - 20, 8);
    strokeWith(cr, alpha(shade(b.c, -0.5), 0.8), 2);
    // The eyes close to a fifth of their height for the last tenth of the loop; the pupils shrink
    // by the same factor to stay within them.
    const double ey = bodyTop + bodyH * 0.4, blink = b.t > 0.9 ? 0.2 : 1;
    for (int s : {-1, 1}) {
        ellipse(cr, s * b.w * 0.2, ey, 16, 13 * blink);
        fillOutline(cr, Rgba{1, 0.95, 0.7, 1}, b.outline, 2);
        // Moving the pupils 3 towards the middle makes the face look slightly cross-eyed.
        circle(cr, s * b.w * 0.2 - s * 3, ey + 2 * blink, 6 * blink);
        source(cr, b.outline);
        cairo_fill(cr);
        // The outer end of the brow is 10 higher than the inner one, and this slope makes the
        // scowl.
        cairo_move_to(cr, s * b.w * 0.33, ey - 24);
        cairo_line_to(cr, s * b.w * 0.08, ey - 14);
        strokeWith(cr, b.outline, 6);
    }
    cairo_move_to(cr, -b.w * 0.22, bodyTop + bodyH * 0.75);
    for (int i = 1; i <= 6; ++i) cairo_line_to(cr, -b.w * 0.22 + b.w * 0.44 * i / 6, bodyTop + bodyH * (i % 2 ? 0.68 : 0.76));
    strokeWith(cr, b.outline, 3);
}

// Box 196: a carved stone totem block.
void pillar(cairo_t* cr, const Box& b) {
    roundedRect(cr, -b.w / 2, -b.h, b.w, b.h, 10);
    linear(cr, -b.w / 2, 0, b.w / 2, 0, shade(b.c, 0.25), shade(b.c, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 3);
    // The grooves part the block into thirds, and the faces below are centred in those thirds: for
    // h = 300 the grooves are at -99 and -198, the faces at -50, -150 and -250.
    for (double f : {0.33, 0.66}) {
        cairo_move_to(cr, -b.w / 2 + 4, -b.h * f);
        cairo_line_to(cr, b.w / 2 - 4, -b.h * f);
        strokeWith(cr, shade(b.c, -0.45), 3);
    }
    for (int row = 0; row < 3; ++row) {
        const double cy = -b.h * (row + 0.5) / 3;
        for (int s : {-1, 1}) {
            circle(cr, s * b.w * 0.2, cy - 6, 7);
            fillOutline(cr, shade(b.c, -0.6), b.outline, 1.5);
        }
        roundedRect(cr, -b.w * 0.2, cy + 6, b.w * 0.4, 8, 3);
        fillOutline(cr, shade(b.c, -0.6), b.outline, 1.5);
    }
    cairo_move_to(cr, -b.w / 2 + 8, -b.h + 6);
    cairo_line_to(cr, b.w / 2 - 8, -b.h + 6);
    strokeWith(cr, alpha(kWhite, 0.4), 2.5);
}

// Box 197: a glowing hot rock crowned with flames; landing on it burns.
void furnace(cairo_t* cr, const Box& b) {
    // The rock takes the lower 62% of the box and the flames the other 38%. With h = 100 the
    // flames start at -52 and rise at most 38, to -90, so they stay under the top of the box.
    const double top = -b.h * 0.62;
    const Rgba fire = Rgba{1, 0.45, 0.1, 1}, core = Rgba{1, 0.92, 0.5, 1};
    // The flames come before the rock, which then covers the parts that overlap it. The step of
    // 1.9 in phase keeps neighbours from swaying together, and odd ones are a fifth shorter.
    for (int i = 0; i < 5; ++i)
        tongue(cr, -b.w * 0.36 + b.w * 0.18 * i, top + 10, b.w * 0.2, b.h * 0.38 * (i % 2 ? 0.8 : 1), b.t * kTau + i * 1.9, fire, core);
    cairo_move_to(cr, -b.w / 2, 0);
    cairo_line_to(cr, -b.w / 2 + 6, top + 20);
    cairo_line_to(cr, -b.w * 0.2, top);
    cairo_line_to(cr, b.w * 0.25, top + 4);
    cairo_line_to(cr, b.w / 2 - 4, top + 26);
    cairo_line_to(cr, b.w / 2, 0);
    cairo_close_path(cr);
    linear(cr, 0, top, 0, 0, b.c, shade(b.c, -0.6));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 3);
    const double pulse = 0.6 + 0.4 * std::sin(b.t * kTau);
    // A crack is traced twice, wide in orange and then narrow in the bright core colour. `pulse`
    // runs from 0.2 to 1, so the glow dims but does not go out.
    for (int i = 0; i < 4; ++i) {
        const double x = -b.w * 0.3 + b.w * 0.2 * i;
        cairo_move_to(cr, x, top + 20);
        cairo_line_to(cr, x + 14, top + 50 + 10 * (i % 2));
        cairo_line_to(cr, x + 4, -20);
        strokeWith(cr, alpha(Rgba{1, 0.55, 0.15, 1}, pulse), 5);
        cairo_move_to(cr, x, top + 20);
        cairo_line_to(cr, x + 14, top + 50 + 10 * (i % 2));
        cairo_line_to(cr, x + 4, -20);
        strokeWith(cr, alpha(core, pulse), 2);
    }
}

// Box 199: a burner grate in the floor with a sheet of flame over it.
void burner(cairo_t* cr, const Box& b) {
    const Rgba fire = Rgba{1, 0.4, 0.08, 1}, core = Rgba{1, 0.95, 0.55, 1};
    const int n = 8;
    // The tongues are 1.3 slots wide, so they merge into one sheet. The modulo gives the heights
    // 1.6 h, 2 h and 1.8 h in turn, before the flicker: for h = 20 that is 32, 40 and 36. The
    // flames thus stand well above the box, while the grate stays inside it.
    for (int i = 0; i < n; ++i)
        tongue(cr, -b.w / 2 + b.w * (i + 0.5) / n, -b.h * 0.4, b.w / n * 1.3, b.h * (1.6 + 0.4 * ((i * 5) % 3) / 2.0),
               b.t * kTau + i * 2.3, fire, core);
    // The grate reaches 0.45 h and the flames start at 0.4 h, so drawing it second hides their
    // flat feet.
    roundedRect(cr, -b.w / 2, -b.h * 0.45, b.w, b.h * 0.45, 3);
    fillOutline(cr, Rgba{0.25, 0.22, 0.22, 1}, b.outline, 2);
    for (int i = 0; i < n; ++i) {
        // A glowing slot is half a division wide and starts a quarter in, which centres it under
        // its tongue.
        roundedRect(cr, -b.w / 2 + b.w * (i + 0.25) / n, -b.h * 0.4, b.w / n * 0.5, b.h * 0.2, 2);
        source(cr, Rgba{1, 0.6, 0.2, 1});
        cairo_fill(cr);
    }
}

// Box 200: the exit, a stone arch with a lit doorway and a banner; the box
// itself is a thin line, so the arch stands centred on it.
void door(cairo_t* cr, const Box& b) {
    // The arch has a fixed size and b.w and b.h are not read. `t` serves as the opening, from 0
    // for shut to 1 for open.
    const double w = 150, h = 230, open = b.t;
    roundedRect(cr, -w / 2 - 16, -h - 20, w + 32, h + 20, 20);
    linear(cr, -w / 2, 0, w / 2, 0, shade(b.c, 0.2), shade(b.c, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 3);
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2, -h + w / 2);
    // With y pointing down, the arc from pi to 2 pi passes over the top. Its centre is at -155 and
    // its radius 75, so it peaks at -230, the full height of the doorway.
    cairo_arc(cr, 0, -h + w / 2, w / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2, 0);
    cairo_close_path(cr);
    radial(cr, 0, -h * 0.4, h * 0.7, Rgba{1, 0.98, 0.8, 1}, Rgba{1, 0.75, 0.3, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 3);
    for (int s : {-1, 1}) {
        // Shut leaves are 75 wide and meet in the middle; at `open` = 1 they are 15 wide, so a
        // strip of wood stays visible at both jambs. The outer edges stay put and the inner edges
        // move.
        const double leaf = w / 2 * (1 - 0.8 * open);
        cairo_rectangle(cr, s > 0 ? w / 2 - leaf : -w / 2, -h + w / 2, leaf, h - w / 2);
        linear(cr, 0, -h, 0, 0, Rgba{0.6, 0.38, 0.18, 1}, Rgba{0.38, 0.22, 0.1, 1});
        cairo_fill_preserve(cr);
        strokeWith(cr, b.outline, 2);
    }
    roundedRect(cr, -w / 2 - 4, -h - 14, w + 8, 40, 10);
    fillOutline(cr, Rgba{0.2, 0.62, 0.25, 1}, b.outline, 2.5);
    drawLabel(cr, "EXIT", 0, -h + 6, 26, Json("#ffffff"), Json(colorText(b.outline)), 4, "bold", "center");
}

// Box 201, motions 0 to 19: a laser nozzle pointing up from (x, y); `charge` 0 to 1 lights it.
// Its size is its own; w and h are not read.
void emitter(cairo_t* cr, const Box& b, double charge, double reach) {
    // Inside this function the name hides the drawing function `beam`, so that function cannot be
    // called from here by its plain name.
    const Rgba beam = b.c;
    roundedRect(cr, -24, -18, 48, 18, 5);
    fillOutline(cr, Rgba{0.35, 0.37, 0.42, 1}, b.outline, 2.2);
    cairo_move_to(cr, -14, -18);
    cairo_line_to(cr, -9, -40);
    cairo_line_to(cr, 9, -40);
    cairo_line_to(cr, 14, -18);
    cairo_close_path(cr);
    linear(cr, -14, 0, 14, 0, Rgba{0.75, 0.77, 0.82, 1}, Rgba{0.4, 0.42, 0.48, 1});
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2);
    // The lens grows from 7 to 10 with `charge`, while its gradient grows from 10 to 18. The
    // gradient stays larger than the lens, so the colour is cut off at the rim before it reaches
    // its outer value.
    circle(cr, 0, -40, 7 + 3 * charge);
    radial(cr, 0, -40, 10 + 8 * charge, alpha(kWhite, 0.6 + 0.4 * charge), alpha(beam, 0.3 + 0.5 * charge));
    cairo_fill(cr);
    for (int s : {-1, 1}) {
        circle(cr, s * 16, -9, 3);
        // The lamps are green up to and including a charge of 0.5 and turn red above it.
        source(cr, charge > 0.5 ? Rgba{1, 0.3, 0.2, 1} : Rgba{0.3, 0.8, 0.3, 1});
        cairo_fill(cr);
    }
    if (reach > 0) {  // the beam it fires, `reach` long above the nozzle
        cairo_move_to(cr, 0, -44);
        cairo_line_to(cr, 0, -44 - reach);
        // A wide tinted stroke forms the glow and a narrow white one on top the core. The end is
        // at -44 - reach, so a reach of 200 ends at -244.
        strokeWith(cr, alpha(beam, 0.45), 18);
        cairo_move_to(cr, 0, -44);
        cairo_line_to(cr, 0, -44 - reach);
        strokeWith(cr, alpha(kWhite, 0.9), 5);
    }
}

// Box 201, motion 20: the beam alone, w wide and h long, upwards from (x, y).
void beam(cairo_t* cr, const Box& b) {
    const double flick = 0.8 + 0.2 * std::sin(b.t * kTau);
    // The rectangle is twice as wide as the beam because the gradient fades to nothing at both
    // edges. At w / 2 from the middle half of the peak opacity is left, which makes the beam look
    // about w wide.
    cairo_rectangle(cr, -b.w, -b.h, 2 * b.w, b.h);
    cairo_pattern_t* p = cairo_pattern_create_linear(-b.w, 0, b.w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, b.c.r, b.c.g, b.c.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, b.c.r, b.c.g, b.c.b, 0.7 * flick);
    cairo_pattern_add_color_stop_rgba(p, 1, b.c.r, b.c.g, b.c.b, 0);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern once it is set as source, so ours is
    // released here; without this a pattern would leak on each call.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -b.h);
    strokeWith(cr, alpha(kWhite, flick), b.w * 0.3);
}

// Boxes 202 to 205: a block that breaks when landed on; `crack` 0 to 1 splits
// it, `fall` 0 to 1 drops its pieces apart.
void block(cairo_t* cr, const Box& b, double crack, double fall) {
    // Left and right limits of the two pieces, measured from the middle of the block.
    const double halves[2][2] = {{-b.w / 2, 0}, {0, b.w / 2}};
    for (int s = 0; s < 2; ++s) {
        const double dir = s ? 1 : -1;
        cairo_save(cr);
        // The drop grows with the square of `fall`, like a free fall, while the pieces drift apart
        // evenly. For a block of 100 by 100 at fall 0.5, a piece is 20 to its side and 30 down.
        cairo_translate(cr, dir * fall * b.w * 0.4, fall * fall * b.h * 1.2);
        cairo_rotate(cr, dir * fall * 0.6);
        // Both passes draw the complete block, and the clip keeps one half of it. The clip is set
        // after the move and turn, so the cut travels with its piece.
        if (fall > 0) {
            cairo_rectangle(cr, halves[s][0], -b.h, halves[s][1] - halves[s][0], b.h);
            cairo_clip(cr);
        }
        roundedRect(cr, -b.w / 2, -b.h, b.w, b.h, 8);
        linear(cr, 0, -b.h, 0, 0, shade(b.c, 0.3), shade(b.c, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, b.outline, 2.6);
        roundedRect(cr, -b.w / 2 + 7, -b.h + 7, b.w - 14, b.h - 14, 4);
        strokeWith(cr, alpha(shade(b.c, 0.6), 0.8), 2);
        cairo_move_to(cr, -b.w / 2 + 10, -b.h + 5);
        cairo_line_to(cr, b.w / 2 - 10, -b.h + 5);
        strokeWith(cr, alpha(kWhite, 0.6), 2.5);
        if (crack > 0 || fall > 0) {
            // `k` is how far down the crack has come: at crack 0.5 and h = 100 it bends at -82.5
            // and -67.5 and ends at -50. A falling block gets 1, so the crack runs to the bottom
            // even if `crack` was left at 0.
            const double k = std::max(crack, fall > 0 ? 1.0 : 0.0);
            cairo_move_to(cr, -b.w * 0.05, -b.h);
            cairo_line_to(cr, b.w * 0.06, -b.h * (1 - 0.35 * k));
            cairo_line_to(cr, -b.w * 0.08, -b.h * (1 - 0.65 * k));
            cairo_line_to(cr, b.w * 0.04, -b.h * (1 - k));
            strokeWith(cr, b.outline, 2.5);
            cairo_move_to(cr, b.w * 0.06, -b.h * (1 - 0.35 * k));
            cairo_line_to(cr, b.w * 0.3 * k, -b.h * 0.55);
            strokeWith(cr, b.outline, 2);
        }
        cairo_restore(cr);
        // Without a fall there is no clip, so the first pass has drawn the complete block and a
        // second would paint over it. The break must come after the restore, or the saved state
        // would stay on the stack.
        if (fall <= 0) break;  // whole: one drawing of the block
    }
    if (fall > 0) {
        // The generator starts from the same number on each call, so a chip keeps its place from
        // frame to frame and moves with `fall` alone. Changing the order or number of the draws
        // below changes the layout of the chips.
        Random rnd(7);
        for (int i = 0; i < 6; ++i) {
            const double x = rnd.range(-b.w / 2, b.w / 2) * (1 + fall), y = -b.h / 2 + fall * rnd.range(10, 60);
            roundedRect(cr, x - 5, y - 5, 10, 10, 2);
            fillOutline(cr, alpha(shade(b.c, -0.1), 1 - fall * 0.6), alpha(b.outline, 1 - fall * 0.6), 1.4);
        }
    }
}

// Box 206: a banded wooden barrel.
void barrel(cairo_t* cr, const Box& b) {
    cairo_move_to(cr, -b.w * 0.42, 0);
    // A curve like this goes three quarters of the way to its control points, so the side swells
    // from 0.42 w at the ends to 0.525 w in the middle: 42 to 52.5 for w = 100.
    cairo_curve_to(cr, -b.w * 0.56, -b.h * 0.3, -b.w * 0.56, -b.h * 0.7, -b.w * 0.42, -b.h);
    cairo_line_to(cr, b.w * 0.42, -b.h);
    cairo_curve_to(cr, b.w * 0.56, -b.h * 0.7, b.w * 0.56, -b.h * 0.3, b.w * 0.42, 0);
    cairo_close_path(cr);
    linear(cr, -b.w / 2, 0, b.w / 2, 0, shade(b.c, 0.2), shade(b.c, -0.35));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.4);
    for (double f : {0.18, 0.82}) {
        cairo_move_to(cr, -b.w * 0.5, -b.h * f);
        cairo_line_to(cr, b.w * 0.5, -b.h * f);
        strokeWith(cr, Rgba{0.45, 0.45, 0.5, 1}, 6);
    }
    for (double f : {-0.2, 0.0, 0.2}) {
        cairo_move_to(cr, b.w * f, -b.h + 4);
        cairo_line_to(cr, b.w * f * 1.2, -4);
        strokeWith(cr, alpha(shade(b.c, -0.5), 0.7), 1.5);
    }
}

// Box 207: a wooden plank hanging from two ropes.
void plank(cairo_t* cr, const Box& b) {
    for (int s : {-1, 1}) {
        // The ropes lean inwards and end 60 above the box, so the drawing is taller than the part
        // that acts.
        cairo_move_to(cr, s * b.w * 0.38, -b.h);
        cairo_line_to(cr, s * b.w * 0.3, -b.h - 60);
        strokeWith(cr, Rgba{0.75, 0.62, 0.4, 1}, 3);
    }
    roundedRect(cr, -b.w / 2, -b.h, b.w, b.h, 6);
    linear(cr, 0, -b.h, 0, 0, shade(b.c, 0.25), shade(b.c, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 2.4);
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, -b.w / 2 + b.w * i / 4, -b.h + 3);
        cairo_line_to(cr, -b.w / 2 + b.w * i / 4, -3);
        strokeWith(cr, shade(b.c, -0.45), 1.6);
    }
    cairo_move_to(cr, -b.w / 2 + 6, -b.h + 4);
    cairo_line_to(cr, b.w / 2 - 6, -b.h + 4);
    strokeWith(cr, alpha(kWhite, 0.45), 2);
}

// Box 208: a spiked iron ball, turning with `t`.
void spikeball(cairo_t* cr, const Box& b) {
    // The ball is fitted to the shorter side and its centre lies r above the foot. For a box of 40
    // by 40, r is 20, the disc has a radius of 15 and the spike tips reach 23, a little outside
    // the box.
    const double r = std::min(b.w, b.h) / 2;
    cairo_save(cr);
    cairo_translate(cr, 0, -r);
    // One loop turns the ball by an eighth, exactly the distance between two spikes, so at t = 1
    // the spikes stand where their neighbours began. The move to the centre has to come first, or
    // the ball would swing round its foot.
    cairo_rotate(cr, b.t * kTau / 8);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kTau / 8;
        // The feet of the spikes lie at 0.7 r, under the disc of 0.75 r drawn afterwards, which
        // hides their straight bases.
        cairo_move_to(cr, std::cos(a - 0.3) * r * 0.7, std::sin(a - 0.3) * r * 0.7);
        cairo_line_to(cr, std::cos(a) * r * 1.15, std::sin(a) * r * 1.15);
        cairo_line_to(cr, std::cos(a + 0.3) * r * 0.7, std::sin(a + 0.3) * r * 0.7);
        cairo_close_path(cr);
        fillOutline(cr, Rgba{0.85, 0.86, 0.9, 1}, b.outline, 1.2);
    }
    circle(cr, 0, 0, r * 0.75);
    radial(cr, -r * 0.25, -r * 0.25, r, shade(b.c, 0.5), shade(b.c, -0.4));
    cairo_fill_preserve(cr);
    strokeWith(cr, b.outline, 1.6);
    cairo_restore(cr);
}

}  // namespace

// Entry point for the op: it reads the common values, moves the origin to (x, y) and hands over to
// the function for `kind`. Missing sizes become 100 and a missing `t` becomes 0.
void drawDevice(cairo_t* cr, const Json& op) {
    const std::string kind = op.value("kind", std::string());
    // The values are matched to the fields of Box by position, so their order has to follow the
    // order of declaration there.
    const Box b{num(op, "w", 100), num(op, "h", 100), num(op, "t", 0), color(op, "color", "#8a8f9a"),
                color(op, "outline", "#1c1a20")};
    cairo_save(cr);
    cairo_translate(cr, num(op, "x"), num(op, "y"));
    // Extra settings are read just for the kinds that use them and are passed on without clamping.
    // The exception is `dir`, which is reduced to -1 or 1: a missing one gives -1, and 0 counts as
    // right. A new kind needs its own branch here, since an unknown name draws nothing and is
    // logged.
    if (kind == "vent") vent(cr, b);
    else if (kind == "spring") spring(cr, b, num(op, "press", 0));
    else if (kind == "conveyor") conveyor(cr, b, num(op, "dir", -1) < 0 ? -1 : 1);
    else if (kind == "ice_sheet") sheet(cr, b, false);
    else if (kind == "mud") sheet(cr, b, true);
    else if (kind == "spikes") spikes(cr, b);
    else if (kind == "crusher") crusher(cr, b);
    else if (kind == "pillar") pillar(cr, b);
    else if (kind == "furnace") furnace(cr, b);
    else if (kind == "burner") burner(cr, b);
    else if (kind == "door") door(cr, b);
    else if (kind == "emitter") emitter(cr, b, num(op, "charge", 0), num(op, "reach", 0));
    else if (kind == "beam") beam(cr, b);
    else if (kind == "block") block(cr, b, num(op, "crack", 0), num(op, "fall", 0));
    else if (kind == "barrel") barrel(cr, b);
    else if (kind == "plank") plank(cr, b);
    else if (kind == "spikeball") spikeball(cr, b);
    else pf::log("Error assetgen: device has no kind \"%s\"", kind.c_str());
    // Undoes the move of the origin, also after an unknown kind, so the next op starts from the
    // caller's coordinates.
    cairo_restore(cr);
}

}  // namespace assetgen
