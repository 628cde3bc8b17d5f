#pragma once

#include "history/SessionEnd.h"

#include <optional>

struct Context;

// The monitor's and the accounting's calls into the session history, each a no-op when the
// program runs without one.
void NoteSessionStarted(Context& ctx);
void NoteSessionEnding(Context& ctx, SessionEnd reason);
// After CloseSession has booked the session into the data file and the log.
void NoteBookedSession(Context& ctx, std::optional<double> price);
