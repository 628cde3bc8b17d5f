/*
 * Prices a session by building a TariffPlanRule for the plan; a bare time tariff is first put into
 * a default plan as its time tariff.
 */
#include "accounting/TariffPrice.h"

#include "accounting/TariffPlanRule.h"

SessionPrice PriceByTariff(const TariffPlan& plan, const SessionFacts& session)
{
    return TariffPlanRule(plan).price(session);
}

SessionPrice PriceByTariff(const Tariff& tariff, const SessionFacts& session)
{
    TariffPlan plan;
    plan.time = tariff;
    return PriceByTariff(plan, session);
}
