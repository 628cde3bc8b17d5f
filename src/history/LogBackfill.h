#pragma once

#include "history/HistorySession.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The sessions of a connection log: each start line with the end line of the same
// connection that follows it. A start without its end (the program was killed) is left out;
// nothing is guessed, so the sessions carry no cost, tariff or volume and are marked imported.
QList<HistorySession> SessionsFromLog(const QString& logText);

// The same, one line at a time, for a log of years that is not read whole.
class LogSessionReader {
public:
    // The session the line completes, if any. The line comes without its line end.
    std::optional<HistorySession> line(QStringView line);
    // Whether a start waits for its end: reading may begin anew only where none does.
    bool midSession() const { return m_open.has_value(); }

private:
    // The local time of a log line with its offset from UTC. The zone's offset is looked up
    // once a day of the log rather than for every line, where it is the same at both ends of
    // that day: the system's lookup reads the zone's file anew each time.
    QDateTime localTime(const QDate& date, const QTime& time);
    QDateTime stampOf(QStringView line);

    struct Day {
        qint64 key = -1; // Julian day
        int offset = 0;
        bool even = false; // the same offset all day
    };
    Day m_day;

    struct Open {
        QString connection;
        QDateTime start;
    };
    std::optional<Open> m_open;
};

// A line of the log's bytes as text: UTF-8, or Windows-1252 where it is not.
QString LogLineText(QByteArrayView bytes);
