#pragma once

#include <cstdint>
#include <ctime>

#include "platform/Services.h"

namespace pf {

// The machine's clock and time zone.
class SystemClock : public Clock {
public:
    std::int64_t now() override;
    std::tm localTime(std::int64_t unixSeconds) override;
};

// A clock that moves only when told, with the calendar computed in UTC so a
// run repeats itself on any machine.
class TestClock : public Clock {
public:
    explicit TestClock(std::int64_t start = 0) : m_seconds(start) {}

    std::int64_t now() override { return m_seconds; }
    std::tm localTime(std::int64_t unixSeconds) override;

    void set(std::int64_t unixSeconds);
    // Seconds may be fractional (a frame is 1/30 s); now() moves on whole
    // seconds once the fractions add up.
    void advance(double seconds);

private:
    std::int64_t m_seconds;
    double m_fraction = 0.0;  // [0, 1)
};

}  // namespace pf
