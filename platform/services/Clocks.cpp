#include "platform/services/Clocks.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Fractions that should add up to a whole second (30 frames of 1/30 s) do so
// only within rounding.
constexpr double kWholeSecondSlack = 1e-9;
}  // namespace

std::int64_t SystemClock::now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::tm SystemClock::localTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm TestClock::localTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

void TestClock::set(std::int64_t unixSeconds) {
    m_seconds = unixSeconds;
    m_fraction = 0.0;
}

void TestClock::advance(double seconds) {
    if (!(seconds > 0.0)) return;
    m_fraction += seconds;
    double whole = std::floor(m_fraction + kWholeSecondSlack);
    m_seconds += static_cast<std::int64_t>(whole);
    m_fraction = std::max(0.0, m_fraction - whole);
}

}  // namespace pf
