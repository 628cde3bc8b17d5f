#include "accounting/PeriodRecord.h"

#include "accounting/NumberText.h"
#include "support/PlainNumber.h"

#include <cmath>
#include <limits>

namespace {

const QString PassDayForm = QStringLiteral("yyyy-MM-dd");

// Passes of one period: more than a period has days is a damaged value.
constexpr double MostPasses = 100000;

} // namespace

bool CountsVolume(const std::function<std::optional<QString>(const QString&)>& value)
{
    static const char* const keys[] = {
        "CostsPerMB",     "KBPerUnit",   "BundleMB",     "DayPassCosts",    "DayPassMax",
        "TimeWindows",    "CycleKind",   "CycleDay",     "LastBytes",       "TotalBytes",
        "PrevTotalBytes", "LastPassDay", "PeriodPasses", "PrevPeriodPasses"};
    for (const char* key : keys)
        if (value(QLatin1String(key)))
            return true;
    return false;
}

std::optional<quint64> ReadBytes(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const double value = std::trunc(PlainNumber(text));
    if (!(value > 0))
        return quint64(0);
    // 2^63: beyond what any line moves, and every sum of two stays within 64 bits.
    constexpr double most = 9223372036854775808.0;
    return value >= most ? quint64(std::numeric_limits<qint64>::max()) : quint64(value);
}

QString BytesText(quint64 bytes)
{
    // Whole numbers below 10^15 are written digit by digit; beyond, as the file writes every
    // other figure.
    return NumberText(double(bytes));
}

QDate ReadPassDay(const QString& text)
{
    return QDate::fromString(text.trimmed(), PassDayForm);
}

QString PassDayText(const QDate& day)
{
    return day.toString(PassDayForm);
}

PeriodFacts ReadPeriodFacts(const std::function<QString(const QString&, const QString&)>& read)
{
    PeriodFacts facts;
    facts.bytesBefore = ReadBytes(read(QStringLiteral("TotalBytes"), QString())).value_or(0);
    facts.lastPassDay = ReadPassDay(read(QStringLiteral("LastPassDay"), QString()));
    const double passes = std::trunc(PlainNumber(read(QStringLiteral("PeriodPasses"), "0")));
    facts.passes = passes > 0 ? int(std::min(passes, MostPasses)) : 0;
    return facts;
}
