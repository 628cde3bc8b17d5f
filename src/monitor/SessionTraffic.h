#pragma once

class QDateTime;
struct Context;

// The running session's traffic, counted by the monitor on the connection's interface and
// kept in MonitorState::traffic, so that the booking carries it.
// At the session's start (its start is set).
void StartSessionTraffic(Context& ctx);
// Once a tick while the session runs; `now` is the tick's own reading of the clock.
void CountSessionTraffic(Context& ctx, const QDateTime& now);
// Right before the session is booked: the last reading.
void FinishSessionTraffic(Context& ctx);
