// The creature plans without two legs. Each reads the look's `body` for its
// variant and the pose fields it can show: bob, lean, squash, wing (flap,
// + raised), roll (spikes turning), legF/legB (feet and spider legs), eyes
// and mouth. Feet (or the lowest point) at (0, 0), facing +x.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/CreatureKit.h"

namespace assetgen::creature {

using namespace kit;

namespace {

// Shared by groundShadow and by flyer, which draws its own smaller shadow.
constexpr Rgba kShadow{0, 0, 0, 0.22};
constexpr Rgba kWhite{1, 1, 1, 1};

// A positive width in the look wins; zero or less falls back to the height times the proportion of
// the calling recipe. A hedgehog 40 high with no width becomes 72 wide, since it passes 1.8.
double widthOf(const Look& l, double proportion) {
    return l.width > 0 ? l.width : l.height * proportion;
}

// The shadow stays centred on the origin and ignores bob, so a bobbing body visibly leaves the
// ground. Its half height is 3 at any size. Call it before the body is drawn, or it would be
// painted over the feet.
void groundShadow(cairo_t* cr, double rx) {
    ellipse(cr, 0, 0, rx, 3);
    source(cr, kShadow);
    cairo_fill(cr);
}

// One wing from the shoulder (0, 0) reaching backwards (-x) over `span`,
// turned up by `flap` degrees.
void wingShape(cairo_t* cr, const Look& l, double span, double flap, bool back) {
    const double S = span;
    // The far wing uses a darker accent so that the two wings stay apart where they overlap.
    const Rgba c = back ? shade(l.accent, -0.35) : l.accent;
    cairo_save(cr);
    // Cairo's y axis points down, so a positive turn carries the -x side upwards. At a flap of 30
    // a point at (-S, 0) rises by half of S.
    cairo_rotate(cr, flap * kDegree);
    if (l.body == "bug") {
        // Two overlapping lobes. For k = 0 the centre is (-0.45 S, -0.2 S) with a tilt of -15; for
        // k = 1 it is (-0.55 S, 0.05 S) with a tilt of 15, so the pair fans open towards the back.
        for (double k : {0.0, 1.0}) {
            ellipse(cr, -S * (0.45 + 0.1 * k), -S * (0.2 - 0.25 * k), S * 0.5, S * 0.2, -15 + 30 * k);
            source(cr, alpha(shade(c, 0.4), 0.55));
            // A plain fill would clear the path and leave the outline stroke nothing to draw. The
            // same pairing of preserve and stroke is used throughout.
            cairo_fill_preserve(cr);
            strokeWith(cr, l.outline, 1.2);
        }
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -S * 0.85, -S * 0.25);
        strokeWith(cr, alpha(l.outline, 0.5), 0.8);
    } else if (l.body == "bird") {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -S * 0.2, -S * 0.6, -S * 0.8, -S * 0.62, -S, -S * 0.32);
        // The trailing edge from the wing's tip back to the shoulder. Larger y is lower, so the
        // points at -0.82, -0.6 and -0.36 are feather ends and the two between them are notches.
        // Keep x rising towards the shoulder, or the edge would fold over itself.
        const double tips[][2] = {{-0.82, -0.06}, {-0.7, -0.14}, {-0.6, 0.06}, {-0.45, -0.02}, {-0.36, 0.12}};
        for (const auto& t : tips) cairo_line_to(cr, S * t[0], S * t[1]);
        cairo_line_to(cr, S * 0.05, S * 0.2);
        cairo_close_path(cr);
        linear(cr, 0, -S * 0.5, 0, S * 0.1, shade(c, 0.3), shade(c, -0.25));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.4);
        for (double f : {0.45, 0.62, 0.8}) {
            cairo_move_to(cr, -S * f * 0.6, -S * 0.28);
            cairo_line_to(cr, -S * f, -S * 0.05);
            strokeWith(cr, alpha(l.outline, 0.45), 0.9);
        }
    } else {
        // A bat's membrane between three fingers, scalloped along its edge.
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -S * 0.3, -S * 0.55, -S * 0.8, -S * 0.6, -S, -S * 0.28);
        cairo_curve_to(cr, -S * 0.88, S * 0.04, -S * 0.78, -S * 0.02, -S * 0.66, S * 0.02);
        cairo_curve_to(cr, -S * 0.56, -S * 0.04, -S * 0.45, S * 0.1, -S * 0.33, S * 0.1);
        cairo_curve_to(cr, -S * 0.22, S * 0.02, -S * 0.1, S * 0.2, S * 0.04, S * 0.18);
        cairo_close_path(cr);
        linear(cr, 0, -S * 0.5, 0, S * 0.1, shade(c, 0.2), shade(c, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.4);
        for (double f : {0.33, 0.66}) {
            cairo_move_to(cr, -S * 0.05, -S * 0.08);
            cairo_line_to(cr, -S * f, S * 0.06);
            strokeWith(cr, shade(c, -0.5), 1);
        }
        // A short hook beyond the leading edge. It reaches 1.02 S, so this wing is slightly longer
        // than its span.
        cairo_move_to(cr, -S * 0.9, -S * 0.4);
        cairo_line_to(cr, -S * 1.02, -S * 0.5);
        strokeWith(cr, l.outline, 1.6);
    }
    cairo_restore(cr);
}

