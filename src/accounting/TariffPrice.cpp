#include "accounting/TariffPrice.h"

#include "accounting/TimeTariffRule.h"

SessionPrice PriceByTariff(const Tariff& tariff, const SessionFacts& session)
{
    return TimeTariffRule(tariff).price(session);
}
