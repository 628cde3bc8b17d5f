#pragma once

#include "history/HistorySession.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The session history: an SQLite database (WAL, versioned schema) in the program folder.
// One short transaction per added session; readers in other processes see a consistent
// state at any time.
class HistoryStore {
public:
    enum class Mode { ReadWrite, ReadOnly };
    enum class Grouping { Month, Day };

    // Which sessions a query takes: starts in [from, to), one connection or all.
    struct Filter {
        std::optional<QDateTime> from;
        std::optional<QDateTime> to;
        QString connection; // empty = all
    };

    // The sums of one connection in one month ("2026-03") or day ("2026-03-05"), by the
    // local start time of its sessions.
    struct Sum {
        QString connection;
        QString bucket;
        qint64 sessions = 0;
        qint64 seconds = 0;
        double cost = 0;
        qint64 costedSessions = 0; // imported sessions carry no cost
        quint64 received = 0;
        quint64 sent = 0;
        qint64 measuredSessions = 0; // sessions whose volume is known
    };

    static constexpr int SchemaVersion = 1;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // ReadWrite creates the file and brings its schema up to date; ReadOnly opens an existing
    // file only. False with errorText() when that fails.
    bool open(const QString& path, Mode mode);
    void close();
    bool isOpen() const;
    QString errorText() const { return m_error; }

    bool isEmpty();
    bool add(const HistorySession& session);
    // All in one transaction: all or nothing.
    bool addAll(const QList<HistorySession>& sessions);

    QStringList connections();
    QList<HistorySession> sessions(const Filter& filter);
    QList<Sum> sums(const Filter& filter, Grouping grouping);

    // Changes whenever another connection has changed the database.
    qint64 dataVersion();

private:
    bool exec(const QString& statement);
    bool migrate();
    bool insert(const HistorySession& session);

    QString m_connectionName;
    QString m_error;
};

// "2026-03-05T14:07:09+01:00": local time with its offset from UTC.
QString IsoLocalText(const QDateTime& time);
