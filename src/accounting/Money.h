#pragma once

#include "accounting/Tariff.h"

#include <QString>

// The price of a session of the given length: every started billing unit in full, plus the
// price per dial-in.
double SessionCost(const Tariff& tariff, double seconds);

// "0.00" in the user's locale, without currency sign.
QString FormatMoney(double value);
