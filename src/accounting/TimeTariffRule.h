#pragma once

#include "accounting/PricingRule.h"
#include "accounting/Tariff.h"

// The billing units a session of that length begins, counted in whole seconds from its start:
// every started unit in full. A unit that rounds to no second cannot be counted, so such a
// tariff counts by the second.
double StartedUnits(double seconds, double secondsPerUnit);

// The tariff by time: every started billing unit in full at the price per minute, plus the
// price per dial-in.
class TimeTariffRule : public PricingRule {
public:
    explicit TimeTariffRule(const Tariff& tariff) : m_tariff(tariff) {}

    SessionPrice price(const SessionFacts& session) const override;

    const Tariff& tariff() const { return m_tariff; }

private:
    Tariff m_tariff;
};
