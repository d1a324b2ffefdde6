/*
 * Turns the command line into a HostFlags, reads the input script it names and finds the packaged
 * data. ParseHostFlags walks argv once, storing values as they come, and checks flags that depend
 * on one another only after the loop, so their order does not matter. Numbers share one strict
 * parser, and the developer-start flags share a table that holds their ranges. LoadScript uses the
 * script path that parsing left in the same HostFlags, so it has to run second. A failure is
 * reported as false plus a message, and the HostFlags may then be partly filled.
 */
#include "desktop/HostFlags.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "net/CXNetSettings.h"

namespace {

// Accepts the text only if from_chars consumes all of it: "12" gives 12, while "12x" stops at the
// x and fails, though `out` already holds 12 by then. Leading spaces and a plus sign are refused,
// and so is a number too large for T. A minus sign is accepted only when T is signed, so the
// caller's variable type decides whether "-5" gets through.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "WxH" with both sides in [1, kMaxFrameSide].
bool parseSize(const std::string& text, int& width, int& height) {
    constexpr int kMaxFrameSide = 8192;
    // Splits at the first lowercase x. "640x360" gives 640 and 360; "640x360x2" leaves "360x2" for
    // the height, which parseNumber refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!parseNumber(text.substr(0, x), width) || !parseNumber(text.substr(x + 1), height)) return false;
    return width >= 1 && height >= 1 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

// Reads FRAME:FILE, split at the first colon, so the file name may hold colons itself:
// "30:a:b.png" is frame 30 and file "a:b.png". The file's extension is not checked.
bool parseScreenshot(const std::string& text, pf::Screenshot& out) {
    const size_t colon = text.find(':');
    // Refuses "30:", which names no file. A missing frame, as in ":a.png", passes here and fails
    // in parseNumber below.
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return parseNumber(text.substr(0, colon), out.frame);
}

// The developer-start flags: which value each sets and how many values it has.
struct StartFlag {
    const char* name;
    // A pointer to member, so the parser can store the value of whichever flag matched with a
    // single assignment.
    int XBattleStart::*field;
    // The accepted values run from 0 to count - 1.
    int count;
};
// The stage limit is a highest id, which is itself accepted, hence the + 1; the hero and pet
// limits are already counts.
constexpr StartFlag kStartFlags[] = {
    {"--battle", &XBattleStart::m_iStage, CXDeveloperStart::ID_STAGE_MAX + 1},
    {"--hero", &XBattleStart::m_iHero, CXDeveloperStart::ID_HERO_COUNT},
    {"--pet", &XBattleStart::m_iPet, CXDeveloperStart::ID_PET_COUNT},
};

// Null for a flag outside the table, which lets the parser's if chain go on to its next branch.
// The result points into the constant table, so it stays valid.
const StartFlag* findStartFlag(const std::string& flag) {
    for (const StartFlag& f : kStartFlags)
        if (flag == f.name) return &f;
    return nullptr;
}

}  // namespace

// One literal joined from adjacent strings. The ranges in it are typed by hand, so a changed limit
// in the parser or in the start table has to be changed here too. A doubled backslash prints as
// one.
const char* HostUsage() {
    return "usage: rumbolax [flags]\n"
           "  --headless             run without a window (offscreen GL), frames as fast as possible\n"
           "  --frames N             stop after N frames\n"
           "  --script FILE          scripted input, one event a line:\n"
           "                           FRAME began|moved|ended|cancelled X Y [TOUCH_ID]\n"
           "                           FRAME back|background|foreground [X Y]\n"
           "                           FRAME keydown|keyup NAME   (a key held as on the desktop: left right a d\n"
           "                             space up w z x escape p pad_left pad_right pad_a pad_x pad_start\n"
           "                             stick_left stick_right)\n"
           "                           FRAME text STRING | compose [STRING]   (typed into the edit box: the rest\n"
           "                             of the line after one space; \\# \\n \\r \\\\ write '#', a line feed,\n"
           "                             a carriage return and a backslash)\n"
           "                           FRAME backspace|return\n"
           "                         (design coordinates 1280 x 720, y down; '#' starts a comment)\n"
           "                         in a window the events go through SDL's event queue (touches as the mouse)\n"
           "  --screenshot FRAME:FILE.png   save the frame as PNG after it is drawn (repeatable)\n"
           "  --status FILE          write a JSON status of the game when the run ends\n"
           "  --trace FILE           write one JSON line of the game per frame (view; in a battle the hero,\n"
           "                         the stage flow, score, combo and object counts)\n"
           "  --data DIR             packaged data folder\n"
           "  --save-dir DIR         writable folder for the save files\n"
           "  --seed N               fixed salt for the random generator\n"
           "  --clock UNIX           start the clock at this Unix time; it advances 1/30 s a frame\n"
           "  --record FILE          write every touch, key and focus event of the run with its frame, as a\n"
           "                         script that --script replays (same --seed and --clock: the same trace)\n"
           "  --size WxH             frame size in pixels (headless framebuffer or first window size; default\n"
           "                         1280x720); the game plays the same at any size, a small one is cheaper\n"
           "  --bot                  the bot plays every battle through the keys and touches a player uses;\n"
           "                         the run ends shortly after the first stage is cleared or lost, and a\n"
           "                         summary line (and \"bot\" in the status) tells how it went\n"
           "  --bot-sheet FILE.png   with --bot: a contact sheet of frames along the run\n"
           "  --bot-endless          with --bot: the run goes on after each stage, until --frames ends it\n"
           "  --decode-threads N     threads that decode images while a screen loads (0, the default: one a\n"
           "                         hardware thread, at most 8); the game plays the same with any number\n"
           "  --complete-purchases   every gem purchase the game requests is sold at once (no store on the desktop)\n"
           "  --battle STAGE         after start-up go straight to the battle on that stage (0-25, 0 is the first)\n"
           "                         with the saved hero and pet\n"
           "  --hero N, --pet N      with --battle: play hero N (0-3) and pet N (0-13) in this run; nothing is saved\n"
           "  --server URL           the game server's base address (http:// only to this machine, or https://);\n"
           "                         overrides the packaged net_settings.json\n"
           "  --ca-file FILE         PEM certificates that verify the https game server (a private CA)\n"
           "  --online               the title's start button enters the online mode instead of single-player\n"
           "  --help                 this text\n";
}

// Stops at the first bad flag. A repeated flag replaces its earlier value, except --screenshot,
// which adds another entry. --help does not end the loop, so a bad flag after it still makes the
// parse fail.
bool ParseHostFlags(int argc, const char* const* argv, HostFlags& flags, std::string& error) {
    // Collected apart from `flags`, because --hero or --pet may come before --battle; it is copied
    // over at the end only if a stage was given.
    XBattleStart battle;
    bool battleGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i lands on the
        // following flag: with "--frames" at 2 and "60" at 3, the loop goes on at 4. The argument
        // is taken whatever it looks like, even when it starts with "--".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A flag's numeric value; `what` names it in the message.
        auto number = [&](auto& out, const char* what) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, out)) {
                error = flag + " needs " + what + ", got '" + text + "'";
                return false;
            }
            return true;
        };
        // Holds a value that is checked or converted before it is stored; plain paths go straight
        // into their field.
        std::string v;
        if (flag == "--help" || flag == "-h") {
            flags.help = true;
        } else if (flag == "--headless") {
            flags.headless = true;
        } else if (flag == "--complete-purchases") {
            flags.completePurchases = true;
        } else if (flag == "--online") {
            flags.online = true;
        } else if (flag == "--server") {
            if (!value(v)) return false;
            // An empty result means the address was refused. `v` still has the text as typed, for
            // the message.
            flags.server = CXNetSettings::NormalizeBase(v, "--server");
            if (flags.server->empty()) {
                error = "--server needs an http:// or https:// address, got '" + v + "'";
                return false;
            }
        } else if (flag == "--ca-file") {
            if (!value(flags.caFile)) return false;
            // Opened only to see that it can be read; the temporary stream closes at once. The
            // path itself is what gets kept, and a bad one stops the program before the game
            // starts.
            if (!std::ifstream(flags.caFile)) {
                error = "cannot read CA file '" + flags.caFile + "'";
                return false;
            }
        } else if (flag == "--frames") {
            // Being unsigned, it makes the parser refuse "-5"; 0 is accepted.
            unsigned n = 0;
            if (!number(n, "a frame count")) return false;
            flags.run.maxFrames = n;
        } else if (flag == "--script") {
            if (!value(flags.scriptFile)) return false;
        } else if (flag == "--screenshot") {
            pf::Screenshot shot;
            if (!value(v)) return false;
            if (!parseScreenshot(v, shot)) {
                error = "--screenshot needs FRAME:FILE.png, got '" + v + "'";
                return false;
            }
            flags.run.screenshots.push_back(shot);
        } else if (flag == "--status") {
            if (!value(flags.statusFile)) return false;
        } else if (flag == "--trace") {
            if (!value(flags.traceFile)) return false;
        } else if (flag == "--record") {
            if (!value(flags.recordFile)) return false;
        } else if (flag == "--bot") {
            flags.bot = true;
        } else if (flag == "--bot-sheet") {
            if (!value(flags.botSheet)) return false;
        } else if (flag == "--bot-endless") {
            flags.botEndless = true;
        } else if (flag == "--decode-threads") {
            constexpr unsigned kMaxDecodeThreads = 64;
            if (!number(flags.run.decodeThreads, "a number from 0 to 64")) return false;
            // Text that is no number has already failed above. This catches a number that parses
            // but is too large, such as 65.
            if (flags.run.decodeThreads > kMaxDecodeThreads) {
                error = "--decode-threads needs a number from 0 to 64, got " + std::to_string(flags.run.decodeThreads);
                return false;
            }
        } else if (flag == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, flags.run.frameWidth, flags.run.frameHeight)) {
                error = "--size needs WIDTHxHEIGHT (1 to 8192 each), got '" + v + "'";
                return false;
            }
        } else if (flag == "--data") {
            if (!value(flags.run.dataDir)) return false;
        } else if (flag == "--save-dir") {
            if (!value(flags.run.saveDir)) return false;
        } else if (flag == "--seed") {
            if (!number(flags.run.seedSalt, "a number")) return false;
        } else if (const StartFlag* start = findStartFlag(flag)) {
            int n = 0;
            if (!number(n, "a number")) return false;
            // n is signed, so "-1" parses and has to be refused here. With a count of 4, "--hero
            // 4" reports the range 0-3.
            if (n < 0 || n >= start->count) {
                error = flag + " " + std::to_string(n) + " is out of range 0-" + std::to_string(start->count - 1);
                return false;
            }
            battle.*(start->field) = n;
            // Only the stage flag asks for a battle; a hero or pet alone is refused after the
            // loop.
            if (start->field == &XBattleStart::m_iStage) battleGiven = true;
        } else if (flag == "--clock") {
            std::int64_t t = 0;
            if (!number(t, "a Unix time")) return false;
            // The signed type lets a negative time parse, so it is refused here; 0 is a valid
            // start.
            if (t < 0) {
                error = flag + " needs a Unix time, got '" + std::to_string(t) + "'";
                return false;
            }
            flags.run.clock = t;
        } else {
            error = "unknown flag '" + flag + "'";
            return false;
        }
    }
    // Checked after the loop so that "--hero 2 --battle 5" works as well as the reverse order. A
    // field that differs from ID_KEEP is the sign that its flag was given.
    if (!battleGiven && (battle.m_iHero != XBattleStart::ID_KEEP || battle.m_iPet != XBattleStart::ID_KEEP)) {
        error = "--hero and --pet need --battle";
        return false;
    }
    if (!flags.botSheet.empty() && !flags.bot) {
        error = "--bot-sheet needs --bot";
        return false;
    }
    if (flags.botEndless && !flags.bot) {
        error = "--bot-endless needs --bot";
        return false;
    }
    // Without --battle the optional stays empty, and HostApp then does the normal launch only.
    if (battleGiven) flags.battle = battle;
    return true;
}

