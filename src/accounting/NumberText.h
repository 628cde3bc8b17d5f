#pragma once

#include <QString>

// A number as the data file stores it: the user's locale, no digit grouping, no exponent, at
// most fifteen significant digits.
QString NumberText(double value);

// Reads a number written in the user's locale. A text that is not a number there (a file
// written under another locale, or damaged) is read with ValZR instead of failing.
double LocaleNumber(const QString& text);
