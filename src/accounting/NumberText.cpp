#include "accounting/NumberText.h"

#include "support/PlainNumber.h"

#include <QLocale>

#include <cmath>

QString NumberText(double value)
{
    // No reader brings back "inf" or "nan"; the readers never produce them, and a sum that
    // still ran out of range must not become text that poisons every later read.
    if (value == 0 || !FitsSinglePrecision(value))
        return QStringLiteral("0");
    QLocale locale;
    // Whole numbers, as the figures of a running session are, need neither separator nor
    // exponent: where the locale writes Western digits they are written without a conversion.
    if (value > 0 && value < 1e7 && value == std::trunc(value) &&
        locale.zeroDigit() == QLatin1String("0"))
        return QString::number(qint64(value));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Large totals are written out in full rather than with an exponent, so that every
    // reader brings them back.
    if (std::fabs(value) >= 1e7)
        return locale.toString(std::round(value), 'f', 0);
    return locale.toString(value, 'g', 7);
}

float LocaleNumber(const QString& text)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // QLocale converts by itself, whatever the C library's locale; it also knows "inf" and
    // "nan", which are no numbers of the program.
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (ok && FitsSinglePrecision(value))
        return float(value);
    return ValZR(text);
}
