/*
 * Turns a JSON list of drawing ops into cairo calls. Control goes from drawOps to drawOp, which
 * finds the op's name in a table and calls its handler, or passes the op to drawWorldOp. A group's
 * handler calls drawOps again for its children, so lists nest to any depth. Basic shape handlers
 * build a path and hand it to fillStroke, which paints through setPaint and then empties the path.
 * The cairo context is the shared state: each op relies on finding no leftover path, line cap or
 * transform.
 */
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/JsonRead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>

#include "platform/Log.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/WorldRecipes.h"

namespace assetgen {

namespace {

// Angles in the JSON are degrees, while cairo takes radians.
constexpr double kDegree = M_PI / 180.0;

// The -1 for a non-hex character is what lets parseColor reject the whole string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void addGradientStops(cairo_pattern_t* p, const Json& paint) {
    for (const Json& stop : paint.value("stops", Json::array())) {
        // A stop is [offset, colour]; malformed entries are dropped and the rest of the gradient
        // still works.
        if (!stop.is_array() || stop.size() < 2) continue;
        const Rgba c = parseColor(stop[1]);
        cairo_pattern_add_color_stop_rgba(p, numAt(stop, 0), c.r, c.g, c.b, c.a);
    }
}

// Points of a "pts" array as a path; `closed` joins the last to the first.
void polyPath(cairo_t* cr, const Json& pts, bool closed) {
    bool first = true;
    for (const Json& p : pts) {
        if (!p.is_array() || p.size() < 2) continue;
        if (first) cairo_move_to(cr, numAt(p, 0), numAt(p, 1));
        else cairo_line_to(cr, numAt(p, 0), numAt(p, 1));
        // Set only after a usable point, so a malformed first entry doesn't cost the path its
        // starting move, and an array without usable points is never closed.
        first = false;
    }
    if (closed && !first) cairo_close_path(cr);
}

// A subset of path data: M L H V C Q Z, upper case absolute, lower case relative.
void pathData(cairo_t* cr, const std::string& d) {
    std::size_t i = 0;
    char cmd = 0;
    // cx, cy is the current point, the origin for relative commands; sx, sy is the start of the
    // subpath, where Z returns.
    double cx = 0, cy = 0, sx = 0, sy = 0;
    auto skip = [&] {
        while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\n')) ++i;
    };
    auto number = [&](double& out) {
        skip();
        const char* start = d.c_str() + i;
        char* end = nullptr;
        out = std::strtod(start, &end);
        // strtod leaves end at start when it reads nothing. The caller then stops parsing, and the
        // segments added so far stay in the path.
        if (end == start) return false;
        i += static_cast<std::size_t>(end - start);
        return true;
    };
    while (true) {
        skip();
        if (i >= d.size()) break;
        // Without a new letter the previous command repeats, so "L 1 2 3 4" draws two lines.
        if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const double ox = rel ? cx : 0, oy = rel ? cy : 0;
        double a = 0, b = 0, c = 0, e = 0, f = 0, g = 0;
        switch (std::toupper(static_cast<unsigned char>(cmd))) {
            case 'M':
                if (!number(a) || !number(b)) return;
                cx = ox + a, cy = oy + b, sx = cx, sy = cy;
                cairo_move_to(cr, cx, cy);
                // Further pairs after a move are lines of the same kind: "m10 10 5 0" moves to
                // 10,10 and then draws a line to 15,10.
                cmd = rel ? 'l' : 'L';
                break;
            case 'L':
                if (!number(a) || !number(b)) return;
                cx = ox + a, cy = oy + b;
                cairo_line_to(cr, cx, cy);
                break;
            case 'H':
                if (!number(a)) return;
                cx = ox + a;
                cairo_line_to(cr, cx, cy);
                break;
            case 'V':
                if (!number(a)) return;
                cy = oy + a;
                cairo_line_to(cr, cx, cy);
                break;
            case 'C':
                if (!number(a) || !number(b) || !number(c) || !number(e) || !number(f) || !number(g)) return;
                cairo_curve_to(cr, ox + a, oy + b, ox + c, oy + e, ox + f, oy + g);
                cx = ox + f, cy = oy + g;
                break;
            case 'Q': {
                if (!number(a) || !number(b) || !number(c) || !number(e)) return;
                const double qx = ox + a, qy = oy + b, ex = ox + c, ey = oy + e;
                // Cairo has only cubic curves, so the quadratic is raised a degree: each control
                // point lies two thirds of the way from an end point to the quadratic's control.
                // From 0,0 with control 3,0 and end 3,3 they are 2,0 and 3,1.
                cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), ex + 2.0 / 3 * (qx - ex),
                               ey + 2.0 / 3 * (qy - ey), ex, ey);
                cx = ex, cy = ey;
                break;
            }
            case 'Z':
                cairo_close_path(cr);
                cx = sx, cy = sy;
                break;
            default:
                pf::log("Error assetgen: path command '%c' not understood", cmd);
                return;
        }
    }
}

