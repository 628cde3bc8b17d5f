#pragma once

#include <QString>

// A number as the data file stores it: the user's locale, no digit grouping, at most seven
// significant digits.
QString NumberText(double value);

// Reads a number written in the user's locale. A text that is not a number there (a file
// written under another locale, or damaged) is read with ValZR instead of failing.
float LocaleNumber(const QString& text);
