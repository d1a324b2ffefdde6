/*
 * Runs the desktop game from flags to exit code. It reads flags and script, hangs hooks on
 * flags.run for services, input and per-frame output, and then makes one call that plays the whole
 * game. The hooks capture main's locals by reference, so those have to outlive that call.
 * Afterwards the output files are finished and checked. main itself returns 2 when it gives up
 * before the run and 1 when only an output failed; a non-zero code from the run takes precedence
 * over that 1.
 */
#include <cstdio>
#include <fstream>
#include <memory>

#include "desktop/CXBotHost.h"
#include "desktop/CXGameStatus.h"
#include "platform/Backend.h"
#include "desktop/DesktopHost.h"
#include "desktop/HostApp.h"
#include "desktop/HostFlags.h"
#include "desktop/CXKeyControls.h"
#include "net/CXNetSettings.h"
#include "platform/services/CurlHttp.h"

int main(int argc, char** argv) {
    HostFlags flags;
    std::string error;
    // The script is loaded only once the flags have parsed, since its path comes from them.
    if (!ParseHostFlags(argc, argv, flags, error) || !LoadScript(flags, error)) {
        std::fprintf(stderr, "rumbolax: %s\n%s", error.c_str(), HostUsage());
        return 2;
    }
    if (flags.help) {
        std::fputs(HostUsage(), stdout);
        return 0;
    }
    if (flags.run.dataDir.empty()) flags.run.dataDir = FindDataDir();
    CXNetSettings::SetServerOverride(flags.server);
    CXNetSettings::SetOnlineStart(flags.online);
    flags.run.configure = [&flags](pf::Services& services) {
        InstallDesktopHost(services, flags.completePurchases);
        // The HTTP client is replaced only when a CA file was given; otherwise the one in the
        // services stays.
        if (!flags.caFile.empty()) services.http = std::make_unique<pf::CurlHttp>(pf::CurlHttp::Options{flags.caFile});
    };
    flags.run.keyTouches = BattleKeyTouches;

    // Opened before the run, so a path that cannot be written ends the program at once and not
    // after a long game.
    std::ofstream trace;
    if (!flags.traceFile.empty()) {
        trace.open(flags.traceFile, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::fprintf(stderr, "rumbolax: cannot write trace '%s'\n", flags.traceFile.c_str());
            return 2;
        }
    }
    std::ofstream record;
    if (!flags.recordFile.empty()) {
        record.open(flags.recordFile, std::ios::binary | std::ios::trunc);
        if (!record) {
            std::fprintf(stderr, "rumbolax: cannot write record '%s'\n", flags.recordFile.c_str());
            return 2;
        }
        // The script format treats '#' as the start of a comment, so this line does not disturb a
        // replay.
        record << "# recorded input: replay with --script and the same --seed and --clock\n";
        flags.run.recordInput = [&record](const pf::ScriptEvent& event) {
            record << pf::formatScriptEvent(event) << '\n';
        };
    }
    std::unique_ptr<CXBotHost> bot;
    if (flags.bot) {
        bot = std::make_unique<CXBotHost>(flags.botSheet, flags.run.maxFrames, flags.botEndless);
        flags.run.liveInput = [&bot](unsigned frame) { return bot->Input(frame); };
    }

    // The status is taken after every frame, so the last one drawn is kept
    // even though the game is torn down when the run ends.
    nlohmann::json status;
    flags.run.afterFrame = [&](unsigned frame) {
        if (trace.is_open()) trace << CollectGameTrace(frame).dump() << '\n';
        // Has to come before bot->Status() below, so that the status includes this frame.
        if (bot) bot->AfterFrame(frame);
        if (!flags.statusFile.empty()) {
            status = CollectGameStatus();
            // Turns a frame number into a count: after frame 59 it says 60.
            status["frames"] = frame + 1;
            if (bot) status["bot"] = bot->Status();
        }
    };

    HostApp app(flags.battle);
    int code = flags.headless ? pf::runHeadless(app, flags.run) : pf::runDesktop(app, flags.run);

    if (bot) {
        for (const std::string& line : bot->Summary()) std::printf("%s\n", line.c_str());
        if (!bot->WriteSheet()) code = code ? code : 1;
    }
    if (record.is_open()) {
        // Closing writes out what is still buffered, so a full disk may show only now; the stream
        // is tested after it for that reason.
        record.close();
        if (!record) {
            std::fprintf(stderr, "rumbolax: cannot write record '%s'\n", flags.recordFile.c_str());
            code = code ? code : 1;
        }
    }
    if (trace.is_open()) {
        trace.close();
        if (!trace) {
            std::fprintf(stderr, "rumbolax: cannot write trace '%s'\n", flags.traceFile.c_str());
            code = code ? code : 1;
        }
    }
    if (!flags.statusFile.empty()) {
        // Still null if no frame was finished; the file then gets these fixed values.
        if (status.is_null()) status = {{"view", 0}, {"state", -1}, {"tick", 0}, {"frames", 0}};
        std::ofstream out(flags.statusFile, std::ios::binary | std::ios::trunc);
        out << status.dump(2) << '\n';
        if (!out) {
            std::fprintf(stderr, "rumbolax: cannot write status '%s'\n", flags.statusFile.c_str());
            return code ? code : 1;
        }
    }
    return code;
}
