#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/JsonRead.h"

// Small painting helpers shared by the world's recipes (terrain, scenery,
// creatures, props and effects): colours from op fields, gradients, outlined
// shapes and a seeded random source, so every picture is the same on every run.
namespace assetgen::kit {

using assetgen::num;

inline Rgba color(const Json& op, const char* key, const char* fallback) {
    return parseColor(op.value(key, Json(fallback)), parseColor(Json(fallback)));
}

inline Rgba alpha(Rgba c, double a) {
    c.a *= a;
    return c;
}

inline void source(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba a, Rgba b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

inline void radial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

inline void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

inline void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double degrees = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

inline void strokeWith(cairo_t* cr, Rgba c, double lw) {
    source(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the current path, then outlines it (the path is consumed).
inline void fillOutline(cairo_t* cr, Rgba fill, Rgba outline, double lw) {
    source(cr, fill);
    cairo_fill_preserve(cr);
    strokeWith(cr, outline, lw);
}

// A small deterministic generator (xorshift), seeded per picture.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9e3779b9u) { next(); }
    std::uint32_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double uniform() { return (next() & 0xffffff) / double(0x1000000); }        // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint32_t m_state;
};

}  // namespace assetgen::kit
