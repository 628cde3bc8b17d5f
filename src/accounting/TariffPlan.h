#pragma once

#include "accounting/BillingCycle.h"
#include "accounting/Tariff.h"
#include "accounting/TariffPlanFault.h"
#include "accounting/TimeWindow.h"

#include <vector>

// Volume in the units of the carriers' lists: 1 KB = 1,024 bytes, 1 MB = 1,024 KB.
inline constexpr double BytesPerKB = 1024;
inline constexpr double BytesPerMB = 1024 * 1024;

// A connection's whole tariff: today's tariff by time and the elements carriers sell besides,
// each optional. A plan with none of them prices exactly as the tariff by time.
struct TariffPlan {
    Tariff time;
    double CostsPerMB = 0;   // beyond the bundle, where no window says otherwise
    double KBPerUnit = 1;    // volume block, > 0; counted in whole bytes, charged at this size
    double BundleMB = 0;     // included per period, >= 0
    double DayPassCosts = 0; // > 0: the tariff has day passes
    int DayPassMax = 0;      // most passes per period; 0 = no limit
    std::vector<TimeWindow> windows;
    BillingCycle cycle;
    // Keys of the record that could not be read; empty for a plan made by the dialog.
    std::vector<TariffPlanFault> faults;

    bool hasDayPasses() const { return DayPassCosts > 0; }
    // True when the hour or the day changes a price: windows or day passes.
    bool dependsOnTime() const { return !windows.empty() || hasDayPasses(); }
    bool pricesVolume() const;
};
