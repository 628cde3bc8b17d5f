#include "accounting/TimeTariffRule.h"

#include <cmath>

double StartedUnits(double seconds, double secondsPerUnit)
{
    const double s = std::nearbyint(seconds);
    double u = std::nearbyint(secondsPerUnit);
    if (u == 0)
        u = 1;
    // Whole numbers held in doubles: quotient and remainder are exact, with no overflow.
    const double remainder = std::fmod(s, u);
    return std::trunc(s / u) + (remainder != 0 ? 1 : 0);
}

SessionPrice TimeTariffRule::price(const SessionFacts& session) const
{
    const double perSecond = m_tariff.CostsPerMinute / 60.0;
    // Each unit is charged at its stored length, though it is counted in whole seconds: a
    // unit of 1,5 seconds counts as 2 and costs 1,5 seconds' worth.
    const double units = StartedUnits(session.seconds, m_tariff.SecondsPerUnit);
    SessionPrice price;
    price.add(PricePart::Time, m_tariff.SecondsPerUnit * perSecond * units);
    price.add(PricePart::DialIn, m_tariff.CostsOfConnection);
    return price;
}
