#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Faults.h"

namespace server {

// How the server was started (the command-line flags).
struct Options {
    std::string bind = "127.0.0.1";
    int port = 8480;  // the packaged server address of the game; 0: any free port
    std::string db = "rumbolax-server.db";
    std::string files;         // folder of the data files; empty: none
    std::int64_t clock = 0;    // a fixed Unix time; 0: the system clock
    bool admin = false;        // the loopback-only /admin/ paths
    std::string cert, key;     // both set: TLS
    Fault fault;
    bool help = false;
};

// nullopt (with one line in `error`) for an unknown flag, a missing or
// malformed value, or only one of --cert and --key.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* HelpText();

}  // namespace server
