/*
 * Paints interface pictures and simple scenery from JSON ops, stacking layers from back to front,
 * often in tones derived from one base colour with shade(). The helpers set the cairo source or
 * build a path, and the fill or stroke that follows uses both; a plain call consumes the path, a
 * _preserve call keeps it for the next layer. Stars, glints and button icons go through drawOp or
 * drawOps. The drawers share the caller's context, where line width, join and font stay as last
 * set.
 */
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fonts.h"

namespace assetgen {

namespace {

Rgba color(const Json& op, const char* key, const char* fallback) {
    // The fallback goes in twice: as the text to parse when the key is absent, and parsed as
    // parseColor's second argument.
    return parseColor(op.value(key, Json(fallback)), parseColor(Json(fallback)));
}

void source(cairo_t* cr, Rgba c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Vertical two-stop gradient from `top` to `bottom` over [y0, y1].
void vertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void radial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void stroke(cairo_t* cr, Rgba c, double lw) {
    source(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path cairo would join the previous point to the arc with a line; this lets
    // drawCloud and drawTree put several circles into one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

}  // namespace

void drawPanel(cairo_t* cr, const Json& op) {
    const double x = num(op, "x"), y = num(op, "y"), w = num(op, "w", 100), h = num(op, "h", 100);
    const double r = num(op, "r", 24), lw = num(op, "lw", 6);
    const Rgba base = color(op, "color", "#f3e2b3"), rim = color(op, "border", "#6b3b12");
    // Drop shadow, then the body with a light top, then the rim and an inner highlight.
    roundedRect(cr, x + lw, y + lw * 1.5, w - lw, h - lw, r);
    source(cr, {0, 0, 0, 0.35});
    cairo_fill(cr);
    // A stroke lies half on each side of the edge, hence the inset of lw / 2: at w 100 and lw 6
    // the body spans 3 to 94 and the rim 0 to 97, leaving the last 3 units for the shadow.
    roundedRect(cr, x + lw / 2, y + lw / 2, w - lw * 1.5, h - lw * 1.5, r);
    vertical(cr, y, y + h, shade(base, 0.3), shade(base, -0.12));
    cairo_fill_preserve(cr);
    stroke(cr, rim, lw);
    roundedRect(cr, x + lw * 1.5, y + lw * 1.5, w - lw * 3.5, h - lw * 3.5, std::max(0.0, r - lw));
    stroke(cr, {1, 1, 1, 0.45}, lw / 2);
    // The key's presence switches the inner field on and its number is the margin. The gradient is
    // dark at the top, the reverse of the body, which makes the field look sunken.
    if (op.contains("inset")) {
        const double m = num(op, "inset", 12);
        roundedRect(cr, x + m, y + m, w - 2 * m - lw, h - 2 * m - lw, std::max(4.0, r - m / 2));
        vertical(cr, y + m, y + h - m, shade(base, -0.12), shade(base, 0.1));
        cairo_fill_preserve(cr);
        stroke(cr, shade(rim, 0.35), lw / 2);
    }
    if (op.contains("title") && op["title"].is_string()) {
        // The band is at most 0.6w wide and sits across the top edge, so with title_h 56 it starts
        // 25.2 above y, and the picture needs room there.
        const double th = num(op, "title_h", 56), tw = std::min(w * 0.6, num(op, "title_w", w * 0.5));
        const double tx = x + (w - tw) / 2, ty = y - th * 0.45;
        const Rgba band = color(op, "title_color", "#d9822b");
        roundedRect(cr, tx, ty, tw, th, th / 2);
        vertical(cr, ty, ty + th, shade(band, 0.3), shade(band, -0.15));
        cairo_fill_preserve(cr);
        stroke(cr, rim, lw * 0.8);
        drawLabel(cr, op["title"].get<std::string>(), tx + tw / 2, ty + th / 2, th * 0.55, Json("#ffffff"),
                  Json(colorText(rim)), th * 0.12);
    }
}

void drawButton(cairo_t* cr, const Json& op) {
    const double x = num(op, "x"), y = num(op, "y"), w = num(op, "w", 190), h = num(op, "h", 75);
    const double r = num(op, "r", h * 0.35), lip = h * 0.09, lw = num(op, "lw", std::max(2.0, h * 0.06));
    const Rgba base = color(op, "color", "#4caf50");
    const Rgba rim = parseColor(op.value("border", Json()), shade(base, -0.65));
    // What is left of h after the lip and one line width: h 75 gives lip 6.75, lw 4.5 and bodyH
    // 63.75. The lower body then runs from 9 to 72.75, and its rim ends exactly at 75.
    const double bodyH = h - lip - lw;
    // Shadow, the darker lip under the face, the face, the rim, then the gloss.
    roundedRect(cr, x + lw, y + lw + lip * 1.5, w - 2 * lw, bodyH, r);
    source(cr, {0, 0, 0, 0.3});
    cairo_fill(cr);
    roundedRect(cr, x + lw / 2, y + lw / 2 + lip, w - lw, bodyH, r);
    source(cr, shade(base, -0.35));
    cairo_fill_preserve(cr);
    stroke(cr, rim, lw);
    roundedRect(cr, x + lw / 2, y + lw / 2, w - lw, bodyH, r);
    vertical(cr, y, y + bodyH, shade(base, 0.35), shade(base, -0.1));
    cairo_fill_preserve(cr);
    stroke(cr, rim, lw);
    cairo_save(cr);
    roundedRect(cr, x + lw * 1.5, y + lw * 1.5, w - lw * 3, bodyH * 0.45, std::max(1.0, r - lw));
    // A cairo clip can only shrink, so it is set between save and restore; otherwise the icon and
    // label would be cut to the gloss. The shape filled next is twice as tall and shows only
    // inside the clip.
    cairo_clip(cr);
    roundedRect(cr, x + lw * 1.5, y + lw * 1.5, w - lw * 3, bodyH * 0.9, std::max(1.0, r - lw));
    vertical(cr, y, y + bodyH * 0.5, {1, 1, 1, 0.5}, {1, 1, 1, 0.08});
    cairo_fill(cr);
    cairo_restore(cr);
    if (op.contains("icon")) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        drawOps(cr, op["icon"]);
        cairo_restore(cr);
    }
    const std::string label = op.value("label", std::string());
    if (!label.empty()) {
        const double size = num(op, "size", bodyH * 0.5);
        // label_dx shifts the text off the centre, for instance to make room beside an icon; y +
        // bodyH / 2 + lw / 2 is the middle of the face, not of the whole button.
        drawLabel(cr, label, x + w / 2 + num(op, "label_dx"), y + bodyH / 2 + lw / 2, size,
                  op.value("label_color", Json("#ffffff")), Json(colorText(rim)), size * 0.18,
                  op.value("font", std::string("bold")));
    }
}

void drawCoin(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), r = num(op, "r", 20);
    const Rgba gold = color(op, "color", "#ffc629"), rim = shade(gold, -0.6);
    // A darker disc, lowered by 0.12r, shows as the coin's thickness, so the picture reaches 1.12r
    // below cy.
    circle(cr, cx, cy + r * 0.12, r);
    source(cr, shade(gold, -0.4));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    radial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, shade(gold, 0.6), shade(gold, -0.15));
    cairo_fill_preserve(cr);
    stroke(cr, rim, r * 0.12);
    circle(cr, cx, cy, r * 0.68);
    stroke(cr, shade(gold, -0.3), r * 0.08);
    Json star = {{"op", "star"}, {"cx", cx}, {"cy", cy}, {"r", r * 0.45}, {"ri", r * 0.2},
                 {"fill", colorText(shade(gold, 0.45))}, {"stroke", colorText(shade(gold, -0.35))}, {"lw", r * 0.06}};
    drawOp(cr, star);
}

void drawGem(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), r = num(op, "r", 20);
    const Rgba c = color(op, "color", "#38c6f4"), rim = shade(c, -0.7);
    // cy is not the middle of the gem: it reaches 0.7r up and 1r down, and mid is the line where
    // crown and pavilion meet.
    const double top = cy - r * 0.7, mid = cy - r * 0.25, bottom = cy + r;
    const double xs[] = {cx - r, cx - r * 0.55, cx + r * 0.55, cx + r};
    // Crown, then the pavilion facets in alternating light and dark.
    cairo_move_to(cr, xs[0], mid);
    cairo_line_to(cr, xs[1], top);
    cairo_line_to(cr, xs[2], top);
    cairo_line_to(cr, xs[3], mid);
    cairo_line_to(cr, cx, bottom);
    cairo_close_path(cr);
    vertical(cr, top, bottom, shade(c, 0.45), shade(c, -0.3));
    cairo_fill_preserve(cr);
    stroke(cr, rim, r * 0.1);
    cairo_move_to(cr, xs[1], top);
    cairo_line_to(cr, cx - r * 0.2, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, xs[0], mid);
    cairo_close_path(cr);
    source(cr, {1, 1, 1, 0.3});
    cairo_fill(cr);
    cairo_move_to(cr, xs[2], top);
    cairo_line_to(cr, cx + r * 0.2, mid);
    cairo_line_to(cr, cx, bottom);
    cairo_line_to(cr, xs[3], mid);
    cairo_close_path(cr);
    source(cr, {0, 0, 0, 0.18});
    cairo_fill(cr);
    cairo_move_to(cr, xs[0], mid);
    cairo_line_to(cr, xs[3], mid);
    stroke(cr, shade(c, -0.4), r * 0.05);
    Json glint = {{"op", "star"}, {"cx", cx - r * 0.35}, {"cy", top + r * 0.2}, {"r", r * 0.28}, {"ri", r * 0.06},
                  {"n", 4}, {"fill", "#ffffff"}};
    drawOp(cr, glint);
}

