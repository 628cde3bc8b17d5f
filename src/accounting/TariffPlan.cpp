/*
 * Volume is priced when the base rate or any window's per-MB rate is nonzero.
 */
#include "accounting/TariffPlan.h"

bool TariffPlan::pricesVolume() const
{
    if (CostsPerMB != 0)
        return true;
    for (const TimeWindow& window : windows)
        if (window.costsPerMB != 0)
            return true;
    return false;
}
