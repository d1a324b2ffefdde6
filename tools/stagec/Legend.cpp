/*
 * Turns a legend's text into checked entries keyed by symbol, and a tile sheet's JSON into the
 * list of names those entries index. ParseLegend goes line by line: splitWords cuts a line into
 * words with columns, EntryReader applies the key-value pairs to a fresh LegendEntry, and
 * checkEntry settles the layer and refuses combinations the map cannot hold. An entry is stored
 * only when both steps succeed, but parsing carries on after an error so that one run reports
 * several. The sheet line has to come before entries that use tile, because tile names become
 * indices on the spot.
 */
#include "tools/stagec/Legend.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace stagec {

namespace {

struct NamedValue {
    const char* name;
    int value;
};

// Checkpoint kinds are not listed because kind::Parse puts their names together from a number.
constexpr NamedValue kKinds[] = {
    {"empty", 0},           {"solid", 1},           {"platform", 2},         {"slope_up_lower", 3},
    {"slope_up_upper", 4},  {"slope_down_lower", 5}, {"slope_down_upper", 6}, {"spiked_underside", 7},
    {"burning", 8},         {"inert", 9},           {"hides_behind", 10},    {"passable", 11},
    {"glows", 12},          {"enemy_wall", 13},     {"goal", 14},            {"pit", 15},
    {"marker", 16},         {"solid_front", 17},    {"platform_front", 18},  {"ice", 19},
};

// Items by name; effect items are 500 + their number.
constexpr NamedValue kItems[] = {
    {"coin", 1},  {"bag", 2},    {"bar", 3},    {"fountain", 16}, {"clock", 501},
    {"heart", 502}, {"power", 503}, {"shield", 504}, {"magnet", 505},
};

// Enemy codes stop below code::kBox, 500, so that an enemy and a box spawner never share a code.
constexpr int kEnemyCodeMax = 499;
constexpr int kBoxCodeMax = 499;
constexpr int kBoxObjectMax = 19;  // box objects 1-19 are object ids 212-230
constexpr int kItemCodeMax = 499;  // plain items 1-499
constexpr int kParamMax = 1000;

// The whole word has to be a decimal number: "12x" stops short of its end and fails. A minus sign
// is accepted, a plus sign is not. out may have been written even when the result is false.
bool parseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && !word.empty();
}

int lookup(const NamedValue* table, std::size_t n, const std::string& word) {
    for (std::size_t i = 0; i < n; ++i)
        if (word == table[i].name) return table[i].value;
    return -1;
}

// Words of a line up to a "//" comment, with their 1-based columns.
struct Word {
    std::string text;
    int column = 0;
};
std::vector<Word> splitWords(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Tested where a word could begin, so "a //b" ends after a, while "a//b" stays one word.
        if (line.compare(i, 2, "//") == 0) break;
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return words;
}

// Reads one entry's key-value words; the sheet is needed for "tile".
class EntryReader {
public:
    EntryReader(const std::string& file, int line, const TileSheet* sheet, Diagnostics& diags)
        : m_file(file), m_line(line), m_sheet(sheet), m_diags(diags) {}

    // Word 0 is the symbol, so the pairs start at 1. A last key without its value ends the entry
    // at once, as there is nothing left to read.
    bool Read(const std::vector<Word>& words, LegendEntry& e) {
        bool ok = true;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Word& key = words[i];
            const bool takesValue = key.text != "hero";
            if (takesValue && i + 1 >= words.size()) {
                fail(key, "'" + key.text + "' needs a value");
                return false;
            }
            // hero stands alone: it gets an empty value and the index does not move, so the next
            // word is read as a key.
            const Word value = takesValue ? words[++i] : Word{};
            // Apply comes first so that it runs even after an earlier pair failed; the other way
            // round, && would skip it and later mistakes on the line would go unreported.
            ok = Apply(key, value, e) && ok;
        }
        return ok;
    }

    bool FacingRight() const { return m_facingRight; }

