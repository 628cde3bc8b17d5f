#pragma once

#include "accounting/ProfileFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// Values of connection records that are meant for the data file but not yet in it, because
// the last replacement of the file failed (full disk, read-only file). They stand in for the
// file's values until a later write gets them there; the latest value of a key wins, so a
// retry writes the newest totals once, never a session twice. Connection and key names match
// as they do in the file.
class PendingBookings {
public:
    bool isEmpty() const { return m_records.empty(); }

    void set(const QString& connection, const QString& key, const QString& value);
    std::optional<QString> value(const QString& connection, const QString& key) const;
    bool has(const QString& connection) const;
    void drop(const QString& connection);
    void clear();

    // The connections with pending values, in the order they first got one.
    QStringList connections() const;
    // Everything pending, as writes into the data file's sections.
    std::vector<ProfileWrite> writes() const;
    // "key=value" pairs of one connection, in the order they were first set.
    std::vector<std::pair<QString, QString>> values(const QString& connection) const;

    // The user has been told that writing fails; cleared when everything got written.
    bool noticeShown = false;
    // Recovery files whose bookings are among these, and their connections; the files are
    // removed once those are written.
    QStringList recoveredFrom;
    QStringList recoveredConnections;

private:
    struct Record {
        QString connection;
        std::vector<std::pair<QString, QString>> values;
    };
    Record* find(const QString& connection);
    const Record* find(const QString& connection) const;

    std::vector<Record> m_records;
};
