#include "accounting/Money.h"

#include "accounting/TariffPrice.h"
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
    SessionFacts session;
    session.seconds = seconds;
    return PriceByTariff(tariff, session).total();
}

double SessionCost(const Tariff& tariff, double seconds, OperationCode& operation)
{
    operation.set(5000);
    const double price = SessionCost(tariff, seconds);
    operation.set(5020);
    return price;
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
