#pragma once

#include <QDateTime>
#include <QString>

enum class DurationForm { Short, Clock };

// "dd.mm.yyyy hh:mm:ss" of a local date and time.
QString NowText(const QDateTime& now);

// Short: "1h, 1min, 1sec"; Clock: "1:01:01".
QString FormatDuration(double seconds, DurationForm form);

// The number of second boundaries between two instants, from their UTC times, so that a
// daylight-saving change does not count; negative when `to` lies before `from`.
qint64 WholeSecondsBetween(const QDateTime& from, const QDateTime& to);

// An alarm threshold in whole minutes as the user sees it: the seconds rounded to a whole
// number (halves to the even neighbour), divided by 60 and truncated. Held in a double, as
// a damaged threshold may lie far beyond every integer type.
double WholeMinutes(double seconds);

// Those minutes as digits.
QString WholeMinutesText(double seconds);
