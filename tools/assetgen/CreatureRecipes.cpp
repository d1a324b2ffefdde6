// Enemies and pets: body plans drawn from outlined, shaded shapes, in a
// pose. Feet at (x, y), facing +x; angles are degrees with 0 pointing down and
// positive values swinging forward, as for the heroes.
//   biped   monsters on two legs: big head, ears or horns, teeth or a beak, a weapon
//   golem   a heavy rounded body on stubby legs with huge fists
//   critter a small round pet with big eyes, ears, a tail and optional wings
//   flyer, spikeball, blob, spider, turret: BeastRecipes.cpp
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "tools/assetgen/CreatureKit.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace creature {

using namespace kit;

// Supplies a value for each field, so an empty style is still drawable. The plans in this file do
// not read width, body, carry or spikes, and only the biped uses head and girth.
Look readLook(const Json& s) {
    Look l;
    l.skin = color(s, "skin", "#6fbf4a");
    l.belly = color(s, "belly", "#c8e89a");
    l.cloth = color(s, "cloth", "#8a5a2e");
    l.outline = color(s, "outline", "#1e1410");
    l.sclera = color(s, "sclera", "#ffffff");
    l.iris = color(s, "iris", "#1a1a2a");
    l.accent = color(s, "accent", "#fff6e0");
    l.metal = color(s, "metal", "#b8c2cc");
    l.wood = color(s, "wood", "#8a5a2e");
    l.glow = color(s, "glow", "#ffd84a");
    l.ears = s.value("ears", std::string("none"));
    l.horns = s.value("horns", std::string("none"));
    l.tail = s.value("tail", std::string("none"));
    l.mouth = s.value("mouth", std::string("fangs"));
    l.weapon = s.value("weapon", std::string("none"));
    l.hat = s.value("hat", std::string("none"));
    l.body = s.value("body", std::string());
    l.carry = s.value("carry", std::string("none"));
    l.wings = s.value("wings", false);
    // The numeric defaults repeat the initial values in Look, so a change to one of them has to be
    // made in both places.
    l.height = num(s, "height", 60);
    l.width = num(s, "width", 0);
    l.head = num(s, "head", 1);
    l.girth = num(s, "girth", 1);
    // The cast drops the fraction, so 9.7 gives 9 spikes.
    l.spikes = static_cast<int>(num(s, "spikes", 9));
    return l;
}

// Starts from the defaults in Pose and replaces what the recipe names. Not every plan uses every
// field: among the plans here squash affects the golem and critter, and wing only the critter.
Pose readPose(const Json& p) {
    Pose o;
    o.bob = num(p, "bob", o.bob);
    o.lean = num(p, "lean", o.lean);
    o.armF = num(p, "armF", o.armF);
    o.armB = num(p, "armB", o.armB);
    o.legF = num(p, "legF", o.legF);
    o.legB = num(p, "legB", o.legB);
    o.kneeF = num(p, "kneeF", o.kneeF);
    o.kneeB = num(p, "kneeB", o.kneeB);
    o.weapon = num(p, "weapon", o.weapon);
    o.squash = num(p, "squash", o.squash);
    o.wing = num(p, "wing", o.wing);
    // The recipe key is "tail", although the field is called tailSwing; the "tail" key of a style
    // is a different thing and picks the kind of tail.
    o.tailSwing = num(p, "tail", o.tailSwing);
    o.roll = num(p, "roll", o.roll);
    o.eyes = p.value("eyes", o.eyes);
    o.mouth = p.value("mouth", o.mouth);
    return o;
}

void dir(double deg, double& dx, double& dy) {
    // x takes the sine because 0 points down: 0 gives (0, 1), 90 gives (1, 0) and 180 gives (0,
    // -1).
    dx = std::sin(deg * kDegree);
    dy = std::cos(deg * kDegree);
}

// A round-capped limb with an outline and a lit edge.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgba c, Rgba outline) {
    // The round cap hides the seams where two limbs meet at a knee. It is still set on the context
    // when the function returns.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    source(cr, outline);
    // Stroking the same segment first at w + 3 and then at w leaves 1.5 units of outline on either
    // side.
    cairo_set_line_width(cr, w + 3);
    cairo_stroke_preserve(cr);
    source(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    cairo_move_to(cr, x0 - w * 0.2, y0 - w * 0.1);
    cairo_line_to(cr, x1 - w * 0.2, y1 - w * 0.1);
    source(cr, alpha(shade(c, 0.35), 0.8));
    cairo_set_line_width(cr, w * 0.28);
    cairo_stroke(cr);
}

// Paints the path that is already on the context, so the caller must build the shape first. (lx,
// ly) is the centre of the light, usually up and to one side of the shape, and r is the reach of
// the gradient, not the size of the shape.
void shadedBlob(cairo_t* cr, Rgba c, Rgba outline, double lw, double lx, double ly, double r) {
    radial(cr, lx, ly, r, shade(c, 0.35), shade(c, -0.3));
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, lw);
}

void eyes(cairo_t* cr, const Look& l, const Pose& p, double cx, double cy, double r, double spread) {
    // With r = 12 and spread 6, as on a default biped, the centres are 0.6 and 6.6 units past cx.
    // The whites are 2.88 to each side, so they almost touch without overlapping.
    const double xs[] = {cx + r * 0.05, cx + r * 0.05 + spread};
    for (double x : xs) {
        if (p.eyes == "closed") {
            cairo_move_to(cr, x - r * 0.22, cy);
            cairo_curve_to(cr, x - r * 0.1, cy + r * 0.12, x + r * 0.1, cy + r * 0.12, x + r * 0.22, cy);
            strokeWith(cr, l.outline, r * 0.1);
            // Closed and hurt eyes are complete at this point; skipping ahead leaves out the
            // white, the iris and the brow. Any other text falls through to an open eye, and
            // "angry" only adds a brow to it.
            continue;
        }
        if (p.eyes == "hurt") {
            cairo_move_to(cr, x - r * 0.16, cy - r * 0.16);
            cairo_line_to(cr, x + r * 0.16, cy + r * 0.16);
            cairo_move_to(cr, x + r * 0.16, cy - r * 0.16);
            cairo_line_to(cr, x - r * 0.16, cy + r * 0.16);
            strokeWith(cr, l.outline, r * 0.1);
            continue;
        }
        ellipse(cr, x, cy, r * 0.24, r * 0.3);
        fillOutline(cr, l.sclera, l.outline, r * 0.07);
        // The iris sits 0.08 r ahead of the white's centre, so the creature looks the way it
        // faces.
        ellipse(cr, x + r * 0.08, cy + r * 0.03, r * 0.12, r * 0.17);
        source(cr, l.iris);
        cairo_fill(cr);
        circle(cr, x + r * 0.12, cy - r * 0.06, r * 0.05);
        source(cr, Rgba{1, 1, 1, 1});
        cairo_fill(cr);
        if (p.eyes == "angry") {
            // The brow slopes down towards the front, from 0.42 r to 0.22 r above the eye, which
            // gives the scowl.
            cairo_move_to(cr, x - r * 0.28, cy - r * 0.42);
            cairo_line_to(cr, x + r * 0.26, cy - r * 0.22);
            strokeWith(cr, l.outline, r * 0.12);
        }
    }
}

