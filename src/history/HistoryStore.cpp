/*
 * Keeps the session history in an SQLite database through Qt's SQL module, each store under its
 * own named connection. open inspects the file before SQLite touches it; openConnection then reads
 * user_version, and a writer switches to WAL and migrates the schema in one transaction, while a
 * reader only probes the sessions table and adapts its column expressions to an older format
 * through costColumn and partColumn. add and addAll share one prepared insert, and addAll can
 * advance the backfill row in the same transaction. Reports come from forEachSession or sums, both
 * narrowed by whereClause. Most failures leave their description in m_error through fail.
 */
#include "history/HistoryStore.h"

#include "history/HistoryProblem.h"
#include "history/SessionRowReader.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <atomic>
#include <charconv>
#include <cmath>

namespace {

// QSqlDatabase keeps connections in a process-wide registry by name, so each store needs a
// distinct name; the counter is atomic so that stores created on different threads still get
// different numbers.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tarifwacht-history-%1").arg(++counter);
}

// A missing value is bound as a null QVariant of type double, which the driver stores as SQL NULL
// rather than 0.
QVariant optionalDouble(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

// A value above INT64_MAX is clamped to it before the signed conversion, so it cannot turn
// negative.
QVariant optionalBytes(const std::optional<quint64>& value)
{
    // SQLite integers are signed 64-bit; no counter comes near the limit.
    return value ? QVariant(qint64(std::min<quint64>(*value, quint64(INT64_MAX))))
                 : QVariant(QMetaType::fromType<qint64>());
}

// An unparsable text gives back the invalid QDateTime unchanged.
QDateTime fromIsoText(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // Shown in the time zone of the machine, as the program shows every time.
    return time.isValid() ? time.toLocalTime() : time;
}

// The WHERE clause and its values for a filter.
QString whereClause(const HistoryStore::Filter& filter, QVariantList* values)
{
    // Values are appended in the same order as their placeholders, so the caller binds them by
    // position. Example: connections {"A","B"} and a from time give " WHERE connection IN (?,?)
    // AND start_utc >= ?" with values A, B and the epoch seconds. The bounds compare against
    // start_utc, the seconds insert writes; an empty filter gives an empty clause and so every
    // session.
    QStringList parts;
    if (!filter.connections.isEmpty()) {
        QStringList marks;
        for (const QString& name : filter.connections) {
            marks << QStringLiteral("?");
            values->append(name);
        }
        parts << QStringLiteral("connection IN (%1)").arg(marks.join(u','));
    }
    if (filter.from) {
        parts << QStringLiteral("start_utc >= ?");
        values->append(filter.from->toSecsSinceEpoch());
    }
    if (filter.to) {
        parts << QStringLiteral("start_utc < ?");
        values->append(filter.to->toSecsSinceEpoch());
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

// Expects 0 to 99; 7 gives "07". A year is written as two calls, so 2026 gives "20" then "26".
void appendTwoDigits(QString& text, int value)
{
    text += QChar(u'0' + value / 10);
    text += QChar(u'0' + value % 10);
}

// Each step brings the schema from one version to the next.
const QStringList& migrationStep(int from)
{
    // steps[v] brings version v to v + 1: entry 0 builds the schema of an empty file, entry 1
    // leads to version 2, entry 2 to version 3. The array has SchemaVersion entries, and migrate
    // asks only for v below it.
    static const QStringList steps[] = {
        {QStringLiteral("CREATE TABLE sessions ("
                        " id INTEGER PRIMARY KEY,"
                        " connection TEXT NOT NULL,"
                        " start TEXT NOT NULL,"
                        " end TEXT NOT NULL,"
                        " start_utc INTEGER NOT NULL,"
                        " seconds INTEGER NOT NULL,"
                        " cost REAL,"
                        " costs_per_minute REAL,"
                        " seconds_per_unit REAL,"
                        " costs_of_connection REAL,"
                        " received INTEGER,"
                        " sent INTEGER,"
                        " ended TEXT,"
                        " imported INTEGER NOT NULL DEFAULT 0)"),
         QStringLiteral("CREATE INDEX sessions_by_start ON sessions (start_utc)")},
        // Reports of one connection; amounts of single precision as the data file writes
        // them (0.065, not 0.0649999976158142); the filling from the log, resumable.
        {QStringLiteral("CREATE INDEX sessions_by_connection ON sessions (connection, start_utc)"),
         QStringLiteral("UPDATE sessions SET"
                        " cost = CAST(printf('%.7g', cost) AS REAL),"
                        " costs_per_minute = CAST(printf('%.7g', costs_per_minute) AS REAL),"
                        " seconds_per_unit = CAST(printf('%.7g', seconds_per_unit) AS REAL),"
                        " costs_of_connection = CAST(printf('%.7g', costs_of_connection) AS REAL)"
                        " WHERE cost IS NOT NULL"),
         QStringLiteral("CREATE TABLE backfill ("
                        " id INTEGER PRIMARY KEY CHECK (id = 1),"
                        " log_done INTEGER NOT NULL,"
                        " log_end INTEGER NOT NULL)")},
        // The parts of a session's price; the sessions booked before keep none (NULL).
        {QStringLiteral("ALTER TABLE sessions ADD COLUMN price_time REAL"),
         QStringLiteral("ALTER TABLE sessions ADD COLUMN price_volume REAL"),
         QStringLiteral("ALTER TABLE sessions ADD COLUMN price_pass REAL"),
         QStringLiteral("ALTER TABLE sessions ADD COLUMN price_dialin REAL")},
    };
    // There is no bounds check; `from` must lie in [0, SchemaVersion).
    return steps[from];
}

} // namespace

QString IsoLocalText(const QDateTime& time)
{
    // Written for every session of a filling from the log: by hand, not through a format. A
    // time that carries its offset already (the log's, see LogSessionReader; UTC where the
    // zone is UTC) is not looked up in the zone again.
    const QDateTime local = time.timeSpec() == Qt::LocalTime ? time.toLocalTime() : time;
    const QDate date = local.date();
    const QTime clock = local.time();
    const int offset = local.offsetFromUtc();
    // The sign is written separately, so only the size of the offset is kept here; -5400 seconds
    // becomes 90 minutes, written as "-01:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    QString text;
    // 25 characters is the length of the full form, for example "2026-03-05T14:07:09+01:00".
    text.reserve(25);
    const int year = date.year();
    // A year outside 0 to 9999 does not fit four digits, so Qt's own ISO text is returned instead.
    if (year < 0 || year > 9999)
        return local.toString(Qt::ISODate);
    appendTwoDigits(text, year / 100);
    appendTwoDigits(text, year % 100);
    text += u'-';
    appendTwoDigits(text, date.month());
    text += u'-';
    appendTwoDigits(text, date.day());
    text += u'T';
    appendTwoDigits(text, clock.hour());
    text += u':';
    appendTwoDigits(text, clock.minute());
    text += u':';
    appendTwoDigits(text, clock.second());
    text += offset < 0 ? u'-' : u'+';
    appendTwoDigits(text, minutes / 60);
    text += u':';
    appendTwoDigits(text, minutes % 60);
    return text;
}

double WrittenFigure(double value)
{
    // NaN and infinities are stored as 0.
    if (!std::isfinite(value))
        return 0;
    char text[32];
    // Fifteen significant digits in general form and back: 0.065000000000000002 is written as
    // "0.065" and read back as 0.065.
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

// Only the connection name is chosen here; nothing is registered with QSqlDatabase until open.
HistoryStore::HistoryStore() : m_connectionName(nextConnectionName()) {}

HistoryStore::~HistoryStore()
{
    close();
}

bool HistoryStore::isOpen() const
{
    // database() is asked only once the name is known to be registered.
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void HistoryStore::close()
{
    // The prepared insert holds a handle on the connection, so it is dropped before the connection
    // is removed.
    m_insert.reset();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool HistoryStore::fail(const QSqlQuery& query)
{
    // Returns false so that callers can write `return fail(query)` or `exec() || fail(query)`.
    m_error = DescribeSqlError(query.lastError());
    return false;
}

bool HistoryStore::open(const QString& path, Mode mode)
{
    // Reopening a store first drops the previous connection and resets its state.
    close();
    m_error.clear();
    m_path = path;
    m_version = 0;
    m_missing = false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("der SQLite-Treiber von Qt fehlt (Paket libqt6sql6-sqlite)");
        return false;
    }
    // What SQLite would make of the file is looked at first: it would write its journal mode
    // into the header of a file that is no database of ours, or of a newer format.
    const HistoryFileCheck check = CheckHistoryFile(path);
    // A missing or empty file is acceptable only to a writer, which creates it; any other state of
    // the check ends with its problem text and nothing opened.
    switch (check.state) {
    case HistoryFileCheck::State::Missing:
    case HistoryFileCheck::State::Empty:
        if (mode == Mode::ReadOnly) {
            m_missing = true;
            m_error = QStringLiteral("es gibt noch keinen Verlauf");
            return false;
        }
        break;
    case HistoryFileCheck::State::Database:
        break;
    default:
        m_error = check.problem;
        return false;
    }
    // A newer format is refused from the header alone, before SQLite can write to the file.
    if (check.userVersion > SchemaVersion)
        return newerFormat(check.userVersion);

    // A connection that failed halfway is removed again, so a failed open leaves the store closed.
    if (!openConnection(path, mode)) {
        close();
        return false;
    }
    return true;
}

bool HistoryStore::openConnection(const QString& path, Mode mode)
{
    {
        // The inner scope releases this handle before the queries below fetch the connection by
        // name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        // The writer's transactions are short, so a reader may wait a little; the writer itself
        // runs right after a booking on the user-interface thread and gives up soon.
        QString options =
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(mode == Mode::ReadOnly ? 500 : 50);
        if (mode == Mode::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            m_error = DescribeSqlError(db.lastError());
            return false;
        }
    }
    QSqlQuery version(QSqlDatabase::database(m_connectionName, false));
    // A newly created file reads as version 0.
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        return fail(version);
    m_version = version.value(0).toInt();
    version.finish();
    // Checked again on the open connection, since this value comes from the database itself rather
    // than the earlier header check.
    if (m_version > SchemaVersion)
        return newerFormat(m_version);
    if (mode == Mode::ReadOnly) {
        if (m_version < 1) {
            // Made by a writer that has not set up its tables yet.
            m_missing = true;
            m_error = QStringLiteral("es gibt noch keinen Verlauf");
            return false;
        }
        // A file whose pages cannot be read fails here, not halfway through a report.
        QSqlQuery probe(QSqlDatabase::database(m_connectionName, false));
        // True when the sessions table can be read; otherwise fail records the error and open
        // closes the store.
        return (probe.exec(
                    QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM sessions LIMIT 1)")) &&
                probe.next()) ||
               fail(probe);
    }
    // Only a writer switches the journal mode and migrates; m_version becomes SchemaVersion only
    // once all of that has succeeded, so the column expressions match the actual columns.
    if (!exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        // WAL with NORMAL: a commit does not wait for the disk; a power cut may lose the
        // last sessions of the history, never its consistency (the data file keeps them).
        !exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !migrate(m_version))
        return false;
    m_version = SchemaVersion;
    return true;
}

bool HistoryStore::newerFormat(int version)
{
    // Returns false so that callers can return it directly.
    m_error = QStringLiteral("er stammt von einer neueren Programmversion (Format %1) und "
                             "bleibt unverändert")
                  .arg(version);
    return false;
}

bool HistoryStore::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    return query.exec(statement) || fail(query);
}

// All steps and the new user_version commit together, so a failure leaves the file wholly at its
// old version. Example: a file at version 1 runs steps 1 and 2, then user_version is set to 3.
bool HistoryStore::migrate(int version)
{
    if (version == SchemaVersion)
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        m_error = DescribeSqlError(db.lastError());
        return false;
    }
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString& statement : migrationStep(v)) {
            if (!exec(statement)) {
                db.rollback();
                return false;
            }
        }
    }
    if (!exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion))) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        m_error = DescribeSqlError(db.lastError());
        // A failed commit is rolled back so that the connection is not left inside the
        // transaction.
        db.rollback();
        return false;
    }
    return true;
}

