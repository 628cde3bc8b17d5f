#pragma once

struct Context;

// True if a command that changes a connection's record may run now (offline, with a
// connection listed); otherwise tells the user why not. Such a command asks it before its
// question or dialog and again when the answer comes, because the monitor ticks meanwhile
// and a connection may have come up.
bool BtnAllowed(Context& ctx);
