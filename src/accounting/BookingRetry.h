#pragma once

struct Context;

// Writes every pending value into the data file in one replacement; true when nothing is
// pending any more. The first failure after a success tells the user, without waiting for
// an answer, what failed and that the booking is kept and tried again.
bool RetryPendingBookings(Context& ctx);

// Start-up: books what the recovery files of an earlier run hold, and says so in the log.
void BookRecoveredBookings(Context& ctx);

// Shutdown: one last try, then whatever is still pending goes into a recovery file.
void KeepPendingBookings(Context& ctx);