// Two settings meet here: l.mouth is the creature's kind of mouth and p.mouth is whether it is
// open at the moment. A kind other than "beak" or "fangs" gets the plain mouth without teeth.
void mouth(cairo_t* cr, const Look& l, const Pose& p, double mx, double my, double r) {
    if (l.mouth == "beak") {
        // Zero doubles as the sign for a shut beak, in which case the lower half is not drawn.
        // When open, the upper tip rises by 0.3 of the gap and the lower tip drops by all of it.
        const double open = p.mouth == "open" ? r * 0.18 : 0;
        cairo_move_to(cr, mx - r * 0.15, my - r * 0.14);
        cairo_line_to(cr, mx + r * 0.55, my - open * 0.3);
        cairo_line_to(cr, mx - r * 0.15, my + r * 0.02);
        cairo_close_path(cr);
        fillOutline(cr, l.accent, l.outline, r * 0.07);
        if (open > 0) {
            cairo_move_to(cr, mx - r * 0.12, my + r * 0.06);
            cairo_line_to(cr, mx + r * 0.42, my + open);
            cairo_line_to(cr, mx - r * 0.12, my + r * 0.18);
            cairo_close_path(cr);
            fillOutline(cr, shade(l.accent, -0.2), l.outline, r * 0.07);
        }
        // Leaving here keeps the lips and fangs below from being drawn over a beak.
        return;
    }
    if (p.mouth == "open") {
        ellipse(cr, mx, my, r * 0.26, r * 0.2);
        fillOutline(cr, Rgba{0.35, 0.05, 0.08, 1}, l.outline, r * 0.07);
        ellipse(cr, mx, my + r * 0.08, r * 0.14, r * 0.08);
        source(cr, Rgba{0.9, 0.35, 0.4, 1});
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, mx - r * 0.3, my - r * 0.02);
        cairo_curve_to(cr, mx - r * 0.1, my + r * 0.12, mx + r * 0.1, my + r * 0.12, mx + r * 0.3, my - r * 0.04);
        strokeWith(cr, l.outline, r * 0.08);
    }
    if (l.mouth == "fangs") {
        for (double fx : {mx - r * 0.16, mx + r * 0.14}) {
            // The fangs hang from the upper lip, which moves with the pose. Open, they run from
            // 0.12 r above the centre to 0.04 r below it, inside the mouth; shut, they start at
            // the lip line and stick out to 0.2 r below.
            cairo_move_to(cr, fx - r * 0.06, my + (p.mouth == "open" ? -r * 0.12 : r * 0.02));
            cairo_line_to(cr, fx, my + (p.mouth == "open" ? r * 0.04 : r * 0.2));
            cairo_line_to(cr, fx + r * 0.06, my + (p.mouth == "open" ? -r * 0.12 : r * 0.02));
            cairo_close_path(cr);
            fillOutline(cr, l.accent, l.outline, r * 0.04);
        }
    }
}

// Called twice for a head: with back set before the skull is painted, so the skull covers the
// ear's root, and without it afterwards. side mirrors the offset between the two calls. Kinds that
// are not listed draw nothing.
void ears(cairo_t* cr, const Look& l, double cx, double cy, double r, bool back) {
    const Rgba c = back ? shade(l.skin, -0.25) : l.skin;
    const double side = back ? -1 : 1;
    if (l.ears == "pointy") {
        // side only flips the first offset, so the ears are not symmetrical about cx. For r = 12
        // the front ear starts 7.8 units behind the centre and the back ear 0.6 ahead of it, as
        // suits a head seen partly from the side.
        const double bx = cx - r * 0.35 * side - r * 0.3, by = cy - r * 0.2;
        cairo_move_to(cr, bx, by - r * 0.2);
        cairo_line_to(cr, bx - r * 0.95, by - r * 0.55 - (back ? r * 0.1 : 0));
        cairo_line_to(cr, bx + r * 0.1, by + r * 0.25);
        cairo_close_path(cr);
        fillOutline(cr, c, l.outline, r * 0.08);
        cairo_move_to(cr, bx - r * 0.1, by - r * 0.1);
        cairo_line_to(cr, bx - r * 0.7, by - r * 0.45);
        cairo_line_to(cr, bx, by + r * 0.12);
        cairo_close_path(cr);
        source(cr, alpha(l.belly, 0.7));
        cairo_fill(cr);
    } else if (l.ears == "long") {
        const double bx = cx - r * 0.1 - side * r * 0.2;
        // The tilt is -20 degrees for the front ear and -4 for the back one, so the pair fans out
        // instead of lying on top of each other. The inner ear below repeats the angle to stay
        // aligned.
        ellipse(cr, bx - r * 0.15, cy - r * 1.25, r * 0.2, r * 0.62, -12 - side * 8);
        fillOutline(cr, c, l.outline, r * 0.08);
        ellipse(cr, bx - r * 0.15, cy - r * 1.2, r * 0.09, r * 0.45, -12 - side * 8);
        source(cr, alpha(l.belly, 0.85));
        cairo_fill(cr);
    } else if (l.ears == "round") {
        circle(cr, cx - r * 0.55 - side * r * 0.1, cy - r * 0.75, r * 0.3);
        fillOutline(cr, c, l.outline, r * 0.08);
        circle(cr, cx - r * 0.55 - side * r * 0.1, cy - r * 0.75, r * 0.15);
        source(cr, alpha(l.belly, 0.85));
        cairo_fill(cr);
    }
}

// Any text other than "none" gives horns, and any but "curled" gives straight ones. Both grow from
// roughly 0.75 r above the centre, so callers fit them to a body by choosing cy and r.
void horns(cairo_t* cr, const Look& l, double cx, double cy, double r) {
    if (l.horns == "none") return;
    const bool curled = l.horns == "curled";
    for (double hx : {cx - r * 0.45, cx + r * 0.35}) {
        cairo_move_to(cr, hx - r * 0.16, cy - r * 0.75);
        if (curled)
            cairo_curve_to(cr, hx - r * 0.5, cy - r * 1.5, hx + r * 0.3, cy - r * 1.6, hx + r * 0.25, cy - r * 1.15);
        else
            cairo_line_to(cr, hx - r * 0.05, cy - r * 1.45);
        cairo_line_to(cr, hx + r * 0.16, cy - r * 0.8);
        cairo_close_path(cr);
        linear(cr, hx, cy - r * 1.4, hx, cy - r * 0.7, shade(l.accent, 0.2), shade(l.accent, -0.35));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, r * 0.08);
    }
}

