/*
 * Turns the text of a tariff-element field into a value or a refusal. number() takes an empty
 * field as the default; otherwise it takes StrictNumber's value, or refuses with "too large" or
 * "no number". AmountEntry, PositiveEntry and WholeEntry then narrow the range of that one result.
 * ClockEntry reads a time of day on its own, and EntryMessage wraps a refusal into the dialog's
 * correction text.
 */
#include "ui/TariffPlanEntry.h"

#include "accounting/StrictNumber.h"
#include "support/PlainNumber.h"

#include <cmath>

namespace {

EntryValue refused(const QString& problem)
{
    return {std::nullopt, problem};
}

// The number read as the record's reader reads it, so that what is stored prices as typed.
EntryValue number(const QString& text, double defaultValue)
{
    // A field of spaces counts as empty too, so it gets the default without reaching the strict
    // reader.
    if (text.trimmed().isEmpty())
        return {defaultValue, {}};
    if (const std::optional<double> value = StrictNumber(text))
        return {*value, {}};
    // A number in the plain form that single precision cannot hold is too large rather than
    // no number at all.
    if (ValZROutOfRange(text))
        return refused(QStringLiteral("ist zu groß!"));
    return refused(QStringLiteral("ist keine Zahl!"));
}

} // namespace

EntryValue AmountEntry(const QString& text, double defaultValue)
{
    EntryValue entry = number(text, defaultValue);
    // The range check runs after number(), so a negative default is refused as well.
    if (entry.ok() && *entry.value < 0)
        return refused(QStringLiteral("darf nicht negativ sein!"));
    return entry;
}

EntryValue PositiveEntry(const QString& text, double defaultValue)
{
    EntryValue entry = number(text, defaultValue);
    if (entry.ok() && *entry.value <= 0)
        return refused(QStringLiteral("muss größer als 0 sein!"));
    return entry;
}

EntryValue WholeEntry(const QString& text, int least, int most, double defaultValue)
{
    EntryValue entry = number(text, defaultValue);
    // Only "no number" keeps its own wording. A too-large value falls through and gets the range
    // message, e.g. "muss eine ganze Zahl von 1 bis 31 sein!".
    if (!entry.ok() && entry.problem == QLatin1String("ist keine Zahl!"))
        return entry;
    // A fraction is refused even when it lies in range: 2.5 fails because trunc gives 2.
    if (!entry.ok() || *entry.value < least || *entry.value > most ||
        *entry.value != std::trunc(*entry.value))
        return refused(
            QStringLiteral("muss eine ganze Zahl von %1 bis %2 sein!").arg(least).arg(most));
    return entry;
}

std::optional<int> ClockEntry(const QString& text, int mostMinutes)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    // The colon must sit at index 1 or 2 with exactly two characters after it. "7:30" passes,
    // while "123:00" and "7:3" fail.
    if (colon < 1 || colon > 2 || t.size() != colon + 3)
        return std::nullopt;
    // Every character but the colon must be a digit, so toInt never sees a sign or a space.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (i != colon && (t[i] < u'0' || t[i] > u'9'))
            return std::nullopt;
    const int hours = t.left(colon).toInt();
    const int minutes = t.mid(colon + 1).toInt();
    const int total = hours * 60 + minutes;
    // Hours are bounded only through the total. "24:00" gives 1440 and passes only when
    // mostMinutes is at least 1440; "23:60" fails on its minutes.
    if (minutes > 59 || total > mostMinutes)
        return std::nullopt;
    return total;
}

QString CorrectionMessage(const QString& sentence)
{
    // Two carriage returns put an empty line between the sentence and the request.
    const QChar cr(13);
    return sentence + cr + cr + QStringLiteral("Bitte korrigieren ...");
}

QString EntryMessage(const QString& caption, const QString& problem)
{
    // For example, caption "Preis pro MB" with "ist keine Zahl!" gives "Der Wert für »Preis pro
    // MB« ist keine Zahl!".
    return CorrectionMessage(QStringLiteral("Der Wert für »") + caption + QStringLiteral("« ") +
                             problem);
}
