// The posable character of the drawing language: a chunky figure built from
// outlined, shaded shapes. Feet at (x, y), facing +x; every angle is degrees
// with 0 pointing down and positive values swinging forward.
#include <algorithm>
#include "tools/assetgen/JsonRead.h"
#include <cmath>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Recipes.h"

namespace assetgen {

namespace {

constexpr double kDegree = M_PI / 180.0;

// Heights are offsets from the feet at y = 0, and cairo's y grows downward, so anything above the
// ground is negative. The two constants below fill this struct by position, so adding or
// reordering a field means changing both of them too.
struct Build {
    double hipY, thigh, shin, shoulderY, torsoW, headY, headR, armLen, limbW;
};

// thigh plus shin equals the height of the hip, so a straight leg ends exactly on the ground: -20
// + 10 + 10 = 0 here and -23 + 11.5 + 11.5 = 0 for kSlim. Change these three values together, or a
// standing figure floats or sinks.
const Build kStocky = {-20, 10, 10, -38, 23, -53, 13.5, 14, 7};
const Build kSlim = {-23, 11.5, 11.5, -42, 18, -56, 12, 15, 6};

// build points at one of the two file constants and is never owned or freed. drawHero also
// compares this pointer with &kSlim to decide on the skirt, so a copied Build would not count as
// slim.
struct Style {
    Rgba skin, hair, tunic, trim, pants, boots, outline, cape, hat, blade, handle, eye;
    bool hasCape = false;
    std::string hat_kind, weapon;
    const Build* build = &kStocky;
};

// These defaults are the resting pose, used for any key the recipe leaves out. weapon is relative
// to the front arm: with armF 10 and weapon 160 the blade points at 170 degrees, almost straight
// up. A positive bob lowers the body, since y grows downward.
struct Pose {
    double bob = 0, lean = 0, armF = 10, armB = -10, legF = 0, legB = 0, kneeF = 0, kneeB = 0, weapon = 160;
    double cape = 0;
    std::string eyes = "open", mouth = "smile";
};

// The fallback serves twice: as the text to parse when the key is absent, and, already parsed, as
// the second argument of parseColor.
Rgba col(const Json& j, const char* key, const char* fallback) {
    return parseColor(j.value(key, Json(fallback)), parseColor(Json(fallback)));
}

Style readStyle(const Json& s) {
    Style st;
    st.skin = col(s, "skin", "#ffd2a6");
    st.hair = col(s, "hair", "#5a3820");
    st.tunic = col(s, "tunic", "#d8382e");
    st.trim = col(s, "trim", "#ffc83a");
    st.pants = col(s, "pants", "#4a3a6a");
    st.boots = col(s, "boots", "#6b4420");
    st.outline = col(s, "outline", "#24160e");
    // The mere presence of the key turns the cape on, while its value is read as the colour on the
    // next line. Without the key st.cape still gets the default blue, but drawHero never draws it.
    st.hasCape = s.contains("cape");
    st.cape = col(s, "cape", "#2f5fc0");
    // The colour has its own key because "hat" holds the kind of headgear, read further down.
    st.hat = col(s, "hat_color", "#c0c8d4");
    st.blade = col(s, "blade", "#e6eef6");
    st.handle = col(s, "handle", "#7a4a22");
    st.eye = col(s, "eye", "#1a1a2a");
    st.hat_kind = s.value("hat", std::string("none"));
    st.weapon = s.value("weapon", std::string("none"));
    // Only the exact word "slim" selects the slim build; any other text quietly gives the stocky
    // one.
    st.build = s.value("build", std::string("stocky")) == "slim" ? &kSlim : &kStocky;
    return st;
}

// Passing the current field as the fallback keeps the defaults in Pose alone, so changing one
// there is enough.
Pose readPose(const Json& p) {
    Pose po;
    po.bob = num(p, "bob", po.bob);
    po.lean = num(p, "lean", po.lean);
    po.armF = num(p, "armF", po.armF);
    po.armB = num(p, "armB", po.armB);
    po.legF = num(p, "legF", po.legF);
    po.legB = num(p, "legB", po.legB);
    po.kneeF = num(p, "kneeF", po.kneeF);
    po.kneeB = num(p, "kneeB", po.kneeB);
    po.weapon = num(p, "weapon", po.weapon);
    po.cape = num(p, "cape", po.cape);
    po.eyes = p.value("eyes", po.eyes);
    po.mouth = p.value("mouth", po.mouth);
    return po;
}

void source(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Unit vector of a limb angle (0 down, positive forward).
void dir(double deg, double& dx, double& dy) {
    // Sine and cosine trade places against the usual convention because 0 means down: 0 gives (0,
    // 1), 90 gives (1, 0), which is forward, and 180 gives (0, -1), which is up.
    dx = std::sin(deg * kDegree);
    dy = std::cos(deg * kDegree);
}

// Expects a finished path on the context. The fill preserves that path so the stroke can follow
// the same edge, and the stroke then clears it, leaving an empty path for the next shape. The line
// is centred on the edge, so half of lw covers the fill.
void outlined(cairo_t* cr, Rgba fill, Rgba outline, double lw) {
    source(cr, fill);
    cairo_fill_preserve(cr);
    source(cr, outline);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A round-capped segment with an outline and a highlight along its upper side.
void capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgba c, Rgba outline) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    source(cr, outline);
    // The outline is the same segment stroked 3 units wider and then covered by the colour, which
    // leaves a rim of 1.5 units on either side. This order matters: the other way round the
    // outline would hide the colour.
    cairo_set_line_width(cr, w + 3);
    cairo_stroke_preserve(cr);
    source(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    // The highlight is shifted towards -x only, whatever the direction of the limb. For w = 7 it
    // moves 1.26 units and is 2.1 wide, so on a hanging limb it lies along the rear edge, while on
    // a level one it stays on the centre line.
    cairo_move_to(cr, x0 - w * 0.18, y0);
    cairo_line_to(cr, x1 - w * 0.18, y1);
    source(cr, shade(c, 0.3));
    cairo_set_line_width(cr, w * 0.3);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Adds an ellipse to the path without painting it. The scale is undone before returning, so a
// later stroke has an even width instead of a stretched one; cairo_restore leaves the path alone.
// The new sub-path stops cairo from joining the arc to an earlier point. Neither radius may be 0,
// because cairo rejects a matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot * kDegree);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Works down the chain from hip to knee to foot. It is called outside the lean rotation, with a
// hip that already includes the bob, so leaning the body leaves the legs in place.
void leg(cairo_t* cr, const Style& s, double hipX, double hipY, double hipAngle, double knee, bool back) {
    const Build& b = *s.build;
    double dx, dy;
    dir(hipAngle, dx, dy);
    const double kx = hipX + dx * b.thigh, ky = hipY + dy * b.thigh;
    // The knee is subtracted, so a positive value folds the shin backwards: a hip at 30 with a
    // knee of 40 puts the shin at -10 degrees.
    dir(hipAngle - knee, dx, dy);
    const double fx = kx + dx * b.shin, fy = ky + dy * b.shin;
    const Rgba pants = back ? shade(s.pants, -0.25) : s.pants;
    const Rgba boots = back ? shade(s.boots, -0.25) : s.boots;
    capsule(cr, hipX, hipY, kx, ky, b.limbW + 1, pants, s.outline);
    capsule(cr, kx, ky, fx, fy - 2, b.limbW, boots, s.outline);
    // The boot is drawn after the shin to hide its end, and turns against the shin by 0.4 of its
    // angle. A shin swung forward by 25 degrees rotates the boot by -10, which lifts the toe.
    ellipse(cr, fx + 2.5, fy - 1.5, 5.5, 3.2, -(hipAngle - knee) * 0.4);
    outlined(cr, boots, s.outline, 1.5);
}

// Points are built as hand + distance * (dx, dy) + offset * (px, py), so the shapes are laid out
// along the weapon and turn with it. angle is absolute, not relative to the arm. Kinds other than
// "sword" and "staff", "none" included, draw nothing.
void weapon(cairo_t* cr, const Style& s, double hx, double hy, double angle) {
    double dx, dy;
    dir(angle, dx, dy);
    const double px = -dy, py = dx;  // perpendicular
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (s.weapon == "sword") {
        const double len = 27;
        // Blade as a tapered quad, then the guard and the grip.
        cairo_move_to(cr, hx + dx * 4 + px * 2.6, hy + dy * 4 + py * 2.6);
        // The edges run parallel, 2.6 to either side, from 4 to 23 units past the hand and then
        // meet in a point at 27.
        cairo_line_to(cr, hx + dx * (len - 4) + px * 2.6, hy + dy * (len - 4) + py * 2.6);
        cairo_line_to(cr, hx + dx * len, hy + dy * len);
        cairo_line_to(cr, hx + dx * (len - 4) - px * 2.6, hy + dy * (len - 4) - py * 2.6);
        cairo_line_to(cr, hx + dx * 4 - px * 2.6, hy + dy * 4 - py * 2.6);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(hx + px * 3, hy + py * 3, hx - px * 3, hy - py * 3);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, s.blade.r * 0.7, s.blade.g * 0.7, s.blade.b * 0.75, 1);
        cairo_set_source(cr, p);
        // The context took its own reference in cairo_set_source, so releasing ours here does not
        // affect the fill below. The other gradients in this file are released the same way.
        cairo_pattern_destroy(p);
        cairo_fill_preserve(cr);
        source(cr, s.outline);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        capsule(cr, hx + dx * 3 + px * 6, hy + dy * 3 + py * 6, hx + dx * 3 - px * 6, hy + dy * 3 - py * 6, 2.5,
                s.trim, s.outline);
        capsule(cr, hx - dx * 4, hy - dy * 4, hx + dx * 1, hy + dy * 1, 3, s.handle, s.outline);
    } else if (s.weapon == "staff") {
        capsule(cr, hx - dx * 12, hy - dy * 12, hx + dx * 24, hy + dy * 24, 3.5, s.handle, s.outline);
        // The orb's centre lies 3 units beyond the end of the shaft, but its radius of 5.5 reaches
        // back to 21.5 and covers the round tip. The glow is painted first and fades to zero alpha
        // at radius 11, where its circle ends, so it shows no edge.
        const double ox = hx + dx * 27, oy = hy + dy * 27;
        cairo_pattern_t* glow = cairo_pattern_create_radial(ox, oy, 0, ox, oy, 11);
        cairo_pattern_add_color_stop_rgba(glow, 0, s.blade.r, s.blade.g, s.blade.b, 0.7);
        cairo_pattern_add_color_stop_rgba(glow, 1, s.blade.r, s.blade.g, s.blade.b, 0);
        cairo_set_source(cr, glow);
        cairo_pattern_destroy(glow);
        cairo_arc(cr, ox, oy, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ox, oy, 5.5, 0, 2 * M_PI);
        cairo_pattern_t* orb = cairo_pattern_create_radial(ox - 2, oy - 2, 0, ox, oy, 6);
        cairo_pattern_add_color_stop_rgba(orb, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(orb, 1, s.blade.r, s.blade.g, s.blade.b, 1);
        cairo_set_source(cr, orb);
        cairo_pattern_destroy(orb);
        cairo_fill_preserve(cr);
        source(cr, s.outline);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The arm is one straight segment without an elbow. If hand is given it receives the centre of the
// hand in the coordinates active during the call, so it must be used before that transform is
// restored.
void arm(cairo_t* cr, const Style& s, double sx, double sy, double angle, bool back, double* hand = nullptr) {
    const Build& b = *s.build;
    double dx, dy;
    dir(angle, dx, dy);
    const double hx = sx + dx * b.armLen, hy = sy + dy * b.armLen;
    const Rgba sleeve = back ? shade(s.tunic, -0.3) : s.tunic;
    capsule(cr, sx, sy, hx, hy, b.limbW, sleeve, s.outline);
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx, hy, b.limbW * 0.62, 0, 2 * M_PI);
    outlined(cr, back ? shade(s.skin, -0.2) : s.skin, s.outline, 1.5);
    // The comma makes both assignments one statement, so both depend on the null check. Splitting
    // them needs braces.
    if (hand) hand[0] = hx, hand[1] = hy;
}

// Uses the plain hip height from the build without the bob, because the caller's transform already
// carries bob and lean. For the stocky build the body spans -41 to -17, which overlaps the hip so
// that no gap opens above the legs.
void torso(cairo_t* cr, const Style& s) {
    const Build& b = *s.build;
    const double top = b.shoulderY - 3, bottom = b.hipY + 3, w = b.torsoW;
    cairo_move_to(cr, -w / 2 + 1, top);
    cairo_line_to(cr, w / 2 - 1, top);
    cairo_curve_to(cr, w / 2 + 2, top + 6, w / 2 + 1, bottom - 4, w / 2, bottom);
    cairo_line_to(cr, -w / 2, bottom);
    cairo_curve_to(cr, -w / 2 - 1, bottom - 4, -w / 2 - 2, top + 6, -w / 2 + 1, top);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
    const Rgba hi = shade(s.tunic, 0.25), lo = shade(s.tunic, -0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, lo.r, lo.g, lo.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, s.tunic.r, s.tunic.g, s.tunic.b, 1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    source(cr, s.outline);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Belt with a buckle, and a chest emblem in the trim colour.
    cairo_rectangle(cr, -w / 2, b.hipY - 2, w, 4.5);
    outlined(cr, shade(s.boots, -0.2), s.outline, 1.2);
    cairo_rectangle(cr, 1, b.hipY - 2.5, 5, 5.5);
    outlined(cr, s.trim, s.outline, 1.2);
    ellipse(cr, 2, (top + b.hipY) / 2 - 1, 3.5, 3.5);
    outlined(cr, s.trim, s.outline, 1.2);
}

void eyes(cairo_t* cr, const Style& s, const Pose& p, double cx, double cy, double r) {
    // Both eyes lie ahead of the head's centre to make the face look towards +x. With r = 13.5
    // they are 2.43 and 8.37 units forward. Their spacing follows the head, but their size is
    // fixed in picture units.
    const double ex[] = {cx + r * 0.18, cx + r * 0.62}, ey = cy - r * 0.05;
    source(cr, s.eye);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double x : ex) {
        if (p.eyes == "closed") {
            cairo_move_to(cr, x - 2, ey);
            cairo_line_to(cr, x + 2, ey);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        } else if (p.eyes == "hurt") {
            cairo_move_to(cr, x - 2, ey - 2);
            cairo_line_to(cr, x + 2, ey + 2);
            cairo_move_to(cr, x + 2, ey - 2);
            cairo_line_to(cr, x - 2, ey + 2);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        } else {
            ellipse(cr, x, ey, 1.6, 2.6);
            cairo_fill(cr);
            source(cr, {1, 1, 1, 1});
            ellipse(cr, x + 0.5, ey - 1.1, 0.6, 0.8);
            cairo_fill(cr);
            // The glint left white as the source, so the eye colour is set again for the brow
            // below and for the second eye.
            source(cr, s.eye);
            if (p.eyes == "angry") {
                cairo_move_to(cr, x - 2.5, ey - 4.5);
                cairo_line_to(cr, x + 2.5, ey - 3);
                cairo_set_line_width(cr, 1.3);
                cairo_stroke(cr);
            }
        }
    }
    const double mx = cx + r * 0.4, my = cy + r * 0.45;
    if (p.mouth == "open") {
        ellipse(cr, mx, my, 2, 2.4);
        source(cr, shade(s.eye, 0.2));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, mx - 2.5, my);
        // Any mouth other than "open" or "grit" becomes a smile: the control points are 2 units
        // lower than the ends, and lower means a larger y.
        if (p.mouth == "grit") cairo_line_to(cr, mx + 2.5, my);
        else cairo_curve_to(cr, mx - 1, my + 2, mx + 1, my + 2, mx + 2.5, my);
        source(cr, s.eye);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Only the hood has a part behind the head. It has to be drawn before the face, which then covers
// its front; hat() adds the rest afterwards.
void hatBack(cairo_t* cr, const Style& s, double cx, double cy, double r) {
    if (s.hat_kind == "hood") {
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 1.8, cy + r * 0.2, cx - r * 1.6, cy + r * 1.3, cx - r * 1.1, cy + r * 1.4);
        cairo_line_to(cr, cx - r * 0.2, cy + r * 0.9);
        cairo_close_path(cr);
        outlined(cr, shade(s.hat, -0.2), s.outline, 1.8);
    }
}

// Drawn after the face so it can overlap the brow. Hair is the final branch, so "none" and unknown
// kinds show hair, while a helmet, wizard hat or hood replaces it.
void hat(cairo_t* cr, const Style& s, double cx, double cy, double r) {
    const Rgba h = s.hat, rim = s.outline;
    if (s.hat_kind == "helmet") {
        // Dome with a visor band and a plume in the trim colour.
        cairo_move_to(cr, cx - r * 1.05, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.45, cx + r * 1.1, cy - r * 1.45, cx + r * 1.05, cy - r * 0.05);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy);
        const Rgba hi = shade(h, 0.5), lo = shade(h, -0.3);
        cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill_preserve(cr);
        source(cr, rim);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - r * 1.05, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 1.1, cy - r * 0.15);
        source(cr, shade(h, -0.35));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - r * 0.2, cy - r * 1.05);
        cairo_curve_to(cr, cx - r * 0.9, cy - r * 2.0, cx - r * 2.0, cy - r * 1.6, cx - r * 2.1, cy - r * 0.7);
        cairo_curve_to(cr, cx - r * 1.5, cy - r * 1.2, cx - r * 0.8, cy - r * 1.2, cx + r * 0.2, cy - r * 0.95);
        cairo_close_path(cr);
        outlined(cr, s.trim, rim, 1.6);
    } else if (s.hat_kind == "wizard") {
        ellipse(cr, cx, cy - r * 0.55, r * 1.55, r * 0.38, -6);
        outlined(cr, shade(h, -0.15), rim, 1.8);
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.7);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 1.6, cx - r * 0.4, cy - r * 2.4, cx - r * 1.3, cy - r * 2.9);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 2.5, cx + r * 0.7, cy - r * 1.6, cx + r * 0.95, cy - r * 0.75);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
        const Rgba hi = shade(h, 0.25), lo = shade(h, -0.25);
        cairo_pattern_add_color_stop_rgba(p, 0, lo.r, lo.g, lo.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.6, hi.r, hi.g, hi.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, h.r, h.g, h.b, 1);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_fill_preserve(cr);
        source(cr, rim);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - r * 0.85, cy - r * 0.95);
        cairo_line_to(cr, cx + r * 0.85, cy - r * 0.95);
        source(cr, s.trim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The star goes through the general drawing op instead of its own path code. It draws on
        // the same context, so it follows the head's lean and scale; with r = 12 its outer radius
        // is 3.84.
        Json star = {{"op", "star"}, {"cx", cx + r * 0.05}, {"cy", cy - r * 1.6}, {"r", r * 0.32}, {"ri", r * 0.14},
                     {"fill", colorText(s.trim)}, {"stroke", colorText(rim)}, {"lw", 1}};
        drawOp(cr, star);
    } else if (s.hat_kind == "hood") {
        cairo_move_to(cr, cx - r * 1.1, cy + r * 0.4);
        cairo_curve_to(cr, cx - r * 1.3, cy - r * 1.5, cx + r * 1.2, cy - r * 1.6, cx + r * 1.15, cy - r * 0.1);
        // The second curve runs back along the inside of the face, which keeps the eyes and mouth
        // in the opening.
        cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.8, cx - r * 0.2, cy - r * 0.6, cx - r * 0.3, cy + r * 0.5);
        cairo_close_path(cr);
        outlined(cr, h, rim, 1.8);
    } else {
        cairo_move_to(cr, cx - r * 1.0, cy);
        cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.3, cx + r * 1.0, cy - r * 1.4, cx + r * 1.0, cy - r * 0.3);
        cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.7, cx - r * 0.2, cy - r * 0.5, cx - r * 0.4, cy + r * 0.3);
        cairo_close_path(cr);
        outlined(cr, s.hair, rim, 1.8);
    }
}

