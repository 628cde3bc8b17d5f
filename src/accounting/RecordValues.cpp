/*
 * Keeps a record's key and value pairs in a vector and finds keys by linear search, comparing them
 * trimmed and without regard to case. value returns the first match.
 */
#include "accounting/RecordValues.h"

namespace {

bool sameKey(const QString& a, const QString& b)
{
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> RecordValues::value(const QString& key) const
{
    for (const auto& [k, v] : m_values)
        if (sameKey(k, key))
            return v;
    return std::nullopt;
}

QString RecordValues::value(const QString& key, const QString& defaultValue) const
{
    return value(key).value_or(defaultValue);
}

void RecordValues::set(const QString& key, const QString& value)
{
    for (auto& [k, v] : m_values) {
        if (sameKey(k, key)) {
            // The matching pair keeps its place and the key keeps the spelling it was first stored
            // with.
            v = value;
            return;
        }
    }
    m_values.emplace_back(key, value);
}
