#pragma once

#include "accounting/TariffPlan.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A record's whole tariff, read through read(key, default) as ReadTariff reads the tariff by
// time (which it does, unchanged). The new keys: CostsPerMB, KBPerUnit, BundleMB,
// DayPassCosts, DayPassMax, TimeWindows, CycleKind, CycleDay. An absent or empty key is its
// default; a key holding anything else than a value the program can price by becomes a fault
// of the plan (TariffPlan::faults) and prices as its default: the caller reports it.
TariffPlan ReadTariffPlan(const std::function<QString(const QString&, const QString&)>& read);

// The plan as the record's keys, in the order they are written: CostsPerMinute,
// SecondsPerUnit, CostsOfConnection as the tariff by time has always been saved, then the
// new keys. A new key at its default has no value: the record then holds no such key (remove
// it where it is), so that a plan without elements leaves a record as today's program writes
// it. A key the plan could not read is written back as it stood.
std::vector<std::pair<QString, std::optional<QString>>> TariffPlanValues(const TariffPlan& plan);
