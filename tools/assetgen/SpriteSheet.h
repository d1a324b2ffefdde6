#pragma once

#include <string>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SdfWriter.h"

namespace assetgen {

// The sprite definition of a sheet once its pictures sit at `placed`
// (x, y, w, h in sheet pixels) with `trim` (left, top in picture pixels) cut away.
struct PlacedPicture {
    int x = 0, y = 0, w = 0, h = 0;
    int trimLeft = 0, trimTop = 0;
};
SdfDefinition sheetDefinition(const SheetDef& sheet, const std::vector<PlacedPicture>& placed);

// Draws every picture, trims and packs them, and writes FILE.png and FILE.sdf into `dir`.
bool buildSheet(const SheetDef& sheet, const std::string& dir);

}  // namespace assetgen
