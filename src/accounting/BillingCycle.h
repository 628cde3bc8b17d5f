#pragma once

#include <QDate>
#include <QString>

// When a connection's periods start by themselves: at 00:00 local time of a day of each month
// (a shorter month takes its last day) or every N days from the period's start.
struct BillingCycle {
    enum class Kind {
        None = 0,
        DayOfMonth = 1,
        EveryDays = 2,
    };
    Kind kind = Kind::None;
    int day = 0; // DayOfMonth: 1..31; EveryDays: N >= 1

    bool operator==(const BillingCycle&) const = default;
};

// The date after the period's start date on whose 00:00 the next period starts; invalid for
// no cycle. A period started on a cycle day (by hand or by the cycle) runs to the next one.
QDate NextCycleStart(const BillingCycle& cycle, const QDate& periodStart);

// The latest date after the period's start date and not after today on whose 00:00 a period
// starts; invalid when none has come yet. However many have passed while the program was not
// running, there is one new period, and it starts here.
QDate LatestCycleStart(const BillingCycle& cycle, const QDate& periodStart, const QDate& today);

// The date of a period's start as the record keeps it (FirstStart: "dd.MM.yyyy HH:mm:ss");
// invalid when the text holds no date, so that no cycle is counted from a guess.
QDate PeriodStartDate(const QString& firstStart);
