#pragma once

struct Context;

// Adds every pending event to the data file's records, as they stand, in one replacement;
// true when nothing is pending any more. A data file that cannot be read is not written. The
// first failure after a success tells the user, without waiting for an answer, what failed
// and that the booking is kept and tried again; the events wait in a recovery file.
bool RetryPendingBookings(Context& ctx);

// Start-up: books what the recovery files of an earlier run hold, once, and says so in the
// log; a damaged one is set aside with a notice and never booked in part.
void BookRecoveredBookings(Context& ctx);

// Shutdown: one last try; what is still pending is in a recovery file (written as soon as it
// waited), and the user is told where.
void KeepPendingBookings(Context& ctx);
