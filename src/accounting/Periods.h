#pragma once

#include <QString>

struct Context;

// Begins a new accounting period for the connection: the old totals move to the Prev keys.
void StartPeriod(Context& ctx, const QString& connection);

// The command "Neue Periode" for the selected connection, after a question, if the monitor
// is still offline when the answer comes.
void AskNewPeriod(Context& ctx);

// Books the running session of the current connection into its period.
void CloseSession(Context& ctx);
