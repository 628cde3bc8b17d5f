#pragma once

#include "accounting/SessionFacts.h"

struct Context;
struct MonitorState;

// The running session's facts as the monitor knows them: its connection and start, its end
// after the seconds counted so far, and the traffic counted on its interface.
SessionFacts RunningSessionFacts(const MonitorState& state);

// Its price under the tariff loaded for it.
double RunningSessionPrice(Context& ctx);
