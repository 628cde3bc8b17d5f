#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The keys of one connection's record with their values, in the order the file holds them or
// they were first set; keys match without regard to case, as in the data file.
class RecordValues {
public:
    RecordValues() = default;
    explicit RecordValues(std::vector<std::pair<QString, QString>> values)
        : m_values(std::move(values))
    {
    }

    std::optional<QString> value(const QString& key) const;
    QString value(const QString& key, const QString& defaultValue) const;
    void set(const QString& key, const QString& value);
    const std::vector<std::pair<QString, QString>>& values() const { return m_values; }

private:
    std::vector<std::pair<QString, QString>> m_values;
};
