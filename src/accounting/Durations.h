#pragma once

#include <QDateTime>
#include <QString>

enum class DurationForm { Short, Clock };

// "dd.mm.yyyy hh:mm:ss" of a local date and time.
QString NowText(const QDateTime& now);

// Short: "1h, 1min, 1sec"; Clock: "1:01:01".
QString FormatDuration(float seconds, DurationForm form);

// The number of second boundaries between two instants, from their UTC times, so that a
// daylight-saving change does not count; negative when `to` lies before `from`.
qint64 WholeSecondsBetween(const QDateTime& from, const QDateTime& to);
