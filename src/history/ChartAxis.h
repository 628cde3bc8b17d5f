#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// A value axis of the history chart: from 0 in steps of 1, 2 or 5 times a power of ten, at
// most five of them, up to the first step that holds the largest value. The labels carry as
// many decimals as the step needs, so that no two read the same and a bar's height reads true.
struct ChartAxis {
    double step = 1;  // in the axis' unit
    double top = 1;   // a whole number of steps
    int decimals = 0; // of the labels
    double unit =
        1; // what one of the axis' unit is in the values given: seconds per minute or hour
    QString unitName; // "Minuten" or "Stunden"; empty for money

    int steps() const;
    // The label of each step, from 0 to the top.
    QStringList labels(const QLocale& locale) const;
    // Where a value (in seconds or money) lies between 0 (bottom) and 1 (top).
    double fraction(double value) const;
};

// Money: the smallest step is one cent.
ChartAxis CostAxis(double maxCost);
// Online time: in minutes while the largest value is under an hour, else in hours.
ChartAxis TimeAxis(qint64 maxSeconds);