private:
    bool fail(const Word& at, const std::string& message) {
        m_diags.error(m_file, m_line, at.column, message);
        return false;
    }

    bool number(const Word& value, int low, int high, int& out) {
        if (!parseInt(value.text, out) || out < low || out > high)
            return fail(value, "expected a number from " + std::to_string(low) + " to " + std::to_string(high) +
                                   ", got '" + value.text + "'");
        return true;
    }

    // An object of 0 means no spawner yet, so a second enemy, box or hero key is refused, even
    // with the same code.
    bool spawner(const Word& key, LegendEntry& e, int code) {
        if (e.object != 0) return fail(key, "an entry makes one spawner");
        e.object = code;
        return true;
    }

    // Applies one pair and returns false once a diagnostic is written. Spawner and item keys may
    // come once; for the others a repeated key overwrites the earlier value. param and motion
    // write the same field, so the later of the two counts.
    bool Apply(const Word& key, const Word& value, LegendEntry& e) {
        int n = 0;
        const std::string& k = key.text;
        if (k == "tile") {
            if (!m_sheet) return fail(value, "'tile' needs the legend's sheet line first");
            e.tile = m_sheet->Index(value.text);
            if (e.tile < 0) return fail(value, "sheet " + m_sheet->name + " has no tile '" + value.text + "'");
            return true;
        }
        if (k == "kind") {
            e.kind = kind::Parse(value.text);
            if (e.kind < 0) return fail(value, "unknown kind '" + value.text + "'");
            return true;
        }
        if (k == "layer") {
            if (!number(value, 0, 2, n)) return false;
            e.layer = n;
            return true;
        }
        if (k == "hero") return spawner(key, e, code::kHero);
        if (k == "enemy") return number(value, 1, kEnemyCodeMax, n) && spawner(key, e, n);
        // Box 0 becomes 500 and box 499 becomes 999, which stays below the hero's 1001.
        if (k == "box") return number(value, 0, kBoxCodeMax, n) && spawner(key, e, code::kBox + n);
        if (k == "facing") {
            if (value.text != "left" && value.text != "right")
                return fail(value, "facing is 'left' or 'right', got '" + value.text + "'");
            // Kept in the reader until checkEntry, which stores the direction in e.item. Written
            // there now, it would make the item keys believe an item was already placed.
            m_facingRight = value.text == "right";
            return true;
        }
        if (k == "param") return number(value, 0, kParamMax, e.motion);
        if (k == "motion") {
            if (!number(value, 0, kParamMax - 1, n)) return false;
            // Stored one higher so that motion 0, stored as 1, differs from the default 0. The
            // limit is one lower to match: 999 becomes 1000.
            e.motion = n + 1;
            return true;
        }
        if (k == "item") {
            if (e.item != 0) return fail(key, "an entry places one item");
            // Names are tried before numbers, and the effect items can be reached by name alone:
            // "item clock" stores 501, while "item 501" is above kItemCodeMax and is refused.
            const int named = lookup(kItems, std::size(kItems), value.text);
            if (named > 0) e.item = named;
            else if (!number(value, 1, kItemCodeMax, e.item)) return false;
            return true;
        }
        if (k == "boxobj") {
            if (e.item != 0) return fail(key, "an entry places one item");
            if (!number(value, 1, kBoxObjectMax, n)) return false;
            // boxobj 5 gives 1005, clear of the plain items up to 499 and the effect items from
            // 501.
            e.item = code::kBoxObject + n;
            return true;
        }
        return fail(key, "unknown key '" + k + "'");
    }

    const std::string& m_file;
    int m_line;
    const TileSheet* m_sheet;
    Diagnostics& m_diags;
    bool m_facingRight = false;
};

// What an entry's contents allow; false with a diagnostic otherwise.
bool checkEntry(const std::string& file, LegendEntry& e, bool facingRight, Diagnostics& diags) {
    auto fail = [&](const std::string& message) {
        diags.error(file, e.line, 1, std::string("symbol '") + e.symbol + "': " + message);
        return false;
    };
    if (e.object != 0 && e.item != 0) return fail("a cell is either a spawner or an item");
    if (e.object == 0 && facingRight) return fail("'facing' is for spawners");
    // A right-facing spawner carries 1 in its item field. This has to follow the spawner-or-item
    // check above, which would otherwise refuse it as both.
    if (e.object != 0 && facingRight) e.item = 1;
    const bool placed = e.object != 0 || e.item != 0;
    if (placed && e.tile >= 0) return fail("spawners and items draw no tile; put the tile on another layer");
    // Without a layer key, "e enemy 1" goes to layer 1 and "G tile grass_top kind solid" to layer
    // 0. From here on the layer is 0, 1 or 2, and BuildMap relies on that when it uses it as an
    // array index.
    if (e.layer == LegendEntry::ID_NONE) e.layer = placed || kind::IsHidden(e.kind) ? 1 : 0;
    if (e.layer == 0) {
        if (placed) return fail("spawners and items go on layer 1 or 2");
        if (kind::IsRecorded(e.kind)) return fail("checkpoints and the marker go on layer 1 or 2");
        if (e.tile < 0) return fail("a ground cell needs a tile");
        return true;
    }
    // Hidden kinds pass without a tile because IsDrawn leaves them out on these layers; a visible
    // cell needs both a tile and a kind other than empty.
    if (!placed && !kind::IsHidden(e.kind)) {
        if (e.kind == kind::kEmpty) return fail("kind empty makes nothing on layers 1 and 2; use passable");
        if (e.tile < 0) return fail("a visible cell needs a tile");
    }
    return true;
}

}  // namespace

