// The input script of the headless and desktop runs, read from a file the
// way the desktop host reads --script: every event parsed is written back
// as a line that parses to the same event, and a failure names its line.
// The input's bytes as typed text (any '#', line end or backslash among
// them) are written as a line that reads back as typed.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "desktop/HostFlags.h"
#include "fuzz_support.h"
#include "platform/Backend.h"

namespace {

bool Touch(pf::ScriptEvent::Kind kind) {
    using K = pf::ScriptEvent::Kind;
    return kind == K::Began || kind == K::Moved || kind == K::Ended || kind == K::Cancelled;
}

bool Same(const pf::ScriptEvent& a, const pf::ScriptEvent& b) {
    using K = pf::ScriptEvent::Kind;
    if (a.frame != b.frame || a.kind != b.kind) return false;
    if (Touch(a.kind)) return a.x == b.x && a.y == b.y && a.touchId == b.touchId;
    if (a.kind == K::KeyDown || a.kind == K::KeyUp) return a.key == b.key;
    if (a.kind == K::Text || a.kind == K::Compose) return a.text == b.text;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::ScratchFolder() + "script.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    pf::ScriptEvent typed;
    typed.kind = pf::ScriptEvent::Compose;  // the kind whose text may be empty
    typed.text.assign(reinterpret_cast<const char*>(data), size);
    std::vector<pf::ScriptEvent> back;
    std::string backError;
    FUZZ_CHECK(pf::parseScript(pf::formatScriptEvent(typed) + "\n", back, backError));
    FUZZ_CHECK(back.size() == 1 && Same(back[0], typed));

    HostFlags flags;
    flags.scriptFile = path;
    std::string error;
    const bool read = LoadScript(flags, error);
    if (!read) {
        FUZZ_CHECK(error.find("script line ") != std::string::npos);
        FUZZ_CHECK(flags.run.script.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    for (const pf::ScriptEvent& event : flags.run.script) {
        const std::string line = pf::formatScriptEvent(event);
        std::vector<pf::ScriptEvent> again;
        std::string why;
        FUZZ_CHECK(pf::parseScript(line + "\n", again, why));
        FUZZ_CHECK(again.size() == 1 && Same(again[0], event));
    }
    return 0;
}
