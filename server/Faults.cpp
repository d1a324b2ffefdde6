/*
 * Turns a fault's text form into a Fault, keeps the one in force behind a mutex, and carries it
 * out on an answer. One table holds the names, defaults and limits, and serves both parsing and
 * naming. Parse yields a complete Fault or nothing, FaultSwitch hands out copies of the current
 * one, and ApplyFault either fills the response or leaves it to the caller.
 */
#include "server/Faults.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

namespace server {

namespace {

constexpr std::int64_t kDefaultSlowMs = 2000;
constexpr std::int64_t kMaxSlowMs = 60000;
constexpr std::int64_t kDefaultOversizedBytes = std::int64_t{8} << 20;
constexpr std::int64_t kMaxOversizedBytes = std::int64_t{256} << 20;
// It must be above zero, so that the client is left waiting for a body that never comes.
constexpr std::int64_t kDropPromisedBytes = 1024;  // the length the dropped answer announces
constexpr size_t kChunkBytes = 64 * 1024;

struct KindInfo {
    const char* name;
    Fault::Kind kind;
    std::int64_t defaultAmount;
    std::int64_t maxAmount;  // 0: takes no amount
};
// A new kind needs a row here to be parsed and named, and a case in ApplyFault to have an effect.
constexpr KindInfo kKinds[] = {
    {"none", Fault::Kind::None, 0, 0},
    {"slow", Fault::Kind::Slow, kDefaultSlowMs, kMaxSlowMs},
    {"500", Fault::Kind::Status500, 0, 0},
    {"notjson", Fault::Kind::NotJson, 0, 0},
    {"emptyjson", Fault::Kind::EmptyJson, 0, 0},
    {"drop", Fault::Kind::Drop, 0, 0},
    {"oversized", Fault::Kind::Oversized, kDefaultOversizedBytes, kMaxOversizedBytes},
};

// {"a0":"xxx...x"} of exactly `bytes` bytes (at least the frame).
void oversizedBody(std::int64_t bytes, httplib::Response& res) {
    static const std::string head = "{\"a0\":\"";
    static const std::string tail = "\"}";
    // The frame is 7 + 2 = 9 bytes, so a request for 1 byte still yields 9 and the JSON stays
    // complete.
    const size_t total = std::max<size_t>(static_cast<size_t>(bytes), head.size() + tail.size());
    // The body is made piece by piece on demand, so even the largest size needs no more than one
    // chunk of memory here at a time.
    res.set_content_provider(total, "application/json",
                             [total](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // The library may ask for all that remains; each call answers
                                 // with at most 64 KiB and is called again with a later offset.
                                 const size_t end = std::min(total, offset + std::min(length, kChunkBytes));
                                 std::string chunk(end - offset, 'x');
                                 // The chunk starts as all x; the parts of the head and tail that
                                 // fall inside it are then written over. With total = 100 the tail
                                 // covers offsets 98 and 99, even if a chunk boundary lies between
                                 // them.
                                 for (size_t at = offset; at < std::min(end, head.size()); ++at)
                                     chunk[at - offset] = head[at];
                                 for (size_t at = std::max(offset, total - tail.size()); at < end; ++at)
                                     chunk[at - offset] = tail[at - (total - tail.size())];
                                 return sink.write(chunk.data(), chunk.size());
                             });
}

}  // namespace

const char* KindName(Fault::Kind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k.name;
    return "none";
}

std::optional<Fault> Fault::Parse(const std::string& text, const std::string& only) {
    const size_t colon = text.find(':');
    // Without a colon, find returns npos and substr takes the whole text. "slow:500" gives the
    // name "slow" and the digits "500".
    const std::string name = text.substr(0, colon);
    for (const KindInfo& k : kKinds) {
        if (name != k.name) continue;
        Fault fault{k.kind, k.defaultAmount, only};
        if (colon == std::string::npos) return fault;
        // A colon after a kind without an amount is an error, so "drop:1" is refused.
        if (k.maxAmount == 0) return std::nullopt;
        const std::string digits = text.substr(colon + 1);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fault.amount);
        // Refuses an empty number, trailing characters, overflow, and values below 1 or above the
        // row's maximum; "slow:60001" fails here.
        if (ec != std::errc() || end != digits.data() + digits.size() || fault.amount < 1 ||
            fault.amount > k.maxAmount)
            return std::nullopt;
        return fault;
    }
    return std::nullopt;
}

void FaultSwitch::Set(const Fault& fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = fault;
}

Fault FaultSwitch::Get() const {
    // The copy is made under the lock, so a request keeps one consistent fault even if the switch
    // changes meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fault;
}

bool ApplyFault(const Fault& fault, const std::string& name, httplib::Response& res) {
    if (!fault.AppliesTo(name)) return false;
    // Set before the switch so that a slow answer, which the caller completes later, carries the
    // header too.
    res.set_header(kFaultHeader, KindName(fault.kind));
    switch (fault.kind) {
        // AppliesTo has already turned None away; the case keeps the switch complete.
        case Fault::Kind::None:
            return false;
        case Fault::Kind::Slow:
            // Blocks the worker thread that handles this request for the whole delay.
            std::this_thread::sleep_for(std::chrono::milliseconds(fault.amount));
            return false;
        case Fault::Kind::Status500:
            res.status = 500;
            res.set_content("internal error (fault switch)\n", "text/plain");
            return true;
        case Fault::Kind::NotJson:
            res.status = 200;
            res.set_content("<html><body>not json</body></html>\n", "text/html");
            return true;
        case Fault::Kind::EmptyJson:
            res.status = 200;
            res.set_content("{}", "application/json");
            return true;
        case Fault::Kind::Drop:
            res.status = 200;
            // Returning false from the provider makes the server close the
            // connection after the headers, before any byte of the body.
            res.set_content_provider(kDropPromisedBytes, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        case Fault::Kind::Oversized:
            res.status = 200;
            oversizedBody(fault.amount, res);
            return true;
    }
    return false;
}

}  // namespace server
