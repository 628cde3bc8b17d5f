#include "accounting/TimeWindow.h"

bool TimeWindow::contains(const QDateTime& instant) const
{
    if (!instant.isValid())
        return false;
    const QDate date = instant.date();
    const int second = instant.time().msecsSinceStartOfDay() / 1000;
    const auto on = [this](const QDate& day) { return days[std::size_t(day.dayOfWeek() - 1)]; };
    if (!pastMidnight())
        return on(date) && second >= from * 60 && second < to * 60;
    // Opened on this day, or opened yesterday and not closed yet.
    return (on(date) && second >= from * 60) || (on(date.addDays(-1)) && second < to * 60);
}
