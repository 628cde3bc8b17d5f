#pragma once

#include "accounting/PeriodFacts.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The period's volume and passes as a connection's record keeps them: TotalBytes, LastPassDay
// and PeriodPasses (absent: 0, none, 0), read through read(key, default) as the tariff is.
PeriodFacts ReadPeriodFacts(const std::function<QString(const QString&, const QString&)>& read);

// Whether the record counts its sessions' volume and passes: it holds a key of the tariff
// plan's elements or of the volume (one of the keys an older version does not know). Passes
// are kept only in such a record; the window shows a period volume only for one.
bool CountsVolume(const std::function<std::optional<QString>(const QString&)>& value);

// A byte count key (LastBytes, TotalBytes, PrevTotalBytes): whole bytes; none for an empty or
// absent value. A damaged value reads as 0, as the record's other figures do.
std::optional<quint64> ReadBytes(const QString& text);
QString BytesText(quint64 bytes);

// LastPassDay: the local date as yyyy-MM-dd; invalid for none or a damaged value.
QDate ReadPassDay(const QString& text);
QString PassDayText(const QDate& day);
