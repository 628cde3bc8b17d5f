#pragma once

#include "history/HistoryStore.h"
#include "history/SessionHistory.h"
#include "history/VolumeMeter.h"

#include <functional>

class ConnectionState;
class DiskSpace;
class InterfaceCounters;

// Keeps the session history: measures each session's traffic and adds every booked session
// to the store. The store (and with it SQLite) is opened at the first booking, not at
// start-up. A store that cannot be opened or written is reported once (through `report`,
// standard error in the program) and tried again at the next booking. The history never
// takes the room the data file needs: it is neither made nor written while less than
// ReservedBytes plus twice the data file's size would stay free.
class HistoryRecorder : public SessionHistory {
public:
    HistoryRecorder(QString databasePath, ConnectionState& connection, InterfaceCounters& counters,
                    DiskSpace& space, std::function<void(const QString&)> report);

    // A replacement of the data file writes a whole copy of it before the old one goes, and
    // the log and the recovery file need a little more; a few megabytes on top cover a data
    // file that grows meanwhile and the history's own journal.
    static constexpr qint64 ReservedBytes = 16 * 1024 * 1024;

    // Takes note of the log: an empty history is first filled with the sessions the log holds
    // now. Where there is no store yet and the log has something to import, the store is made
    // and filled at once, so that reports show the old sessions from the first start on;
    // otherwise that waits for the first booking.
    void open(const QString& logPath);

    void sessionStarted(const QString& connection, const QDateTime& start) override;
    void sessionRunning(const QDateTime& now) override;
    void sessionEnding(SessionEnd reason) override;
    void sessionBooked(HistorySession session) override;
    std::optional<Volume> runningVolume() const override;

private:
    bool ensureOpen();
    // Whether `bytes` more leave the reserve free; reports it once when not.
    bool roomFor(qint64 bytes);
    void importLog();
    void problem(const QString& error);

    QString m_path;
    QString m_logPath;
    qint64 m_logSize = 0; // at start-up: what lies beyond is booked by this run itself
    bool m_importPending = false;
    ConnectionState& m_connection;
    DiskSpace& m_space;
    VolumeMeter m_volume;
    std::function<void(const QString&)> m_report;
    HistoryStore m_store;
    SessionEnd m_ending = SessionEnd::Offline;
    bool m_reported = false;
};
