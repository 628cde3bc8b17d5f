#pragma once

#include "history/HistorySession.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class DiskSpace;

// Fills an empty history with the sessions of the connection log, on a thread of its own, so
// that a log of years never holds up the window. The log's bytes up to the end noted in the
// history are taken over in transactions of a few ten thousand sessions, each with its
// progress, so that a stop or a kill goes on where it was at the next start and leaves every
// session once. Sessions booked meanwhile are handed to it and written in its next
// transaction. While a filling is under way, a marker file beside the history says so, so
// that a start needs no SQLite to learn it.
class LogBackfillWorker {
public:
    // `logEnd`: the log's size when this run started; what lies beyond it is this run's own.
    // `finished` is called on the worker's thread when it is done.
    LogBackfillWorker(QString databasePath, QString logPath, qint64 logEnd, DiskSpace& space,
                      std::function<void()> finished);
    // Asks the worker to stop after its transaction under way and waits for it.
    ~LogBackfillWorker();
    LogBackfillWorker(const LogBackfillWorker&) = delete;
    LogBackfillWorker& operator=(const LogBackfillWorker&) = delete;

    // A session booked meanwhile; false when the worker is done and takes no more.
    bool take(const HistorySession& session);
    // What went wrong (German); read after `finished`.
    QString problem() const;

    // Sessions per transaction.
    static constexpr int Batch = 20000;

    static QString markerPath(const QString& databasePath);

private:
    void run();
    bool fill(class HistoryStore& store);
    QList<HistorySession> takeWaiting();
    void fail(const QString& text);

    QString m_path;
    QString m_logPath;
    qint64 m_logEnd;
    DiskSpace& m_space;
    std::function<void()> m_finished;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<HistorySession> m_waiting;
    bool m_done = false;
    QString m_problem;
    std::thread m_thread;
};
