#pragma once

#include "accounting/Tariff.h"

#include <QString>

#include <functional>

// A record's tariff, read by the readers each of its keys has, through read(key, default).
Tariff ReadTariff(const std::function<QString(const QString&, const QString&)>& read);
