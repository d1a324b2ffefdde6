#pragma once

#include <cairo.h>

#include <nlohmann/json.hpp>
#include <string>

// The drawing language of the art manifest: a picture is a list of ops, each
// a JSON object {"op": name, ...} drawn in picture units (origin top-left).
namespace assetgen {

using Json = nlohmann::json;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Element i of a JSON array as a number; `fallback` when absent or not a number.
double numAt(const Json& array, std::size_t i, double fallback = 0);

// "#rgb", "#rrggbb" or "#rrggbbaa"; `fallback` for anything else.
Rgba parseColor(const Json& paint, Rgba fallback = {});
// f > 0 mixes toward white, f < 0 toward black (|f| up to 1).
Rgba shade(Rgba c, double f);
std::string colorText(Rgba c);

// Sets a colour or a gradient ({"linear": [x0,y0,x1,y1] | "radial": [cx,cy,r],
// "stops": [[t, colour], ...]}) as the source; false when `paint` is absent.
bool setPaint(cairo_t* cr, const Json& paint);

// Fills the current path with op["fill"] and strokes it with op["stroke"]
// (width op["lw"], default 3), then clears the path.
void fillStroke(cairo_t* cr, const Json& op);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Adds `text` as a path with its ink box centred on (x, y) ("center"), or its
// baseline starting, centred or ending at (x, y) ("left", "middle", "right").
void textPath(cairo_t* cr, const std::string& text, const std::string& style, double size,
              double x, double y, const std::string& align);

// Outlined lettering: a stroke of `lw` in `stroke` under a fill.
void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double size, const Json& fill,
               const Json& stroke, double lw, const std::string& style = "bold",
               const std::string& align = "center");

// Draws every op of the array in order.
void drawOps(cairo_t* cr, const Json& ops);

// One op; unknown names are logged once per call and skipped.
void drawOp(cairo_t* cr, const Json& op);

}  // namespace assetgen
