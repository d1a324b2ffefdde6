#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/stagec/Diagnostics.h"
#include "tools/stagec/Legend.h"

// A stage drawing: the legend it uses, the map height, and one or more grids
// of symbols laid over each other (a later grid may fill the other layers
// of a cell that an earlier grid filled). The grids sit at the bottom of the
// map; rows above them stay empty.
//   legend zone1.legend
//   height 76
//   grid
//   ....$$$.....
//   @...GGGG..e.
//   GGGGDDDDGGGG
//   end
namespace stagec {

struct Grid {
    int line = 0;  // the file line of "grid"
    std::vector<std::string> rows;
};

struct StageSource {
    std::string legend;
    int legendLine = 0;
    int height = 0;  // 0: the grids' own height
    std::vector<Grid> grids;
};

// One block definition of the map format.
struct MapBlock {
    int kind = 0;
    int object = 0;
    int item = 0;
    int motion = 0;
};

struct StageMap {
    static constexpr int ID_LAYER_MAX = 3;

    int rows = 0;
    int cols = 0;
    std::vector<MapBlock> blocks;  // by block number; number 0 is never used by a cell
    std::vector<int> layers[ID_LAYER_MAX];  // rows x cols block numbers, top row first

    int At(int layer, int row, int col) const { return layers[layer][static_cast<std::size_t>(row * cols + col)]; }
};

bool ParseStage(const std::string& file, const std::string& text, StageSource& out, Diagnostics& diags);

// Places every symbol through the legend and numbers the blocks: a drawn
// tile's block number is its sheet index + 1 (the game takes the tile's
// picture from the number), everything else is numbered after the sheet.
bool BuildMap(const std::string& file, const StageSource& source, const Legend& legend, const TileSheet& sheet,
              StageMap& out, Diagnostics& diags);

// The map file: block table of 13 numbers per block, then the three layers.
std::string WriteMapText(const StageMap& map);

// Where a compilation finds its legend (by the name the stage gives) and sheets.
struct Sources {
    std::function<bool(const std::string& name, std::string& file, std::string& text)> legend;
    SheetLookup sheets;
};

bool CompileStage(const std::string& file, const std::string& text, const Sources& sources, std::string& mapText,
                  Diagnostics& diags);

// The stage file at `path`, its legend next to it, the sheets' image recipes in `sheetsDir`.
bool CompileStageFile(const std::string& path, const std::string& sheetsDir, std::string& mapText,
                      Diagnostics& diags);

}  // namespace stagec
