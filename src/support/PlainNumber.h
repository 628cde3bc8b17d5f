#pragma once

#include <QString>

#include <optional>

// The plain number reader: the leading decimal number of a text, with a point as the only
// decimal separator. Blanks, tabs and line feeds are skipped wherever they occur; the rest
// after the number is ignored; a text without a leading number reads as 0. The conversion
// never depends on the C library's locale.
//
// The program's numbers stay within the range of single precision, as the stored files
// always did, so a number beyond it is not taken: ReadPlainNumber gives nullopt for it, the
// other readers read it as 0, like a text without a number.
std::optional<double> ReadPlainNumber(QStringView text);
double PlainNumber(QStringView text);

// Reads a number whose decimal separator may be a comma or a point.
double ValZR(const QString& text);

// True when the number ValZR finds in the text lies beyond single precision (such a value is
// refused where it is typed, and read as 0 where it is stored).
bool ValZROutOfRange(const QString& text);

// A value that fits single precision: finite and within its range.
bool FitsSinglePrecision(double value);
