/*
 * Runs stagec::CompileStage on stages and legends held in strings and checks both its results,
 * diagnostics for bad input and the map text for good input. compile() supplies the legend and the
 * tile sheet from memory, so no files are needed. The error table changes one thing at a time in a
 * small good stage and looks for the expected message and place. For a good stage read() takes the
 * map apart with the game's CXTokenizer into a block table and three layers, whose cells are
 * indexes into that table.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/CXTokenizer.h"
#include "tools/stagec/Stage.h"

namespace {

using stagec::Diagnostics;

// A sheet of four tiles and a legend that uses every kind of entry.
const char* const kLegend =
    "// test legend\n"
    "sheet sheet01\n"
    "G  tile ground  kind solid\n"
    "-  tile ledge   kind platform\n"
    "f  tile deco\n"
    "\"  tile front   kind passable  layer 2\n"
    "!  kind goal\n"
    "P  kind pit\n"
    "2  kind checkpoint1\n"
    "@  hero\n"
    "e  enemy 3  facing right  param 2\n"
    "c  box 12\n"
    "$  item coin\n"
    "h  item heart  motion 1\n"
    "L  boxobj 4  motion 2\n";

// Keeps the diagnostics next to the result, so a test can check them or print the first one when a
// compile fails unexpectedly.
struct Compiled {
    bool ok = false;
    std::string map;
    Diagnostics diags;
};

// The sheet is static because the sheets callback hands out a pointer to it. The order of its
// names fixes the tile numbers expected further down: ground 0, ledge 1, deco 2, front 3.
Compiled compile(const std::string& stage, const std::string& legend = kLegend) {
    static const stagec::TileSheet sheet{"sheet01", {"ground", "ledge", "deco", "front"}};
    stagec::Sources sources;
    // Holds the legend by reference, which is enough because sources is used only within this
    // call.
    sources.legend = [&legend](const std::string& name, std::string& file, std::string& text) {
        file = name;
        text = legend;
        // Any other name counts as unreadable, which the "missing legend" case relies on.
        return name == "zone.legend";
    };
    sources.sheets = [](const std::string& name) { return name == "sheet01" ? &sheet : nullptr; };
    Compiled out;
    out.ok = stagec::CompileStage("stage.txt", stage, sources, out.map, out.diags);
    return out;
}

// The smallest good stage, with room for one changed line.
std::string stage(const std::string& row2 = "@..$.f.!", const std::string& extra = "") {
    return "legend zone.legend\n"   // line 1
           "grid\n"                 // line 2
           "........\n"             // line 3
           + row2 + "\n"            // line 4
           "GGGGGGGG\n"             // line 5
           "end\n" + extra;
}

// message is only a part of the expected text. Line and column 0 stand for a fault of the whole
// file, such as a stage without a hero.
struct ErrorCase {
    const char* what;
    std::string stage;
    std::string legend;
    const char* file;
    int line, column;
    const char* message;
};

TEST(StageCompiler, ReportsEveryFaultWithItsFileLineAndColumn) {
    const std::string legend = kLegend;
    const ErrorCase cases[] = {
        {"unknown cell", stage("@..$Z..!"), legend, "stage.txt", 4, 5, "unknown cell 'Z' (grid row 2, column 5)"},
        {"two symbols on one layer", stage("@..$.f.!", "grid\n........\n...e....\n........\nend\n"), legend,
         "stage.txt", 9, 4,
         "'e' and '$' (line 4) both fill layer 1"},
        {"no hero", stage("...$.f.!"), legend, "stage.txt", 0, 0, "no hero spawner"},
        {"second hero", stage("@..@.f.!"), legend, "stage.txt", 4, 4, "a second hero"},
        {"no goal", stage("@..$.f.."), legend, "stage.txt", 0, 0, "no goal cell"},
        {"grid without end", "legend zone.legend\ngrid\n@!\nGG\n", legend, "stage.txt", 2, 1, "has no 'end'"},
        {"grids of different heights", stage("@..$.f.!", "grid\n..\nend\n"), legend, "stage.txt", 7, 1,
         "this grid has 1 rows, the first has 3"},
        {"height below the grid", "legend zone.legend\nheight 2\n" + stage().substr(19), legend, "stage.txt", 0, 0,
         "height 2 is less than the grid's 3 rows"},
        {"unknown stage line", "legend zone.legend\nwidth 40\n" + stage().substr(19), legend, "stage.txt", 2, 1,
         "expected 'legend FILE', 'height ROWS' or 'grid'"},
        {"missing legend", "legend other.legend\n" + stage().substr(19), legend, "stage.txt", 1, 1,
         "cannot read the legend 'other.legend'"},
        {"unknown tile", stage(), legend + "x  tile lava\n", "zone.legend", 16, 9, "sheet sheet01 has no tile 'lava'"},
        {"unknown kind", stage(), legend + "x  tile deco  kind sticky\n", "zone.legend", 16, 20,
         "unknown kind 'sticky'"},
        {"symbol twice", stage(), legend + "$  item bag\n", "zone.legend", 16, 1,
         "symbol '$' is already defined on line 13"},
        {"enemy code out of range", stage(), legend + "x  enemy 700\n", "zone.legend", 16, 10,
         "expected a number from 1 to 499"},
        {"spawner drawing a tile", stage(), legend + "x  enemy 2  tile deco\n", "zone.legend", 16, 1,
         "spawners and items draw no tile"},
        {"spawner on the ground layer", stage(), legend + "x  enemy 2  layer 0\n", "zone.legend", 16, 1,
         "spawners and items go on layer 1 or 2"},
        {"invisible empty cell", stage(), legend + "x  tile deco  layer 1\n", "zone.legend", 16, 1,
         "kind empty makes nothing on layers 1 and 2"},
        {"spawner and item", stage(), legend + "x  enemy 2  item coin\n", "zone.legend", 16, 1,
         "either a spawner or an item"},
        {"facing without a spawner", stage(), legend + "x  item coin  facing right\n", "zone.legend", 16, 1,
         "'facing' is for spawners"},
        {"tile with two kinds", stage("@..$.x.!"), legend + "x  tile ground  kind platform\n", "zone.legend", 16, 1,
         "draw tile ground with different kinds"},
        {"no sheet", stage(), "G  kind solid\n", "zone.legend", 0, 0, "names no tile sheet"},
        {"value missing", stage(), legend + "x  enemy\n", "zone.legend", 16, 4, "'enemy' needs a value"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled out = compile(c.stage, c.legend);
        EXPECT_FALSE(out.ok);
        ASSERT_FALSE(out.diags.empty());
        bool found = false;
        // One fault may bring further diagnostics with it. Those with other messages are passed
        // over, but every one that matches must have the right place.
        for (const stagec::Diagnostic& d : out.diags.list()) {
            if (d.message.find(c.message) == std::string::npos) continue;
            found = true;
            EXPECT_EQ(d.file, c.file);
            EXPECT_EQ(d.line, c.line);
            EXPECT_EQ(d.column, c.column);
        }
        // Reading front() here needs a list that is not empty, which the ASSERT above ensures.
        EXPECT_TRUE(found) << out.diags.list().front().text();
    }
}

TEST(StageCompiler, DiagnosticTextNamesFileLineAndColumn) {
    const Compiled out = compile(stage("@..$Z..!"));
    ASSERT_FALSE(out.diags.empty());
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // text and leaves the rest of the message open.
    EXPECT_EQ(out.diags.list().front().text().rfind("stage.txt:4:5: error: unknown cell 'Z'", 0), 0u);
}

// The map's numbers in the order the game reads them.
struct Map {
    // Each block is 13 numbers. The tests read the first, its own index, and numbers 4 to 7: kind,
    // object, item and motion.
    std::vector<std::array<int, 13>> blocks;
    int rows = 0, cols = 0;
    std::vector<int> layers[3];
    // Cells are stored row by row: with 8 columns, row 4 and column 3 is cell 4 * 8 + 3 = 35. The
    // width comes from layer 0 and is used for all three layers.
    int at(int layer, int row, int col) const { return layers[layer][static_cast<size_t>(row * cols + col)]; }
};

// Reads the block count, the blocks, and then for each layer its label, rows, columns and cells. A
// wrong count shifts everything after it, which the label check and the AtEnd check at the end are
// there to reveal.
Map read(const std::string& text) {
    CXTokenizer t(text);
    Map m;
    int n = 0;
    t.ReadInt(n);
    m.blocks.resize(static_cast<size_t>(n));
    for (auto& b : m.blocks)
        for (int& v : b) t.ReadInt(v);
    for (int layer = 0; layer < 3; ++layer) {
        int label = 0, rows = 0, cols = 0;
        t.ReadInt(label);
        t.ReadInt(rows);
        t.ReadInt(cols);
        EXPECT_EQ(label, layer);
        if (layer == 0) m.rows = rows, m.cols = cols;
        for (int i = 0; i < rows * cols; ++i) {
            int v = 0;
            t.ReadInt(v);
            m.layers[layer].push_back(v);
        }
    }
    EXPECT_TRUE(t.AtEnd());
    return m;
}

TEST(StageCompiler, NumbersDrawnTilesByTheirSheetCellAndPlacesTheRestAfterTheSheet) {
    // Both grids cover the same two rows of eight cells, the second adding to what the first left
    // free on a layer. Height 5 puts three empty rows on top, so the first grid row becomes map
    // row 3 and the second map row 4.
    const std::string text =
        "legend zone.legend\n"
        "height 5\n"
        "grid\n"
        "@.e$h.\"L\n"
        "G..-f2!P\n"
        "end\n"
        "grid\n"
        "......$.\n"
        "c.......\n"
        "end\n";
    const Compiled out = compile(text);
    ASSERT_TRUE(out.ok) << out.diags.list().front().text();
    const Map m = read(out.map);
    // The drawing sits at the bottom of the five rows.
    ASSERT_EQ(m.rows, 5);
    ASSERT_EQ(m.cols, 8);
    for (int layer = 0; layer < 3; ++layer)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c) EXPECT_EQ(m.at(layer, r, c), 0);
    // Drawn tiles: their sheet index + 1 (ground 0, ledge 1, deco 2, front 3).
    EXPECT_EQ(m.at(0, 4, 0), 1);
    // The ledge has sheet index 1, so its cell holds 2; 0 is left for an empty cell.
    EXPECT_EQ(m.at(0, 4, 3), 2);
    EXPECT_EQ(m.at(0, 4, 4), 3);
    // The front tile is looked up in layer 2, as its legend entry says "layer 2".
    EXPECT_EQ(m.at(2, 3, 6), 4);
    // Everything else after the sheet's four tiles, in legend order.
    const auto block = [&](int layer, int r, int c) { return m.blocks.at(static_cast<size_t>(m.at(layer, r, c))); };
    EXPECT_GT(m.at(1, 3, 0), 4);
    //                                   kind  object  item  motion
    const std::array<int, 4> hero = {0, 1001, 0, 0}, enemy = {0, 3, 1, 2}, coin = {0, 0, 1, 0},
                             heart = {0, 0, 502, 2}, flag = {0, 0, 1004, 3}, crate = {0, 512, 0, 0},
                             checkpoint = {23, 0, 0, 0}, goal = {14, 0, 0, 0}, pit = {15, 0, 0, 0};
    // Picks kind, object, item and motion out of the 13 numbers. Against the legend, "box 12" is
    // expected as object 512, "boxobj 4" as item 1004 and "motion 1" as 2. For the enemy, "facing
    // right" appears as 1 in the item column and "param 2" as 2 in the motion column.
    const auto fields = [](const std::array<int, 13>& b) { return std::array<int, 4>{b[4], b[5], b[6], b[7]}; };
    EXPECT_EQ(fields(block(1, 3, 0)), hero);
    EXPECT_EQ(fields(block(1, 3, 2)), enemy);
    EXPECT_EQ(fields(block(1, 3, 3)), coin);
    EXPECT_EQ(fields(block(1, 3, 4)), heart);
    EXPECT_EQ(fields(block(1, 3, 7)), flag);
    EXPECT_EQ(fields(block(1, 4, 0)), crate);  // from the second grid, under the ground tile
    EXPECT_EQ(fields(block(1, 4, 5)), checkpoint);
    EXPECT_EQ(fields(block(1, 4, 6)), goal);
    EXPECT_EQ(fields(block(1, 4, 7)), pit);
    EXPECT_EQ(fields(block(1, 3, 6)), coin);  // from the second grid, over the front tile of layer 2
    // Blocks 1 to 4 belong to the sheet's tiles and take their kind from the legend: solid is 1,
    // platform 2 and passable 11.
    EXPECT_EQ(fields(m.blocks.at(1)), (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_EQ(fields(m.blocks.at(2)), (std::array<int, 4>{2, 0, 0, 0}));
    EXPECT_EQ(fields(m.blocks.at(4)), (std::array<int, 4>{11, 0, 0, 0}));
    // Every block line carries its own number first.
    for (size_t i = 0; i < m.blocks.size(); ++i) EXPECT_EQ(m.blocks[i][0], static_cast<int>(i));
}

}  // namespace
