#pragma once

#include "accounting/Tariff.h"

#include <QString>

// The price of a session of the given length: every started billing unit in full, plus the
// price per dial-in.
float SessionCost(const Tariff& tariff, float seconds);

// "0.00" in the user's locale, without currency sign.
QString FormatMoney(float value);