// Places the features of an ordinary flyer's head by its radius. The eyes and mouth are shifted
// towards +x because the creature faces that way, and the horns go first so that the eyes are
// painted over them.
void face(cairo_t* cr, const Look& l, const Pose& p, double cx, double cy, double r) {
    horns(cr, l, cx - r * 0.1, cy, r);
    eyes(cr, l, p, cx + r * 0.05, cy - r * 0.15, r, r * 0.5);
    mouth(cr, l, p, cx + r * 0.5, cy + r * 0.38, r * 0.9);
}

// The one great eye of an eyeball flyer.
void bigEye(cairo_t* cr, const Look& l, const Pose& p, double cx, double cy, double r) {
    // A shut eye is only a lid line sagging in the middle. The return skips the eyeball and also
    // the brow, which belongs to the "angry" pose.
    if (p.eyes == "closed" || p.eyes == "hurt") {
        cairo_move_to(cr, cx - r * 0.6, cy);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.3, cx + r * 0.2, cy + r * 0.3, cx + r * 0.6, cy);
        strokeWith(cr, l.outline, r * 0.15);
        return;
    }
    // Painted from back to front: eyeball, iris, pupil, highlight. The iris reaches about 0.52 r
    // from the centre at its furthest, so it stays inside the eyeball's 0.62 r. Keep that margin
    // when moving the gaze.
    circle(cr, cx, cy, r * 0.62);
    fillOutline(cr, l.sclera, l.outline, r * 0.08);
    circle(cr, cx + r * 0.18, cy + r * 0.04, r * 0.34);
    radial(cr, cx + r * 0.18, cy, r * 0.34, shade(l.iris, 0.5), l.iris);
    cairo_fill(cr);
    circle(cr, cx + r * 0.22, cy + r * 0.04, r * 0.15);
    source(cr, Rgba{0.05, 0.02, 0.05, 1});
    cairo_fill(cr);
    circle(cr, cx + r * 0.05, cy - r * 0.18, r * 0.1);
    source(cr, kWhite);
    cairo_fill(cr);
    // The brow slopes down towards the front, from 0.7 r above the centre at the back to 0.45 r at
    // the front.
    if (p.eyes == "angry") {
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.7);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.45);
        strokeWith(cr, l.outline, r * 0.16);
    }
}

void hedgehog(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 1.8);
    // cy is derived from ry so that the belly stays at -0.08 H plus bob however flat the body is.
    // With H = 50 and squash 1, ry is 21 and cy is -25; with squash 0.8 they are 16.8 and -20.8.
    // Both give a lower edge at -4.
    const double rx = W * 0.42, ry = H * 0.42 * p.squash, cy = -ry - H * 0.08 + p.bob;
    groundShadow(cr, rx * 0.9);
    for (int k = 0; k < 4; ++k) {
        // Feet alternate between legB and legF, starting at -0.6 rx and 0.42 rx apart. The angle
        // is used as a sideways shift here, so 20 moves a foot by 3. Bob is left out, which keeps
        // the feet on the ground while the body moves.
        const double fx = -rx * 0.6 + k * rx * 0.42 + (k % 2 ? p.legF : p.legB) * 0.15;
        ellipse(cr, fx, -H * 0.05, W * 0.06, H * 0.06);
        fillOutline(cr, shade(l.skin, -0.3), l.outline, 1.3);
    }
    cairo_save(cr);
    cairo_translate(cr, 0, cy);
    // spikeRing takes a single radius, so the x axis is stretched to lay the ring round an
    // ellipse. squash must be above zero because ry is the divisor. The restore has to come before
    // the body, or its outline would be stretched too.
    cairo_scale(cr, rx / ry, 1);
    // The ring starts at 0.85 of the body's radius and is drawn first, so the body hides the roots
    // of the spikes. Only part of the circle is covered, where the mine asks for 0 to 360.
    spikeRing(cr, 0, 0, ry * 0.85, ry * 0.6, l.spikes, p.roll, 175, 345, l.accent, l.outline);
    cairo_restore(cr);
    ellipse(cr, 0, cy, rx, ry);
    shadedBlob(cr, l.skin, l.outline, 2, rx * 0.2, cy - ry * 0.5, rx * 1.5);
    ellipse(cr, rx * 0.55, cy + ry * 0.3, rx * 0.42, ry * 0.55);
    source(cr, alpha(l.belly, 0.95));
    cairo_fill(cr);
    // The snout pokes out in front.
    ellipse(cr, rx * 0.95, cy + ry * 0.35, rx * 0.18, ry * 0.24);
    fillOutline(cr, l.belly, l.outline, 1.4);
    // The nose sits near the tip of the snout, whose front edge is at 1.13 rx. That is about 0.475
    // W, still within half the creature's width.
    circle(cr, rx * 1.1, cy + ry * 0.3, ry * 0.09);
    source(cr, l.outline);
    cairo_fill(cr);
    eyes(cr, l, p, rx * 0.55, cy, ry * 0.75, ry * 0.32);
    mouth(cr, l, p, rx * 0.88, cy + ry * 0.62, ry * 0.5);
}

