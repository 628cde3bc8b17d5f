#pragma once

#include "accounting/Tariff.h"
#include "history/PriceParts.h"
#include "history/SessionEnd.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One session of the history: what was booked, and what the system measured.
struct HistorySession {
    QString connection;
    QDateTime start; // local time
    QDateTime end;
    qint64 seconds = 0;
    std::optional<double> cost; // unknown for sessions imported from the log
    std::optional<Tariff> tariff;
    // What the cost is made of; none where the cost is unknown and for sessions booked before
    // the history kept the parts.
    std::optional<PriceParts> parts;
    std::optional<quint64> received; // bytes; unknown where the system did not say
    std::optional<quint64> sent;
    SessionEnd ended = SessionEnd::Unknown;
    bool imported = false;
};
