#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The figures of a report row, appended to a line that is built again for every row: one
// locale for the whole report, and the usual figures written without a detour through
// QLocale, in exactly the characters QLocale would give them.
class ReportNumbers {
public:
    explicit ReportNumbers(const QLocale& locale);

    // As ClockText: "12:03:44".
    static void appendClock(QString& line, qint64 seconds);
    static void appendInteger(QString& line, qint64 value);
    // As MoneyText: rounded to the cent, "12,34".
    void appendMoney(QString& line, double value) const;
    // As ExactNumberText: unrounded, "0,065".
    void appendExact(QString& line, double value) const;
    // As VolumeText: "1,2 MB", "–" when unknown.
    void appendVolume(QString& line, std::optional<quint64> bytes) const;

private:
    // Fixed notation with `decimals` places, or the shortest that reads back the same when
    // negative; false when QLocale has to do it.
    bool appendFixed(QString& line, double value, int decimals) const;

    QLocale m_locale;
    QChar m_decimalPoint;
    // The locale writes digits, point and minus as plain characters.
    bool m_plain = false;
};
