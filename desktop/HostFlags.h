#pragma once

#include <optional>
#include <string>

#include "desktop/CXDeveloperStart.h"
#include "platform/Backend.h"

// The desktop executable's flags. They configure the host (window or
// headless run, scripted input, screenshots, folders); only the developer
// start reaches into the game, and it saves nothing.
struct HostFlags {
    bool help = false;
    bool headless = false;
    bool completePurchases = false;  // the desktop store sells every request at once
    std::string scriptFile;
    std::string statusFile;
    std::string traceFile;  // one JSON line of the game per drawn frame
    std::string recordFile;  // every input event of the run, as a script
    bool bot = false;        // the bot plays the battle
    std::string botSheet;    // contact sheet PNG of the bot's run
    bool botEndless = false; // the bot's run goes on after a settled stage
    std::optional<XBattleStart> battle;  // --battle, with --hero and --pet
    std::optional<std::string> server;   // --server: the game server's base address, ending with "/"
    std::string caFile;                  // --ca-file: PEM bundle that verifies https servers
    bool online = false;                 // --online: the title's start enters the online mode
    pf::RunOptions run;
};

// Parses argv; on a bad flag returns false with a message.
bool ParseHostFlags(int argc, const char* const* argv, HostFlags& flags, std::string& error);
// Reads and parses the script file into flags.run.script.
bool LoadScript(HostFlags& flags, std::string& error);
const char* HostUsage();
// The packaged-data folder: the build's data folder next to the executable,
// else the installed one.
std::string FindDataDir();
