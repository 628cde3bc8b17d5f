#pragma once

#include "accounting/Tariff.h"

#include <QString>

// The price of a session of which only the length is known, under the connection's tariff
// (a record's last session of a version that did not store its price).
double SessionCost(const Tariff& tariff, double seconds);

// "0.00" in the user's locale, without currency sign.
QString FormatMoney(double value);
