#include "accounting/PendingBookings.h"

#include "accounting/ConnectionStore.h"

#include <algorithm>

namespace {

bool same(const QString& a, const QString& b)
{
    return SameProfileName(a, b);
}

} // namespace

PendingBookings::Record* PendingBookings::find(const QString& connection)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const Record& r) { return same(r.connection, connection); });
    return it == m_records.end() ? nullptr : &*it;
}

const PendingBookings::Record* PendingBookings::find(const QString& connection) const
{
    return const_cast<PendingBookings*>(this)->find(connection);
}

void PendingBookings::set(const QString& connection, const QString& key, const QString& value)
{
    Record* record = find(connection);
    if (!record)
        record = &m_records.emplace_back(Record{connection, {}});
    for (auto& [k, v] : record->values) {
        if (same(k, key)) {
            v = value;
            return;
        }
    }
    record->values.emplace_back(key, value);
}

std::optional<QString> PendingBookings::value(const QString& connection, const QString& key) const
{
    if (const Record* record = find(connection)) {
        for (const auto& [k, v] : record->values)
            if (same(k, key))
                return v;
    }
    return std::nullopt;
}

bool PendingBookings::has(const QString& connection) const
{
    return find(connection) != nullptr;
}

void PendingBookings::drop(const QString& connection)
{
    std::erase_if(m_records, [&](const Record& r) { return same(r.connection, connection); });
}

void PendingBookings::clear()
{
    m_records.clear();
    noticeShown = false;
    recoveredFrom.clear();
    recoveredConnections.clear();
}

QStringList PendingBookings::connections() const
{
    QStringList names;
    for (const Record& record : m_records)
        names << record.connection;
    return names;
}

std::vector<ProfileWrite> PendingBookings::writes() const
{
    std::vector<ProfileWrite> writes;
    for (const Record& record : m_records)
        for (const auto& [key, value] : record.values)
            writes.push_back({ConnectionSection(record.connection), key, value});
    return writes;
}

std::vector<std::pair<QString, QString>> PendingBookings::values(const QString& connection) const
{
    const Record* record = find(connection);
    return record ? record->values : std::vector<std::pair<QString, QString>>{};
}
