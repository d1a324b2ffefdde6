/*
 * Registers two GET routes that change the server's clock and fault switch while it runs. Each
 * handler checks the peer address, parses its parameters completely, and only then changes the
 * shared object, so a refused request leaves the state as it was. A successful change is logged
 * and echoed to the caller.
 */
#include "server/Admin.h"

#include <httplib.h>

#include <charconv>
#include <string>

#include "platform/Log.h"
#include "server/Faults.h"
#include "server/GameServer.h"
#include "server/ServerClock.h"

namespace server {

namespace {

void answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain");
}

// On false the 403 answer is already filled in, so the handler has only to return.
bool fromLoopback(const httplib::Request& req, httplib::Response& res) {
    if (IsLoopback(req.remote_addr)) return true;
    answer(res, 403, "admin paths answer loopback only");
    return false;
}

}  // namespace

void AddAdminRoutes(httplib::Server& http, ServerClock& clock, FaultSwitch& faults) {
    // The handlers keep these pointers after this function returns, so the clock and the switch
    // must outlive the HTTP server.
    ServerClock* clk = &clock;
    FaultSwitch* sw = &faults;
    http.Get("/admin/clock", [clk](const httplib::Request& req, httplib::Response& res) {
        if (!fromLoopback(req, res)) return;
        const std::string text = req.get_param_value("Value");
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing text: "12x" parses as 12 but stops before the x.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
            return answer(res, 400, "Value must be a Unix time, 0 for the system clock");
        clk->Set(value);
        pf::log("rumbolax-server: clock set to %lld", static_cast<long long>(clk->Now()));
        answer(res, 200, std::to_string(clk->Now()));
    });
    http.Get("/admin/fault", [sw](const httplib::Request& req, httplib::Response& res) {
        if (!fromLoopback(req, res)) return;
        const std::string text = req.get_param_value("Value");
        // Without a Path parameter the name is empty, which makes the fault apply to every game
        // path.
        const std::optional<Fault> fault = Fault::Parse(text, req.get_param_value("Path"));
        if (!fault) return answer(res, 400, "unknown fault " + text);
        sw->Set(*fault);
        pf::log("rumbolax-server: fault %s", text.c_str());
        answer(res, 200, text);
    });
}

}  // namespace server
