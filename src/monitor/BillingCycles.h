#pragma once

struct Context;

// Starts a new period for every record whose billing cycle has come round since its period
// began: once, at the latest boundary that has passed, however many passed while the program
// was not running. Runs at start-up and every tick; a tick on which nothing can have come
// round reads no record.
void CheckBillingCycles(Context& ctx);
