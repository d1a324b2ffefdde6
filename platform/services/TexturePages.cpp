#include "platform/services/TexturePages.h"

#include <algorithm>
#include <numeric>

namespace pf {

namespace {

using XRect = PagePlan::XRect;

// Page widths tried: eighths of the side, down to the widest image.
constexpr int kWidthSteps = 8;

// The top edge of what a page holds, as runs of columns at one height (rows
// from the top). A box goes where its bottom ends highest: the sheets of a
// screen differ much in size, and a box may reach over lower neighbours
// where shelves of the tallest one's height would leave rows unused.
class XSkyline {
public:
    XSkyline(int width, int height) : m_width(width), m_height(height), m_runs{{0, 0, width}} {}

    // The top-left corner for a w x h box, or false when none is left.
    bool find(int w, int h, int& bestX, int& bestY) const {
        bool found = false;
        int bestBottom = 0;
        for (size_t i = 0; i < m_runs.size(); ++i) {
            const int x = m_runs[i].x;
            if (x + w > m_width) break;
            int y = 0;
            for (size_t j = i; j < m_runs.size() && m_runs[j].x < x + w; ++j) y = std::max(y, m_runs[j].y);
            if (y + h > m_height) continue;
            if (!found || y + h < bestBottom) {
                found = true;
                bestBottom = y + h;
                bestX = x;
                bestY = y;
            }
        }
        return found;
    }

    void place(int x, int w, int bottom) {
        std::vector<XRun> runs;
        for (const XRun& run : m_runs) {
            const int end = run.x + run.width;
            if (end <= x || run.x >= x + w) {
                runs.push_back(run);
                continue;
            }
            if (run.x < x) runs.push_back({run.x, run.y, x - run.x});
            if (run.x <= x) runs.push_back({x, bottom, w});
            if (end > x + w) runs.push_back({x + w, run.y, end - x - w});
        }
        // Neighbours at one height are one run.
        m_runs.clear();
        for (const XRun& run : runs) {
            if (!m_runs.empty() && m_runs.back().y == run.y) m_runs.back().width += run.width;
            else m_runs.push_back(run);
        }
    }

private:
    struct XRun {
        int x, y, width;
    };
    int m_width, m_height;
    std::vector<XRun> m_runs;
};

// The part of [0, width) x [0, height) no box covers, as rectangles: column
// strips between the boxes' edges, each cut where boxes cross it.
std::vector<XRect> gapsAround(const std::vector<XRect>& boxes, int width, int height) {
    std::vector<int> edges = {0, width};
    for (const XRect& box : boxes) {
        edges.push_back(box.x);
        edges.push_back(box.x + box.width);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<XRect> gaps;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int x0 = edges[e], x1 = edges[e + 1];
        std::vector<std::pair<int, int>> rows;  // covered, from the top
        for (const XRect& box : boxes)
            if (box.x <= x0 && box.x + box.width >= x1) rows.push_back({box.y, box.y + box.height});
        std::sort(rows.begin(), rows.end());
        int y = 0;
        for (const auto& [from, to] : rows) {
            if (from > y) gaps.push_back({x0, y, x1 - x0, from - y});
            y = std::max(y, to);
        }
        if (y < height) gaps.push_back({x0, y, x1 - x0, height - y});
    }
    return gaps;
}

// The free texels of a page as maximal rectangles, which overlap: every
// free box lies inside one of them. Past kRoomRectsMax rectangles the
// smallest are dropped, which only hides room.
class XRoom {
public:
    static constexpr size_t kRoomRectsMax = 1024;

    XRoom(int width, int height) : m_free{{0, 0, width, height}} {}

    void take(const XRect& box) {
        std::vector<XRect> cut;
        for (const XRect& r : m_free) {
            if (!overlap(r, box)) {
                cut.push_back(r);
                continue;
            }
            // What is left of r beside the box, on each of its four sides.
            const int right = r.x + r.width, bottom = r.y + r.height;
            const int boxRight = box.x + box.width, boxBottom = box.y + box.height;
            if (box.x > r.x) cut.push_back({r.x, r.y, box.x - r.x, r.height});
            if (boxRight < right) cut.push_back({boxRight, r.y, right - boxRight, r.height});
            if (box.y > r.y) cut.push_back({r.x, r.y, r.width, box.y - r.y});
            if (boxBottom < bottom) cut.push_back({r.x, boxBottom, r.width, bottom - boxBottom});
        }
        // A rectangle inside another adds no room (of two equal ones the first stays).
        m_free.clear();
        for (size_t i = 0; i < cut.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < cut.size() && !inside; ++j)
                inside = j != i && contains(cut[j], cut[i]) && (j < i || !contains(cut[i], cut[j]));
            if (!inside) m_free.push_back(cut[i]);
        }
        if (m_free.size() > kRoomRectsMax) {
            std::sort(m_free.begin(), m_free.end(), [](const XRect& a, const XRect& b) { return area(a) > area(b); });
            m_free.resize(kRoomRectsMax);
        }
    }

