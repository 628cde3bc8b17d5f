#include "accounting/Money.h"

#include "support/OperationCode.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace {

// The value with fifteen significant digits, as the data file holds it.
double asWritten(double value)
{
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    double result = value;
    std::from_chars(digits, written.ptr, result);
    return result;
}

} // namespace

double SessionCost(const Tariff& tariff, double seconds)
{
    SetOperationCode(5000);
    const double perSecond = tariff.CostsPerMinute / 60.0;

    SetOperationCode(5010);
    const double s = std::nearbyint(seconds);
    double u = std::nearbyint(tariff.SecondsPerUnit);
    // A unit that rounds to 0 cannot be counted; such a tariff is counted by the second.
    if (u == 0)
        u = 1;
    // Whole numbers held in doubles: quotient and remainder are exact, with no overflow.
    const double remainder = std::fmod(s, u);
    const double units = std::trunc(s / u) + (remainder != 0 ? 1 : 0);

    SetOperationCode(5011);
    SetOperationCode(5020);
    return tariff.SecondsPerUnit * perSecond * units + tariff.CostsOfConnection;
}

QString FormatMoney(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Rounded as the amount is written (fifteen digits), halves away from zero: 0,195 is
    // stored so and shown as 0,20, though its double lies a hair below the half.
    QString text = locale.toString(std::round(asWritten(value * 100)) / 100, 'f', 2);
    // A tiny negative amount rounds to zero, and zero has no sign.
    if (std::signbit(value) && text == locale.negativeSign() + locale.toString(0.0, 'f', 2))
        text.remove(0, locale.negativeSign().size());
    return text;
}
