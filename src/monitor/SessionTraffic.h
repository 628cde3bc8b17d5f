#pragma once

class QDateTime;
struct Context;

// The running session's traffic, counted by the monitor on the connection's interface and
// kept in MonitorState::traffic, so that the booking carries it; with it the volume marks
// (MonitorState::volumeMarks): the bytes moved by each instant at which the connection's plan
// may change a price (TariffPlanRule::nextBoundary), and by the end, which tell the booking
// in which zone each byte was moved.
// At the session's start (its start is set).
void StartSessionTraffic(Context& ctx);
// Once a tick while the session runs; `now` is the tick's own reading of the clock.
void CountSessionTraffic(Context& ctx, const QDateTime& now);
// Right before the session is booked: the last reading and the mark at the end.
void FinishSessionTraffic(Context& ctx);
// The session is split at `at` (not after now): the part before ends there, marked with the
// bytes of the last reading at or before it.
void EndSessionTrafficAt(Context& ctx, const QDateTime& at);
// The rest, from its new start: counted on from that reading, with marks of its own.
void ContinueSessionTraffic(Context& ctx);
