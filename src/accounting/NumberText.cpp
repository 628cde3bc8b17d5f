#include "accounting/NumberText.h"

#include "support/PlainNumber.h"

#include <QLocale>

#include <cmath>

QString NumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (value == 0)
        return QStringLiteral("0");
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
    const float value = locale.toFloat(text.trimmed(), &ok);
    return ok ? value : ValZR(text);
}