void mine(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 1);
    // The mine has no feet and hovers with its centre at half height. The smaller of width and
    // height sets the radius, so it stays round, and squash scales the whole ball instead of
    // flattening it.
    const double r = std::min(W, H) * 0.33 * p.squash, cy = -H * 0.5 + p.bob;
    groundShadow(cr, r * 0.8);
    spikeRing(cr, 0, cy, r * 0.9, r * 0.45, l.spikes, p.roll, 0, 360, l.metal, l.outline);
    circle(cr, 0, cy, r);
    shadedBlob(cr, l.skin, l.outline, 2, -r * 0.35, cy - r * 0.4, r * 1.6);
    // A hazard band round the middle says it will blow.
    cairo_save(cr);
    circle(cr, 0, cy, r);
    // Without the clip the band would stick out of the ball: at its lower edge the circle is only
    // about 0.85 r wide on each side, while the rectangle runs to r. A clip can only be widened
    // again by restoring, hence the save around this block.
    cairo_clip(cr);
    cairo_rectangle(cr, -r, cy + r * 0.2, 2 * r, r * 0.32);
    source(cr, l.accent);
    cairo_fill(cr);
    // Seven slanted stripes, each 0.15 r wide and 0.3 r apart, so stripe and gap are equally wide.
    // The outer ones cross the ball's edge and rely on the clip.
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, k * r * 0.3, cy + r * 0.2);
        cairo_line_to(cr, k * r * 0.3 + r * 0.15, cy + r * 0.2);
        cairo_line_to(cr, k * r * 0.3 + r * 0.05, cy + r * 0.52);
        cairo_line_to(cr, k * r * 0.3 - r * 0.1, cy + r * 0.52);
        cairo_close_path(cr);
        source(cr, shade(l.outline, 0.1));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The lamp on top blinks when the mouth pose is open.
    const bool lit = p.mouth == "open";
    if (lit) {
        // The halo fades to nothing at the radius of the circle it fills, so no edge shows. It is
        // drawn before the lamp, which stays crisp on top. No mouth is painted on the mine; that
        // pose serves only as the lamp's switch.
        radial(cr, 0, cy - r * 1.05, r * 0.7, alpha(l.glow, 0.9), alpha(l.glow, 0));
        circle(cr, 0, cy - r * 1.05, r * 0.7);
        cairo_fill(cr);
    }
    ellipse(cr, 0, cy - r * 1.0, r * 0.2, r * 0.16);
    fillOutline(cr, lit ? shade(l.glow, 0.4) : shade(l.glow, -0.5), l.outline, 1.3);
    eyes(cr, l, p, r * 0.05, cy - r * 0.2, r * 0.8, r * 0.4);
}

void shell(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 1);
    groundShadow(cr, W * 0.45);
    // The soft foot along the ground with the head rising at the front.
    const double hx = W * 0.36 + p.lean * 0.3, hy = -H * 0.32 + p.bob;
    cairo_move_to(cr, -W * 0.48, -2);
    // Only the points near the head use hx and hy, so lean and bob stretch the neck while the foot
    // stays flat on the ground.
    cairo_curve_to(cr, -W * 0.45, -H * 0.16, W * 0.1, -H * 0.18, hx - W * 0.1, hy);
    cairo_curve_to(cr, hx - W * 0.05, hy - H * 0.14, hx + W * 0.15, hy - H * 0.14, hx + W * 0.14, hy + H * 0.02);
    cairo_curve_to(cr, hx + W * 0.14, -H * 0.1, W * 0.5, -H * 0.04, W * 0.48, 0);
    cairo_close_path(cr);
    linear(cr, 0, hy, 0, 0, shade(l.skin, 0.3), shade(l.skin, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 1.8);
    // Each eyestalk is stroked twice, first 3.5 wide in the outline colour and then 2 wide in
    // skin, which leaves a border of 0.75 on each side. A stroke clears the path, so the same line
    // is laid again for the second pass.
    for (double k : {-1.0, 1.0}) {
        const double tx = hx + W * 0.02 + k * W * 0.06, ty = hy - H * 0.3;
        cairo_move_to(cr, hx + W * 0.02, hy - H * 0.08);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, l.outline, 3.5);
        cairo_move_to(cr, hx + W * 0.02, hy - H * 0.08);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, l.skin, 2);
    }
    // The stalks end at hx - 0.04 W and hx + 0.08 W. The first position and the spacing of 0.12 W
    // given here match those ends, so change them together with tx above.
    eyes(cr, l, p, hx - W * 0.04, hy - H * 0.3, H * 0.14, W * 0.12);
    mouth(cr, l, p, hx + W * 0.09, hy + H * 0.02, H * 0.09);
    // The spiked shell on its back.
    const double sr = H * 0.36 * p.squash, sx = -W * 0.08, sy = -H * 0.2 - sr + p.bob;
    // The centre sy was taken from sr, which keeps the shell's underside at -0.2 H plus bob at any
    // squash. The ring comes before the disc so that the disc covers the roots of the spikes.
    spikeRing(cr, sx, sy, sr * 0.92, sr * 0.5, l.spikes, p.roll, 150, 390, l.metal, l.outline);
    circle(cr, sx, sy, sr);
    shadedBlob(cr, l.cloth, l.outline, 2, sx - sr * 0.3, sy - sr * 0.4, sr * 1.6);
    cairo_move_to(cr, sx, sy);
    // A spiral of 24 straight pieces. Each turns 0.45 radians, about 1.7 turns in all, while the
    // radius grows evenly from the centre to 0.85 sr, leaving a rim free.
    for (int k = 1; k <= 24; ++k) {
        const double a = k * 0.45, rr = sr * 0.85 * k / 24.0;
        cairo_line_to(cr, sx + std::cos(a) * rr, sy + std::sin(a) * rr);
    }
    strokeWith(cr, shade(l.cloth, -0.45), 1.6);
}

