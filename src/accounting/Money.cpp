#include "accounting/Money.h"

#include "support/OperationCode.h"

#include <QLocale>

#include <cmath>

float SessionCost(const Tariff& tariff, float seconds)
{
    SetOperationCode(5000);
    const float perSecond = tariff.CostsPerMinute / 60.0f;

    SetOperationCode(5010);
    const double s = std::nearbyint(double(seconds));
    double u = std::nearbyint(double(tariff.SecondsPerUnit));
    // A unit that rounds to 0 cannot be counted; such a tariff is counted by the second.
    if (u == 0)
        u = 1;
    // Whole numbers held in doubles: quotient and remainder are exact, with no overflow.
    const double remainder = std::fmod(s, u);
    const double units = std::trunc(s / u) + (remainder != 0 ? 1 : 0);

    SetOperationCode(5011);
    SetOperationCode(5020);
    return float(double(tariff.SecondsPerUnit) * double(perSecond) * units +
                 double(tariff.CostsOfConnection));
}

QString FormatMoney(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(double(value), 'f', 2);
    // A tiny negative amount rounds to zero, and zero has no sign.
    if (std::signbit(value) && text == locale.negativeSign() + locale.toString(0.0, 'f', 2))
        text.remove(0, locale.negativeSign().size());
    return text;
}