// "none" and unknown kinds draw nothing. The order relative to the head is the caller's concern:
// the biped paints a hood before the skull and other hats after the face.
void hat(cairo_t* cr, const Look& l, double cx, double cy, double r) {
    if (l.hat == "hood") {
        cairo_move_to(cr, cx - r * 1.1, cy + r * 0.3);
        cairo_curve_to(cr, cx - r * 1.3, cy - r * 1.5, cx + r * 1.1, cy - r * 1.6, cx + r * 1.15, cy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.8, cx - r * 0.2, cy - r * 0.6, cx - r * 0.35, cy + r * 0.55);
        cairo_close_path(cr);
        linear(cr, cx - r, cy - r, cx + r, cy, shade(l.cloth, 0.2), shade(l.cloth, -0.3));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, r * 0.08);
    } else if (l.hat == "helm") {
        cairo_move_to(cr, cx - r * 1.05, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.45, cx + r * 1.1, cy - r * 1.45, cx + r * 1.05, cy - r * 0.05);
        cairo_close_path(cr);
        linear(cr, cx - r, cy - r, cx + r, cy, shade(l.metal, 0.5), shade(l.metal, -0.35));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, r * 0.08);
        cairo_move_to(cr, cx - r * 0.1, cy - r * 1.05);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 1.6);
        cairo_line_to(cr, cx + r * 0.2, cy - r * 1.02);
        cairo_close_path(cr);
        fillOutline(cr, l.accent, l.outline, r * 0.06);
    } else if (l.hat == "crown") {
        // A golden band with five points and a gem: the bosses' mark.
        const double by = cy - r * 0.7, bw = r * 0.95;
        cairo_move_to(cr, cx - bw, by + r * 0.2);
        // The steps of half bw place five points from one edge of the band to the other. Even k
        // gives the tall ones at 0.75 r and odd k the short ones at 0.45 r, so the pattern is
        // tall, short, tall, short, tall.
        for (int k = 0; k <= 4; ++k) {
            const double x = cx - bw + k * bw * 0.5;
            cairo_line_to(cr, x, by - r * (k % 2 ? 0.45 : 0.75));
            // A dip follows each point but the last; after k = 4 it would land beyond the right
            // edge of the band.
            if (k < 4) cairo_line_to(cr, x + bw * 0.25, by - r * 0.2);
        }
        cairo_line_to(cr, cx + bw, by + r * 0.2);
        cairo_close_path(cr);
        linear(cr, cx, by - r * 0.8, cx, by + r * 0.2, Rgba{1, 0.93, 0.45, 1}, Rgba{0.85, 0.55, 0.1, 1});
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, r * 0.07);
        circle(cr, cx, by - r * 0.05, r * 0.13);
        fillOutline(cr, Rgba{0.9, 0.15, 0.25, 1}, l.outline, r * 0.04);
    } else if (l.hat == "wizard") {
        // The brim goes first so that the cone drawn next covers its middle.
        ellipse(cr, cx, cy - r * 0.6, r * 1.45, r * 0.32, -6);
        fillOutline(cr, shade(l.cloth, -0.15), l.outline, r * 0.07);
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.72);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * 1.7, cx - r * 0.4, cy - r * 2.4, cx - r * 1.3, cy - r * 2.8);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 2.4, cx + r * 0.7, cy - r * 1.6, cx + r * 0.9, cy - r * 0.78);
        cairo_close_path(cr);
        linear(cr, cx - r, 0, cx + r, 0, shade(l.cloth, -0.25), shade(l.cloth, 0.25));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, r * 0.07);
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.95);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.95);
        strokeWith(cr, l.glow, r * 0.12);
    }
}

// (cx, cy) is the centre of the round body, and the fuse rises to 1.6 r above it. Fuse and collar
// are painted first so the body overlaps their lower ends.
void bomb(cairo_t* cr, double cx, double cy, double r, Rgba body, Rgba outline, Rgba glow, bool spark) {
    cairo_move_to(cr, cx + r * 0.3, cy - r * 0.9);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.4, cx + r * 0.9, cy - r * 1.3, cx + r * 0.85, cy - r * 1.6);
    // The lower limit keeps small bombs readable: a held bomb of r = 6 would get a fuse of 0.72
    // units and gets 1.2 instead, while r = 20 gives 2.4.
    strokeWith(cr, Rgba{0.55, 0.42, 0.25, 1}, std::max(1.2, r * 0.12));
    cairo_rectangle(cr, cx + r * 0.05, cy - r * 1.05, r * 0.45, r * 0.3);
    fillOutline(cr, Rgba{0.45, 0.45, 0.5, 1}, outline, std::max(1.0, r * 0.06));
    circle(cr, cx, cy, r);
    shadedBlob(cr, body, outline, std::max(1.2, r * 0.1), cx - r * 0.35, cy - r * 0.4, r * 1.5);
    ellipse(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.16, -30);
    source(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
    if (!spark) return;
    // The centre repeats the end point of the fuse, (0.85 r, -1.6 r), so moving the fuse means
    // moving the spark too. The glow fades out at the radius of its circle and leaves no rim.
    radial(cr, cx + r * 0.85, cy - r * 1.6, r * 0.6, alpha(glow, 0.9), alpha(glow, 0));
    circle(cr, cx + r * 0.85, cy - r * 1.6, r * 0.6);
    cairo_fill(cr);
    circle(cr, cx + r * 0.85, cy - r * 1.6, r * 0.18);
    source(cr, Rgba{1, 1, 0.85, 1});
    cairo_fill(cr);
}

