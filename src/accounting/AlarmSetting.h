#pragma once

struct Context;

// The command "Wecker": asks for the minutes of continuous connection after which the
// alarm warns, for the selected connection.
void AskAlarmMinutes(Context& ctx);
