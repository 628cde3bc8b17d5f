#pragma once

#include "accounting/Tariff.h"

#include <QString>

class OperationCode;

// The price of a session of which only the length is known, under the connection's tariff
// (a record's last session of a version that did not store its price).
double SessionCost(const Tariff& tariff, double seconds);
// The same, recording its steps (5000 to 5020) in operation, as a price under way in the
// program does, so that a failure report names the last of them.
double SessionCost(const Tariff& tariff, double seconds, OperationCode& operation);

// "0.00" in the user's locale, without currency sign.
QString FormatMoney(double value);