void spikeRing(cairo_t* cr, double cx, double cy, double r, double len, int n, double rot, double a0, double a1,
               Rgba c, Rgba outline) {
    // Each spike's base takes 0.32 of a step to either side. Nine spikes over 0 to 360 are 40
    // degrees apart and reach 12.8 degrees each way, leaving gaps between them. The max avoids
    // dividing by zero; with n at 0 or below the loop draws nothing.
    const double half = (a1 - a0) / std::max(1, n) * 0.32 * kDegree;
    for (int k = 0; k < n; ++k) {
        // These angles follow cairo, not the limbs: 0 points to +x and 90 points down. The half
        // step centres the spikes in their share of the arc, so nine on a full circle sit at 20,
        // 60 and so on up to 340, and a partial arc has no spike on its ends.
        const double a = (a0 + (a1 - a0) * (k + 0.5) / n + rot) * kDegree;
        cairo_move_to(cr, cx + std::cos(a - half) * r, cy + std::sin(a - half) * r);
        cairo_line_to(cr, cx + std::cos(a) * (r + len), cy + std::sin(a) * (r + len));
        cairo_line_to(cr, cx + std::cos(a + half) * r, cy + std::sin(a + half) * r);
        cairo_close_path(cr);
        linear(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, cx + std::cos(a) * (r + len),
               cy + std::sin(a) * (r + len), shade(c, -0.2), shade(c, 0.5));
        cairo_fill_preserve(cr);
        strokeWith(cr, outline, std::max(1.0, len * 0.12));
    }
}

namespace {

// Held weapons, from the hand along the arm direction plus the pose's weapon angle.
void weapon(cairo_t* cr, const Look& l, double hx, double hy, double angle, double size) {
    // angle is absolute. (dx, dy) runs along the weapon and (px, py) across it, and lengths are
    // mostly fractions of size, which the biped sets to its height. Kinds without a branch below,
    // such as "none", draw nothing.
    double dx, dy;
    dir(angle, dx, dy);
    const double px = -dy, py = dx;
    if (l.weapon == "club") {
        limb(cr, hx - dx * size * 0.15, hy - dy * size * 0.15, hx + dx * size * 0.45, hy + dy * size * 0.45,
             size * 0.09, l.wood, l.outline);
        const double ex = hx + dx * size * 0.62, ey = hy + dy * size * 0.62;
        // The ellipse is longer along its own y axis, so the turn is the weapon's angle less 90: a
        // club pointing down has atan2 = 90 and needs no rotation. Its head spans 0.40 to 0.84 of
        // size and hides the end of the handle at 0.45.
        ellipse(cr, ex, ey, size * 0.13, size * 0.22, std::atan2(dy, dx) / kDegree - 90);
        shadedBlob(cr, l.wood, l.outline, 1.6, ex - size * 0.05, ey - size * 0.05, size * 0.25);
        for (int k = -1; k <= 1; ++k) {
            const double sx = ex + px * size * 0.12 * k + dx * size * 0.05, sy = ey + py * size * 0.12 * k + dy * size * 0.05;
            cairo_move_to(cr, sx - px * 2, sy - py * 2);
            // For the middle stud k is 0, which would flatten the tip onto its base, so it uses 1
            // instead and is also raised a little. The outer two point away from the head on their
            // own sides.
            cairo_line_to(cr, sx + px * size * 0.08 * (k == 0 ? 1 : k), sy + py * size * 0.08 * (k == 0 ? 1 : k) + (k == 0 ? -size * 0.06 : 0));
            cairo_line_to(cr, sx + dx * 3, sy + dy * 3);
            cairo_close_path(cr);
            fillOutline(cr, l.metal, l.outline, 1);
        }
    } else if (l.weapon == "spear" || l.weapon == "fork") {
        limb(cr, hx - dx * size * 0.35, hy - dy * size * 0.35, hx + dx * size * 0.6, hy + dy * size * 0.6,
             size * 0.05, l.wood, l.outline);
        const double tx = hx + dx * size * 0.62, ty = hy + dy * size * 0.62;
        const int prongs = l.weapon == "fork" ? 3 : 1;
        for (int k = 0; k < prongs; ++k) {
            // The three fork tips sit at -0.07, 0 and 0.07 of size across the shaft, which is
            // -4.2, 0 and 4.2 units for size 60. A spear is the same shape with a single tip in
            // the centre.
            const double o = prongs == 1 ? 0 : (k - 1) * size * 0.07;
            cairo_move_to(cr, tx + px * (o - size * 0.04), ty + py * (o - size * 0.04));
            cairo_line_to(cr, tx + dx * size * 0.2 + px * o, ty + dy * size * 0.2 + py * o);
            cairo_line_to(cr, tx + px * (o + size * 0.04), ty + py * (o + size * 0.04));
            cairo_close_path(cr);
            fillOutline(cr, l.metal, l.outline, 1.2);
        }
    } else if (l.weapon == "blowpipe" || l.weapon == "staff") {
        const bool staff = l.weapon == "staff";
        limb(cr, hx - dx * size * 0.25, hy - dy * size * 0.25, hx + dx * size * 0.6, hy + dy * size * 0.6,
             size * (staff ? 0.06 : 0.08), staff ? l.wood : l.metal, l.outline);
        // The orb lies just past the end of the shaft at 0.6, and its radius of 0.09 reaches back
        // to 0.57, so the two join. The blowpipe puts its dark opening at the same place.
        const double ox = hx + dx * size * 0.66, oy = hy + dy * size * 0.66;
        if (staff) {
            radial(cr, ox, oy, size * 0.22, alpha(l.glow, 0.8), alpha(l.glow, 0));
            circle(cr, ox, oy, size * 0.22);
            cairo_fill(cr);
            circle(cr, ox, oy, size * 0.09);
            shadedBlob(cr, l.glow, l.outline, 1.2, ox - 1, oy - 1, size * 0.12);
        } else {
            circle(cr, ox, oy, size * 0.06);
            fillOutline(cr, shade(l.metal, -0.4), l.outline, 1.2);
        }
    } else if (l.weapon == "axe") {
        limb(cr, hx - dx * size * 0.2, hy - dy * size * 0.2, hx + dx * size * 0.55, hy + dy * size * 0.55,
             size * 0.06, l.wood, l.outline);
        const double ax = hx + dx * size * 0.5, ay = hy + dy * size * 0.5;
        // The blade grows from one side of the shaft only, towards (px, py). With the axe held
        // straight up that side is +x, so the edge faces the enemy.
        cairo_move_to(cr, ax - dx * size * 0.12, ay - dy * size * 0.12);
        cairo_curve_to(cr, ax + px * size * 0.35 - dx * size * 0.2, ay + py * size * 0.35 - dy * size * 0.2,
                       ax + px * size * 0.35 + dx * size * 0.2, ay + py * size * 0.35 + dy * size * 0.2,
                       ax + dx * size * 0.12, ay + dy * size * 0.12);
        cairo_close_path(cr);
        linear(cr, ax, ay, ax + px * size * 0.35, ay + py * size * 0.35, shade(l.metal, -0.3), shade(l.metal, 0.5));
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.4);
    } else if (l.weapon == "bow") {
        // Held across the arm: the limbs bend back from the grip, the string runs behind.
        const double tx = hx + px * size * 0.3, ty = hy + py * size * 0.3;
        const double bx = hx - px * size * 0.3, by = hy - py * size * 0.3;
        cairo_move_to(cr, tx - dx * size * 0.05, ty - dy * size * 0.05);
        cairo_line_to(cr, bx - dx * size * 0.05, by - dy * size * 0.05);
        strokeWith(cr, Rgba{0.95, 0.92, 0.85, 1}, 1);
        cairo_move_to(cr, tx, ty);
        // Both control points lie 0.2 of size along the weapon direction, so the middle of the bow
        // bulges 0.15 of size ahead of the hand, 9 units for size 60. The curve is repeated below
        // in wood on top of this wider outline, so the two must stay identical.
        cairo_curve_to(cr, hx + px * size * 0.2 + dx * size * 0.2, hy + py * size * 0.2 + dy * size * 0.2,
                       hx - px * size * 0.2 + dx * size * 0.2, hy - py * size * 0.2 + dy * size * 0.2, bx, by);
        strokeWith(cr, l.outline, size * 0.07 + 2.5);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, hx + px * size * 0.2 + dx * size * 0.2, hy + py * size * 0.2 + dy * size * 0.2,
                       hx - px * size * 0.2 + dx * size * 0.2, hy - py * size * 0.2 + dy * size * 0.2, bx, by);
        strokeWith(cr, l.wood, size * 0.07);
    } else if (l.weapon == "rock") {
        // Rock, bomb and snowball ignore the angle and simply rest a little above the hand, since
        // a round object has no direction to show.
        circle(cr, hx, hy - size * 0.06, size * 0.1);
        shadedBlob(cr, l.metal, l.outline, 1.4, hx - 2, hy - size * 0.09, size * 0.14);
    } else if (l.weapon == "bomb") {
        bomb(cr, hx, hy - size * 0.06, size * 0.1, Rgba{0.22, 0.22, 0.28, 1}, l.outline, l.glow, true);
    } else if (l.weapon == "snowball") {
        circle(cr, hx, hy - size * 0.05, size * 0.085);
        shadedBlob(cr, Rgba{0.97, 0.99, 1, 1}, Rgba{0.35, 0.5, 0.68, 1}, 1.4, hx - 2, hy - size * 0.08, size * 0.12);
    }
}

