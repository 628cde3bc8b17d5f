#pragma once

#include "history/HistoryStore.h"
#include "history/SessionHistory.h"
#include "history/VolumeMeter.h"

#include <functional>

class ConnectionState;
class InterfaceCounters;

// Keeps the session history: measures each session's traffic and adds every booked session
// to the store. A store that cannot be opened or written is reported once (through
// `report`, standard error in the program) and tried again at the next booking.
class HistoryRecorder : public SessionHistory {
public:
    HistoryRecorder(QString databasePath, ConnectionState& connection, InterfaceCounters& counters,
                    std::function<void(const QString&)> report);

    // Opens the store; an empty history is first filled with the sessions of the log.
    void open(const QString& logPath);

    void sessionStarted(const QString& connection, const QDateTime& start) override;
    void sessionRunning(const QDateTime& now) override;
    void sessionEnding(SessionEnd reason) override;
    void sessionBooked(HistorySession session) override;

private:
    bool ensureOpen();
    void problem(const QString& error);

    QString m_path;
    ConnectionState& m_connection;
    VolumeMeter m_volume;
    std::function<void(const QString&)> m_report;
    HistoryStore m_store;
    SessionEnd m_ending = SessionEnd::Offline;
    bool m_reported = false;
};