// The literal NULL keeps the selected columns in their positions. Only a read-only store can have
// a version below 3, since a writer migrates on open.
QString HistoryStore::partColumn(const QString& column) const
{
    // A file of an older format, read without bringing it up to date, has no parts.
    return m_version >= 3 ? column : QStringLiteral("NULL");
}

QString HistoryStore::costColumn(const QString& column) const
{
    // A file of the first format holds amounts in single precision, not yet as written.
    if (m_version >= 2)
        return column;
    // Applies at read time the same %.7g rounding that migration step 1 applies to stored amounts;
    // the column name fills both %1 places.
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN NULL ELSE CAST(printf('%.7g', %1) AS REAL) "
                          "END)")
        .arg(column);
}

std::optional<bool> HistoryStore::isEmpty()
{
    // Nothing is returned on failure, with the error text set.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sessions)")) || !query.next()) {
        fail(query);
        return std::nullopt;
    }
    return query.value(0).toInt() == 0;
}

bool HistoryStore::insert(const HistorySession& s)
{
    // Prepared on first use and kept until close; a failed prepare clears the optional, so the
    // next call prepares again.
    if (!m_insert) {
        m_insert.emplace(QSqlDatabase::database(m_connectionName, false));
        if (!m_insert->prepare(QStringLiteral(
                "INSERT INTO sessions (connection, start, end, start_utc, seconds, cost,"
                " costs_per_minute, seconds_per_unit, costs_of_connection, received, sent, ended,"
                " imported, price_time, price_volume, price_pass, price_dialin)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
            fail(*m_insert);
            m_insert.reset();
            return false;
        }
    }
    QSqlQuery& query = *m_insert;
    // Tariff figures, like the parts below, go through WrittenFigure; the cost itself is bound as
    // it comes.
    const auto tariff = [&](double Tariff::*field) {
        return optionalDouble(s.tariff ? std::optional<double>(WrittenFigure((*s.tariff).*field))
                                       : std::nullopt);
    };
    query.bindValue(0, s.connection);
    // The local text with its offset is what reports display and what sums cuts its buckets from;
    // start_utc serves filtering and ordering.
    query.bindValue(1, IsoLocalText(s.start));
    query.bindValue(2, IsoLocalText(s.end));
    query.bindValue(3, s.start.toSecsSinceEpoch());
    query.bindValue(4, s.seconds);
    query.bindValue(5, optionalDouble(s.cost));
    query.bindValue(6, tariff(&Tariff::CostsPerMinute));
    query.bindValue(7, tariff(&Tariff::SecondsPerUnit));
    query.bindValue(8, tariff(&Tariff::CostsOfConnection));
    query.bindValue(9, optionalBytes(s.received));
    query.bindValue(10, optionalBytes(s.sent));
    const QString ended = SessionEndKey(s.ended);
    // An empty key from SessionEndKey is stored as NULL.
    query.bindValue(11, ended.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : ended);
    query.bindValue(12, s.imported ? 1 : 0);
    const auto part = [&](double PriceParts::*field) {
        return optionalDouble(s.parts ? std::optional<double>(WrittenFigure((*s.parts).*field))
                                      : std::nullopt);
    };
    query.bindValue(13, part(&PriceParts::time));
    query.bindValue(14, part(&PriceParts::volume));
    query.bindValue(15, part(&PriceParts::pass));
    query.bindValue(16, part(&PriceParts::dialIn));
    return query.exec() || fail(query);
}

bool HistoryStore::add(const HistorySession& session)
{
    // Outside a transaction SQLite makes the one statement its own transaction.
    return insert(session);
}

// A failing insert rolls back the whole batch, including any progress update.
bool HistoryStore::addAll(const QList<HistorySession>& sessions, std::optional<qint64> backfillDone)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        m_error = DescribeSqlError(db.lastError());
        return false;
    }
    const auto rollback = [&] {
        db.rollback();
        return false;
    };
    for (const HistorySession& session : sessions)
        if (!insert(session))
            return rollback();
    if (backfillDone) {
        QSqlQuery progress(db);
        // The backfill table holds at most one row (id = 1), so this updates it, or nothing when
        // there is none.
        progress.prepare(QStringLiteral("UPDATE backfill SET log_done = ?"));
        progress.addBindValue(*backfillDone);
        if (!progress.exec())
            return fail(progress) || rollback();
        // Once done reaches end the row is removed, so backfill() afterwards reports nothing.
        // Example: done 5000, end 5000 deletes the row.
        if (!exec(QStringLiteral("DELETE FROM backfill WHERE log_done >= log_end")))
            return rollback();
    }
    if (!db.commit()) {
        m_error = DescribeSqlError(db.lastError());
        // A failed commit is rolled back so that the connection is not left inside the
        // transaction.
        return rollback();
    }
    return true;
}