void biped(cairo_t* cr, const Look& l, const Pose& p) {
    // The proportions are fractions of the height. For H = 60 the hip is at -20.4 and thigh plus
    // shin make 19.8, so a straight leg ends 0.6 above the ground. The bob enters through hipY
    // only: hips, legs and the lower torso move, while shoulders and head keep their height.
    const double H = l.height, hipY = -0.34 * H + p.bob, thigh = 0.17 * H, shin = 0.16 * H;
    // Limbs grow with the square root of the girth so that heavy creatures do not get tree trunks
    // for arms: girth 1.44 widens the torso 1.44 times but the limbs only 1.2 times.
    const double shoulderY = -0.6 * H, torsoW = 0.36 * H * l.girth, limbW = 0.12 * H * std::sqrt(l.girth),
                 armLen = 0.27 * H;
    // A larger head is also raised so it does not sink into the shoulders. At H = 60, head 1.5
    // gives a radius of 18 and moves the centre from -46.8 to -51.3.
    const double headR = 0.2 * H * l.head, headY = -0.78 * H - (l.head - 1) * 0.15 * H;
    auto leg = [&](double hx, double angle, double knee, bool back) {
        double dx, dy;
        dir(angle, dx, dy);
        const double kx = hx + dx * thigh, ky = hipY + dy * thigh;
        // A positive knee folds the shin back from the thigh's direction: angle 20 with knee 50
        // puts the shin at -30.
        dir(angle - knee, dx, dy);
        // The foot may rise but never goes below the ground. With H = 60 and bob 3 a straight leg
        // would reach y = 2.4 and is held at 0, so the shin shortens instead of sinking.
        const double fx = kx + dx * shin, fy = std::min(ky + dy * shin, 0.0);
        const Rgba c = back ? shade(l.skin, -0.25) : l.skin;
        limb(cr, hx, hipY, kx, ky, limbW + 1, c, l.outline);
        limb(cr, kx, ky, fx, fy - 2, limbW, c, l.outline);
        ellipse(cr, fx + limbW * 0.4, fy - limbW * 0.25, limbW * 0.75, limbW * 0.42);
        fillOutline(cr, back ? shade(l.cloth, -0.3) : l.cloth, l.outline, 1.4);
    };
    auto arm = [&](double sx, double sy, double angle, bool back, double* hand) {
        double dx, dy;
        dir(angle, dx, dy);
        const double hx = sx + dx * armLen, hy = sy + dy * armLen;
        limb(cr, sx, sy, hx, hy, limbW * 0.9, back ? shade(l.skin, -0.25) : l.skin, l.outline);
        circle(cr, hx, hy, limbW * 0.55);
        fillOutline(cr, back ? shade(l.skin, -0.2) : l.skin, l.outline, 1.3);
        // Both assignments hang on the null check through the comma. The back arm passes nullptr
        // because it holds nothing.
        if (hand) hand[0] = hx, hand[1] = hy;
    };
    // Ground shadow.
    ellipse(cr, 0, 0, torsoW * 0.65, 3.2);
    source(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    if (l.tail == "thin") {
        // The root stays fixed at the hip while the tail's far end and later control points move
        // up or down with tailSwing. The curve is stroked twice, wide in the outline colour and
        // then narrower in skin, so both copies have to match. Tail kinds other than "thin" are
        // not drawn on a biped.
        cairo_move_to(cr, -torsoW * 0.4, hipY - 2);
        cairo_curve_to(cr, -torsoW * 1.1, hipY + 2 + p.tailSwing, -torsoW * 1.3, hipY - H * 0.2 + p.tailSwing,
                       -torsoW * 1.0, hipY - H * 0.28 + p.tailSwing);
        strokeWith(cr, l.outline, limbW * 0.55 + 3);
        cairo_move_to(cr, -torsoW * 0.4, hipY - 2);
        cairo_curve_to(cr, -torsoW * 1.1, hipY + 2 + p.tailSwing, -torsoW * 1.3, hipY - H * 0.2 + p.tailSwing,
                       -torsoW * 1.0, hipY - H * 0.28 + p.tailSwing);
        strokeWith(cr, shade(l.skin, -0.15), limbW * 0.55);
        cairo_move_to(cr, -torsoW * 1.0 - 4, hipY - H * 0.28 + p.tailSwing);
        cairo_line_to(cr, -torsoW * 1.0 + 1, hipY - H * 0.36 + p.tailSwing);
        cairo_line_to(cr, -torsoW * 1.0 + 5, hipY - H * 0.27 + p.tailSwing);
        cairo_close_path(cr);
        fillOutline(cr, l.accent, l.outline, 1.2);
    }
    leg(-torsoW * 0.18, p.legB, p.kneeB, true);
    cairo_save(cr);
    // The lean turns about the hip: the last translation brings the hip to the origin, the
    // rotation acts there, and the first one moves it back. Both legs are drawn outside this
    // transform and stay planted.
    cairo_translate(cr, 0, hipY);
    cairo_rotate(cr, p.lean * kDegree);
    cairo_translate(cr, 0, -hipY);
    arm(-torsoW * 0.3, shoulderY + 3, p.armB, true, nullptr);
    cairo_restore(cr);
    // This leg has to lie over the back arm but under the torso, so the leaning transform is
    // closed before it and opened again after it.
    leg(torsoW * 0.18, p.legF, p.kneeF, false);
    cairo_save(cr);
    cairo_translate(cr, 0, hipY);
    cairo_rotate(cr, p.lean * kDegree);
    cairo_translate(cr, 0, -hipY);
    // Torso: a rounded barrel with a lighter belly and a loincloth or robe.
    const double top = shoulderY - 4, bottom = hipY + 5;
    cairo_move_to(cr, -torsoW * 0.45, top + 3);
    cairo_curve_to(cr, -torsoW * 0.2, top - 3, torsoW * 0.2, top - 3, torsoW * 0.45, top + 3);
    cairo_curve_to(cr, torsoW * 0.62, (top + bottom) / 2, torsoW * 0.6, bottom, torsoW * 0.35, bottom);
    cairo_line_to(cr, -torsoW * 0.35, bottom);
    cairo_curve_to(cr, -torsoW * 0.6, bottom, -torsoW * 0.62, (top + bottom) / 2, -torsoW * 0.45, top + 3);
    cairo_close_path(cr);
    linear(cr, -torsoW / 2, 0, torsoW / 2, 0, shade(l.skin, -0.28), shade(l.skin, 0.15));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 2);
    ellipse(cr, torsoW * 0.12, (top + bottom) / 2 + 2, torsoW * 0.3, (bottom - top) * 0.34);
    source(cr, alpha(l.belly, 0.9));
    cairo_fill(cr);
    // The hem zigzags between 1 and 6 units below the torso to look ragged, and the cloth covers
    // the seam where the legs enter the body.
    cairo_move_to(cr, -torsoW * 0.5, bottom - 7);
    cairo_line_to(cr, torsoW * 0.5, bottom - 7);
    cairo_line_to(cr, torsoW * 0.4, bottom + 5);
    cairo_line_to(cr, torsoW * 0.1, bottom + 1);
    cairo_line_to(cr, -torsoW * 0.15, bottom + 6);
    cairo_line_to(cr, -torsoW * 0.45, bottom + 1);
    cairo_close_path(cr);
    linear(cr, 0, bottom - 7, 0, bottom + 6, shade(l.cloth, 0.15), shade(l.cloth, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 1.6);
    // Head.
    const double hx = torsoW * 0.08, hy = headY;
    ears(cr, l, hx, hy, headR, true);
    // A hood goes behind the skull so that only its rim frames the face; drawn later it would lie
    // over the head. The other hats are added after the face for the opposite reason.
    if (l.hat == "hood") hat(cr, l, hx, hy, headR);
    ellipse(cr, hx, hy, headR * 1.05, headR);
    radial(cr, hx + headR * 0.3, hy - headR * 0.4, headR * 1.5, shade(l.skin, 0.35), shade(l.skin, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 2);
    ellipse(cr, hx + headR * 0.45, hy + headR * 0.35, headR * 0.45, headR * 0.3);
    source(cr, alpha(l.belly, 0.75));
    cairo_fill(cr);
    ears(cr, l, hx + headR * 0.15, hy, headR, false);
    horns(cr, l, hx, hy, headR);
    eyes(cr, l, p, hx + headR * 0.15, hy - headR * 0.12, headR, headR * 0.5);
    mouth(cr, l, p, hx + headR * 0.55, hy + headR * 0.42, headR);
    if (l.hat != "hood") hat(cr, l, hx, hy, headR);
    double hand[2];
    arm(torsoW * 0.32, shoulderY + 3, p.armF, false, hand);
    // The weapon's angle counts from the arm, so it swings along with it: the defaults 15 and 150
    // give 165 degrees, pointing up and slightly forward. The hand position is valid only in this
    // leaning transform.
    weapon(cr, l, hand[0], hand[1], p.armF + p.weapon, H);
    // Paints the hand again, as arm() did, because the weapon now lies over it; the grip then
    // appears to be held.
    circle(cr, hand[0], hand[1], limbW * 0.55);
    fillOutline(cr, l.skin, l.outline, 1.3);
    cairo_restore(cr);
}

void golem(cairo_t* cr, const Look& l, const Pose& p) {
    // For H = 60 the body's centre is at -28.8 with radii 27.6 and 22.8, so its underside is about
    // 6 units above the ground. squash changes only the height and keeps the centre where it is,
    // so the body shrinks from above and below alike.
    const double H = l.height, bodyY = -0.48 * H + p.bob, bodyRX = 0.46 * H, bodyRY = 0.38 * H * p.squash;
    const double fist = 0.15 * H, armLen = 0.33 * H, legW = 0.16 * H;
    ellipse(cr, 0, 0, bodyRX * 0.9, 4);
    source(cr, Rgba{0, 0, 0, 0.28});
    cairo_fill(cr);
    auto leg = [&](double x, double angle, bool back) {
        double dx, dy;
        dir(angle, dx, dy);
        // The leg begins inside the body, which is painted later and hides the joint.
        const double top = bodyY + bodyRY * 0.6;
        // The foot's height is fixed, so the feet stay on the ground whatever the bob, and the
        // angle only slides them along it. With H = 60 the top is at -15.12, and 30 degrees moves
        // the foot 0.5 * 15.12 * 0.6, about 4.5 units. There is no knee, so kneeF and kneeB have
        // no effect.
        const double fx = x + dx * (0.0 - top) * 0.6, fy = -legW * 0.35;
        limb(cr, x, top, fx, fy, legW, back ? shade(l.skin, -0.3) : shade(l.skin, -0.1), l.outline);
        ellipse(cr, fx + legW * 0.3, -legW * 0.35, legW * 0.8, legW * 0.45);
        fillOutline(cr, back ? shade(l.skin, -0.35) : shade(l.skin, -0.15), l.outline, 1.6);
    };
    // Shoulders are given in picture coordinates and the calls lie outside the body's rotation, so
    // the arms follow the bob but not the lean.
    auto arm = [&](double sx, double sy, double angle, bool back) {
        double dx, dy;
        dir(angle, dx, dy);
        const double hx = sx + dx * armLen, hy = sy + dy * armLen;
        limb(cr, sx, sy, hx, hy, legW * 0.85, back ? shade(l.skin, -0.3) : l.skin, l.outline);
        ellipse(cr, hx, hy, fist * 1.1, fist);
        shadedBlob(cr, back ? shade(l.skin, -0.25) : l.skin, l.outline, 2, hx - fist * 0.3, hy - fist * 0.4, fist * 1.6);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, hx + fist * 0.2, hy - fist * 0.5 + k * fist * 0.45);
            cairo_line_to(cr, hx + fist * 0.9, hy - fist * 0.45 + k * fist * 0.45);
            strokeWith(cr, alpha(l.outline, 0.7), 1.2);
        }
    };
    leg(-bodyRX * 0.45, p.legB, true);
    arm(-bodyRX * 0.75, bodyY + bodyRY * 0.05, p.armB, true);
    leg(bodyRX * 0.45, p.legF, false);
    cairo_save(cr);
    // From here to the matching restore the origin is the centre of the body, which is why the
    // shapes below use offsets from 0 and why the lean turns about that centre.
    cairo_translate(cr, 0, bodyY);
    cairo_rotate(cr, p.lean * kDegree);
    // The body: a lumpy boulder.
    cairo_move_to(cr, -bodyRX, bodyRY * 0.1);
    cairo_curve_to(cr, -bodyRX * 1.05, -bodyRY * 0.9, -bodyRX * 0.3, -bodyRY * 1.15, bodyRX * 0.15, -bodyRY);
    cairo_curve_to(cr, bodyRX * 0.8, -bodyRY * 1.05, bodyRX * 1.08, -bodyRY * 0.4, bodyRX * 0.98, bodyRY * 0.2);
    cairo_curve_to(cr, bodyRX * 0.95, bodyRY * 0.95, -bodyRX * 0.85, bodyRY * 1.05, -bodyRX, bodyRY * 0.1);
    cairo_close_path(cr);
    shadedBlob(cr, l.skin, l.outline, 2.4, bodyRX * 0.25, -bodyRY * 0.5, bodyRX * 1.8);
    // Cracks (lava glows through them on hot golems) and a cap (moss, snow).
    Random rnd(7);
    // The generator is seeded with a constant, not from the op, so a recipe cannot vary the
    // cracks. The starting points scale with the body, while the lengths are in plain picture
    // units and look finer on a larger golem.
    for (int k = 0; k < 4; ++k) {
        const double x0 = rnd.range(-bodyRX * 0.7, bodyRX * 0.5), y0 = rnd.range(-bodyRY * 0.4, bodyRY * 0.6);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + rnd.range(3, 7), y0 + rnd.range(-4, 4));
        cairo_line_to(cr, x0 + rnd.range(8, 13), y0 + rnd.range(-3, 5));
        strokeWith(cr, l.glow, 1.6);
    }
    cairo_move_to(cr, -bodyRX * 0.75, -bodyRY * 0.55);
    cairo_curve_to(cr, -bodyRX * 0.4, -bodyRY * 1.12, bodyRX * 0.5, -bodyRY * 1.12, bodyRX * 0.85, -bodyRY * 0.55);
    cairo_curve_to(cr, bodyRX * 0.5, -bodyRY * 0.7, bodyRX * 0.2, -bodyRY * 0.5, -bodyRX * 0.1, -bodyRY * 0.68);
    cairo_curve_to(cr, -bodyRX * 0.4, -bodyRY * 0.55, -bodyRX * 0.6, -bodyRY * 0.7, -bodyRX * 0.75, -bodyRY * 0.55);
    cairo_close_path(cr);
    fillOutline(cr, l.belly, l.outline, 1.6);
    // The face sits high on the front of the body.
    const double fx = bodyRX * 0.3, fy = -bodyRY * 0.42, fr = bodyRX * 0.5;
    ellipse(cr, fx, fy, fr * 0.85, fr * 0.55);
    source(cr, alpha(shade(l.skin, -0.45), 0.85));
    cairo_fill(cr);
    for (double ex : {fx - fr * 0.28, fx + fr * 0.3}) {
        if (p.eyes == "hurt") {
            cairo_move_to(cr, ex - fr * 0.12, fy - fr * 0.2);
            cairo_line_to(cr, ex + fr * 0.12, fy);
            cairo_move_to(cr, ex + fr * 0.12, fy - fr * 0.2);
            cairo_line_to(cr, ex - fr * 0.12, fy);
            strokeWith(cr, l.glow, fr * 0.08);
            // Crossed-out eyes need no glowing oval, so the rest of the loop is skipped for them.
            continue;
        }
        // A closed eye is the same oval flattened to a slit: for H = 60 the half height drops from
        // about 2.2 to 0.55 units.
        const double h = p.eyes == "closed" ? fr * 0.04 : fr * 0.16;
        ellipse(cr, ex, fy - fr * 0.1, fr * 0.17, h);
        radial(cr, ex - fr * 0.04, fy - fr * 0.14, fr * 0.22, shade(l.glow, 0.6), l.glow);
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.2);
    }
    // Outside the loop because the golem has a single heavy brow spanning both eyes, unlike the
    // separate brows drawn by eyes().
    if (p.eyes == "angry") {
        cairo_move_to(cr, fx - fr * 0.5, fy - fr * 0.42);
        cairo_line_to(cr, fx + fr * 0.5, fy - fr * 0.2);
        strokeWith(cr, l.outline, fr * 0.12);
    }
    cairo_move_to(cr, fx - fr * 0.3, fy + fr * 0.22);
    // The mouth is one stroke, and opening it doubles the thickness and drops the front end. The
    // look's own kind of mouth is not used here.
    cairo_line_to(cr, fx + fr * 0.35, fy + fr * (p.mouth == "open" ? 0.32 : 0.2));
    strokeWith(cr, l.outline, fr * (p.mouth == "open" ? 0.2 : 0.1));
    // Horns and a crown ride on top of the boulder.
    horns(cr, l, bodyRX * 0.15, -bodyRY * 0.35, fr * 0.9);
    hat(cr, l, bodyRX * 0.1, -bodyRY * 0.55, fr * 0.9);
    cairo_restore(cr);
    // Comes after the restore because arm() expects picture coordinates, and last of all so that
    // the front fist covers the body.
    arm(bodyRX * 0.78, bodyY + bodyRY * 0.05, p.armF, false);
}