void walkingBomb(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 0.55);
    // The ball rests at -0.2 H plus bob, which leaves room for the legs. With H = 60 and no width
    // set, W is 33, r is 16.5 and cy is -28.5 when squash is 1.
    const double r = std::min(W * 0.5, H * 0.3) * p.squash, cy = -H * 0.2 - r + p.bob, legW = r * 0.28;
    groundShadow(cr, r * 0.8);
    for (int side = 0; side < 2; ++side) {
        double dx, dy;
        dir(side ? p.legF : p.legB, dx, dy);
        // The length is measured from the hip to the centre of the foot, so a leg pointing
        // straight down ends exactly at -0.4 legW. In the example above y0 is -15.3, legW is 4.62
        // and len is about 13.45.
        const double x0 = (side ? 0.3 : -0.3) * r, y0 = cy + r * 0.8, len = -y0 - legW * 0.4;
        const Rgba c = side ? l.cloth : shade(l.cloth, -0.3);
        limb(cr, x0, y0, x0 + dx * len, y0 + dy * len, legW, c, l.outline);
        // The foot follows the leg sideways but keeps its height, so it slides along the ground
        // even when a swung leg ends higher.
        ellipse(cr, x0 + dx * len + legW * 0.3, -legW * 0.4, legW * 0.9, legW * 0.45);
        fillOutline(cr, shade(c, -0.2), l.outline, 1.4);
    }
    bomb(cr, 0, cy, r, l.skin, l.outline, l.glow, true);
    // Cracks glowing from inside: it is about to burst.
    Random rnd(11);
    // The generator is seeded with a constant, so the cracks keep their places from one pose to
    // the next. They are drawn after the ball, or it would cover them.
    for (int k = 0; k < 4; ++k) {
        // The angle is drawn before the radius; swapping the two would change the whole pattern.
        // Each crack starts no further out than 0.55 r, kinks at 0.75 r and ends at 0.97 r, so it
        // always runs outwards and stops short of the rim.
        const double a = rnd.range(0, 2 * M_PI), r0 = r * rnd.range(0.3, 0.55);
        cairo_move_to(cr, std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, std::cos(a + 0.2) * r * 0.75, cy + std::sin(a + 0.2) * r * 0.75);
        cairo_line_to(cr, std::cos(a - 0.05) * r * 0.97, cy + std::sin(a - 0.05) * r * 0.97);
        strokeWith(cr, l.glow, std::max(1.2, r * 0.06));
    }
    eyes(cr, l, p, r * 0.02, cy - r * 0.1, r * 0.75, r * 0.42);
    mouth(cr, l, p, r * 0.3, cy + r * 0.38, r * 0.7);
    double hx, hy;
    // Here hx and hy are the direction of the single arm, not a head position as in shell and
    // slug. The arm is painted last, in front of the ball.
    dir(p.armF, hx, hy);
    limb(cr, r * 0.7, cy + r * 0.1, r * 0.7 + hx * r * 0.55, cy + r * 0.1 + hy * r * 0.55, legW * 0.8, l.cloth,
         l.outline);
}

void slime(cairo_t* cr, const Look& l, const Pose& p) {
    // A flatter slime spreads out: width changes by one over the root of squash, which keeps
    // height times width squared constant. With squash 0.64 the height factor is 0.64 and the
    // width factor 1.25, and 0.64 * 1.25 * 1.25 is 1. squash must be above zero.
    const double H = l.height * p.squash, W = widthOf(l, 0.8) / std::sqrt(p.squash), lean = p.lean * 0.5;
    groundShadow(cr, W * 0.5);
    cairo_move_to(cr, -W * 0.5, 0);
    // The base is pinned at half the width on each side. Lean moves the top and its neighbouring
    // control points, while bob lifts the peak alone, so the body stretches instead of leaving the
    // ground.
    cairo_curve_to(cr, -W * 0.58, -H * 0.45, -W * 0.3 + lean, -H * 0.92, lean, -H * 0.95 + p.bob);
    cairo_curve_to(cr, W * 0.3 + lean, -H * 0.92, W * 0.58, -H * 0.45, W * 0.5, 0);
    cairo_close_path(cr);
    radial(cr, W * 0.1, -H * 0.6, H, alpha(shade(l.skin, 0.45), 0.95), alpha(shade(l.skin, -0.2), 0.95));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 2);
    // The highlight takes only 0.6 of the lean because it sits below the peak, where the body
    // shifts less.
    ellipse(cr, -W * 0.18 + lean * 0.6, -H * 0.7, W * 0.1, H * 0.08, -30);
    source(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
    // Something swallowed floats inside.
    circle(cr, -W * 0.12, -H * 0.25, W * 0.08);
    source(cr, alpha(l.belly, 0.8));
    cairo_fill(cr);
    // The face is sized by the smaller side, so it still fits when squash makes the body low and
    // wide.
    const double r = std::min(W, H) * 0.42;
    horns(cr, l, lean, -H * 0.75, r * 0.6);
    eyes(cr, l, p, W * 0.05 + lean, -H * 0.55, r, r * 0.5);
    mouth(cr, l, p, W * 0.25 + lean, -H * 0.32, r * 0.9);
}

