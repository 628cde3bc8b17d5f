#include "platform/linux/SystemClock.h"

#include <ctime>

QDateTime SystemClock::now() const
{
    // A local QDateTime would look the time zone up again at every toMSecsSinceEpoch(),
    // several times a tick; a fixed offset carries the same local fields and the same instant.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const std::time_t seconds = std::time_t(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    // A change of the system's time zone shows within a minute; daylight saving needs no
    // new look-up, the zone's rules know it.
    const qint64 minute = qint64(seconds) / 60;
    if (minute != m_zoneCheckedMinute) {
        tzset();
        m_zoneCheckedMinute = minute;
    }
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, int(local.tm_gmtoff));
}