void critter(cairo_t* cr, const Look& l, const Pose& p) {
    // squash moves the body's centre instead of changing its shape: with H = 60 the radius stays
    // 18, while the centre goes from -18.9 at squash 1 to -15.12 at 0.8. The feet are placed from
    // the ground and do not follow it.
    const double H = l.height, r = 0.3 * H, cy = -r * 1.05 * p.squash + p.bob;
    ellipse(cr, 0, 0, r * 0.9, 2.5);
    source(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    // Tail, then the back wing, feet, the body with the belly, the front wing.
    if (l.tail != "none") {
        const double sw = p.tailSwing;
        cairo_move_to(cr, -r * 0.7, cy + r * 0.3);
        // The swing is weighted along the curve: a fifth at the first control point and in full at
        // the second and at the tip, so the tail bends from a fixed root. Any kind but "none" is
        // drawn, and "fluffy" makes it thicker with a tuft.
        cairo_curve_to(cr, -r * 1.5, cy + r * 0.4 + sw * 0.2, -r * 1.7, cy - r * 0.6 + sw, -r * 1.2, cy - r * 0.9 + sw);
        strokeWith(cr, l.outline, r * (l.tail == "fluffy" ? 0.55 : 0.3) + 3);
        cairo_move_to(cr, -r * 0.7, cy + r * 0.3);
        cairo_curve_to(cr, -r * 1.5, cy + r * 0.4 + sw * 0.2, -r * 1.7, cy - r * 0.6 + sw, -r * 1.2, cy - r * 0.9 + sw);
        strokeWith(cr, shade(l.skin, l.tail == "fluffy" ? 0.2 : -0.1), r * (l.tail == "fluffy" ? 0.55 : 0.3));
        if (l.tail == "fluffy") {
            circle(cr, -r * 1.2, cy - r * 0.9 + sw, r * 0.28);
            fillOutline(cr, l.belly, l.outline, 1.2);
        }
    }
    auto wing = [&](bool back) {
        // The check sits inside the lambda so that both calls, one before the body and one after
        // it, can stay unconditional.
        if (!l.wings) return;
        cairo_save(cr);
        cairo_translate(cr, -r * 0.2, cy - r * 0.3);
        // The wing is modelled pointing backwards, so a more negative angle turns its tip
        // downwards and larger wing values mean a lower stroke. The back wing takes 0.8 of the
        // angle and stays visible beside the front one: wing 20 gives -50 in front and -40 behind.
        cairo_rotate(cr, (-30 - p.wing) * kDegree * (back ? 0.8 : 1));
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -r * 0.6, -r * 1.3, -r * 1.4, -r * 1.1, -r * 1.5, -r * 0.4);
        cairo_curve_to(cr, -r * 1.1, -r * 0.5, -r * 0.9, -r * 0.1, 0, 0);
        cairo_close_path(cr);
        linear(cr, -r, -r, 0, 0, back ? shade(l.accent, -0.3) : shade(l.accent, 0.3), back ? shade(l.accent, -0.5) : l.accent);
        cairo_fill_preserve(cr);
        strokeWith(cr, l.outline, 1.3);
        cairo_restore(cr);
    };
    wing(true);
    // Feet come before the body, which hides their upper halves. They have no angle, so leg values
    // in the pose leave a critter unchanged.
    for (double fx : {-r * 0.35, r * 0.45}) {
        ellipse(cr, fx, -r * 0.12, r * 0.26, r * 0.16);
        fillOutline(cr, shade(l.skin, -0.2), l.outline, 1.2);
    }
    ears(cr, l, r * 0.05, cy - r * 0.15, r, true);
    ellipse(cr, 0, cy, r * 1.02, r);
    radial(cr, r * 0.3, cy - r * 0.45, r * 1.6, shade(l.skin, 0.4), shade(l.skin, -0.25));
    cairo_fill_preserve(cr);
    strokeWith(cr, l.outline, 1.8);
    ellipse(cr, r * 0.25, cy + r * 0.35, r * 0.55, r * 0.45);
    source(cr, alpha(l.belly, 0.9));
    cairo_fill(cr);
    ears(cr, l, r * 0.25, cy - r * 0.15, r, false);
    horns(cr, l, r * 0.1, cy, r * 0.8);
    // The eyes are sized for a head a tenth larger than the body's radius, which gives the pet its
    // big-eyed look; the spacing still follows r itself.
    eyes(cr, l, p, r * 0.12, cy - r * 0.18, r * 1.1, r * 0.5);
    mouth(cr, l, p, r * 0.62, cy + r * 0.28, r * 0.8);
    ellipse(cr, r * 0.1, cy + r * 0.12, r * 0.14, r * 0.08);
    source(cr, Rgba{1, 0.45, 0.5, 0.5});
    cairo_fill(cr);
    // The hat is fitted to a head of 0.72 r placed a little above the body's centre, since the
    // critter has no separate head.
    hat(cr, l, r * 0.1, cy - r * 0.25, r * 0.72);
    wing(false);
}

}  // namespace

}  // namespace creature