void slug(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 1.9), hx = W * 0.3 + p.lean * 0.4, hy = -H * 0.55 + p.bob;
    groundShadow(cr, W * 0.45);
    cairo_move_to(cr, -W * 0.5, 0);
    // squash lowers only the curve of the back. The head end is set by hx and hy, so it answers to
    // lean and bob alone.
    cairo_curve_to(cr, -W * 0.45, -H * 0.3 * p.squash, -W * 0.1, -H * 0.45 * p.squash, hx - W * 0.12, hy);
    cairo_curve_to(cr, hx - W * 0.05, hy - H * 0.3, hx + W * 0.2, hy - H * 0.25, hx + W * 0.2, hy + H * 0.1);
    cairo_curve_to(cr, hx + W * 0.2, -H * 0.15, W * 0.5, -H * 0.08, W * 0.48, 0);
    cairo_close_path(cr);
    linear(cr, 0, hy, 0, 0, shade(l.skin, 0.35), shade(l.skin, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 1.8);
    // Spots along the back and a robe-coloured mantle.
    for (int k = 0; k < 3; ++k) {
        // The three spots climb towards the head: from (-0.3 W, -0.22 H) to (0.02 W, -0.32 H).
        circle(cr, -W * 0.3 + k * W * 0.16, -H * 0.22 - k * H * 0.05, H * 0.06);
        source(cr, alpha(l.belly, 0.9));
        cairo_fill(cr);
    }
    cairo_move_to(cr, -W * 0.15, -H * 0.38);
    // The mantle's rear corner is fixed on the back while its front edge is tied to the head, so
    // it stretches when the head leans or bobs.
    cairo_curve_to(cr, 0, -H * 0.55, hx - W * 0.1, hy - H * 0.1, hx - W * 0.05, hy + H * 0.12);
    cairo_curve_to(cr, 0, -H * 0.2, -W * 0.1, -H * 0.25, -W * 0.15, -H * 0.38);
    cairo_close_path(cr);
    fillOutline(cr, l.cloth, l.outline, 1.4);
    // Eyestalks with glowing tips.
    for (double k : {-1.0, 1.0}) {
        // legF sways both tips the same way, since it is added after the left or right offset.
        const double tx = hx + W * 0.04 + k * W * 0.05 + p.legF * 0.05, ty = hy - H * 0.55;
        cairo_move_to(cr, hx + W * 0.05, hy - H * 0.15);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, l.outline, 4);
        cairo_move_to(cr, hx + W * 0.05, hy - H * 0.15);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, l.skin, 2.2);
        radial(cr, tx, ty, H * 0.22, alpha(l.glow, 0.7), alpha(l.glow, 0));
        circle(cr, tx, ty, H * 0.22);
        cairo_fill(cr);
    }
    // The spacing of 0.1 W equals the distance between the two stalk tips, so the eyes land on the
    // stalks. They are drawn after both halos to stay clear of the glow.
    eyes(cr, l, p, hx - W * 0.005, hy - H * 0.58, H * 0.2, W * 0.1);
    mouth(cr, l, p, hx + W * 0.14, hy + H * 0.05, H * 0.16);
}

void frog(cairo_t* cr, const Look& l, const Pose& p) {
    // cy does not depend on ry, so squash flattens the frog about its middle. At squash 1 the
    // belly is at -0.08 H plus bob.
    const double H = l.height, W = widthOf(l, 0.9), cy = -H * 0.38 + p.bob, rx = W * 0.4, ry = H * 0.3 * p.squash;
    groundShadow(cr, rx);
    // The big hind leg: folded on the ground, stretched out when it springs (legB).
    double dx, dy;
    // legB is added to a folded resting angle of -70, so 0 means folded and 70 turns the leg to
    // what dir gives for 0.
    dir(-70 + p.legB, dx, dy);
    const double kx = -rx * 0.4, ky = cy + ry * 0.4, len = H * 0.38;
    limb(cr, kx, ky, kx + dx * len, ky + dy * len * 0.8, H * 0.12, shade(l.skin, -0.15), l.outline);
    // The limit keeps a stretched leg's foot from sinking into the ground. With H = 50, no bob and
    // squash 1, ky is -13 and len is 19; pointing straight down the leg would end at 2.2, so the
    // foot is held at -2.
    ellipse(cr, kx + dx * len + W * 0.1, std::min(-2.0, ky + dy * len * 0.8), W * 0.16, H * 0.05);
    fillOutline(cr, shade(l.skin, -0.25), l.outline, 1.3);
    ellipse(cr, 0, cy, rx, ry);
    shadedBlob(cr, l.skin, l.outline, 2, rx * 0.2, cy - ry * 0.5, rx * 1.6);
    ellipse(cr, rx * 0.3, cy + ry * 0.35, rx * 0.6, ry * 0.5);
    source(cr, alpha(l.belly, 0.95));
    cairo_fill(cr);
    double ax, ay;
    dir(p.armF, ax, ay);
    limb(cr, rx * 0.5, cy + ry * 0.2, rx * 0.5 + ax * H * 0.22, cy + ry * 0.2 + ay * H * 0.22, H * 0.08, l.skin,
         l.outline);
    // Eyes bulge on top of the head, the wide mouth runs across the front.
    for (double ex : {rx * 0.05, rx * 0.6}) {
        circle(cr, ex, cy - ry * 0.95, ry * 0.42);
        fillOutline(cr, l.skin, l.outline, 1.6);
    }
    // The eyes are drawn after the two bulges and spaced at roughly the same distance, so that
    // each rests on its own bulge.
    eyes(cr, l, p, rx * 0.0, cy - ry * 1.0, ry * 1.3, rx * 0.6);
    cairo_move_to(cr, rx * 0.1, cy + ry * 0.05);
    // The frog has its own mouth line instead of the shared mouth helper, so "open" is the single
    // mouth pose that changes it: the line sags deeper and gets thicker.
    cairo_curve_to(cr, rx * 0.4, cy + ry * (p.mouth == "open" ? 0.55 : 0.3), rx * 0.8, cy + ry * 0.2, rx * 0.98,
                   cy - ry * 0.1);
    strokeWith(cr, l.outline, p.mouth == "open" ? 3.5 : 2);
    hat(cr, l, rx * 0.3, cy - ry * 1.1, ry * 0.8);
}

}  // namespace

