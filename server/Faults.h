#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace server {

// A deliberate failure of the game's paths, for testing the game against a
// misbehaving server. Written as NAME or NAME:N:
//   none           answer normally
//   slow:MS        wait MS milliseconds (1..60000, default 2000), then answer normally
//   500            status 500 with a short text
//   notjson        status 200 with a body that is not JSON
//   emptyjson      status 200 with "{}"
//   drop           send the headers, then close the connection without the body
//   oversized:B    status 200 with a B-byte JSON body (default 8 MiB, at most 256 MiB)
struct Fault {
    enum class Kind { None, Slow, Status500, NotJson, EmptyJson, Drop, Oversized };
    Kind kind = Kind::None;
    std::int64_t amount = 0;  // milliseconds for slow, bytes for oversized
    std::string only;         // a script or file name; empty = every game path

    // nullopt for an unknown name or an amount out of range.
    static std::optional<Fault> Parse(const std::string& text, const std::string& only = "");
    bool AppliesTo(const std::string& name) const { return kind != Kind::None && (only.empty() || only == name); }
};

// The fault in force; set by a flag at start or by the admin path.
class FaultSwitch {
public:
    void Set(const Fault& fault);
    Fault Get() const;

private:
    mutable std::mutex m_mutex;
    Fault m_fault;
};

// Every answer changed by a fault names it in this header.
constexpr const char* kFaultHeader = "X-Rumbolax-Fault";
const char* KindName(Fault::Kind kind);

// Carries out the fault on an answer being made for `name`: waits for slow
// (and leaves the answer to the caller: false), or replaces the answer (true).
bool ApplyFault(const Fault& fault, const std::string& name, httplib::Response& res);

}  // namespace server
