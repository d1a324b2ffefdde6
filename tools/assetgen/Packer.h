#pragma once

#include <vector>

namespace assetgen {

struct PackRect {
    int w = 0, h = 0;  // in: size
    int x = 0, y = 0;  // out: top-left in the sheet
};

// Shelf packing: tallest first, rows left to right, a transparent gutter of
// `gutter` pixels between neighbours (none at the sheet edges, so a single
// picture fills its sheet exactly). Ties keep the input order, so the result
// depends on the input only. Returns the sheet size.
void packShelves(std::vector<PackRect>& rects, int gutter, int& sheetW, int& sheetH);

}  // namespace assetgen
