#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

struct Context;
class ProfileParse;

// The section of the data file that holds a connection's record.
QString ConnectionSection(const QString& connection);

// Whether two connection names share one record: the data file's rule (letter case and
// blanks or tabs at the end do not count) is the one rule of sameness everywhere.
bool SameConnection(const QString& a, const QString& b);

// The index of the first of names that shares connection's record, or -1.
qsizetype IndexOfConnection(const QStringList& names, const QString& connection);

// Looks at the data file: the version to read from now. When it cannot be read, the version
// read last stands in (nullptr when none ever was) and the user is told why, once.
std::shared_ptr<const ProfileParse> LookAtDataFile(Context& ctx);

// Whether the data file could be read at the last look.
bool DataFileReadable(const Context& ctx);

// Whether the connection's record is known: the data file can be read, or its version read
// last holds the record.
bool RecordKnown(Context& ctx, const QString& connection);

// A key of a connection's record, with what is pending for it; an empty connection means the
// one being monitored. A data file that cannot be read is read as it was when last read.
QString ReadConnectionValue(Context& ctx, const QString& key, const QString& defaultValue,
                            const QString& connection);
void WriteConnectionValue(Context& ctx, const QString& key, const QString& value,
                          const QString& connection);

// Several keys of one record in one replacement of the data file: all or none get there.
// What cannot be written stays pending (see RetryPendingBookings) and reads as written.
// So does every event handed to RecordEvent.
void WriteConnectionValues(Context& ctx, const QString& connection,
                           const std::vector<std::pair<QString, QString>>& values);

struct PendingEvent;
void RecordEvent(Context& ctx, PendingEvent event);

// The connection selected in the list; empty when none is.
QString SelectedConnection(Context& ctx);

// Loads the connection's tariff and period costs (an empty connection: the one being
// monitored); the tariff then prices that connection's sessions.
void LoadTariffAndCosts(Context& ctx, const QString& connection);

// Loads the selected connection's tariff, period costs and alarm threshold; a record that is
// not known leaves them as they were.
void LoadConnectionSettings(Context& ctx);

// Writes the loaded tariff into the connection's record (the tariff dialog's connection).
void SaveTariff(Context& ctx, const QString& connection);

// The command that deletes the selected connection's record, after a question, if the
// monitor is still offline when the answer comes.
void DeleteConnectionRecord(Context& ctx);
