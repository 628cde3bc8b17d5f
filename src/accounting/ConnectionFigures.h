#pragma once

#include "accounting/Tariff.h"

#include <QString>

// A connection's record as the window shows it while no session of it runs: the last session,
// the period, the settings. Each figure is read by the reader its key has always had.
struct ConnectionFigures {
    QString lastStart;
    double lastSeconds = 0;
    QString periodStart;
    double periodSeconds = 0;
    double periodCosts = 0;
    double alarmSeconds = 0;
    bool autoPing = false;
    Tariff tariff;
};