void drawHeart(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), r = num(op, "r", 20);
    const Rgba c = color(op, "color", "#f0304a");
    cairo_move_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx - r * 1.6, cy - r * 0.1, cx - r * 0.9, cy - r * 1.25, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.25, cx + r * 1.6, cy - r * 0.1, cx, cy + r);
    cairo_close_path(cr);
    radial(cr, cx - r * 0.4, cy - r * 0.5, r * 1.7, shade(c, 0.5), shade(c, -0.25));
    cairo_fill_preserve(cr);
    stroke(cr, shade(c, -0.7), r * 0.12);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, cy - r * 0.45);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.28, r * 0.16);
    circle(cr, 0, 0, 1);
    // The path is already stored in device space, so the restore leaves the tilted oval as it is.
    cairo_restore(cr);
    source(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void drawSpinner(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), r = num(op, "r", 40);
    // At least three dots, which also keeps the remainder and the divisions below away from zero.
    const int dots = std::max(3, op.value("dots", 8)), active = op.value("active", 0);
    const Rgba c = color(op, "color", "#ffd54a"), rim = color(op, "border", "#3a2208");
    const double dr = r * 0.22;
    for (int i = 0; i < dots; ++i) {
        // Brightest at the active dot, fading along the trail behind it.
        const int behind = ((active - i) % dots + dots) % dots;
        const double k = 1.0 - static_cast<double>(behind) / dots;
        const double a = 2 * M_PI * i / dots - M_PI / 2;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a), rr = dr * (0.6 + 0.4 * k);
        circle(cr, x, y, rr);
        radial(cr, x - rr * 0.3, y - rr * 0.3, rr * 1.4, shade(c, 0.5 * k), shade(c, -0.6 + 0.5 * k));
        cairo_fill_preserve(cr);
        stroke(cr, rim, rr * 0.3);
    }
}

