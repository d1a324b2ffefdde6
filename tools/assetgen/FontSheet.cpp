/*
 * Draws a glyph string into a grid of equal cells and describes the same grid as sprite
 * animations. Both public functions read the layout through the same helper and split the string
 * the same way, so animation g cuts out exactly the cell where glyph g was drawn. The look
 * (colours, outline, shadow, file name) affects the picture alone, which is why fonts with one
 * layout can share a definition.
 */
#include "tools/assetgen/FontSheet.h"

#include <cairo.h>

#include <algorithm>

#include "platform/Log.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Png.h"

namespace assetgen {

namespace {

struct Layout {
    int cellW = 38, cellH = 42, columns = 26, rows = 3;
    double baseline = 33, size = 32;
    std::string glyphs, font = "bold";
};

// Missing keys take the defaults. A cell entry that is not a number also falls back, but a wrong
// type in the other fields makes value() throw.
Layout readLayout(const nlohmann::json& j) {
    Layout l;
    const nlohmann::json cell = j.value("cell", nlohmann::json::array({38, 42}));
    l.cellW = static_cast<int>(numAt(cell, 0, 38));
    l.cellH = static_cast<int>(numAt(cell, 1, 42));
    l.columns = j.value("columns", 26);
    l.rows = j.value("rows", 3);
    l.baseline = j.value("baseline", 33.0);
    l.size = j.value("size", 32.0);
    l.glyphs = j.value("glyphs", std::string());
    l.font = j.value("font", std::string("bold"));
    return l;
}

// Splits UTF-8 text into characters (the glyph string is ASCII, but stay safe).
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xc3 starts a 2-byte character, 0xe2 a 3-byte one.
        // substr stops at the end of the string, so a cut-off last character comes out short and
        // is not read past.
        if (c >= 0xf0) n = 4;
        else if (c >= 0xe0) n = 3;
        else if (c >= 0xc0) n = 2;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

SdfDefinition fontDefinition(const nlohmann::json& layoutJson) {
    const Layout l = readLayout(layoutJson);
    SdfDefinition def;
    const std::size_t count = characters(l.glyphs).size();
    for (std::size_t g = 0; g < count; ++g) {
        // Cells fill row by row: with 26 columns of 38 x 42, glyph 30 is column 4 of row 1, so its
        // rectangle starts at (152, 42).
        const int col = static_cast<int>(g) % l.columns, row = static_cast<int>(g) / l.columns;
        SdfModule m;
        m.srcLeft = col * l.cellW, m.srcTop = row * l.cellH;
        m.srcRight = m.srcLeft + l.cellW, m.srcBottom = m.srcTop + l.cellH;
        // For a 38 x 42 cell the offset is (-19, -42). An odd width rounds toward zero, so 39 also
        // gives -19.
        m.offsetX = -l.cellW / 2;
        m.offsetY = -l.cellH;
        SdfFrame f;
        f.modules.push_back(m);
        SdfAnimation a;
        a.frames.push_back(f);
        def.animations.push_back(a);
    }
    return def;
}

bool buildFontSheet(const nlohmann::json& layoutJson, const nlohmann::json& look, const std::string& dir) {
    const Layout l = readLayout(layoutJson);
    const std::string file = look.value("file", std::string());
    const std::vector<std::string> glyphs = characters(l.glyphs);
    // A 26 by 3 sheet takes up to 78 glyphs. Zero columns or rows also fail here, since one glyph
    // already exceeds a capacity of 0, and that keeps the divisions by the column count below from
    // dividing by zero.
    if (file.empty() || glyphs.empty() || static_cast<int>(glyphs.size()) > l.columns * l.rows) {
        pf::log("Error assetgen: font entry \"%s\" is incomplete", file.c_str());
        return false;
    }
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.cellW * l.columns, l.cellH * l.rows);
    cairo_t* cr = cairo_create(sheet);
    const double lw = look.value("lw", 5.0);
    const nlohmann::json fill = look.value("fill", nlohmann::json("#ffffff"));
    const nlohmann::json stroke = look.value("stroke", nlohmann::json("#000000"));
    const nlohmann::json shadow = look.value("shadow", nlohmann::json());
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const double x0 = static_cast<double>(g % l.columns) * l.cellW, y0 = static_cast<double>(g / l.columns) * l.cellH;
        // A cairo clip can only shrink, so without this save and its restore the second cell would
        // be clipped to nothing. They also undo the move and the squeeze.
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, l.cellW, l.cellH);
        cairo_clip(cr);
        cairo_translate(cr, x0, y0);
        // Wide glyphs are narrowed to fit the cell with their outline.
        cairo_set_font_face(cr, Fonts::face(l.font));
        cairo_set_font_size(cr, l.size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, glyphs[g].c_str(), &ext);
        // Leaves half the outline and one pixel free on each side: a 38-pixel cell with lw 5 has
        // room for 31, so a glyph 40 wide is scaled by 0.775.
        const double room = l.cellW - lw - 2;
        const double squeeze = ext.width > room ? room / ext.width : 1.0;
        // The move to the cell's middle comes before the scale, so the glyph narrows around its
        // centre and not toward the left edge.
        cairo_translate(cr, l.cellW / 2.0, 0);
        cairo_scale(cr, squeeze, 1);
        // Cancels the side bearing so that the ink, not the advance width, is centred on x = 0.
        const double px = -ext.x_bearing - ext.width / 2;
        auto glyphPath = [&](double dx, double dy) {
            cairo_move_to(cr, px + dx, l.baseline + dy);
            cairo_text_path(cr, glyphs[g].c_str());
        };
        // The shadow goes down first, offset right and down, and includes the outline's width so
        // that it shows beyond the outlined glyph.
        if (setPaint(cr, shadow)) {
            glyphPath(1.5, 2);
            cairo_set_line_width(cr, lw);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        }
        // This path serves both stroke and fill, so the stroke must preserve it. The fill then
        // covers the inner half of the outline: of lw 5, about 2.5 pixels remain visible outside
        // the glyph.
        glyphPath(0, 0);
        if (setPaint(cr, stroke)) {
            cairo_set_line_width(cr, lw);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        // Gradients are given over the cell height, so every glyph shades alike.
        setPaint(cr, fill);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = writePng(sheet, dir + "/" + file + ".png");
    cairo_surface_destroy(sheet);
    return ok;
}

}  // namespace assetgen
