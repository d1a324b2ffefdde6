#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Jobs.h"

// Image recipes (tools/assets/images/NAME.json): pictures drawn at exactly
// their size, never trimmed or packed, because the game draws them as plain
// textures by pixel rectangle (map tiles, background bands). They are
// written as NAME.png alone: without a sprite definition the game takes the
// texture's own rectangles. Two shapes:
//   a tile sheet: {"file", "grid": {"cell": 54, "columns": 10}, "tiles": [{"name", "draw"}, ...]},
//     tile i drawn into cell i, row by row;
//   a canvas: {"file", "size": [w, h], "draw": [...]}.
// Both take "defs" for "use", like the sprite manifest.
namespace assetgen {

bool imageJobs(const std::string& assetsDir, std::vector<Job>& jobs);

}  // namespace assetgen