void flyer(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 1.1);
    // The radius is limited by both width and height, and the span is at least 2.2 r so that the
    // wings show beyond the body. With H = 40 and no width set, W is 44, r is 13.2 and the span is
    // 29.04.
    const double r = std::min(W * 0.3, H * 0.34), cy = -H * 0.55 + p.bob, span = std::max(W * 0.6, r * 2.2);
    // Drawn before the axes are moved to the body, so the shadow stays on the ground and does not
    // tilt with lean.
    ellipse(cr, 0, 0, r * 0.7, 2.5);
    source(cr, alpha(kShadow, 0.7));
    cairo_fill(cr);
    cairo_save(cr);
    // From here to the last restore the origin is the centre of the body, so lean turns wings,
    // tail, load, face and hat as one piece.
    cairo_translate(cr, 0, cy);
    cairo_rotate(cr, p.lean * kDegree);
    // Any value other than "none" gives the same tail. Its two ends are fixed and tailSwing shifts
    // the control points between them, so the tail bends without coming loose.
    if (l.tail != "none") {
        cairo_move_to(cr, -r * 0.8, r * 0.3);
        cairo_curve_to(cr, -r * 1.4, r * 0.5 + p.tailSwing, -r * 1.6, r * 0.1 + p.tailSwing, -r * 1.9, r * 0.4);
        strokeWith(cr, l.outline, r * 0.2 + 3);
        cairo_move_to(cr, -r * 0.8, r * 0.3);
        cairo_curve_to(cr, -r * 1.4, r * 0.5 + p.tailSwing, -r * 1.6, r * 0.1 + p.tailSwing, -r * 1.9, r * 0.4);
        strokeWith(cr, shade(l.skin, -0.15), r * 0.2);
    }
    cairo_save(cr);
    cairo_translate(cr, -r * 0.05, -r * 0.35);
    // The far wing goes behind the body and moves less than the near one. It stands 12 degrees
    // higher at rest, and the two angles meet when p.wing is 60.
    wingShape(cr, l, span, p.wing * 0.8 + 12, true);
    cairo_restore(cr);
    // The bomb's top is at 1.55 r - 0.55 r = r, just touching the body's underside. Its two ropes
    // start inside the body and end inside the bomb, and both are painted later, so the loose ends
    // are hidden.
    if (l.carry == "bomb") {
        for (double k : {-1.0, 1.0}) {
            cairo_move_to(cr, r * 0.15 * k, r * 0.8);
            cairo_line_to(cr, r * 0.22 * k, r * 1.25);
            strokeWith(cr, l.outline, 2.5);
        }
        bomb(cr, r * 0.05, r * 1.55, r * 0.55, Rgba{0.2, 0.2, 0.26, 1}, l.outline, l.glow, true);
    }
    // The last argument splits the ears into two passes: this one before the body and one after
    // it. An "eye" body gets only this first pass.
    ears(cr, l, 0, 0, r, true);
    ellipse(cr, 0, 0, r * 1.05, r);
    radial(cr, r * 0.3, -r * 0.45, r * 1.6, shade(l.skin, 0.4), shade(l.skin, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 2);
    if (l.body == "eye") {
        bigEye(cr, l, p, r * 0.1, -r * 0.05, r);
        mouth(cr, l, p, r * 0.35, r * 0.62, r * 0.6);
    } else {
        ellipse(cr, r * 0.3, r * 0.35, r * 0.5, r * 0.45);
        source(cr, alpha(l.belly, 0.9));
        cairo_fill(cr);
        ears(cr, l, r * 0.15, 0, r, false);
        face(cr, l, p, r * 0.15, -r * 0.1, r);
    }
    hat(cr, l, r * 0.05, -r * 0.1, r * 0.9);
    cairo_save(cr);
    cairo_translate(cr, r * 0.1, -r * 0.3);
    // The near wing comes last so that it passes in front of the body, face and hat.
    wingShape(cr, l, span, p.wing, false);
    cairo_restore(cr);
    cairo_restore(cr);
}

