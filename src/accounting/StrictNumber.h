#pragma once

#include <QString>

#include <optional>

// A number of a new tariff key, read strictly: a decimal number in the user's locale, or
// digits with a decimal comma or point; nothing for any other text, so that a damaged value
// is reported instead of priced as 0. Numbers beyond single precision are refused too.
std::optional<double> StrictNumber(const QString& text);