void opRect(cairo_t* cr, const Json& op) {
    roundedRect(cr, num(op, "x"), num(op, "y"), num(op, "w"), num(op, "h"), num(op, "r"));
    fillStroke(cr, op);
}

void opEllipse(cairo_t* cr, const Json& op) {
    const double r = num(op, "r", 10);
    const double rx = num(op, "rx", r), ry = num(op, "ry", r);
    // A zero scale would make the matrix non-invertible and put the context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, num(op, "cx"), num(op, "cy"));
    cairo_rotate(cr, num(op, "rot") * kDegree);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the transform but keeps the path, so the line width and gradient coordinates
    // in fillStroke are not stretched or rotated with the unit circle.
    cairo_restore(cr);
    fillStroke(cr, op);
}

void opPoly(cairo_t* cr, const Json& op) {
    polyPath(cr, op.value("pts", Json::array()), op.value("closed", true));
    fillStroke(cr, op);
}

void opPath(cairo_t* cr, const Json& op) {
    pathData(cr, op.value("d", std::string()));
    fillStroke(cr, op);
}

void opLine(cairo_t* cr, const Json& op) {
    polyPath(cr, op.value("pts", Json::array()), false);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Json stroke = op;
    // An open line must not be filled, and fillStroke fills whenever the key is present, so it is
    // removed from a copy.
    stroke.erase("fill");
    fillStroke(cr, stroke);
    // Back to cairo's default cap, so that later ops don't inherit round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void opArc(cairo_t* cr, const Json& op) {
    const double a0 = num(op, "a0") * kDegree, a1 = num(op, "a1", 360) * kDegree;
    cairo_new_sub_path(cr);
    cairo_arc(cr, num(op, "cx"), num(op, "cy"), num(op, "r", 10), a0, a1);
    // With a fill the arc becomes a pie slice through its centre, and a stroke then follows both
    // radii too. Without one it stays an open curve.
    if (op.contains("fill")) {
        cairo_line_to(cr, num(op, "cx"), num(op, "cy"));
        cairo_close_path(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    fillStroke(cr, op);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void opStar(cairo_t* cr, const Json& op) {
    const int n = std::max(2, op.value("n", 5));
    const double r = num(op, "r", 10), ri = num(op, "ri", r * 0.45);
    // Taking off 90 degrees points the first tip upwards, as y grows downwards.
    const double cx = num(op, "cx"), cy = num(op, "cy"), rot = (num(op, "rot") - 90) * kDegree;
    for (int i = 0; i < 2 * n; ++i) {
        // Outer and inner corners alternate in half steps: five points give ten corners, 36
        // degrees apart.
        const double a = rot + i * M_PI / n, rr = (i % 2) ? ri : r;
        if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, op);
}

void opText(cairo_t* cr, const Json& op) {
    drawLabel(cr, op.value("text", std::string()), num(op, "x"), num(op, "y"), num(op, "size", 24),
              op.value("fill", Json("#ffffff")), op.value("stroke", Json()), num(op, "lw", 0),
              op.value("font", std::string("bold")), op.value("align", std::string("center")));
}

// Transform, clipping, opacity and drop shadow for a list of ops.
void opGroup(cairo_t* cr, const Json& op) {
    const Json& ops = op.contains("ops") ? op["ops"] : Json::array();
    // Cairo applies the latest call to points first, so children are scaled, then rotated, then
    // moved. Shared by the shadow and the real drawing so that both match.
    auto transform = [&] {
        if (op.contains("translate")) cairo_translate(cr, numAt(op["translate"], 0), numAt(op["translate"], 1));
        cairo_rotate(cr, num(op, "rotate") * kDegree);
        if (op.contains("scale")) {
            const Json& s = op["scale"];
            if (s.is_array()) cairo_scale(cr, numAt(s, 0, 1), numAt(s, 1, 1));
            else cairo_scale(cr, num(op, "scale", 1), num(op, "scale", 1));
        }
    };
    if (op.contains("shadow")) {
        const Json& sh = op["shadow"];
        cairo_save(cr);
        // The offset comes before the group's own transform, so the shadow falls in the same
        // direction however the group is rotated or scaled.
        cairo_translate(cr, num(sh, "dx", 0), num(sh, "dy", 4));
        transform();
        cairo_push_group(cr);
        drawOps(cr, ops);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        const Rgba c = parseColor(sh.value("color", Json("#00000066")));
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        // Only the alpha of the drawn children counts here; their colours are replaced by the
        // shadow colour.
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
        cairo_restore(cr);
    }
    cairo_save(cr);
    transform();
    if (op.contains("clip")) {  // [x, y, w, h, corner radius] in the group's units
        const Json& c = op["clip"];
        roundedRect(cr, numAt(c, 0), numAt(c, 1), numAt(c, 2), numAt(c, 3), numAt(c, 4));
        cairo_clip(cr);
    }
    const double alpha = num(op, "alpha", 1);
    // Children are drawn opaque to a temporary surface and faded as one picture; fading them
    // singly would let overlapping shapes show through each other.
    if (alpha < 1) cairo_push_group(cr);
    drawOps(cr, ops);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

using OpFn = void (*)(cairo_t*, const Json&);

// Built on the first call. The recipe functions share the handlers' signature, so a new op of that
// form needs just one entry here.
const std::map<std::string, OpFn>& ops() {
    static const std::map<std::string, OpFn> table = {
        {"rect", opRect},         {"ellipse", opEllipse},   {"poly", opPoly},       {"path", opPath},
        {"line", opLine},         {"arc", opArc},           {"star", opStar},       {"text", opText},
        {"group", opGroup},       {"panel", drawPanel},     {"button", drawButton}, {"coin", drawCoin},
        {"gem", drawGem},         {"heart", drawHeart},     {"spinner", drawSpinner}, {"hero", drawHero},
        {"cloud", drawCloud},     {"tree", drawTree},       {"shine", drawShine},     {"title", drawTitle},
    };
    return table;
}

}  // namespace

// Falls back for a non-array, a short array or a non-numeric element, so callers can index without
// checking.
double numAt(const Json& array, std::size_t i, double fallback) {
    return array.is_array() && i < array.size() && array[i].is_number() ? array[i].get<double>() : fallback;
}

Rgba parseColor(const Json& paint, Rgba fallback) {
    if (!paint.is_string()) return fallback;
    const std::string s = paint.get<std::string>();
    if (s.empty() || s[0] != '#') return fallback;
    // Holds one value per hex digit, not per byte, and pair() indexes digits; the size tests below
    // must come before its use.
    std::vector<int> d;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const int v = hexDigit(s[i]);
        if (v < 0) return fallback;
        d.push_back(v);
    }
    auto pair = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0; };
    // A single digit over 15 equals that digit doubled over 255: 8/15 is 0x88/255.
    if (d.size() == 3) return {d[0] / 15.0, d[1] / 15.0, d[2] / 15.0, 1};
    if (d.size() == 6) return {pair(0), pair(2), pair(4), 1};
    // The last pair is alpha: in "#00000066" it is 6 * 16 + 6 = 102, or 0.4.
    if (d.size() == 8) return {pair(0), pair(2), pair(4), pair(6)};
    return fallback;
}

// Moves each channel towards white for positive f and towards black otherwise, by the fraction
// |f|, capped at 1. A channel of 0.5 becomes 0.6 with f = 0.2 and 0.4 with f = -0.2. Alpha is
// kept.
Rgba shade(Rgba c, double f) {
    const double t = f > 0 ? 1.0 : 0.0, k = std::min(1.0, std::fabs(f));
    return {c.r + (t - c.r) * k, c.g + (t - c.g) * k, c.b + (t - c.b) * k, c.a};
}

// Gives the eight-digit form that parseColor reads back, with channels clamped to 0..1 and rounded
// to 1/255 steps.
std::string colorText(Rgba c) {
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buffer;
}

// False means there is nothing to paint with and the source is unchanged, so callers must skip the
// fill or stroke. A string always returns true, with parseColor's fallback if it is malformed.
bool setPaint(cairo_t* cr, const Json& paint) {
    if (paint.is_string()) {
        const Rgba c = parseColor(paint);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        return true;
    }
    if (!paint.is_object()) return false;
    cairo_pattern_t* p = nullptr;
    if (paint.contains("linear")) {
        const Json& l = paint["linear"];
        p = cairo_pattern_create_linear(numAt(l, 0), numAt(l, 1), numAt(l, 2), numAt(l, 3));
    } else if (paint.contains("radial")) {
        const Json& r = paint["radial"];
        const double cx = numAt(r, 0), cy = numAt(r, 1), rr = numAt(r, 2, 1);
        p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, rr);
    } else {
        return false;
    }
    addGradientStops(p, paint);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours is released here.
    cairo_pattern_destroy(p);
    return true;
}

