// The heart timer and the daily bonus on the device's own clock: the local
// steps of messages 6 to 9.
#include <cstdint>
#include <ctime>

#include "net/CXGameServer.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "save/XServerInfoString.h"

namespace {

// Day stamps read 1900000 + years since 1900 x 1000 + day of the year.
constexpr int kDayStampBase = 1900000;
constexpr int kDayStampYear = 1000;

// Unix seconds; the save files keep them as 32-bit values.
int unixNow() { return static_cast<int>(pf::Director::get().clock().now()); }

int today() {
    int yday = 0;
    int year = 0;
    CXGameServer::GetYDay(&yday, &year);
    return kDayStampBase + year * kDayStampYear + yday;
}

}  // namespace

void CXGameServer::GetYDay(int* yday, int* year) {
    pf::Clock& clock = pf::Director::get().clock();
    const std::tm local = clock.localTime(clock.now());
    // A calendar that could not be had comes back all zero; a real one has day 1 to 31.
    if (local.tm_mday == 0) return;
    if (yday) *yday = local.tm_yday;
    if (year) *year = local.tm_year;
}

std::int64_t CXGameServer::ServerNow() const {
    const std::int64_t now = pf::Director::get().clock().now();
    return IsMode(ID_MODE_ONLINE) ? now + m_iServerClockAhead : now;
}

void CXGameServer::OnUnixTimeSend(int) {
    const int now = unixNow();
    if (m_XUserInfo.m_iHeartTime == 0) m_XUserInfo.m_iHeartTime = now;
    pf::log("OnUnixTimeSend %d %d \n", m_XUserInfo.m_iHeartTime, now);
    SaveKeys({XServerInfoString::ID_HEARTTIME});
}

void CXGameServer::OnUnixTimeGet(int) {
    XUserInfo& info = m_XUserInfo;
    if (info.m_iHeart >= ID_HEART_MAX || info.m_iHeartTime == 0) return;
    const int now = unixNow();
    // A clock set back gives a negative span and refills nothing.
    // 64 bits: a stored time from a damaged file must not overflow the span.
    const std::int64_t elapsed = std::int64_t{now} - info.m_iHeartTime;
    if (elapsed < ID_HEART_SECONDS) return;
    info.m_iHeart += static_cast<int>(elapsed / ID_HEART_SECONDS);
    pf::log("iHeart %d, iExceedTime %lld \n", info.m_iHeart, static_cast<long long>(elapsed));
    if (info.m_iHeart < ID_HEART_MAX) {
        // The part of an interval already run counts towards the next heart.
        info.m_iHeartTime = now - static_cast<int>(elapsed % ID_HEART_SECONDS);
    } else {
        info.m_iHeart = ID_HEART_MAX;
        info.m_iHeartTime = 0;
    }
    pf::log("iHeart Time %d \n", info.m_iHeartTime);
    SaveKeys({XServerInfoString::ID_HEART, XServerInfoString::ID_HEARTTIME});
}

void CXGameServer::OnPointTimeSend(int) {
    const int day = today();
    if (m_XUserInfo.m_iPointTime == 0) m_XUserInfo.m_iPointTime = day;
    pf::log("OnPointTimeSend %d %d \n", m_XUserInfo.m_iPointTime, day);
    SaveKeys({XServerInfoString::ID_POINTTIME});
}

void CXGameServer::OnPointTimeGet(int) {
    const int day = today();
    XUserInfo& info = m_XUserInfo;
    pf::log("OnPointTimeGet %d %d \n", info.m_iPointTime, day);
    // A first visit ever only gets its day stamped (message 8, sent after this one).
    if (info.m_iPointTime == 0 || info.m_iPointTime >= day) return;
    pf::log("CXGameServer::OnPointTimeGet 일일 보상 추가 ");
    info.m_iPointTime = day;
    info.m_iDiamond += 1;
    SaveKeys({XServerInfoString::ID_POINTTIME, XServerInfoString::ID_DIAMOND});
    if (HasShopUI()) m_XShopNotice.m_bShowDailyBonus = 1;
}
