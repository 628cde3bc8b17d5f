#include "history/HistoryStore.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tarifwacht-history-%1").arg(++counter);
}

QVariant optionalDouble(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

QVariant optionalBytes(const std::optional<quint64>& value)
{
    // SQLite integers are signed 64-bit; no counter comes near the limit.
    return value ? QVariant(qint64(std::min<quint64>(*value, quint64(INT64_MAX))))
                 : QVariant(QMetaType::fromType<qint64>());
}

QDateTime fromIsoText(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // Shown in the time zone of the machine, as the program shows every time.
    return time.isValid() ? time.toLocalTime() : time;
}

// The WHERE clause and its values for a filter.
QString whereClause(const HistoryStore::Filter& filter, QVariantList* values)
{
    QStringList parts;
    if (filter.from) {
        parts << QStringLiteral("start_utc >= ?");
        values->append(filter.from->toSecsSinceEpoch());
    }
    if (filter.to) {
        parts << QStringLiteral("start_utc < ?");
        values->append(filter.to->toSecsSinceEpoch());
    }
    if (!filter.connection.isEmpty()) {
        parts << QStringLiteral("connection = ?");
        values->append(filter.connection);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

} // namespace

QString IsoLocalText(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

HistoryStore::HistoryStore() : m_connectionName(nextConnectionName()) {}

HistoryStore::~HistoryStore()
{
    close();
}

bool HistoryStore::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void HistoryStore::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool HistoryStore::open(const QString& path, Mode mode)
{
    close();
    m_error.clear();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        m_error = QStringLiteral("Der SQLite-Treiber von Qt fehlt (Paket libqt6sql6-sqlite).");
        return false;
    }
    if (mode == Mode::ReadOnly && !QFileInfo::exists(path)) {
        m_error = QStringLiteral("Es gibt noch keinen Verlauf (%1).").arg(path);
        return false;
    }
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
        m_error = db.lastError().text();
        return false;
    }
    if (mode == Mode::ReadOnly) {
        QSqlQuery version(db);
        if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
            m_error = version.lastError().text();
            return false;
        }
        if (version.value(0).toInt() != SchemaVersion) {
            m_error = QStringLiteral("Der Verlauf hat ein unbekanntes Format (Version %1).")
                          .arg(version.value(0).toInt());
            return false;
        }
        return true;
    }
    return exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
           // WAL with NORMAL: a commit does not wait for the disk; a power cut may lose the
           // last sessions of the history, never its consistency (the data file keeps them).
           exec(QStringLiteral("PRAGMA synchronous=NORMAL")) && migrate();
}

bool HistoryStore::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (query.exec(statement))
        return true;
    m_error = query.lastError().text();
    return false;
}

bool HistoryStore::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        m_error = query.lastError().text();
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();
    if (version == SchemaVersion)
        return true;
    if (version > SchemaVersion) {
        m_error = QStringLiteral("Der Verlauf stammt von einer neueren Programmversion "
                                 "(Format %1).")
                      .arg(version);
        return false;
    }
    // Each step brings the schema from one version to the next, all in one transaction.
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
    };
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return false;
    }
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString& statement : steps[v]) {
            if (!exec(statement)) {
                db.rollback();
                return false;
            }
        }
    }
    if (!exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)) || !db.commit()) {
        if (m_error.isEmpty())
            m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool HistoryStore::isEmpty()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM sessions)")) || !query.next()) {
        m_error = query.lastError().text();
        return false;
    }
    return query.value(0).toInt() == 0;
}

