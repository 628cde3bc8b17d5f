#pragma once

#include <QDateTime>

#include <array>

// Hours of the week with prices of their own (free nights, a cheaper weekend). A window is
// opened on each of its days at `from` and closes at `to` on the same day, or on the next day
// where `to` does not lie after `from`: such a window belongs to the day it begins on.
struct TimeWindow {
    static constexpr int MinutesPerDay = 24 * 60;

    std::array<bool, 7> days{}; // Monday first
    int from = 0;               // minutes since 00:00, 0..1439
    int to = MinutesPerDay;     // minutes since 00:00, 0..1440; not equal to from
    double costsPerMinute = 0;
    double costsPerMB = 0;

    bool pastMidnight() const { return to <= from; }
    // True when the local clock's reading of the instant lies in the window: from its opening
    // minute up to, not including, its closing minute.
    bool contains(const QDateTime& instant) const;
};
