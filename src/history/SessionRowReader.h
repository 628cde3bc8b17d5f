#pragma once

#include "history/HistoryRow.h"

#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3;

// The rows of a session query read through SQLite's own interface, into one row whose memory
// serves every row: a report over a million sessions spends its time on the rows, not on a
// QVariant and a UTF-16 copy of each value. The statement's columns are connection, start,
// end, seconds, cost, costs_per_minute, seconds_per_unit, costs_of_connection, received, sent,
// ended, imported, price_time, price_volume, price_pass, price_dialin; `values` are bound to its
// parameters in order (texts and integers).
class SessionRowReader {
public:
    explicit SessionRowReader(sqlite3* db) : m_db(db) {}

    // False with error() when the statement cannot run or the rows cannot be read to their end.
    bool read(const QString& statement, const QVariantList& values,
              const std::function<void(const HistoryRow&)>& each);
    QSqlError error() const { return m_error; }

    // The SQLite connection behind one of Qt's; none when the driver is not SQLite's.
    static sqlite3* nativeHandle(const QVariant& driverHandle);

private:
    bool fail(const char* what);

    sqlite3* m_db;
    QSqlError m_error;
};