bool HistoryStore::insert(const HistorySession& s)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.prepare(QStringLiteral(
        "INSERT INTO sessions (connection, start, end, start_utc, seconds, cost,"
        " costs_per_minute, seconds_per_unit, costs_of_connection, received, sent, ended,"
        " imported) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(s.connection);
    query.addBindValue(IsoLocalText(s.start));
    query.addBindValue(IsoLocalText(s.end));
    query.addBindValue(s.start.toSecsSinceEpoch());
    query.addBindValue(s.seconds);
    query.addBindValue(optionalDouble(s.cost));
    query.addBindValue(
        optionalDouble(s.tariff ? std::optional<double>(s.tariff->CostsPerMinute) : std::nullopt));
    query.addBindValue(
        optionalDouble(s.tariff ? std::optional<double>(s.tariff->SecondsPerUnit) : std::nullopt));
    query.addBindValue(optionalDouble(s.tariff ? std::optional<double>(s.tariff->CostsOfConnection)
                                               : std::nullopt));
    query.addBindValue(optionalBytes(s.received));
    query.addBindValue(optionalBytes(s.sent));
    const QString ended = SessionEndKey(s.ended);
    query.addBindValue(ended.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : ended);
    query.addBindValue(s.imported ? 1 : 0);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    return false;
}

bool HistoryStore::add(const HistorySession& session)
{
    // Outside a transaction SQLite makes the one statement its own transaction.
    return insert(session);
}

bool HistoryStore::addAll(const QList<HistorySession>& sessions)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return false;
    }
    for (const HistorySession& session : sessions) {
        if (!insert(session)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QStringList HistoryStore::connections()
{
    QStringList names;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("SELECT DISTINCT connection FROM sessions ORDER BY 1"))) {
        m_error = query.lastError().text();
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QList<HistorySession> HistoryStore::sessions(const Filter& filter)
{
    QList<HistorySession> result;
    QVariantList values;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT connection, start, end, seconds, cost, costs_per_minute,"
                                 " seconds_per_unit, costs_of_connection, received, sent, ended,"
                                 " imported FROM sessions") +
                  whereClause(filter, &values) + QStringLiteral(" ORDER BY start_utc, id"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        HistorySession s;
        s.connection = query.value(0).toString();
        s.start = fromIsoText(query.value(1).toString());
        s.end = fromIsoText(query.value(2).toString());
        s.seconds = query.value(3).toLongLong();
        if (!query.isNull(4))
            s.cost = query.value(4).toDouble();
        if (!query.isNull(5))
            s.tariff = Tariff{query.value(5).toFloat(), query.value(6).toFloat(),
                              query.value(7).toFloat()};
        if (!query.isNull(8))
            s.received = quint64(query.value(8).toLongLong());
        if (!query.isNull(9))
            s.sent = quint64(query.value(9).toLongLong());
        s.ended = SessionEndFromKey(query.value(10).toString());
        s.imported = query.value(11).toInt() != 0;
        result.append(s);
    }
    return result;
}

QList<HistoryStore::Sum> HistoryStore::sums(const Filter& filter, Grouping grouping)
{
    QList<Sum> result;
    QVariantList values;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // The start text begins with the local date, so its first characters are the bucket.
    const int length = grouping == Grouping::Month ? 7 : 10;
    query.prepare(
        QStringLiteral("SELECT connection, substr(start, 1, %1) AS bucket, count(*),"
                       " sum(seconds), total(cost), count(cost), coalesce(sum(received), 0),"
                       " coalesce(sum(sent), 0), count(received) FROM sessions")
            .arg(length) +
        whereClause(filter, &values) +
        QStringLiteral(" GROUP BY connection, bucket ORDER BY connection, bucket"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        Sum sum;
        sum.connection = query.value(0).toString();
        sum.bucket = query.value(1).toString();
        sum.sessions = query.value(2).toLongLong();
        sum.seconds = query.value(3).toLongLong();
        sum.cost = query.value(4).toDouble();
        sum.costedSessions = query.value(5).toLongLong();
        sum.received = quint64(query.value(6).toLongLong());
        sum.sent = quint64(query.value(7).toLongLong());
        sum.measuredSessions = query.value(8).toLongLong();
        result.append(sum);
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
