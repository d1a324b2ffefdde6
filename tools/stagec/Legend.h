#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/stagec/Diagnostics.h"

// The legend of a zone: what each character of a stage drawing stands for.
// One entry a line, a symbol followed by key-value words:
//   G  tile grass_top  kind solid
//   e  enemy 1  facing right
//   $  item coin
// plus "sheet NAME", the tile sheet whose tiles "tile" names.
namespace stagec {

// Block kinds of the map format, by their legend names.
namespace kind {
constexpr int kEmpty = 0;
constexpr int kGoal = 14;
constexpr int kMarker = 16;
constexpr int kCheckpointTrigger0 = 20;  // triggers 20, 22, ..., positions 21, 23, ...
constexpr int kCheckpointCount = 5;
constexpr int kLast = 29;
// Layers 1 and 2 never draw these (markers and triggers).
bool IsHidden(int kind);
// A checkpoint's recorded position or the marker: only layers 1 and 2 record them.
bool IsRecorded(int kind);
// The kind of a name ("solid", "checkpoint2", ...) or of a number; -1 when unknown.
int Parse(const std::string& word);
}  // namespace kind

// Spawner codes and item codes of the map format.
namespace code {
constexpr int kBox = 500;    // box spawner N is 500 + N
// The hero spawner: the game adds the chosen hero's index (from 0) to the
// code less 1000 and looks that number up among the hero records, which
// count from 1.
constexpr int kHero = 1001;
constexpr int kBoxObject = 1000;  // item code of box object N
constexpr int kEffectItem = 500;  // item codes 501-505: the effect items
}  // namespace code

// The tiles of a sheet in sheet order (cell i holds tile i), read from the
// "tiles" list of the sheet's image recipe.
struct TileSheet {
    std::string name;
    std::vector<std::string> tiles;

    int Index(const std::string& tile) const;  // -1 when the sheet has no such tile
};
bool LoadTileSheet(const std::string& path, TileSheet& out, Diagnostics& diags);

struct LegendEntry {
    static constexpr int ID_NONE = -1;

    char symbol = 0;
    int line = 0;
    int layer = ID_NONE;  // 0, 1 or 2; chosen from the contents when not given
    int tile = ID_NONE;   // sheet index
    int kind = kind::kEmpty;
    int object = 0;  // spawner code
    int item = 0;    // item code, or 1 (facing right) for a spawner
    int motion = 0;  // spawner parameter or item motion + 1

    bool IsSpawner() const { return object != 0; }
    bool IsItem() const { return object == 0 && item != 0; }
    // Drawn as a map tile of the sheet (spawners and items make no tile).
    bool IsDrawn() const;
};

struct Legend {
    std::string file;
    std::string sheetName;
    int sheetLine = 0;
    std::map<char, LegendEntry> entries;
};

// Parses a legend against its tile sheet. `sheets` finds a sheet by name
// (null when there is none). False with diagnostics when anything is wrong.
using SheetLookup = std::function<const TileSheet*(const std::string& name)>;
bool ParseLegend(const std::string& file, const std::string& text, const SheetLookup& sheets, Legend& out,
                 Diagnostics& diags);

}  // namespace stagec
