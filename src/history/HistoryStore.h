#pragma once

#include "history/HistoryRow.h"
#include "history/HistorySession.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The session history: an SQLite database (WAL, versioned schema) in the program folder.
// One short transaction per added session; readers in other processes see a consistent
// state at any time. Every failure leaves a German errorText().
class HistoryStore {
public:
    enum class Mode { ReadWrite, ReadOnly };
    enum class Grouping { Month, Day };

    // Which sessions a query takes: starts in [from, to), of the named connections (exactly as
    // stored) or of all.
    struct Filter {
        std::optional<QDateTime> from;
        std::optional<QDateTime> to;
        QStringList connections; // empty = all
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
        PriceParts parts;            // of the sessions whose cost the history holds in parts
        qint64 partedSessions = 0;
        double unpartedCost = 0; // of the sessions booked before the history kept the parts
    };

    // How far the filling from the connection log has come: the log's bytes up to `end` are
    // taken over, those before `done` already are.
    struct Backfill {
        qint64 done = 0;
        qint64 end = 0;
    };

    static constexpr int SchemaVersion = 3;

    HistoryStore();
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // ReadWrite creates the file and brings its schema up to date; ReadOnly opens an existing
    // file only. A file that is no database or of a newer format is not touched. False with
    // errorText() when that fails, and the store is closed.
    bool open(const QString& path, Mode mode);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QString errorText() const { return m_error; }
    // The last open failed because there is no history yet (no file, or an empty one).
    bool missing() const { return m_missing; }

    // Nothing when it cannot be read.
    std::optional<bool> isEmpty();
    bool add(const HistorySession& session);
    // All in one transaction: all or nothing. With `backfillDone`, the filling's progress is
    // set in the same transaction (past its end: the filling is over).
    bool addAll(const QList<HistorySession>& sessions,
                std::optional<qint64> backfillDone = std::nullopt);

    // The filling from the log that is under way; nothing when there is none or it is over.
    std::optional<Backfill> backfill();
    // Notes that the log's first `logEnd` bytes are to be taken over, if the store is empty.
    bool beginBackfill(qint64 logEnd);

    // Nothing when they cannot be read.
    std::optional<QStringList> connections();
    // Every session of the filter in the order of their start, one at a time; false when the
    // history cannot be read to its end.
    bool forEachSession(const Filter& filter, const std::function<void(const HistoryRow&)>& each);
    // The same as a list, with times as QDateTime (for the program's own checks).
    QList<HistorySession> sessions(const Filter& filter);
    std::optional<QList<Sum>> sums(const Filter& filter, Grouping grouping);

    // Changes whenever another connection has changed the database.
    qint64 dataVersion();

private:
    bool openConnection(const QString& path, Mode mode);
    bool newerFormat(int version);
    bool fail(const QSqlQuery& query);
    bool exec(const QString& statement);
    bool migrate(int version);
    bool insert(const HistorySession& session);
    QString costColumn(const QString& column) const;
    QString partColumn(const QString& column) const;

    QString m_connectionName;
    QString m_path;
    QString m_error;
    int m_version = 0;
    bool m_missing = false;
    std::optional<QSqlQuery> m_insert; // prepared once per connection
};

// "2026-03-05T14:07:09+01:00": local time with its offset from UTC. A time with a fixed offset
// (or in UTC) is taken for local time with that offset, as the log's reader makes them.
QString IsoLocalText(const QDateTime& time);

// The amount as the data file writes a figure: at most fifteen significant digits, so that a
// price computed as 0.065000000000000002 is 0.065.
double WrittenFigure(double value);