void drawCloud(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), w = num(op, "w", 160), h = num(op, "h", 60);
    const Rgba c = color(op, "color", "#ffffff");
    const double puffs[][3] = {{-0.32, 0.15, 0.3}, {-0.1, -0.12, 0.42}, {0.16, -0.05, 0.36}, {0.34, 0.18, 0.26},
                               {0.0, 0.2, 0.34}};
    // The first pass is a shadow lowered by 0.12h, the second the cloud. All puffs of a pass are
    // filled as one path, so the translucent shadow does not darken where they overlap.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& p : puffs) circle(cr, cx + p[0] * w, cy + p[1] * h + (pass ? 0 : h * 0.12), p[2] * h * 1.1);
        if (pass == 0) source(cr, shade(c, -0.25), 0.8);
        else vertical(cr, cy - h * 0.6, cy + h * 0.5, c, shade(c, -0.12));
        cairo_fill(cr);
    }
}

void drawTree(cairo_t* cr, const Json& op) {
    const double x = num(op, "x"), y = num(op, "y"), h = num(op, "h", 160);
    const Rgba leaf = color(op, "color", "#3f9b3a"), bark = color(op, "bark", "#7a4a22");
    const Rgba rim = shade(leaf, -0.7);
    const double tw = h * 0.1;
    // y is the ground line. The trunk goes up to 0.45h and the lowest blob comes down to 0.25h, so
    // the trunk's top is hidden; the crown ends at 1.07h, a little above h.
    cairo_rectangle(cr, x - tw / 2, y - h * 0.45, tw, h * 0.45);
    source(cr, bark);
    cairo_fill_preserve(cr);
    stroke(cr, shade(bark, -0.6), h * 0.015);
    const double blobs[][3] = {{0, -0.55, 0.3}, {-0.2, -0.7, 0.24}, {0.2, -0.72, 0.24}, {0, -0.85, 0.22}};
    for (const auto& b : blobs) circle(cr, x + b[0] * h, y + b[1] * h, b[2] * h);
    radial(cr, x - h * 0.12, y - h * 0.85, h * 0.75, shade(leaf, 0.35), shade(leaf, -0.3));
    cairo_fill_preserve(cr);
    stroke(cr, rim, h * 0.015);
}

