/*
 * Compiles a stage drawing into the text of a map. ParseStage splits the source into a legend
 * name, an optional height and one or more grids; ParseLegend then gives the symbols their
 * meaning, BuildMap lays the grids over each other and numbers the blocks, and WriteMapText prints
 * the result. CompileStage runs these steps in that order and stops at the first one that fails,
 * since each relies on what the one before has checked. It reaches legends and sheets through the
 * callbacks in Sources, which CompileStageFile fills with file access.
 */
#include "tools/stagec/Stage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace stagec {

namespace {

constexpr int kHeightMax = 400;       // rows; a stage this tall is a typo
constexpr int kWidthMax = 1000;       // columns
constexpr int kUnknownCellReports = 20;  // per stage; the rest is counted
constexpr int kTokensPerBlock = 13;

// A tab is not an empty cell: inside a row it is reported as unknown, since a legend cannot define
// it. At the end of a row trimRight removes it.
bool isEmptyCell(char c) {
    return c == '.' || c == ' ';
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

// The first word of a line outside a grid, and the rest.
void splitKeyword(const std::string& line, std::string& key, std::string& rest) {
    std::istringstream in(line);
    in >> key;
    // std::ws skips the blanks after the keyword, so the rest starts at its first real character
    // and may contain spaces.
    std::getline(in >> std::ws, rest);
    rest = trimRight(rest);
    // Cut at the first "//" wherever it stands, then trimmed again, so "grid  // upper half"
    // leaves an empty rest and still opens a grid.
    if (const std::size_t comment = rest.find("//"); comment != std::string::npos) rest = trimRight(rest.substr(0, comment));
}

// Read in binary, so Windows line ends keep their '\r'; trimRight and splitWords drop it later.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The layer has to be 0 to 2; there is no range check.
const char* layerName(int layer) {
    static const char* const kNames[] = {"layer 0", "layer 1", "layer 2"};
    return kNames[layer];
}

// A cell's contents while the grids are laid down: the symbol per layer.
struct Placed {
    // 0 marks a cell that nothing has filled yet.
    char symbol = 0;
    int line = 0, column = 0;
};

}  // namespace

// Goes on after a bad line so that one run reports several mistakes. BuildMap depends on a true
// result, because that guarantees at least one grid.
bool ParseStage(const std::string& file, const std::string& text, StageSource& out, Diagnostics& diags) {
    out = StageSource();
    bool ok = true;
    std::istringstream lines(text);
    std::string line;
    Grid* grid = nullptr;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = trimRight(line);
        // Inside a grid a line is taken as drawn: leading spaces are empty cells, a blank line is
        // an empty row and "//" starts no comment. Only a line reading exactly "end", without
        // indentation, closes it.
        if (grid) {
            if (line == "end") grid = nullptr;
            else grid->rows.push_back(line);
            continue;
        }
        std::string key, rest;
        splitKeyword(line, key, rest);
        if (key.empty() || key.compare(0, 2, "//") == 0) continue;
        if (key == "grid" && rest.empty()) {
            out.grids.push_back({number, {}});
            // Points into out.grids, where adding another grid could move it. That cannot happen
            // while this one is open, because the lines up to "end" are taken as rows.
            grid = &out.grids.back();
        } else if (key == "legend" && !rest.empty()) {
            out.legend = rest;
            out.legendLine = number;
        } else if (key == "height") {
            int h = 0;
            auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), h);
            // The whole rest has to be the number, so "20 rows" is refused. 0 is refused as well,
            // since a height of 0 stands for no height line.
            if (ec != std::errc() || ptr != rest.data() + rest.size() || h < 1 || h > kHeightMax) {
                diags.error(file, number, 1, "expected 'height ROWS' with 1 to " + std::to_string(kHeightMax) + " rows");
                ok = false;
            } else {
                out.height = h;
            }
        } else {
            diags.error(file, number, 1, "expected 'legend FILE', 'height ROWS' or 'grid', got '" + line + "'");
            ok = false;
        }
    }
    // Still set when the text ran out before "end"; the message points at the line that opened the
    // grid.
    if (grid) {
        diags.error(file, grid->line, 1, "the grid started here has no 'end' line");
        ok = false;
    }
    if (out.legend.empty()) {
        diags.error(file, 0, 0, "the stage names no legend ('legend FILE')");
        ok = false;
    }
    if (out.grids.empty()) {
        diags.error(file, 0, 0, "the stage has no grid");
        ok = false;
    }
    return ok;
}

