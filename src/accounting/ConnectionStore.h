#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct Context;

// The section of the data file that holds a connection's record.
QString ConnectionSection(const QString& connection);

// Whether two connection names share one record: the data file's rule (letter case and
// blanks or tabs at the end do not count) is the one rule of sameness everywhere.
bool SameConnection(const QString& a, const QString& b);

// The index of the first of names that shares connection's record, or -1.
qsizetype IndexOfConnection(const QStringList& names, const QString& connection);

// A key of a connection's record; an empty connection means the one being monitored.
QString ReadConnectionValue(Context& ctx, const QString& key, const QString& defaultValue,
                            const QString& connection);
void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection);

// Several keys of one record in one replacement of the data file: all or none get there.
// What cannot be written stays pending (see RetryPendingBookings) and reads as written.
void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values);

// The connection selected in the list; empty when none is.
QString SelectedConnection(Context& ctx);

// Loads the selected connection's tariff, period costs and alarm threshold.
void LoadConnectionSettings(Context& ctx);

// Writes the loaded tariff into the connection's record (the tariff dialog's connection).
void SaveTariff(Context& ctx, const QString& connection);

// The command that deletes the selected connection's record, after a question, if the
// monitor is still offline when the answer comes.
void DeleteConnectionRecord(Context& ctx);