namespace kind {

// 13 to 16 are enemy_wall, goal, pit and marker; 20 to 29 are the checkpoint pairs. The kinds in
// between, such as ice, are visible.
bool IsHidden(int k) {
    return (k >= 13 && k <= 16) || (k >= kCheckpointTrigger0 && k <= kLast);
}

// Positions have an odd offset from 20 and triggers an even one: 23 has offset 3 and counts, 22
// has offset 2 and does not.
bool IsRecorded(int k) {
    return k == kMarker || (k > kCheckpointTrigger0 && k <= kLast && (k - kCheckpointTrigger0) % 2 == 1);
}

int Parse(const std::string& word) {
    const int named = lookup(kKinds, std::size(kKinds), word);
    if (named >= 0) return named;
    // checkpointN (the recorded position) and checkpoint_triggerN (the line the hero crosses).
    for (int n = 0; n < kCheckpointCount; ++n) {
        // checkpoint2 gives 20 + 4 + 1 = 25 and checkpoint_trigger2 gives 24. checkpoint5 matches
        // no name, is not a number either, and ends as -1.
        if (word == "checkpoint" + std::to_string(n)) return kCheckpointTrigger0 + 2 * n + 1;
        if (word == "checkpoint_trigger" + std::to_string(n)) return kCheckpointTrigger0 + 2 * n;
    }
    int value = 0;
    return parseInt(word, value) && value >= 0 && value <= kLast ? value : -1;
}

}  // namespace kind

// When two tiles share a name, the first one is found.
int TileSheet::Index(const std::string& tile) const {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] == tile) return static_cast<int>(i);
    return -1;
}

// On layer 0 a hidden kind that has a tile is still drawn; on layers 1 and 2 it is not. BuildMap
// chooses the block's number by this answer.
bool LegendEntry::IsDrawn() const {
    return object == 0 && item == 0 && tile >= 0 && (layer == 0 || !kind::IsHidden(kind));
}

bool LoadTileSheet(const std::string& path, TileSheet& out, Diagnostics& diags) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diags.error(path, 0, 0, "cannot read the tile sheet");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last two arguments switch exceptions off and allow comments in the JSON. Broken text
    // then comes back as a discarded value, which the next line tests first.
    const nlohmann::json sheet = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (sheet.is_discarded() || !sheet.is_object() || !sheet.contains("tiles") || !sheet["tiles"].is_array()) {
        diags.error(path, 0, 0, "not a tile sheet: it needs a \"tiles\" list");
        return false;
    }
    out.name = sheet.value("file", std::string());
    out.tiles.clear();
    // A tile without a name still takes its place, as an empty string. Skipping it would shift the
    // index of the tiles after it away from their sheet cells.
    for (const auto& tile : sheet["tiles"]) out.tiles.push_back(tile.value("name", std::string()));
    return true;
}

bool ParseLegend(const std::string& file, const std::string& text, const SheetLookup& sheets, Legend& out,
                 Diagnostics& diags) {
    // The result is reset first and filled as lines pass, so after a failure it holds just the
    // entries that were accepted.
    out = Legend();
    out.file = file;
    const TileSheet* sheet = nullptr;
    bool ok = true;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<Word> words = splitWords(line);
        if (words.empty()) continue;
        if (words[0].text == "sheet") {
            if (words.size() != 2) {
                diags.error(file, number, words[0].column, "expected 'sheet NAME'");
                ok = false;
                continue;
            }
            // Set before the lookup, so that an unknown sheet is reported here and does not also
            // trigger the complaint about a missing sheet line at the end.
            out.sheetName = words[1].text;
            out.sheetLine = number;
            sheet = sheets(out.sheetName);
            if (!sheet) {
                diags.error(file, number, words[1].column, "no tile sheet named '" + out.sheetName + "'");
                ok = false;
            }
            continue;
        }
        // The size is in bytes, so a character that UTF-8 writes in several bytes is refused. The
        // grids are read byte by byte as well.
        if (words[0].text.size() != 1) {
            diags.error(file, number, words[0].column,
                        "expected a one-character symbol or 'sheet', got '" + words[0].text + "'");
            ok = false;
            continue;
        }
        LegendEntry e;
        e.symbol = words[0].text[0];
        e.line = number;
        if (e.symbol == '.') {
            diags.error(file, number, words[0].column, "'.' is the empty cell and cannot be defined");
            ok = false;
            continue;
        }
        if (auto it = out.entries.find(e.symbol); it != out.entries.end()) {
            diags.error(file, number, words[0].column,
                        std::string("symbol '") + e.symbol + "' is already defined on line " +
                            std::to_string(it->second.line));
            ok = false;
            continue;
        }
        if (words.size() == 1) {
            diags.error(file, number, words[0].column, std::string("symbol '") + e.symbol + "' places nothing");
            ok = false;
            continue;
        }
        EntryReader reader(file, number, sheet, diags);
        // The rules on contents are checked only for an entry that was read without error;
        // half-read fields would cause misleading follow-up messages.
        if (!reader.Read(words, e) || !checkEntry(file, e, reader.FacingRight(), diags)) {
            ok = false;
            continue;
        }
        out.entries[e.symbol] = e;
    }
    if (out.sheetName.empty()) {
        diags.error(file, 0, 0, "the legend names no tile sheet ('sheet NAME')");
        ok = false;
    }
    return ok;
}

}  // namespace stagec