bool BuildMap(const std::string& file, const StageSource& source, const Legend& legend, const TileSheet& sheet,
              StageMap& out, Diagnostics& diags) {
    out = StageMap();
    const int gridRows = static_cast<int>(source.grids.front().rows.size());
    int cols = 0;
    bool ok = true;
    for (const Grid& g : source.grids) {
        if (static_cast<int>(g.rows.size()) != gridRows) {
            diags.error(file, g.line, 1,
                        "this grid has " + std::to_string(g.rows.size()) + " rows, the first has " +
                            std::to_string(gridRows));
            ok = false;
        }
        // The widest row of all the grids sets the width. Shorter rows need no padding, as their
        // missing cells simply stay unfilled.
        for (const std::string& row : g.rows) cols = std::max(cols, static_cast<int>(row.size()));
    }
    if (gridRows == 0 || cols == 0) {
        diags.error(file, source.grids.front().line, 1, "the grid is empty");
        return false;
    }
    if (cols > kWidthMax) {
        diags.error(file, source.grids.front().line, 1, "the grid is wider than " + std::to_string(kWidthMax) + " columns");
        return false;
    }
    if (source.height != 0 && source.height < gridRows) {
        diags.error(file, 0, 0,
                    "height " + std::to_string(source.height) + " is less than the grid's " + std::to_string(gridRows) +
                        " rows");
        return false;
    }
    // Put off until here so that the size checks above can report too. Past this point the grids
    // have equal row counts, which the indexing below needs.
    if (!ok) return false;

    // Lay the grids down: one symbol per layer and cell.
    const std::size_t cells = static_cast<std::size_t>(gridRows * cols);
    std::vector<Placed> placed[StageMap::ID_LAYER_MAX];
    for (auto& layer : placed) layer.assign(cells, Placed());
    int unknown = 0;
    for (const Grid& g : source.grids) {
        for (int r = 0; r < gridRows; ++r) {
            const std::string& row = g.rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < static_cast<int>(row.size()); ++c) {
                const char symbol = row[static_cast<std::size_t>(c)];
                if (isEmptyCell(symbol)) continue;
                const int line = g.line + 1 + r, column = c + 1;
                auto it = legend.entries.find(symbol);
                if (it == legend.entries.end()) {
                    // The count runs over all grids together: with 25 unknown cells, 20 get a
                    // message of their own and one closing line tells of 5 more.
                    if (++unknown <= kUnknownCellReports)
                        diags.error(file, line, column,
                                    std::string("unknown cell '") + symbol + "' (grid row " + std::to_string(r + 1) +
                                        ", column " + std::to_string(column) + "): " + legend.file +
                                        " defines no such symbol");
                    ok = false;
                    continue;
                }
                Placed& slot = placed[it->second.layer][static_cast<std::size_t>(r * cols + c)];
                // Grids may overlap as long as their symbols go to different layers, such as an
                // enemy on layer 1 over ground on layer 0. Two symbols on the same layer clash,
                // even when they are the same symbol.
                if (slot.symbol) {
                    diags.error(file, line, column,
                                std::string("'") + symbol + "' and '" + slot.symbol + "' (line " +
                                    std::to_string(slot.line) + ") both fill " + layerName(it->second.layer) +
                                    " of this cell");
                    ok = false;
                    continue;
                }
                slot = {symbol, line, column};
            }
        }
    }
    if (unknown > kUnknownCellReports)
        diags.error(file, 0, 0, std::to_string(unknown - kUnknownCellReports) + " more unknown cells");

    // The stage's own rules: one hero, a goal.
    int heroes = 0, goals = 0;
    for (const auto& layer : placed) {
        for (const Placed& p : layer) {
            if (!p.symbol) continue;
            // at() finds the symbol, because just those with a legend entry were laid down.
            const LegendEntry& e = legend.entries.at(p.symbol);
            // Comparing with 2 gives one message, at the second hero found, however many follow.
            if (e.object == code::kHero && ++heroes == 2) {
                diags.error(file, p.line, p.column, "a second hero spawner; a stage has one");
                ok = false;
            }
            if (e.kind == kind::kGoal) ++goals;
        }
    }
    if (heroes == 0) {
        diags.error(file, 0, 0, "the stage has no hero spawner");
        ok = false;
    }
    if (goals == 0) {
        diags.error(file, 0, 0, "the stage has no goal cell (kind goal)");
        ok = false;
    }
    // Unknown cells, clashes and the hero and goal rules are reported together before giving up,
    // as none of them keeps the others from being checked.
    if (!ok) return false;

    // Block numbers: a drawn tile keeps its sheet cell, the rest follows the sheet.
    std::map<char, int> numbers;
    std::map<int, const LegendEntry*> drawnBy;
    std::vector<const LegendEntry*> used;
    for (const auto& layer : placed)
        for (const Placed& p : layer)
            if (p.symbol && numbers.emplace(p.symbol, 0).second) used.push_back(&legend.entries.at(p.symbol));
    // Sorted by legend line, so the numbers given out below do not depend on where symbols stand
    // in the drawing. Two entries never share a line, so the order is definite.
    std::sort(used.begin(), used.end(), [](const LegendEntry* a, const LegendEntry* b) { return a->line < b->line; });
    // Block 0 is the empty cell and tile i is block i + 1. With 64 tiles in the sheet, drawn
    // blocks take 1 to 64 and spawners, items and undrawn kinds get 65, 66 and so on, so the two
    // ranges cannot meet.
    int next = static_cast<int>(sheet.tiles.size()) + 1;
    for (const LegendEntry* e : used) {
        if (!e->IsDrawn()) {
            numbers[e->symbol] = next++;
            continue;
        }
        const int number = e->tile + 1;
        if (auto it = drawnBy.find(number); it != drawnBy.end()) {
            const LegendEntry* other = it->second;
            // Symbols drawing the same tile share one block number and thus one block record,
            // which has room for a single kind.
            if (other->kind != e->kind) {
                diags.error(legend.file, e->line, 1,
                            std::string("symbols '") + other->symbol + "' (line " + std::to_string(other->line) +
                                ") and '" + e->symbol + "' draw tile " + sheet.tiles[static_cast<std::size_t>(e->tile)] +
                                " with different kinds; a tile has one kind per stage");
                ok = false;
            }
        } else {
            drawnBy[number] = e;
        }
        numbers[e->symbol] = number;
    }
    if (!ok) return false;

    out.rows = std::max(source.height, gridRows);
    out.cols = cols;
    int highest = 0;
    for (const auto& [symbol, number] : numbers) highest = std::max(highest, number);
    // The table is indexed by block number, so it reaches up to the highest one used. Numbers this
    // stage does not use keep a default block.
    out.blocks.assign(static_cast<std::size_t>(highest + 1), MapBlock());
    for (const LegendEntry* e : used) out.blocks[static_cast<std::size_t>(numbers[e->symbol])] = {e->kind, e->object, e->item, e->motion};
    // With height 20 and a grid of 15 rows, top is 5: grid row 0 lands in map row 5, and rows 0 to
    // 4 stay 0, the empty block.
    const int top = out.rows - gridRows;  // the drawing sits at the bottom
    for (int layer = 0; layer < StageMap::ID_LAYER_MAX; ++layer) {
        out.layers[layer].assign(static_cast<std::size_t>(out.rows * cols), 0);
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < cols; ++c)
                if (const Placed& p = placed[layer][static_cast<std::size_t>(r * cols + c)]; p.symbol)
                    out.layers[layer][static_cast<std::size_t>((top + r) * cols + c)] = numbers[p.symbol];
    }
    return true;
}

