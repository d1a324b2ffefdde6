#include <cmath>
#include <cstddef>
#include <cstdio>
#include <sstream>

#include "platform/Backend.h"

namespace pf {

namespace {

// What follows the event's name.
// X Y [TOUCH_ID]; nothing or an unused X Y; a key name; the rest of the line
// (Text needs one); nothing at all.
enum class Args { Touch, None, Key, Text, OptionalText, Nothing };

struct KindName {
    const char* name;
    ScriptEvent::Kind kind;
    Args args;
};

constexpr KindName kKinds[] = {
    {"began", ScriptEvent::Began, Args::Touch},       {"moved", ScriptEvent::Moved, Args::Touch},
    {"ended", ScriptEvent::Ended, Args::Touch},       {"cancelled", ScriptEvent::Cancelled, Args::Touch},
    {"back", ScriptEvent::Back, Args::None},          {"background", ScriptEvent::Background, Args::None},
    {"foreground", ScriptEvent::Foreground, Args::None}, {"keydown", ScriptEvent::KeyDown, Args::Key},
    {"keyup", ScriptEvent::KeyUp, Args::Key},         {"text", ScriptEvent::Text, Args::Text},
    {"compose", ScriptEvent::Compose, Args::OptionalText}, {"backspace", ScriptEvent::Backspace, Args::Nothing},
    {"return", ScriptEvent::Return, Args::Nothing},
};

// A text field is the rest of its line, so what would end the line or
// start a comment is written escaped: \# \n \r \\ stand for '#', a line
// feed, a carriage return and the backslash itself.
struct Escape {
    char letter, typed;
};
constexpr Escape kEscapes[] = {{'#', '#'}, {'n', '\n'}, {'r', '\r'}, {'\\', '\\'}};

std::string escapeText(const std::string& typed) {
    std::string out;
    for (const char c : typed) {
        const Escape* found = nullptr;
        for (const Escape& e : kEscapes)
            if (e.typed == c) found = &e;
        if (found) {
            out += '\\';
            out += found->letter;
        } else {
            out += c;
        }
    }
    return out;
}

// False with `why` set on a backslash that starts no escape.
bool unescapeText(const std::string& written, std::string& typed, std::string& why) {
    typed.clear();
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\\') {
            typed += written[i];
            continue;
        }
        if (++i == written.size()) {
            why = "the text ends in a lone '\\' (a backslash is written '\\\\')";
            return false;
        }
        const Escape* found = nullptr;
        for (const Escape& e : kEscapes)
            if (e.letter == written[i]) found = &e;
        if (!found) {
            why = std::string("unknown escape '\\") + written[i] + "' in the text (known: \\# \\n \\r \\\\)";
            return false;
        }
        typed += found->typed;
    }
    return true;
}

// Where the comment starts: the first '#' not escaped, or npos.
size_t commentStart(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') ++i;
        else if (line[i] == '#') return i;
    }
    return std::string::npos;
}

// One line without its comment; false with `why` set when it is malformed.
bool parseLine(const std::string& line, ScriptEvent& event, std::string& why) {
    std::istringstream in(line);
    std::string frame, kind;
    in >> frame >> kind;
    if (frame.empty() || frame.find_first_not_of("0123456789") != std::string::npos || frame.size() > 9) {
        why = "expected a frame number, got '" + frame + "'";
        return false;
    }
    event = ScriptEvent{};
    event.frame = static_cast<unsigned>(std::stoul(frame));
    const KindName* found = nullptr;
    for (const KindName& k : kKinds)
        if (kind == k.name) found = &k;
    if (!found) {
        why = kind.empty() ? "missing event after the frame number" : "unknown event '" + kind + "'";
        return false;
    }
    event.kind = found->kind;
    if (found->args == Args::Text || found->args == Args::OptionalText) {
        // One space separates the name from the text; the rest is the text as typed.
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        while (!rest.empty() && rest.back() == '\r') rest.pop_back();
        if (rest.empty() && found->args == Args::Text) {
            why = "'text' needs the text typed";
            return false;
        }
        return unescapeText(rest, event.text, why);
    }
    if (found->args == Args::Key) {
        std::string name;
        in >> name;
        const std::optional<HostKey> key = hostKeyByName(name);
        if (!key) {
            why = name.empty() ? std::string("'") + found->name + "' needs a key name" : "unknown key '" + name + "'";
            return false;
        }
        event.key = *key;
    } else if (found->args == Args::Touch) {
        if (!(in >> event.x >> event.y) || !std::isfinite(event.x) || !std::isfinite(event.y)) {
            why = std::string("'") + found->name + "' needs X and Y";
            return false;
        }
        if (!(in >> std::ws).eof() && !(in >> event.touchId)) {
            why = "bad touch id";
            return false;
        }
    } else if (found->args == Args::Nothing) {
    } else if (!(in >> std::ws).eof() && !(in >> event.x >> event.y)) {
        // Keys and life events may carry a position like touches; it is unused.
        why = std::string("'") + found->name + "' takes no arguments or X Y";
        return false;
    }
    std::string extra;
    if (in >> extra) {
        why = "unexpected '" + extra + "'";
        return false;
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    error.clear();
    std::istringstream lines(text);
    std::string line;
    for (unsigned number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, commentStart(line));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent event;
        std::string why;
        if (!parseLine(line, event, why)) {
            error = "script line " + std::to_string(number) + ": " + why;
            out.clear();
            return false;
        }
        out.push_back(event);
    }
    return true;
}

std::string formatScriptEvent(const ScriptEvent& event) {
    const KindName* found = nullptr;
    for (const KindName& k : kKinds)
        if (k.kind == event.kind) found = &k;
    if (!found) return {};  // every kind has a name; nothing else is written
    std::string line = std::to_string(event.frame) + ' ' + found->name;
    if (found->args == Args::Key) {
        line += ' ';
        line += hostKeyName(event.key);
    } else if (found->args == Args::Touch) {
        // Nine significant digits give back the same float.
        char text[64];
        std::snprintf(text, sizeof text, " %.9g %.9g %d", event.x, event.y, event.touchId);
        line += text;
    } else if ((found->args == Args::Text || found->args == Args::OptionalText) && !event.text.empty()) {
        // The text is the rest of the line after one space, spaces kept.
        line += ' ';
        line += escapeText(event.text);
    }
    return line;
}

}  // namespace pf
