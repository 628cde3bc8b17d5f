#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The small text forms the reports share.

// "12:03:44"; hours go on past 24.
QString ClockText(qint64 seconds);
// "12,34" in the locale, no grouping.
QString MoneyText(double value, const QLocale& locale);
// A money amount rounded to the cent, for reading.
double CentRounded(double value);
// Amounts rounded to the cent so that they add up to their total rounded to the cent, as an
// invoice shows the parts of a sum: each rounded down, and the cents still missing go to those
// that lost the most. Each rounded the plain way where that cannot add up.
QList<double> CentsAddingUp(const QList<double>& amounts, double total);
// A booked amount or tariff figure in the locale, unrounded and without grouping or exponent:
// "0,065".
QString ExactNumberText(double value, const QLocale& locale);
// Bytes in decimal units, as line tariffs count them: the unit ("B", "kB", …) and the figure.
const char* ScaleVolume(quint64 bytes, double* value);
// Places after the point for a figure in that unit.
int VolumeDecimals(const char* unit);
// "1,2 MB" in the locale; "–" when unknown.
QString VolumeText(std::optional<quint64> bytes, const QLocale& locale);
// "März 2026" for "2026-03", "05.03.2026" for "2026-03-05".
QString BucketLabel(const QString& bucket);
// "05.03.2026 14:07:09" for a time as the history stores it ("2026-03-05T14:07:09+01:00").
QString StoredTimeText(const QString& stored);
// The same, appended to a line.
void AppendStoredTimeText(QString& line, const QString& stored);
// "01.03.2026 00:00:00" as the data file stores it, as "2026-03-01T00:00:00"; empty if not.
QString IsoFromStoredTime(const QString& stored);
