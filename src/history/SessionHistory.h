#pragma once

#include "history/SessionEnd.h"

#include <QDateTime>
#include <QString>

struct HistorySession;

// What the monitor and the accounting tell the session history. Every call returns at once
// and never fails: the history is a record beside the data file and the log, never in the
// way of a booking.
class SessionHistory {
public:
    virtual ~SessionHistory() = default;

    // A session of the connection has started.
    virtual void sessionStarted(const QString& connection, const QDateTime& start) = 0;
    // What is about to end the running session; the last word before the booking counts.
    virtual void sessionEnding(SessionEnd reason) = 0;
    // The session has been booked into the data file and the log. Connection, times, cost,
    // tariff and the volume the monitor measured are filled in; the ending is the history's
    // own.
    virtual void sessionBooked(HistorySession session) = 0;
};
