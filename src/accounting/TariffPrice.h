#pragma once

#include "accounting/SessionFacts.h"
#include "accounting/SessionPrice.h"
#include "accounting/Tariff.h"

// The price of a session under a connection's tariff, by the pricing rules the tariff holds:
// today the tariff by time alone. A new kind of tariff element adds its rule here.
SessionPrice PriceByTariff(const Tariff& tariff, const SessionFacts& session);
