#pragma once

struct Context;

// Once per session, when it has lasted longer than the threshold: tells the time and offers
// to hang up.
void CheckAlarm(Context& ctx);