std::optional<HistoryStore::Backfill> HistoryStore::backfill()
{
    // The backfill table exists only from version 2 on; a failed query or a missing row also gives
    // nothing, without any error text.
    if (m_version < 2)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT log_done, log_end FROM backfill")) || !query.next())
        return std::nullopt;
    return Backfill{query.value(0).toLongLong(), query.value(1).toLongLong()};
}

bool HistoryStore::beginBackfill(qint64 logEnd)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // The row is inserted only when there are no sessions and no filling under way, so calling
    // this on a used store, or a second time, changes nothing and still succeeds.
    query.prepare(QStringLiteral("INSERT INTO backfill (id, log_done, log_end) SELECT 1, 0, ?"
                                 " WHERE NOT EXISTS (SELECT 1 FROM sessions)"
                                 " AND NOT EXISTS (SELECT 1 FROM backfill)"));
    query.addBindValue(logEnd);
    return query.exec() || fail(query);
}

std::optional<QStringList> HistoryStore::connections()
{
    QStringList names;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // From name to next name along the connection index, instead of through every session.
    if (!query.exec(QStringLiteral(
            "WITH RECURSIVE names(name) AS (SELECT min(connection) FROM sessions UNION ALL"
            " SELECT (SELECT min(connection) FROM sessions WHERE connection > name) FROM names"
            " WHERE name IS NOT NULL) SELECT name FROM names WHERE name IS NOT NULL"))) {
        fail(query);
        return std::nullopt;
    }
    while (query.next())
        names << query.value(0).toString();
    // An error while stepping makes next() return false; it is told apart from the normal end by
    // lastError.
    if (query.lastError().isValid()) {
        fail(query);
        return std::nullopt;
    }
    return names;
}

