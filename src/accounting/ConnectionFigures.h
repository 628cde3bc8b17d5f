#pragma once

#include "accounting/Tariff.h"

#include <QString>

#include <optional>

// A connection's record as the window shows it while no session of it runs: the last session,
// the period, the settings. Each figure is read by the reader its key has always had.
struct ConnectionFigures {
    QString lastStart;
    double lastSeconds = 0;
    // What the last session was booked with; none in a record of an older version or of a
    // period without a session yet, whose price is worked out from the length.
    std::optional<double> lastCosts;
    QString periodStart;
    double periodSeconds = 0;
    double periodCosts = 0;
    double alarmSeconds = 0;
    bool autoPing = false;
    Tariff tariff;
};
