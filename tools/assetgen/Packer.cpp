/*
 * Lays rectangles out in rows on one sheet by sorting a list of indices instead of the rectangles,
 * so the caller's vector keeps its order and only x and y are written back.
 */
#include "tools/assetgen/Packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen {

void packShelves(std::vector<PackRect>& rects, int gutter, int& sheetW, int& sheetH) {
    sheetW = sheetH = 0;
    if (rects.empty()) return;
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rects[a].h != rects[b].h) return rects[a].h > rects[b].h;
        return rects[a].w > rects[b].w;
    });
    // A roughly square sheet, never narrower than the widest picture.
    double area = 0;
    int widest = 0;
    for (const PackRect& r : rects) {
        area += static_cast<double>(r.w + gutter) * (r.h + gutter);
        widest = std::max(widest, r.w);
    }
    // The extra tenth allows for gaps at row ends: four 10x10 pictures with gutter 2 give area 576
    // and a limit of 26, so two fit in a row.
    const int limit = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.1))));
    int x = 0, y = 0, rowH = 0;
    for (std::size_t i : order) {
        PackRect& r = rects[i];
        if (x > 0 && x + r.w > limit) {
            y += rowH + gutter;
            x = 0;
            rowH = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + gutter;
        rowH = std::max(rowH, r.h);
        sheetW = std::max(sheetW, r.x + r.w);
    }
    sheetH = y + rowH;
}

}  // namespace assetgen
