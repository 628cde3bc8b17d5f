#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows-1252 code page, for text files brought over from Windows machines. Kept here
// rather than taken from ICU so that every byte round-trips and unmappable characters become
// "?" instead of a control character.

// Every byte maps to one character; the five bytes the code page leaves undefined map to the
// C1 control of the same value, as Windows does.
QString DecodeCp1252(QByteArrayView bytes);

// Whether every character of the text is in the code page.
bool FitsCp1252(QStringView text);

// Characters outside the code page become "?".
QByteArray EncodeCp1252(QStringView text);
