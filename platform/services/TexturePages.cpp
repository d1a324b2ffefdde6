#include "platform/services/TexturePages.h"

#include <algorithm>
#include <numeric>

namespace pf {

namespace {

struct XShelf {
    int page = 0;
    int top = 0;
    int height = 0;
    int used = 0;  // texels from the left
    std::vector<PagePlan::XRect> boxes;  // images with their gutters
};

}  // namespace

PagePlan PagePlan::Make(const std::vector<XImage>& images, int side, int gutter) {
    PagePlan plan;
    if (side <= 0 || gutter < 0) return plan;
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so a shelf's first image is its tallest; equal heights keep the caller's order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return images[a].height > images[b].height; });

    std::vector<XShelf> shelves;
    std::vector<int> pageUsed;  // shelf rows taken, from the top
    std::map<std::string, std::pair<size_t, size_t>> placed;  // file: shelf, box
    for (size_t i : order) {
        const XImage& image = images[i];
        const int w = image.width + 2 * gutter, h = image.height + 2 * gutter;
        if (image.width <= 0 || image.height <= 0 || w > side / 2 || h > side / 2 || placed.count(image.file)) continue;
        // The shelf it wastes the fewest rows on.
        XShelf* best = nullptr;
        for (XShelf& shelf : shelves)
            if (shelf.used + w <= side && shelf.height >= h && (!best || shelf.height < best->height)) best = &shelf;
        if (!best) {
            if (pageUsed.empty() || pageUsed.back() + h > side) pageUsed.push_back(0);
            shelves.push_back({static_cast<int>(pageUsed.size()) - 1, pageUsed.back(), h, 0, {}});
            pageUsed.back() += h;
            best = &shelves.back();
        }
        best->boxes.push_back({best->used, best->top, w, h});
        placed[image.file] = {static_cast<size_t>(best - shelves.data()), best->boxes.size() - 1};
        best->used += w;
    }

    // A page of one image draws nothing together: that image stays on its own.
    std::vector<int> imagesOn(pageUsed.size(), 0);
    for (const XShelf& shelf : shelves) imagesOn[shelf.page] += static_cast<int>(shelf.boxes.size());
    std::vector<int> pageIndex(pageUsed.size(), -1);
    for (size_t p = 0; p < pageUsed.size(); ++p) {
        if (imagesOn[p] < 2) continue;
        pageIndex[p] = static_cast<int>(plan.pages.size());
        int width = 0;
        for (const XShelf& shelf : shelves)
            if (static_cast<size_t>(shelf.page) == p) width = std::max(width, shelf.used);
        plan.pages.push_back({width, pageUsed[p], {}});
    }
    for (const XShelf& shelf : shelves) {
        const int page = pageIndex[shelf.page];
        if (page < 0) continue;
        XPage& out = plan.pages[static_cast<size_t>(page)];
        if (shelf.used < out.width) out.gaps.push_back({shelf.used, shelf.top, out.width - shelf.used, shelf.height});
        for (const XRect& box : shelf.boxes)
            if (box.height < shelf.height)
                out.gaps.push_back({box.x, box.y + box.height, box.width, shelf.height - box.height});
    }
    for (const auto& [file, at] : placed) {
        const XShelf& shelf = shelves[at.first];
        const int page = pageIndex[shelf.page];
        if (page < 0) continue;
        const XRect& box = shelf.boxes[at.second];
        plan.places[file] = {page, box.x + gutter, box.y + gutter};
    }
    return plan;
}

}  // namespace pf
