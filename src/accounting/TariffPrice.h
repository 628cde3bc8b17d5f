#pragma once

#include "accounting/SessionFacts.h"
#include "accounting/SessionPrice.h"
#include "accounting/Tariff.h"
#include "accounting/TariffPlan.h"

// The price of a session under a connection's whole tariff plan, by the plan's rule: a plan
// without elements prices as the tariff by time.
SessionPrice PriceByTariff(const TariffPlan& plan, const SessionFacts& session);
// The same for a tariff by time alone (a plan without elements).
SessionPrice PriceByTariff(const Tariff& tariff, const SessionFacts& session);
