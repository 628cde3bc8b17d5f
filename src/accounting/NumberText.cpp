#include "accounting/NumberText.h"

#include "support/PlainNumber.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxDigits = 15;

} // namespace

QString NumberText(double value)
{
    // No reader brings back "inf" or "nan"; the readers never produce them, and a sum that
    // still ran out of range must not become text that poisons every later read.
    if (value == 0 || !FitsSinglePrecision(value))
        return QStringLiteral("0");
    QLocale locale;
    // Whole numbers, as seconds are, need neither separator nor exponent: where the locale
    // writes Western digits they are written without a conversion.
    if (std::fabs(value) < 1e15 && value == std::trunc(value) &&
        locale.zeroDigit() == QLatin1String("0"))
        return QString::number(qint64(value));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits: every sum of amounts written with fewer reads as the user
    // expects (0,1 + 0,2 is 0,3), and the digits a double cannot hold are not written.
    QString text = locale.toString(value, 'g', MaxDigits);
    if (!text.contains(locale.exponential(), Qt::CaseInsensitive))
        return text;
    // Written out in full rather than with an exponent, so that every reader brings it back.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, MaxDigits - 1 - magnitude);
    text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    if (decimals > 0) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

double LocaleNumber(const QString& text)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // QLocale converts by itself, whatever the C library's locale; it also knows "inf" and
    // "nan", which are no numbers of the program.
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok && FitsSinglePrecision(value))
        return value;
    return ValZR(text);
}
