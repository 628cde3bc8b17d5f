#pragma once

#include <QString>

// The plain number reader: the leading decimal number of a text, with a point as the only
// decimal separator. Blanks, tabs and line feeds are skipped wherever they occur; the rest
// after the number is ignored; a text without a leading number reads as 0.
double PlainNumber(QStringView text);

// Reads a number whose decimal separator may be a comma or a point, in single precision.
float ValZR(const QString& text);