// Chooses the recipe by body. An empty or unknown name ends up as the hedgehog, without a message.
void spikeball(cairo_t* cr, const Look& l, const Pose& p) {
    if (l.body == "mine") mine(cr, l, p);
    else if (l.body == "shell") shell(cr, l, p);
    else if (l.body == "bomb") walkingBomb(cr, l, p);
    else hedgehog(cr, l, p);
}

// As in spikeball, an unknown body is not an error: it is drawn as the slime.
void blob(cairo_t* cr, const Look& l, const Pose& p) {
    if (l.body == "slug") slug(cr, l, p);
    else if (l.body == "frog") frog(cr, l, p);
    else slime(cr, l, p);
}

void spider(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 0.7);
    const double ax = -W * 0.02, ay = -H * 0.62 + p.bob, ar = W * 0.3;  // abdomen, hanging from the thread
    const double tx = W * 0.1, ty = ay + ar * 1.3, tr = W * 0.2;       // head and body below it
    cairo_move_to(cr, ax, ay - ar);
    // The thread runs up to -3 H, far above the spider itself. Only its lower end moves with bob.
    cairo_line_to(cr, ax, -H * 3);
    strokeWith(cr, Rgba{0.95, 0.96, 1, 0.9}, 1.6);
    // The order inside this loop makes the layers: the darker legs on the -x side, then abdomen
    // and head, then the legs on the +x side over them. Moving the body out of the loop would
    // change which legs it covers.
    for (int side = 0; side < 2; ++side) {
        const double s = side ? 1 : -1;
        const Rgba c = side ? l.skin : shade(l.skin, -0.35);
        for (int k = 0; k < 4; ++k) {
            const double wiggle = (k % 2 ? p.legF : p.legB) * 0.4;
            // The four legs start from -50, -17, 16 and 49 degrees. Even legs follow legB and odd
            // ones legF, so neighbours move in turn, at 0.4 of the pose angle.
            const double a = (-50 + k * 33 + wiggle) * kDegree;
            const double kx = tx + s * std::cos(a) * W * 0.42, ky = ty + std::sin(a) * H * 0.22 - H * 0.08;
            // The foot hangs at a fixed offset from the knee, so wiggling moves the lower leg
            // without turning it.
            const double fx = kx + s * W * 0.18, fy = ky + H * 0.2;
            limb(cr, tx, ty, kx, ky, W * 0.05, c, l.outline);
            limb(cr, kx, ky, fx, fy, W * 0.04, c, l.outline);
        }
        if (!side) {
            circle(cr, ax, ay, ar);
            shadedBlob(cr, l.cloth, l.outline, 2, ax - ar * 0.3, ay - ar * 0.4, ar * 1.6);
            // The mark on its back.
            cairo_move_to(cr, ax - ar * 0.3, ay - ar * 0.45);
            // The corners are visited crosswise, top edge and then bottom edge both from left to
            // right. The two joining sides therefore cross in the middle and form an hourglass;
            // going round in order would give a plain rectangle.
            cairo_line_to(cr, ax + ar * 0.3, ay - ar * 0.45);
            cairo_line_to(cr, ax - ar * 0.3, ay + ar * 0.45);
            cairo_line_to(cr, ax + ar * 0.3, ay + ar * 0.45);
            cairo_close_path(cr);
            fillOutline(cr, l.accent, l.outline, 1);
            circle(cr, tx, ty, tr);
            shadedBlob(cr, l.skin, l.outline, 2, tx - tr * 0.2, ty - tr * 0.4, tr * 1.6);
        }
    }
    eyes(cr, l, p, tx - tr * 0.05, ty - tr * 0.1, tr * 1.1, tr * 0.6);
    // Two extra small eyes above the main pair. They have no pose of their own, so they stay open
    // when the others close.
    for (double k : {0.0, 1.0}) {
        circle(cr, tx + tr * (0.1 + 0.45 * k), ty - tr * 0.62, tr * 0.1);
        source(cr, l.iris);
        cairo_fill(cr);
    }
    mouth(cr, l, p, tx + tr * 0.35, ty + tr * 0.55, tr * 0.9);
}