bool HistoryStore::forEachSession(const Filter& filter,
                                  const std::function<void(const HistoryRow&)>& each)
{
    QVariantList values;
    // The columns are in the order the row reader takes them; costColumn and partColumn adapt them
    // to a file of an older format. The id orders sessions with the same start by insertion.
    const QString statement =
        QStringLiteral("SELECT connection, start, end, seconds, %1, %2, %3, %4,"
                       " received, sent, ended, imported, %5, %6, %7, %8 FROM sessions")
            .arg(costColumn(QStringLiteral("cost")), costColumn(QStringLiteral("costs_per_minute")),
                 costColumn(QStringLiteral("seconds_per_unit")),
                 costColumn(QStringLiteral("costs_of_connection")),
                 partColumn(QStringLiteral("price_time")),
                 partColumn(QStringLiteral("price_volume")),
                 partColumn(QStringLiteral("price_pass")),
                 partColumn(QStringLiteral("price_dialin"))) +
        whereClause(filter, &values) + QStringLiteral(" ORDER BY start_utc, id");
    // On the driver's own connection, with its busy timeout and read-only opening.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // A closed store passes a null handle to the reader.
    SessionRowReader reader(db.isOpen() ? SessionRowReader::nativeHandle(db.driver()->handle())
                                        : nullptr);
    if (reader.read(statement, values, each))
        return true;
    m_error = DescribeSqlError(reader.error());
    return false;
}

