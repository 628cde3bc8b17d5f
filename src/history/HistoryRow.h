#pragma once

#include "history/PriceParts.h"
#include "history/SessionEnd.h"

#include <QString>

#include <optional>

// One session as the history holds it, for reports: the times as stored (local time with its
// offset, ISO form) and the figures as booked.
struct HistoryRow {
    struct Tariff {
        double costsPerMinute = 0;
        double secondsPerUnit = 0;
        double costsOfConnection = 0;
    };

    QString connection;
    QString start; // "2026-03-05T14:07:09+01:00"
    QString end;
    qint64 seconds = 0;
    std::optional<double> cost; // none for sessions imported from the log
    std::optional<Tariff> tariff;
    std::optional<PriceParts> parts; // none where the history holds no parts of the cost
    std::optional<quint64> received;
    std::optional<quint64> sent;
    SessionEnd ended = SessionEnd::Unknown;
    bool imported = false;
};

// The bytes the session moved, received and sent together; none when unknown.
inline std::optional<quint64> SessionBytes(const HistoryRow& row)
{
    if (!row.received && !row.sent)
        return std::nullopt;
    return row.received.value_or(0) + row.sent.value_or(0);
}
