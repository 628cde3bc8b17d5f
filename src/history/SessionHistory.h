#pragma once

#include "history/SessionEnd.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct HistorySession;

// What the monitor and the accounting tell the session history. Every call returns at once
// and never fails: the history is a record beside the data file and the log, never in the
// way of a booking.
class SessionHistory {
public:
    virtual ~SessionHistory() = default;

    // A session of the connection has started.
    virtual void sessionStarted(const QString& connection, const QDateTime& start) = 0;
    // Once a tick while the session runs (for its traffic counters).
    virtual void sessionRunning(const QDateTime& now) = 0;
    // What is about to end the running session; the last word before the booking counts.
    virtual void sessionEnding(SessionEnd reason) = 0;
    // The session has been booked into the data file and the log. Connection, times, cost
    // and tariff are filled in; volume and ending are the history's own.
    virtual void sessionBooked(HistorySession session) = 0;

    // The running session's traffic so far; nothing when it is not measured.
    struct Volume {
        quint64 received = 0;
        quint64 sent = 0;
    };
    virtual std::optional<Volume> runningVolume() const { return std::nullopt; }
};
