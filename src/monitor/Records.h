#pragma once

#include <QString>

#include <utility>
#include <vector>

struct Context;

// The monitor's reading of the ledger: an empty connection means the one being monitored
// (the running or the last session's).
QString ConnectionName(const Context& ctx, const QString& connection);

// Whether the data file could be read at the last look.
bool DataFileReadable(const Context& ctx);

// Whether the connection's record is known: the data file can be read, or its version read
// last holds the record.
bool RecordKnown(Context& ctx, const QString& connection);

// A key of a connection's record, with what is pending for it. A data file that cannot be
// read is read as it was when last read.
QString ReadConnectionValue(Context& ctx, const QString& key, const QString& defaultValue,
                            const QString& connection);
void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection);
// Several keys of one record in one replacement of the data file: all or none get there.
void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values);

// The connection selected in the list; empty when none is.
QString SelectedConnection(Context& ctx);

// Loads the connection's tariff and period costs; the tariff then prices that connection's
// sessions.
void LoadTariffAndCosts(Context& ctx, const QString& connection);

// Loads the selected connection's tariff, period costs and alarm threshold; a record that is
// not known leaves them as they were.
void LoadConnectionSettings(Context& ctx);

// Writes the loaded tariff into the connection's record (the tariff dialog's connection).
void SaveTariff(Context& ctx, const QString& connection);
