#pragma once

#include "history/HistoryStore.h"
#include "history/SessionHistory.h"

#include <QObject>

#include <functional>
#include <memory>

class DiskSpace;
class LogBackfillWorker;

// Keeps the session history: adds every booked session, with the traffic the monitor measured,
// to the store. The store (and with it SQLite) is opened at the first booking, not at
// start-up. A store that cannot be opened or written is reported once (through `report`,
// standard error in the program) and tried again at the next booking. The history never
// takes the room the data file needs: it is neither made nor written while less than
// HistoryReservedBytes plus twice the data file's size would stay free.
class HistoryRecorder : public SessionHistory {
public:
    // `filling` hears when a filling from the log begins (true) and ends (false).
    HistoryRecorder(QString databasePath, DiskSpace& space,
                    std::function<void(const QString&)> report,
                    std::function<void(bool)> filling = {});
    ~HistoryRecorder() override;

    // Takes note of the log at start-up: the sessions it holds now are the history's past,
    // what comes later is booked by this run.
    void open(const QString& logPath);
    // After the first tick: a history that is not there yet (with a log to take over) or whose
    // filling was cut short is filled behind the window. A history that is there but empty
    // waits for the first booking, so that a start needs no SQLite.
    void startBackfill();
    bool isFilling() const { return m_worker != nullptr; }

    void sessionStarted(const QString& connection, const QDateTime& start) override;
    void sessionEnding(SessionEnd reason) override;
    void sessionBooked(HistorySession session) override;

private:
    void startWorker();
    void workerFinished();
    bool ensureOpen();
    // Whether `bytes` more leave the reserve free; reports it once when not.
    bool roomFor(qint64 bytes);
    void problem(const QString& error);

    QString m_path;
    QString m_logPath;
    qint64 m_logSize = 0;           // at start-up: what lies beyond is booked by this run itself
    bool m_importPending = false;   // the first open of this run looks for a filling to do
    bool m_backfillAtStart = false; // no history yet, or a filling cut short
    DiskSpace& m_space;
    std::function<void(const QString&)> m_report;
    HistoryStore m_store;
    SessionEnd m_ending = SessionEnd::Offline;
    bool m_reported = false;
    std::function<void(bool)> m_filling;
    QObject m_thread; // the worker's word reaches this thread through it
    std::unique_ptr<LogBackfillWorker> m_worker;
};
