#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "server/Faults.h"
#include "server/Options.h"
#include "server/Routes.h"
#include "server/ServerClock.h"
#include "server/UserStore.h"

namespace httplib {
class Server;
}

namespace server {

// The whole server: storage, clock, fault switch and the HTTP routes, with
// one log line per answered request.
class GameServer {
public:
    explicit GameServer(const Options& options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the database and binds the address; false (with a log line) on
    // failure. Port() then names the bound port.
    bool Start();
    int Port() const { return m_port; }
    // Serves until Stop(); call after a successful Start().
    void Run();
    // Safe from another thread, also before Run() has begun serving.
    void Stop();
    bool IsRunning() const;

    UserStore& Store() { return m_store; }
    ServerClock& Clock() { return m_clock; }
    FaultSwitch& Faults() { return m_faults; }

private:
    Options m_options;
    UserStore m_store;
    ServerClock m_clock;
    FaultSwitch m_faults;
    RouteContext m_context;
    std::unique_ptr<httplib::Server> m_http;
    int m_port = -1;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
};

// 127.0.0.0/8 and ::1, also written as IPv4-mapped IPv6.
bool IsLoopback(const std::string& address);

}  // namespace server