void cape(cairo_t* cr, const Style& s, const Pose& p) {
    const Build& b = *s.build;
    const double sway = p.cape * kDegree;
    const double len = (b.shoulderY - b.hipY) * -1 + 16;
    // The cape hangs 0.25 radians backwards at rest, and a positive p.cape swings it further back,
    // opposite to the limb angles. The stocky length is 18 + 16 = 34, so the resting hem is near
    // (-8.4, -5.1), about 5 units above the ground.
    const double bx = -len * std::sin(0.25 + sway), by = b.shoulderY + len * std::cos(0.25 + sway);
    cairo_move_to(cr, -b.torsoW * 0.3, b.shoulderY - 2);
    cairo_curve_to(cr, -b.torsoW * 0.8, b.shoulderY + 8, bx - 2, by - 10, bx - 6, by);
    cairo_line_to(cr, bx + 10, by + 2);
    cairo_curve_to(cr, bx + 6, by - 10, 0, b.shoulderY + 10, b.torsoW * 0.3, b.shoulderY - 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.shoulderY, 0, by);
    const Rgba hi = shade(s.cape, 0.1), lo = shade(s.cape, -0.35);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill_preserve(cr);
    source(cr, s.outline);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

// The robe skirt of slim figures, over the thighs.
void skirt(cairo_t* cr, const Style& s, const Pose& p) {
    const Build& b = *s.build;
    // The hem widens only on the side of the stride. legF 30 and legB -30 give 60 * 0.12 = 7.2
    // extra units in front; swapped legs give -7.2, which widens the back instead.
    const double spread = (p.legF - p.legB) * 0.12;
    cairo_move_to(cr, -b.torsoW / 2, b.hipY - 1);
    cairo_line_to(cr, b.torsoW / 2, b.hipY - 1);
    cairo_line_to(cr, b.torsoW / 2 + 4 + std::max(0.0, spread), b.hipY + 13);
    cairo_line_to(cr, -b.torsoW / 2 - 4 - std::max(0.0, -spread) - 1, b.hipY + 13);
    cairo_close_path(cr);
    outlined(cr, shade(s.tunic, -0.12), s.outline, 1.8);
    cairo_move_to(cr, -b.torsoW / 2 - 3.5, b.hipY + 11.5);
    cairo_line_to(cr, b.torsoW / 2 + 3.5, b.hipY + 11.5);
    source(cr, s.trim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

// A missing style or pose becomes an empty object, so the op still draws a default hero. The outer
// save and restore keep the position and scale from leaking into whatever is drawn next.
void drawHero(cairo_t* cr, const Json& op) {
    const Style s = readStyle(op.value("style", Json::object()));
    const Pose p = readPose(op.value("pose", Json::object()));
    const Build& b = *s.build;
    cairo_save(cr);
    cairo_translate(cr, num(op, "x", 0), num(op, "y", 0));
    const double k = num(op, "scale", 1);
    // Scaling after the translation keeps (x, y) in the caller's units as the place of the feet.
    // Line widths grow with the figure too.
    cairo_scale(cr, k, k);
    // Ground shadow under the feet (left out for figures turned off their feet).
    if (op.value("shadow", true)) {
        ellipse(cr, 0, 0, 15, 3.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
    }
    // Only the legs need this sum, since they are drawn outside the leaning transform. The foot is
    // not held at the ground: a stocky hip lowered by 2 puts a straight leg's foot at y = 2, so a
    // crouching pose needs bent knees.
    const double hipY = b.hipY + p.bob;
    // Back to front: back leg, cape, back arm, front leg, torso, head, front arm and weapon.
    leg(cr, s, -3, hipY, p.legB, p.kneeB, true);
    cairo_save(cr);
    // Read from the last call up: move the hip to the origin, rotate, then move it back with the
    // bob added. The lean therefore pivots on the hip, and a positive angle tips the head forward.
    cairo_translate(cr, 0, p.bob + b.hipY);
    cairo_rotate(cr, p.lean * kDegree);
    cairo_translate(cr, 0, -b.hipY);
    if (s.hasCape) cape(cr, s, p);
    arm(cr, s, -b.torsoW * 0.3, b.shoulderY + 2, p.armB, true);
    cairo_restore(cr);
    // The leaning transform is dropped for this leg and set up again below. That lets the leg
    // cover the cape and back arm while still being covered by the skirt and torso.
    leg(cr, s, 3, hipY, p.legF, p.kneeF, false);
    cairo_save(cr);
    cairo_translate(cr, 0, p.bob + b.hipY);
    cairo_rotate(cr, p.lean * kDegree);
    cairo_translate(cr, 0, -b.hipY);
    // The skirt comes after both legs to hide the thighs, and before the torso so that the belt
    // covers its upper edge.
    if (s.build == &kSlim) skirt(cr, s, p);
    torso(cr, s);
    const double hx = 1.5, hy = b.headY;
    hatBack(cr, s, hx, hy, b.headR);
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx, hy, b.headR, 0, 2 * M_PI);
    cairo_pattern_t* face = cairo_pattern_create_radial(hx + 3, hy - 4, 1, hx, hy, b.headR * 1.2);
    const Rgba lit = shade(s.skin, 0.3), dark = shade(s.skin, -0.2);
    cairo_pattern_add_color_stop_rgba(face, 0, lit.r, lit.g, lit.b, 1);
    cairo_pattern_add_color_stop_rgba(face, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, face);
    cairo_pattern_destroy(face);
    cairo_fill_preserve(cr);
    source(cr, s.outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, hx + b.headR * 0.75, hy + b.headR * 0.3, 2.2, 1.5);
    cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.45);
    cairo_fill(cr);
    eyes(cr, s, p, hx, hy, b.headR);
    hat(cr, s, hx, hy, b.headR);
    double hand[2];
    arm(cr, s, b.torsoW * 0.3, b.shoulderY + 2, p.armF, false, hand);
    weapon(cr, s, hand[0], hand[1], p.armF + p.weapon);
    // The hand is painted a second time, at the same radius as in arm(), because the weapon has
    // just covered it. This makes the fingers seem to close around the grip.
    cairo_new_sub_path(cr);
    cairo_arc(cr, hand[0], hand[1], b.limbW * 0.62, 0, 2 * M_PI);
    outlined(cr, s.skin, s.outline, 1.5);
    cairo_restore(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
