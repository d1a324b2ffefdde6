#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace server {

class FaultSwitch;
class ServerClock;
class UserStore;

// The paths the game fetches: its scripts and its data files.
constexpr const char* kScriptFolder = "/torvel/gameserver/rumbolax/";
constexpr const char* kFileFolder = "/torvel/ad/rumbolax/";
constexpr int kMaxRankingRows = 500;

struct RouteContext {
    UserStore& store;
    ServerClock& clock;
    FaultSwitch& faults;
    std::string filesDir;  // empty: no data files
};

// Registers the eight scripts and the data-file folder. The context must
// outlive the server.
void AddGameRoutes(httplib::Server& http, const RouteContext& context);

}  // namespace server
