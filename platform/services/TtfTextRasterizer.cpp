/*
 * Turns UTF-8 text into a straight-alpha RGBA bitmap with SDL_ttf. A request is split at line
 * breaks, each line is rendered with a fill face and, when an outline is wanted, a border face,
 * and the pieces are blended into one bitmap at the chosen alignment. Opened faces and the font
 * bytes behind them are cached separately, so a file used at several sizes is read once. Failure
 * returns false with an empty bitmap; text with nothing to draw returns true with an empty one.
 */
#include "platform/services/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/services/SdlSurface.h"

namespace pf {

namespace {

constexpr int kMaxOutline = 16;  // pixels; wider outlines are clamped

// One rendered line as RGBA rows; empty when the line has no glyphs.
using LineImage = Bitmap;

LineImage renderLine(TTF_Font* font, const std::string& text, SDL_Color colour) {
    LineImage out;
    // An empty line keeps the default image, whose width of 0 means nothing to draw rather than a
    // failure.
    if (!text.empty()) takeSurface(TTF_RenderUTF8_Blended(font, text.c_str(), colour), out);
    return out;
}

// Source-over of straight-alpha pixels, `src` placed at (x0, y0) in `dst`.
void composeOver(Bitmap& dst, const LineImage& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y) {
        int dy = y0 + y;
        // Glyph images can reach past the bitmap, which is sized from font metrics, so rows and
        // columns outside it are dropped.
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            const unsigned char* s = &src.rgba[(static_cast<size_t>(y) * src.width + x) * 4];
            unsigned char* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            // The result stays straight alpha, hence the division by oa below. White at alpha 51
            // over opaque black: oa = 0.2 + 1 * 0.8 = 1, and each channel becomes 255 * 0.2 = 51.
            float oa = sa + da * (1.0f - sa);
            // Both pixels are fully clear: dividing by oa would be a division by zero.
            if (oa <= 0.0f) continue;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<unsigned char>((s[c] * sa + d[c] * da * (1.0f - sa)) / oa + 0.5f);
            d[3] = static_cast<unsigned char>(oa * 255.0f + 0.5f);
        }
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    // Starts with one line, so a trailing break yields an extra empty line: "a\n" gives "a" and
    // "". Dropping '\r' makes "\r\n" a single break.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer(FileSystem& files) : m_files(files) {
    m_ready = TTF_Init() == 0;
    if (!m_ready) pf::log("TtfTextRasterizer: TTF_Init failed (%s); no text will be drawn", TTF_GetError());
}

TtfTextRasterizer::~TtfTextRasterizer() {
    // Faces close before TTF_Quit, and before the members holding the bytes they read are
    // destroyed.
    for (auto& [key, face] : m_faces) TTF_CloseFont(face.font);
    if (m_ready) TTF_Quit();
}

TTF_Font* TtfTextRasterizer::face(const std::string& fontPath, int pointSize, int outline) {
    // The separators keep keys distinct: path "a" at size 12 must not equal path "a1" at size 2.
    std::string key = fontPath + '\n' + std::to_string(pointSize) + '\n' + std::to_string(outline);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) return found->second.font;
    if (m_missingFonts.count(fontPath)) return nullptr;
    // Inserts an empty entry when the path is new; a failed read erases it again, after which this
    // reference must not be used.
    auto& bytes = m_fontBytes[fontPath];
    if (!bytes) {
        auto loaded = std::make_shared<std::vector<unsigned char>>();
        if (!m_files.readFile(fontPath, *loaded)) {
            m_fontBytes.erase(fontPath);
            m_missingFonts.insert(fontPath);
            pf::log("TtfTextRasterizer: cannot read font %s", fontPath.c_str());
            return nullptr;
        }
        bytes = loaded;
    }
    // SDL reads the bytes in place without copying them, so they must outlive the face. The 1
    // hands the stream to SDL_ttf, which closes it.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pointSize);
    if (!font) {
        pf::log("TtfTextRasterizer: cannot open font %s at %d pt (%s)", fontPath.c_str(), pointSize, TTF_GetError());
        return nullptr;
    }
    // The outline is a setting of the face itself, so faces that differ only in outline are opened
    // separately.
    TTF_SetFontOutline(font, outline);
    m_faces[key] = {bytes, font};
    return font;
}

bool TtfTextRasterizer::render(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                               Bitmap& out) {
    return renderAligned(fontPath, pointSize, utf8, outline, TextAlign::Left, out);
}

bool TtfTextRasterizer::renderAligned(const std::string& fontPath, int pointSize, const std::string& utf8,
                                      int outline, TextAlign align, Bitmap& out) {
    out = Bitmap{};
    if (!m_ready) return false;
    if (pointSize <= 0) {
        pf::log("TtfTextRasterizer: bad point size %d", pointSize);
        return false;
    }
    if (utf8.empty()) return true;
    // Clamped before the lookup, so outlines of 16 and 20 share one cached face.
    outline = std::clamp(outline, 0, kMaxOutline);
    TTF_Font* fill = face(fontPath, pointSize, 0);
    if (!fill) return false;
    TTF_Font* border = outline > 0 ? face(fontPath, pointSize, outline) : nullptr;
    if (outline > 0 && !border) return false;

    struct Line {
        LineImage fill, border;
        int width = 0;  // including the outline on both sides
    };
    std::vector<Line> lines;
    for (const std::string& text : splitLines(utf8)) {
        Line line;
        line.fill = renderLine(fill, text, SDL_Color{255, 255, 255, 255});
        if (border) line.border = renderLine(border, text, SDL_Color{0, 0, 0, 255});
        // Blank lines are legitimate, but a line with characters and no image fails the whole
        // request.
        if (!text.empty() && line.fill.width == 0) {
            pf::log("TtfTextRasterizer: cannot draw \"%.60s\" (%s)", text.c_str(), TTF_GetError());
            return false;
        }
        // The fill sits `outline` pixels in from the border's left edge, so a 100-pixel fill with
        // outline 2 needs at least 104.
        line.width = line.fill.width == 0 ? 0 : std::max(line.fill.width + 2 * outline, line.border.width);
        lines.push_back(std::move(line));
    }
    int lineSkip = TTF_FontLineSkip(fill);
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    if (width == 0) return true;  // only line breaks
    out.width = width;
    // The last line takes a full font height, the others one line skip each: three lines with skip
    // 20, height 22 and outline 2 make 40 + 22 + 4 = 66.
    out.height = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(fill) + 2 * outline;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? (width - line.width) / 2 : width - line.width;
        int y = static_cast<int>(i) * lineSkip;
        // Border first, so the fill covers its middle; without an outline the border image is
        // empty and nothing is drawn here.
        composeOver(out, line.border, x, y);
        composeOver(out, line.fill, x + outline, y + outline);
    }
    return true;
}

}  // namespace pf
