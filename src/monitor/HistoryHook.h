#pragma once

#include "accounting/SessionPrice.h"
#include "history/SessionEnd.h"

#include <optional>

struct Context;

// The monitor's and the accounting's calls into the session history, each a no-op when the
// program runs without one.
void NoteSessionStarted(Context& ctx);
void NoteSessionEnding(Context& ctx, SessionEnd reason);
// After CloseSession has booked the session into the data file and the log, with the price it
// booked (none: priced when its record is written).
void NoteBookedSession(Context& ctx, const std::optional<SessionPrice>& price);