std::string WriteMapText(const StageMap& map) {
    std::ostringstream out;
    // Words vanish when the game reads the file: only the numbers count.
    out << "Stage map written by the stage compiler from a stage drawing and its legend; edit the drawing\n";
    // The title line above holds no digits, so it adds no number ahead of this count.
    out << "Blocks " << map.blocks.size() << "\n";
    for (std::size_t n = 0; n < map.blocks.size(); ++n) {
        const MapBlock& b = map.blocks[n];
        // The position of a value gives it its meaning: number first, then kind, object, item and
        // motion at 4 to 7. An "enemy 1 facing right" entry in block 65 becomes "65 0 0 0 0 1 1 0
        // 0 0 0 0 0".
        const int tokens[kTokensPerBlock] = {static_cast<int>(n), 0, 0, 0, b.kind, b.object, b.item, b.motion, 0, 0, 0, 0, 0};
        for (int i = 0; i < kTokensPerBlock; ++i) out << (i ? " " : "") << tokens[i];
        out << "\n";
    }
    for (int layer = 0; layer < StageMap::ID_LAYER_MAX; ++layer) {
        // The row and column counts come before the cells, which follow top row first.
        out << "Layer" << layer << " " << map.rows << " " << map.cols << "\n";
        for (int r = 0; r < map.rows; ++r) {
            for (int c = 0; c < map.cols; ++c) out << (c ? " " : "") << map.At(layer, r, c);
            out << "\n";
        }
    }
    return out.str();
}

