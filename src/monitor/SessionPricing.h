#pragma once

#include "accounting/SessionFacts.h"
#include "accounting/SessionPrice.h"
#include "accounting/TariffPlan.h"

class QString;
struct Context;
struct MonitorState;

// The plan the running session is priced with: the plan loaded for it, with the tariff by
// time as the state holds it.
TariffPlan RunningTariffPlan(const MonitorState& state);

// The running session's facts as the monitor knows them: its connection and start, its end
// after the seconds counted so far, the traffic counted on its interface with its volume
// marks, and its period as it stood at the session's start.
SessionFacts RunningSessionFacts(const MonitorState& state);

// Its price under the tariff plan loaded for it, with its parts.
SessionPrice RunningSessionPriceParts(Context& ctx);
// Its price.
double RunningSessionPrice(Context& ctx);

// Takes the period facts of the connection's record for the session that begins now.
void LoadSessionPeriod(Context& ctx, const QString& connection);
