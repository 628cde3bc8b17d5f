#pragma once

#include <QString>

struct Context;
struct TariffPlan;

// Tells the user, once for each connection and set of damaged values, that keys of its tariff
// plan cannot be read and are priced as their defaults (the session is not priced as the
// carrier bills it), and where to put them right.
void TellPlanFaults(Context& ctx, const QString& connection, const TariffPlan& plan);
