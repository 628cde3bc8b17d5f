#pragma once

#include <QDateTime>
#include <QString>

struct Context;

// Begins a new accounting period for the connection: the old totals move to the Prev keys,
// and the window shows the period's start.
void StartPeriod(Context& ctx, const QString& connection);

// Books the running session of the current connection into its period.
void CloseSession(Context& ctx);
// The same for a session that ended at `end` (a period's end that split it), not now.
void CloseSessionAt(Context& ctx, const QDateTime& end);
