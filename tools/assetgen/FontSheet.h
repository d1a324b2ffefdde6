#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/SdfWriter.h"

// Bitmap fonts: a sheet of fixed cells (26 columns by 3 rows of 38 x 42 in
// the game's fonts) with one glyph per cell in the game's glyph order, and
// the one glyph definition every font shares.
namespace assetgen {

// The glyph definition of a layout: animation g, frame 0, is cell g, drawn
// centred on the pen x with its bottom edge on the pen y.
SdfDefinition fontDefinition(const nlohmann::json& layout);

// Draws font `look` of `layout` ("fonts" entry) into DIR/FILE.png.
bool buildFontSheet(const nlohmann::json& layout, const nlohmann::json& look, const std::string& dir);

}  // namespace assetgen