void fillStroke(cairo_t* cr, const Json& op) {
    const Json fill = op.value("fill", Json());
    const Json stroke = op.value("stroke", Json());
    // The path is preserved because the stroke needs it too. The stroke goes on top and covers the
    // fill's edge by half the line width.
    if (setPaint(cr, fill)) cairo_fill_preserve(cr);
    if (setPaint(cr, stroke)) {
        cairo_set_line_width(cr, num(op, "lw", 3));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // Leaves an empty path, without which the next op would paint this shape again.
    cairo_new_path(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limited to half the shorter side so that the corners can't overlap: 100 by 20 with r = 30
    // gets 10, a pill shape.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Cairo joins each arc to the previous one with a straight line, which draws the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void textPath(cairo_t* cr, const std::string& text, const std::string& style, double size, double x, double y,
              const std::string& align) {
    cairo_font_face_t* face = Fonts::face(style);
    if (!face || text.empty()) return;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double px = x, py = y;
    if (align == "center") {
        // Centres the visible ink in both directions, not the advance box. With x = 100, bearing 2
        // and width 40, px is 78 and the ink runs from 80 to 120. The other alignments take y as
        // the baseline and use the advance.
        px = x - ext.x_bearing - ext.width / 2;
        py = y - ext.y_bearing - ext.height / 2;
    } else if (align == "middle") {
        px = x - ext.x_advance / 2;
    } else if (align == "right") {
        px = x - ext.x_advance;
    }
    cairo_move_to(cr, px, py);
    cairo_text_path(cr, text.c_str());
}

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double size, const Json& fill,
               const Json& stroke, double lw, const std::string& style, const std::string& align) {
    textPath(cr, text, style, size, x, y, align);
    // The outline goes under the fill, the reverse of fillStroke, so that thick outlines don't eat
    // into the letters. Under an opaque fill only the outer half shows: lw 8 gives 4 units.
    if (lw > 0 && setPaint(cr, stroke)) {
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    if (setPaint(cr, fill)) cairo_fill_preserve(cr);
    cairo_new_path(cr);
}

void drawOps(cairo_t* cr, const Json& list) {
    if (!list.is_array()) return;
    // List order is paint order, so later ops cover earlier ones.
    for (const Json& op : list) drawOp(cr, op);
}

void drawOp(cairo_t* cr, const Json& op) {
    const std::string name = op.value("op", std::string());
    auto it = ops().find(name);
    if (it != ops().end()) {
        it->second(cr, op);
        return;
    }
    // Table entries win over world ops of the same name. An unknown op is logged and skipped, and
    // the rest of the list is still drawn.
    if (!drawWorldOp(cr, name, op)) pf::log("Error assetgen: unknown drawing op \"%s\"", name.c_str());
}

}  // namespace assetgen