// Reads look and pose once and passes them unchanged to one plan, which draws around (0, 0). A
// missing style or pose becomes an empty object and a missing plan means "biped", so a bare op
// still draws a creature.
void drawCreature(cairo_t* cr, const Json& op) {
    using namespace creature;
    const Look look = readLook(op.value("style", Json::object()));
    const Pose pose = readPose(op.value("pose", Json::object()));
    const std::string plan = op.value("plan", std::string("biped"));
    cairo_save(cr);
    cairo_translate(cr, num(op, "x"), num(op, "y"));
    const double k = num(op, "scale", 1);
    // The scale follows the translation, so x and y stay in the caller's units and the feet remain
    // at that point at any size.
    cairo_scale(cr, k, k);
    if (plan == "biped") biped(cr, look, pose);
    else if (plan == "golem") golem(cr, look, pose);
    else if (plan == "critter") critter(cr, look, pose);
    else if (plan == "flyer") flyer(cr, look, pose);
    else if (plan == "spikeball") spikeball(cr, look, pose);
    else if (plan == "blob") blob(cr, look, pose);
    else if (plan == "spider") spider(cr, look, pose);
    else if (plan == "turret") turret(cr, look, pose);
    else pf::log("Error assetgen: creature has no plan \"%s\"", plan.c_str());
    // Reached for an unknown plan too, which is only logged, so the save above is balanced on that
    // path as well and the caller's transform comes back.
    cairo_restore(cr);
}

}  // namespace assetgen