void drawShine(cairo_t* cr, const Json& op) {
    const double cx = num(op, "cx"), cy = num(op, "cy"), r = num(op, "r", 400);
    const int n = std::max(3, op.value("n", 16));
    const Rgba c = color(op, "color", "#ffffff40");
    for (int i = 0; i < n; ++i) {
        // Rays and gaps are equally wide: n 16 gives a ray of 11.25 degrees in each 22.5.
        const double a0 = 2 * M_PI * i / n, a1 = a0 + M_PI / n;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    // Both stops share one colour and only alpha falls, to 0 at r, so the outer arcs leave no
    // edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

void drawTitle(cairo_t* cr, const Json& op) {
    const std::string text = op.value("text", std::string());
    cairo_font_face_t* face = Fonts::face(op.value("font", std::string("bold")));
    if (text.empty() || !face) return;
    const double cx = num(op, "cx"), cy = num(op, "cy"), size = num(op, "size", 120);
    const double radius = num(op, "arc", 0);  // 0: a straight line
    const double spacing = num(op, "spacing", 0);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    // Letter advances, then the pen position and turn of every letter.
    std::vector<std::string> letters;
    std::vector<double> advances;
    double total = 0;
    // The text is split by bytes, so it has to be ASCII: a longer UTF-8 character would be cut
    // into pieces.
    for (char ch : text) {
        letters.emplace_back(1, ch);
        cairo_text_extents_t e;
        cairo_text_extents(cr, letters.back().c_str(), &e);
        advances.push_back(e.x_advance + spacing);
        total += e.x_advance + spacing;
    }
    // No spacing follows the last letter: three advances of 60 with spacing 6 make 192, so the pen
    // starts at -96.
    total -= spacing;
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Moves the baseline below cy to centre the letters roughly: ascent 90 and descent 30 give 24.
    const double baselineDrop = (fe.ascent - fe.descent) / 2 * 0.8;
    // Adds every letter to the current path without painting. The path survives the save and
    // restore around each letter, so the layers below treat the title as one shape.
    auto letterPath = [&](double dx, double dy) {
        double pen = -total / 2;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const double mid = pen + advances[i] / 2;
            // The distance along the line becomes an angle on a circle whose centre lies radius
            // below cy: radius 600 and mid 150 give a 0.25, x 148.4 and y 18.7, so outer letters
            // sink and lean outwards.
            const double a = radius > 0 ? mid / radius : 0;
            const double x = cx + (radius > 0 ? radius * std::sin(a) : mid);
            const double y = cy + (radius > 0 ? radius * (1 - std::cos(a)) : 0);
            cairo_save(cr);
            cairo_translate(cr, x + dx, y + dy);
            cairo_rotate(cr, a);
            cairo_text_extents_t e;
            cairo_text_extents(cr, letters[i].c_str(), &e);
            cairo_move_to(cr, -e.x_advance / 2, baselineDrop);
            cairo_text_path(cr, letters[i].c_str());
            cairo_restore(cr);
            pen += advances[i];
        }
    };
    const Rgba outer = color(op, "outline", "#2a0e00"), mid = color(op, "rim", "#ff8a1a");
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow, outer outline, coloured rim, gradient face, then a gloss on the upper half.
    letterPath(size * 0.04, size * 0.08);
    cairo_set_line_width(cr, size * 0.24);
    source(cr, {0, 0, 0, 0.35});
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // This path serves all the layers that follow, as each uses a _preserve call until the clip
    // takes it. Strokes straddle the letter edge: at size 120 the outline reaches 13.2 outside,
    // the rim 6.6, and the face covers the inner halves.
    letterPath(0, 0);
    cairo_set_line_width(cr, size * 0.22);
    source(cr, outer);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, size * 0.11);
    source(cr, mid);
    cairo_stroke_preserve(cr);
    if (!setPaint(cr, op.value("fill", Json())))
        vertical(cr, cy - size * 0.6, cy + size * 0.3, {1, 0.97, 0.6, 1}, {1, 0.62, 0.1, 1});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The letters become the clip, so the rectangle brightens them only, down to a quarter of size
    // above cy; the restore lifts the clip.
    cairo_clip(cr);
    cairo_rectangle(cr, cx - total, cy - size, total * 2, size * 0.75);
    source(cr, {1, 1, 1, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

}  // namespace assetgen
