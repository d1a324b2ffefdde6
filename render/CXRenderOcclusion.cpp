#include "render/CXRenderOcclusion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "render/CXRenderDevice.h"

namespace {

constexpr unsigned kVerticesPerQuad = 4;
constexpr float kFar = 1.0e6f;  // frame pixels; beyond this a quad is not reasoned about

// Whole frame pixels [x0, x1) x [y0, y1), GL rows (bottom up).
struct XPixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

XPixelRect intersect(const XPixelRect& a, const XPixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

XPixelRect clipRect(const XClipBox& clip, int w, int h) {
    if (!clip.m_bEnabled) return {0, 0, w, h};
    return intersect({clip.m_iX, clip.m_iY, clip.m_iX + clip.m_iWidth, clip.m_iY + clip.m_iHeight}, {0, 0, w, h});
}

struct XBounds {
    float left, bottom, right, top;  // frame pixels
    bool upright;                    // edges along the frame's axes
};

XBounds bounds(const XRenderVertex* quad, float kx, float ky) {
    XBounds b{quad[0].x * kx, quad[0].y * ky, quad[0].x * kx, quad[0].y * ky, false};
    for (unsigned i = 1; i < kVerticesPerQuad; ++i) {
        b.left = std::min(b.left, quad[i].x * kx);
        b.right = std::max(b.right, quad[i].x * kx);
        b.bottom = std::min(b.bottom, quad[i].y * ky);
        b.top = std::max(b.top, quad[i].y * ky);
    }
    // Strip order: bottom-left, bottom-right, top-left, top-right (either
    // mirror keeps the edges upright).
    b.upright = quad[0].y == quad[1].y && quad[2].y == quad[3].y && quad[0].x == quad[2].x && quad[1].x == quad[3].x;
    return b;
}

bool reasonable(const XBounds& b) {
    return b.left > -kFar && b.bottom > -kFar && b.right < kFar && b.top < kFar;
}

// Pixels whose centres lie `inside` pixels or more inside, clear of edge
// rules and of where GL rounds the corners to. Tiles side by side or
// stacked give rectangles that touch, so together they cover a band.
XPixelRect inner(const XBounds& b, float inside) {
    auto from = [inside](float edge) { return static_cast<int>(std::ceil(edge - 0.5f + inside)); };
    auto to = [inside](float edge) { return static_cast<int>(std::floor(edge - 0.5f - inside)) + 1; };
    return {from(b.left), from(b.bottom), to(b.right), to(b.top)};
}

// Every pixel the quad may touch, with a pixel of margin.
XPixelRect outer(const XBounds& b) {
    return {static_cast<int>(std::floor(b.left)) - 1, static_cast<int>(std::floor(b.bottom)) - 1,
            static_cast<int>(std::ceil(b.right)) + 1, static_cast<int>(std::ceil(b.top)) + 1};
}

// Covered rectangles; side by side ones over the same rows are joined, so
// two tiles that fill a band together count as one.
void cover(std::vector<XPixelRect>& covered, XPixelRect r) {
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = covered.begin(); it != covered.end(); ++it) {
            if (it->y0 != r.y0 || it->y1 != r.y1 || it->x1 < r.x0 || r.x1 < it->x0) continue;
            r.x0 = std::min(r.x0, it->x0);
            r.x1 = std::max(r.x1, it->x1);
            covered.erase(it);
            joined = true;
            break;
        }
    }
    covered.push_back(r);
}

// Whether the covered rectangles together cover columns [x0, x1) of every
// row in [y0, y1).
bool coversSlab(const std::vector<XPixelRect>& covered, int x0, int x1, int y0, int y1) {
    std::vector<std::pair<int, int>> spans;
    for (const XPixelRect& c : covered)
        if (c.y0 <= y0 && c.y1 >= y1 && c.x1 > x0 && c.x0 < x1) spans.emplace_back(c.x0, c.x1);
    std::sort(spans.begin(), spans.end());
    int reach = x0;
    for (const auto& [from, to] : spans) {
        if (from > reach) break;
        reach = std::max(reach, to);
    }
    return reach >= x1;
}

// `extent` narrowed by the rows at its bottom and top that the covered
// rectangles together cover across its whole width (side by side ones of
// different heights included); empty when they cover it all.
XPixelRect visibleRows(XPixelRect extent, const std::vector<XPixelRect>& covered) {
    // Rows where the union can change: slabs between them are covered or not as a whole.
    std::vector<int> rows = {extent.y0, extent.y1};
    for (const XPixelRect& c : covered)
        for (int y : {c.y0, c.y1})
            if (y > extent.y0 && y < extent.y1) rows.push_back(y);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::size_t low = 0, high = rows.size() - 1;
    while (low < high && coversSlab(covered, extent.x0, extent.x1, rows[low], rows[low + 1])) ++low;
    while (high > low && coversSlab(covered, extent.x0, extent.x1, rows[high - 1], rows[high])) --high;
    extent.y0 = rows[low];
    extent.y1 = rows[high];
    return extent;
}

}  // namespace

namespace CXRenderOcclusion {

unsigned HideCovered(const std::vector<XRenderVertex>& vertices, const std::vector<unsigned char>& overwrites,
                     std::vector<XRenderRun>& runs, int frameWidth, int frameHeight, float inside) {
    const float kx = static_cast<float>(frameWidth) / CXRenderDevice::m_vScreenSize.x;
    const float ky = static_cast<float>(frameHeight) / CXRenderDevice::m_vScreenSize.y;
    std::vector<XPixelRect> covered;
    unsigned hidden = 0;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->m_nQuads == 0) continue;
        const XPixelRect scissor = clipRect(run->m_XClip, frameWidth, frameHeight);
        const XRenderVertex* first = &vertices[static_cast<std::size_t>(run->m_iFirstQuad) * kVerticesPerQuad];
        // What the run may touch, and what of it its opaque quads overwrite.
        XPixelRect extent{};
        bool known = true;
        std::vector<XPixelRect> writes;
        for (unsigned q = 0; q < run->m_nQuads; ++q) {
            const XBounds b = bounds(first + q * kVerticesPerQuad, kx, ky);
            if (!reasonable(b)) {
                known = false;
                break;
            }
            const XPixelRect o = outer(b);
            extent = q == 0 ? o : XPixelRect{std::min(extent.x0, o.x0), std::min(extent.y0, o.y0),
                                             std::max(extent.x1, o.x1), std::max(extent.y1, o.y1)};
            if (overwrites[run->m_iFirstQuad + q] && b.upright) {
                const XPixelRect w = intersect(inner(b, inside), scissor);
                if (!w.Empty()) writes.push_back(w);
            }
        }
        if (!known) continue;
        extent = intersect(extent, scissor);
        if (!covered.empty()) {
            const XPixelRect visible = visibleRows(extent, covered);
            if (visible.Empty()) {
                hidden += run->m_nQuads;
                run->m_nQuads = 0;
                continue;
            }
            if (visible.y0 != extent.y0 || visible.y1 != extent.y1) {
                run->m_XClip = {true, scissor.x0, visible.y0, scissor.x1 - scissor.x0, visible.y1 - visible.y0};
            }
        }
        for (const XPixelRect& w : writes) cover(covered, w);
    }
    return hidden;
}

}  // namespace CXRenderOcclusion
