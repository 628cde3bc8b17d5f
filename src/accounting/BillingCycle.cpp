/*
 * Works out the dates on which a connection's periods restart by themselves, either on a day of
 * each month or every N days, and reads a period's start date from its stored text. Both cycle
 * functions first refuse an invalid start date or a day outside its kind's range, and answer with
 * an invalid date.
 */
#include "accounting/BillingCycle.h"

#include <algorithm>

namespace {

// The cycle's day in the month of that date.
QDate cycleDayIn(int day, const QDate& month)
{
    // Clamps the day to the month's length: day 31 in February 2023 gives 28.02.2023.
    return {month.year(), month.month(), std::min(day, month.daysInMonth())};
}

bool usable(const BillingCycle& cycle, const QDate& periodStart)
{
    if (!periodStart.isValid())
        return false;
    switch (cycle.kind) {
    case BillingCycle::Kind::DayOfMonth:
        return cycle.day >= 1 && cycle.day <= 31;
    case BillingCycle::Kind::EveryDays:
        return cycle.day >= 1;
    default:
        return false;
    }
}

} // namespace

QDate NextCycleStart(const BillingCycle& cycle, const QDate& periodStart)
{
    if (!usable(cycle, periodStart))
        return {};
    if (cycle.kind == BillingCycle::Kind::EveryDays)
        return periodStart.addDays(cycle.day);
    const QDate thisMonth = cycleDayIn(cycle.day, periodStart);
    if (thisMonth > periodStart)
        return thisMonth;
    // The start is on or after this month's cycle day, so the next one is in the following month:
    // day 31 from 31.01.2024 gives 29.02.2024.
    return cycleDayIn(cycle.day, QDate(periodStart.year(), periodStart.month(), 1).addMonths(1));
}

QDate LatestCycleStart(const BillingCycle& cycle, const QDate& periodStart, const QDate& today)
{
    if (!usable(cycle, periodStart) || !today.isValid() || today <= periodStart)
        return {};
    if (cycle.kind == BillingCycle::Kind::EveryDays) {
        // Whole cycles passed: every 7 days from 01.03 to 16.03 is 15 days, 2 cycles, giving
        // 15.03.
        const qint64 cycles = periodStart.daysTo(today) / cycle.day;
        return cycles > 0 ? periodStart.addDays(cycles * cycle.day) : QDate();
    }
    QDate latest = cycleDayIn(cycle.day, today);
    if (latest > today) {
        const QDate previousMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
        latest = cycleDayIn(cycle.day, previousMonth);
    }
    return latest > periodStart ? latest : QDate();
}

QDate PeriodStartDate(const QString& firstStart)
{
    // Only the text before the first blank is parsed, so the time part is ignored.
    const QString date = firstStart.trimmed().section(u' ', 0, 0);
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate parsed = QDate::fromString(date, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}