QList<HistorySession> HistoryStore::sessions(const Filter& filter)
{
    QList<HistorySession> result;
    // A failure of forEachSession is not reported here; the list then holds whatever rows were
    // delivered.
    forEachSession(filter, [&result](const HistoryRow& row) {
        HistorySession s;
        s.connection = row.connection;
        s.start = fromIsoText(row.start);
        s.end = fromIsoText(row.end);
        s.seconds = row.seconds;
        s.cost = row.cost;
        if (row.tariff)
            s.tariff = Tariff{row.tariff->costsPerMinute, row.tariff->secondsPerUnit,
                              row.tariff->costsOfConnection};
        s.parts = row.parts;
        s.received = row.received;
        s.sent = row.sent;
        s.ended = row.ended;
        s.imported = row.imported;
        result.append(s);
    });
    return result;
}

std::optional<QList<HistoryStore::Sum>> HistoryStore::sums(const Filter& filter, Grouping grouping)
{
    QList<Sum> result;
    QVariantList values;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // The start text begins with the local date, so its first characters are the bucket.
    const int length = grouping == Grouping::Month ? 7 : 10;
    // total() gives 0.0 for a group of NULLs where sum() would give NULL, and count(cost) counts
    // only costed sessions. price_time decides whether a session holds parts: count(%3) counts
    // those, and the last column totals the cost of the others. In a file below version 3 %3 is
    // NULL, so no session counts as parted and the whole cost becomes unpartedCost.
    query.prepare(
        QStringLiteral("SELECT connection, substr(start, 1, %1) AS bucket, count(*),"
                       " sum(seconds), total(%2), count(cost), coalesce(sum(received), 0),"
                       " coalesce(sum(sent), 0), count(received), total(%3), total(%4),"
                       " total(%5), total(%6), count(%3),"
                       " total(CASE WHEN %3 IS NULL THEN %2 END) FROM sessions")
            .arg(length)
            .arg(costColumn(QStringLiteral("cost")), partColumn(QStringLiteral("price_time")),
                 partColumn(QStringLiteral("price_volume")),
                 partColumn(QStringLiteral("price_pass")),
                 partColumn(QStringLiteral("price_dialin"))) +
        whereClause(filter, &values) +
        QStringLiteral(" GROUP BY connection, bucket ORDER BY connection, bucket"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        fail(query);
        return std::nullopt;
    }
    while (query.next()) {
        Sum sum;
        sum.connection = query.value(0).toString();
        sum.bucket = query.value(1).toString();
        sum.sessions = query.value(2).toLongLong();
        sum.seconds = query.value(3).toLongLong();
        // The totals pass through WrittenFigure so that a sum of 0.1 and 0.2 reads 0.3.
        sum.cost = WrittenFigure(query.value(4).toDouble());
        sum.costedSessions = query.value(5).toLongLong();
        // Back to unsigned; insert stored the bytes clamped to the signed range.
        sum.received = quint64(query.value(6).toLongLong());
        sum.sent = quint64(query.value(7).toLongLong());
        sum.measuredSessions = query.value(8).toLongLong();
        sum.parts.time = WrittenFigure(query.value(9).toDouble());
        sum.parts.volume = WrittenFigure(query.value(10).toDouble());
        sum.parts.pass = WrittenFigure(query.value(11).toDouble());
        sum.parts.dialIn = WrittenFigure(query.value(12).toDouble());
        sum.partedSessions = query.value(13).toLongLong();
        sum.unpartedCost = WrittenFigure(query.value(14).toDouble());
        result.append(sum);
    }
    if (query.lastError().isValid()) {
        fail(query);
        return std::nullopt;
    }
    return result;
}

qint64 HistoryStore::dataVersion()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