// mapText is written on success only; after a failure it keeps what it held, and the diagnostics
// tell why.
bool CompileStage(const std::string& file, const std::string& text, const Sources& sources, std::string& mapText,
                  Diagnostics& diags) {
    StageSource source;
    if (!ParseStage(file, text, source, diags)) return false;
    std::string legendFile, legendText;
    if (!sources.legend(source.legend, legendFile, legendText)) {
        diags.error(file, source.legendLine, 1, "cannot read the legend '" + source.legend + "'");
        return false;
    }
    Legend legend;
    if (!ParseLegend(legendFile, legendText, sources.sheets, legend, diags)) return false;
    // ParseLegend has already looked this name up, so the sheets callback should be cheap to call
    // again and its pointers have to outlast this call.
    const TileSheet* sheet = sources.sheets(legend.sheetName);
    StageMap map;
    if (!sheet || !BuildMap(file, source, legend, *sheet, map, diags)) return false;
    mapText = WriteMapText(map);
    return true;
}

bool CompileStageFile(const std::string& path, const std::string& sheetsDir, std::string& mapText,
                      Diagnostics& diags) {
    namespace fs = std::filesystem;
    std::string text;
    if (!readText(path, text)) {
        diags.error(path, 0, 0, "cannot read the stage");
        return false;
    }
    const fs::path dir = fs::path(path).parent_path();
    // Declared here because the sheets callback holds a reference to it and CompileStage uses the
    // pointers it returns. The unique_ptr keeps a sheet at one address while the map grows.
    std::map<std::string, std::unique_ptr<TileSheet>> cache;
    Sources sources;
    sources.legend = [&dir](const std::string& name, std::string& file, std::string& legendText) {
        // The legend's name is taken relative to the stage's own folder. The path is set before
        // reading, as later diagnostics use it as the file name.
        file = (dir / name).string();
        return readText(file, legendText);
    };
    sources.sheets = [&](const std::string& name) -> const TileSheet* {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second.get();
        auto sheet = std::make_unique<TileSheet>();
        const std::string sheetPath = (fs::path(sheetsDir) / (name + ".json")).string();
        // A missing sheet gets no message here, since ParseLegend reports it with the legend's
        // line. A sheet that fails to load is cached as null, so asking again does not repeat the
        // loader's message.
        if (!fs::exists(sheetPath) || !LoadTileSheet(sheetPath, *sheet, diags)) sheet.reset();
        return (cache[name] = std::move(sheet)).get();
    };
    return CompileStage(path, text, sources, mapText, diags);
}

}  // namespace stagec
