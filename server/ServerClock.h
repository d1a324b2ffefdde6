#pragma once

#include <atomic>
#include <cstdint>

namespace server {

// The server's Unix time: the system clock, or a fixed time set for tests
// (it then stands still until set again).
class ServerClock {
public:
    std::int64_t Now() const;
    // A time of 0 or less goes back to the system clock.
    void Set(std::int64_t unixSeconds) { m_fixed = unixSeconds > 0 ? unixSeconds : 0; }

    // The day stamp of the daily bonus for a Unix time, in the server's local
    // time zone: 1900000 + (years since 1900) x 1000 + day of the year
    // (0-based); 1900000 when the calendar cannot be had.
    static std::int64_t DayStamp(std::int64_t unixSeconds);

private:
    std::atomic<std::int64_t> m_fixed{0};
};

}  // namespace server
