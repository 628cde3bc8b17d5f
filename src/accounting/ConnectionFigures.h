#pragma once

#include "accounting/TariffPlan.h"

#include <QString>
#include <QtGlobal>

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
    // Bytes received and sent: of the last session (none where they were not measured or the
    // record is of an older version) and of the period's sessions (0 where none were).
    std::optional<quint64> lastBytes;
    quint64 periodBytes = 0;
    double alarmSeconds = 0;
    bool autoPing = false;
    // The record's whole tariff; plan.time is the tariff by time.
    TariffPlan plan;
};
