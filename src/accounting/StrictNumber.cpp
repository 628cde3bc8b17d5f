/*
 * Reads the user's locale first with group separators refused. Failing that, it reads plain digits
 * with either decimal mark in the C locale, then refuses any value that FitsSinglePrecision
 * rejects.
 */
#include "accounting/StrictNumber.h"

#include "support/PlainNumber.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<double> StrictNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // Written under another locale: the data file may travel between machines.
        static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
        if (!plain.match(trimmed).hasMatch())
            return std::nullopt;
        QString point = trimmed;
        point.replace(u',', u'.');
        // E.g. "1.5" under a locale with a decimal comma fails above, matches the pattern and
        // reads here as 1.5.
        value = QLocale::c().toDouble(point, &ok);
    }
    if (!ok || !FitsSinglePrecision(value))
        return std::nullopt;
    return value;
}
