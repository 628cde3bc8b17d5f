#pragma once

#include <QString>

#include <optional>

// What the user typed into a field of the tariff elements: the value, or why it cannot be
// taken, as the end of a German sentence that begins with the field's caption. Every value
// taken here reads back from the record as it was typed; an empty field is the element's
// default.
struct EntryValue {
    std::optional<double> value;
    QString problem; // e.g. "ist keine Zahl!"

    bool ok() const { return value.has_value(); }
};

// An amount of money or volume: a number, not negative.
EntryValue AmountEntry(const QString& text, double defaultValue = 0);
// A number above 0.
EntryValue PositiveEntry(const QString& text, double defaultValue);
// A whole number from least to most.
EntryValue WholeEntry(const QString& text, int least, int most, double defaultValue = 0);
// A time of day "H:MM" or "HH:MM" as minutes since 00:00, at most `mostMinutes` (24:00 is
// 1440). Nothing when the text is no such time.
std::optional<int> ClockEntry(const QString& text, int mostMinutes);

// A refusal as the tariff dialog says it: the sentence, an empty line, "Bitte korrigieren ...".
QString CorrectionMessage(const QString& sentence);
// The refusal of a field's value: "Der Wert für »CAPTION« PROBLEM".
QString EntryMessage(const QString& caption, const QString& problem);