void turret(cairo_t* cr, const Look& l, const Pose& p) {
    const double H = l.height, W = widthOf(l, 0.6);
    groundShadow(cr, W * 0.5);
    const bool open = p.mouth == "open";
    if (l.body == "totem") {
        cairo_save(cr);
        cairo_translate(cr, 0, 0);
        // The turn is about the origin, so the foot of the pillar stays planted while its top
        // sways by 0.3 of the lean.
        cairo_rotate(cr, p.lean * 0.3 * kDegree);
        const double top = -H * 0.82 + p.bob, w = W * 0.72;
        // Feathers, the carved pillar, its glowing eyes and a stone jaw that drops to bite.
        for (int k = -2; k <= 2; ++k) {
            ellipse(cr, k * w * 0.18, top - H * 0.08, w * 0.08, H * 0.12, k * 12);
            // In C++ -1 % 2 is -1, which counts as true, so the feathers at -1 and 1 take the
            // accent colour and the other three the cloth colour.
            fillOutline(cr, k % 2 ? l.accent : l.cloth, l.outline, 1.2);
        }
        // The height is -top, so the base stays at 0 and bob stretches the pillar. With H = 50 the
        // top is at -41; a bob of -2 makes it -43 and the pillar 43 high.
        roundedRect(cr, -w / 2, top, w, -top, w * 0.18);
        linear(cr, -w / 2, 0, w / 2, 0, shade(l.skin, -0.3), shade(l.skin, 0.25));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 2);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, -w / 2, top + H * (0.3 + 0.17 * k));
            cairo_line_to(cr, w / 2, top + H * (0.3 + 0.17 * k));
            strokeWith(cr, alpha(l.outline, 0.5), 1.2);
        }
        for (double ex : {0.0, w * 0.3}) {
            ellipse(cr, ex, top + H * 0.16, w * 0.11, H * 0.05);
            radial(cr, ex, top + H * 0.16, w * 0.16, shade(l.glow, 0.6), l.glow);
            cairo_fill_preserve(cr);
            strokeWith(cr, l.outline, 1.2);
        }
        if (p.eyes == "angry") {
            cairo_move_to(cr, -w * 0.15, top + H * 0.07);
            cairo_line_to(cr, w * 0.45, top + H * 0.1);
            strokeWith(cr, l.outline, 2.4);
        }
        // The slab and its teeth share this offset, so they drop together by 0.12 H when open.
        const double jaw = open ? H * 0.12 : H * 0.02;
        roundedRect(cr, -w * 0.05, top + H * 0.27 + jaw, w * 0.7, H * 0.12, 3);
        fillOutline(cr, shade(l.skin, -0.15), l.outline, 1.6);
        // Four teeth side by side, each 0.14 w wide, from 0.05 w to 0.61 w. The slab beneath runs
        // from -0.05 w to 0.65 w, so changing the count or the step means checking that they still
        // fit.
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, w * (0.05 + 0.14 * k), top + H * 0.27 + jaw);
            cairo_line_to(cr, w * (0.12 + 0.14 * k), top + H * 0.21 + jaw);
            cairo_line_to(cr, w * (0.19 + 0.14 * k), top + H * 0.27 + jaw);
            fillOutline(cr, l.sclera, l.outline, 1);
        }
        cairo_restore(cr);
        return;
    }
    // A snapping plant: roots and leaves, a curved stem, the jaws with teeth.
    for (double k : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, -2);
        cairo_curve_to(cr, k * W * 0.3, -H * 0.25, k * W * 0.6, -H * 0.2, k * W * 0.7, -H * 0.05);
        cairo_curve_to(cr, k * W * 0.5, -H * 0.02, k * W * 0.2, 0, 0, -2);
        linear(cr, 0, -H * 0.25, 0, 0, shade(l.belly, 0.2), shade(l.belly, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.4);
    }
    const double hx = W * 0.25 + p.lean * 0.4, hy = -H * 0.68 + p.bob, hr = W * 0.48;
    cairo_move_to(cr, 0, -2);
    // The stem ends just below the hinge of the jaws, and both use hx and hy, so the head stays
    // attached when it leans or bobs. It is laid twice, wide for the outline and narrower for the
    // fill.
    cairo_curve_to(cr, -W * 0.3, -H * 0.35, -W * 0.25, hy + hr * 0.5, hx - hr * 0.6, hy + hr * 0.2);
    strokeWith(cr, l.outline, W * 0.16 + 3);
    cairo_move_to(cr, 0, -2);
    cairo_curve_to(cr, -W * 0.3, -H * 0.35, -W * 0.25, hy + hr * 0.5, hx - hr * 0.6, hy + hr * 0.2);
    strokeWith(cr, l.belly, W * 0.16);
    // Both jaws turn by this angle about one hinge, in opposite directions. Their straight edges
    // are 16 degrees apart at rest and 68 when open, before p.roll is added; on the plant roll
    // works the bite.
    const double gape = (open ? 34 : 8) + p.roll;
    for (int jaw = 0; jaw < 2; ++jaw) {
        const double s = jaw ? 1 : -1;
        // Each jaw has its own save and restore, so the second starts from the upright frame and
        // not from the first one's turn.
        cairo_save(cr);
        cairo_translate(cr, hx - hr * 0.6, hy);
        cairo_rotate(cr, s * gape * kDegree);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, hr * 0.2, -s * hr * 0.9, hr * 1.2, -s * hr * 0.8, hr * 1.45, 0);
        cairo_close_path(cr);
        linear(cr, 0, -s * hr, 0, 0, shade(l.skin, 0.3), shade(l.skin, -0.2));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.8);
        for (int k = 1; k <= 4; ++k) {
            // The teeth are centred at 0.52, 0.79, 1.06 and 1.33 hr. The last ends at 1.41 hr,
            // just inside the jaw's length of 1.45 hr.
            const double x = hr * (0.25 + 0.27 * k);
            cairo_move_to(cr, x - hr * 0.08, 0);
            cairo_line_to(cr, x, s * hr * 0.2);
            cairo_line_to(cr, x + hr * 0.08, 0);
            fillOutline(cr, l.sclera, l.outline, 1);
        }
        if (!jaw) {
            // Spots on the upper jaw and an eye looking out of it.
            circle(cr, hr * 0.6, -hr * 0.35, hr * 0.09);
            // Still inside this jaw's turned frame, so the spot and the eye move with it when it
            // snaps.
            source(cr, alpha(l.accent, 0.9));
            cairo_fill(cr);
            eyes(cr, l, p, hr * 0.75, -hr * 0.45, hr * 0.7, hr * 0.3);
        }
        cairo_restore(cr);
    }
}

}  // namespace assetgen::creature
