#pragma once

struct Context;

// Once per session, when it has lasted longer than the threshold: marks the question as asked
// and returns true. The tick asks it (AskAlarm) when its own steps are done.
bool CheckAlarm(Context& ctx);

// Tells the time and offers to hang up.
void AskAlarm(Context& ctx);