bool LoadScript(HostFlags& flags, std::string& error) {
    // Having no script is a success, so the caller can call this unconditionally.
    if (flags.scriptFile.empty()) return true;
    std::ifstream in(flags.scriptFile, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + flags.scriptFile + "'";
        return false;
    }
    // The parser wants the whole text at once. An empty file inserts nothing, and str() then gives
    // an empty script text.
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    if (!pf::parseScript(text.str(), flags.run.script, parseError)) {
        error = flags.scriptFile + ": " + parseError;
        return false;
    }
    return true;
}

// Tries the places in order, first match wins. For /opt/game/bin/rumbolax these are
// /opt/game/bin/data, then /opt/game/share/rumbolax, then the two folders fixed at build time.
std::string FindDataDir() {
    namespace fs = std::filesystem;
    // The error_code overloads report a failure here instead of throwing, so a missing path just
    // leads to the next candidate.
    std::error_code ec;
    // On Linux this link names the running binary, so the search does not depend on the current
    // folder. Where it cannot be read, only the build-time folders remain.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "data", dir.parent_path() / "share" / "rumbolax"})
            if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    if (fs::is_directory(RUMBOLAX_INSTALL_DATA_DIR, ec)) return RUMBOLAX_INSTALL_DATA_DIR;
    // The last resort is returned without checking that it exists.
    return RUMBOLAX_BUILD_DATA_DIR;
}
