#pragma once

struct Context;

// One look at the connection, once a second: starts, measures, shows and books sessions.
// A failure in any step ends in the error report.
void MonitorTick(Context& ctx);

// The connection list can be used only while offline and not empty.
void UpdateListEnabled(Context& ctx);
