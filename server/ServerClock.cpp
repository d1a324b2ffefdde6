/*
 * Gives the current time in Unix seconds and turns such a time into a local calendar day number.
 */
#include "server/ServerClock.h"

#include <ctime>

namespace server {

namespace {
constexpr std::int64_t kDayStampBase = 1900000;
constexpr std::int64_t kDaysPerYearSlot = 1000;
}  // namespace

std::int64_t ServerClock::Now() const {
    // Read once, so a Set() from another thread cannot slip between test and return.
    const std::int64_t fixed = m_fixed;
    return fixed > 0 ? fixed : static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t ServerClock::DayStamp(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return kDayStampBase;
    // 31 December 2024: 1900000 + 124 x 1000 + 365 = 2024365.
    return kDayStampBase + std::int64_t{local.tm_year} * kDaysPerYearSlot + local.tm_yday;
}

}  // namespace server