    // The top-left corner of the free rectangle a w x h box leaves the
    // least of on its shorter side (then its longer side); false when none.
    bool find(int w, int h, int& x, int& y, long long& score) const {
        bool found = false;
        for (const XRect& r : m_free) {
            if (r.width < w || r.height < h) continue;
            const int shortSide = std::min(r.width - w, r.height - h), longSide = std::max(r.width - w, r.height - h);
            const long long s = (static_cast<long long>(shortSide) << 32) + longSide;
            if (!found || s < score) {
                found = true;
                score = s;
                x = r.x;
                y = r.y;
            }
        }
        return found;
    }

private:
    static bool overlap(const XRect& a, const XRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool contains(const XRect& outer, const XRect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static long long area(const XRect& r) { return static_cast<long long>(r.width) * r.height; }

    std::vector<XRect> m_free;
};

// Tallest first, then widest; equal sizes keep the caller's order.
std::vector<size_t> tallestFirst(const std::vector<PagePlan::XImage>& images) {
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (images[a].height != images[b].height) return images[a].height > images[b].height;
        return images[a].width > images[b].width;
    });
    return order;
}

// Images (with their gutters) packed onto pages `width` texels wide and at
// most `side` tall, in the order given.
struct XPacking {
    std::vector<std::vector<XRect>> boxes;                     // per page
    std::vector<std::vector<const PagePlan::XImage*>> onPage;  // the same order
    size_t textures = 0;  // pages, images alone on one among them
    long long area = 0;   // their texels
};

XPacking pack(const std::vector<const PagePlan::XImage*>& images, int width, int side, int gutter) {
    XPacking packing;
    std::vector<XSkyline> skylines;
    for (const PagePlan::XImage* image : images) {
        const int w = image->width + 2 * gutter, h = image->height + 2 * gutter;
        size_t page = 0;
        int x = 0, y = 0;
        while (page < skylines.size() && !skylines[page].find(w, h, x, y)) ++page;
        if (page == skylines.size()) {
            skylines.emplace_back(width, side);
            packing.boxes.emplace_back();
            packing.onPage.emplace_back();
            skylines.back().find(w, h, x, y);
        }
        skylines[page].place(x, w, y + h);
        packing.boxes[page].push_back({x, y, w, h});
        packing.onPage[page].push_back(image);
    }
    packing.textures = packing.boxes.size();
    for (const std::vector<XRect>& page : packing.boxes) {
        int right = 0, bottom = 0;
        for (const XRect& box : page) {
            right = std::max(right, box.x + box.width);
            bottom = std::max(bottom, box.y + box.height);
        }
        packing.area += static_cast<long long>(right) * bottom;
    }
    return packing;
}

}  // namespace

PagePlan PagePlan::Make(const std::vector<XImage>& images, int side, int gutter) {
    PagePlan plan;
    if (side <= 0 || gutter < 0) return plan;
    std::vector<const XImage*> placed;
    int widest = 0;
    for (size_t i : tallestFirst(images)) {
        const XImage& image = images[i];
        const int w = image.width + 2 * gutter, h = image.height + 2 * gutter;
        if (image.width <= 0 || image.height <= 0 || w > side / 2 || h > side / 2) continue;
        if (std::any_of(placed.begin(), placed.end(), [&](const XImage* on) { return on->file == image.file; }))
            continue;
        placed.push_back(&image);
        widest = std::max(widest, w);
    }

    // The fewest textures (draw calls), then the fewest texels (memory) win;
    // of equals the widest, tried first.
    XPacking best;
    for (int steps = kWidthSteps; steps >= 1; --steps) {
        const int width = side / kWidthSteps * steps;
        if (width < widest) break;
        XPacking packing = pack(placed, width, side, gutter);
        if (steps == kWidthSteps || packing.textures < best.textures ||
            (packing.textures == best.textures && packing.area < best.area))
            best = std::move(packing);
    }

    // A page of one image draws nothing together: that image stays on its own.
    for (size_t p = 0; p < best.boxes.size(); ++p) {
        if (best.boxes[p].size() < 2) continue;
        int width = 0, height = 0;
        for (const XRect& box : best.boxes[p]) {
            width = std::max(width, box.x + box.width);
            height = std::max(height, box.y + box.height);
        }
        const int index = static_cast<int>(plan.pages.size());
        plan.pages.push_back({width, height, gapsAround(best.boxes[p], width, height)});
        for (size_t b = 0; b < best.boxes[p].size(); ++b)
            plan.places[best.onPage[p][b]->file] = {index, best.boxes[p][b].x + gutter, best.boxes[p][b].y + gutter};
    }
    return plan;
}

std::map<std::string, PagePlan::XPlace> PagePlan::Fit(const std::vector<XImage>& images,
                                                      const std::vector<XMade>& made, int gutter) {
    std::map<std::string, XPlace> places;
    if (gutter < 0) return places;
    std::vector<XRoom> rooms;
    for (const XMade& page : made) {
        XRoom& room = rooms.emplace_back(std::max(page.width, 0), std::max(page.height, 0));
        for (const XRect& box : page.taken) room.take(box);
    }
    for (size_t i : tallestFirst(images)) {
        const XImage& image = images[i];
        if (image.width <= 0 || image.height <= 0 || places.count(image.file)) continue;
        const int w = image.width + 2 * gutter, h = image.height + 2 * gutter;
        int page = -1, x = 0, y = 0;
        long long best = 0;
        for (size_t p = 0; p < rooms.size(); ++p) {
            int px = 0, py = 0;
            long long score = 0;
            if (rooms[p].find(w, h, px, py, score) && (page < 0 || score < best)) {
                page = static_cast<int>(p);
                best = score;
                x = px;
                y = py;
            }
        }
        if (page < 0) continue;
        rooms[static_cast<size_t>(page)].take({x, y, w, h});
        places[image.file] = {page, x + gutter, y + gutter};
    }
    return places;
}

}  // namespace pf
