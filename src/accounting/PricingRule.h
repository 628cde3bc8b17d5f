#pragma once

#include "accounting/SessionFacts.h"
#include "accounting/SessionPrice.h"

// How a connection's sessions are priced. A rule reads nothing but the session's facts and its
// own settings, and changes nothing: pricing a session twice gives the same price.
class PricingRule {
public:
    virtual ~PricingRule() = default;

    virtual SessionPrice price(const SessionFacts& session) const = 0;
};
