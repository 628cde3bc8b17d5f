/*
 * Builds a Tariff from three keys, each read through the caller's function with its default text.
 */
#include "accounting/TariffRead.h"

#include "accounting/NumberText.h"
#include "support/PlainNumber.h"

Tariff ReadTariff(const std::function<QString(const QString&, const QString&)>& read)
{
    Tariff tariff;
    tariff.CostsPerMinute = ValZR(read("CostsPerMinute", "0"));
    tariff.SecondsPerUnit = ValZR(read("SecondsPerUnit", "1"));
    // A unit length of zero would leave nothing to count by, so the tariff counts by the second
    // instead.
    if (tariff.SecondsPerUnit == 0)
        tariff.SecondsPerUnit = 1;
    tariff.CostsOfConnection = LocaleNumber(read("CostsOfConnection", "0"));
    return tariff;
}
