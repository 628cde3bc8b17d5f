/*
 * Reads and writes a record's list of time windows. ReadTimeWindows splits the text at semicolons
 * and hands each entry to readEntry, which checks the day flags, the clock range through minutes
 * and both prices through StrictNumber. The first entry that fails ends the reading and is
 * reported by its index and text. TimeWindowsText writes the same form with ClockText and
 * NumberText.
 */
#include "accounting/TimeWindowsText.h"

#include "accounting/NumberText.h"
#include "accounting/StrictNumber.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// "HH:MM" of 00:00..24:00; -1 for anything else.
int minutes(QStringView text)
{
    // The text must be exactly two digits, a colon and two digits; for example "22:30" gives
    // 22*60+30 = 1350.
    if (text.size() != 5 || text[2] != u':')
        return -1;
    // isDigit also accepts digits of other scripts, so the comparison with '9' keeps only ASCII
    // digits.
    for (int i : {0, 1, 3, 4})
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return -1;
    const int hours = text.left(2).toInt();
    const int mins = text.mid(3).toInt();
    // 24:00 passes only as the end of a day, while 24:01 or 12:60 give -1.
    if (mins > 59 || hours > 24 || (hours == 24 && mins != 0))
        return -1;
    return hours * 60 + mins;
}

std::optional<TimeWindow> readEntry(const QString& entry)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Runs of blanks count as one separator and outer blanks are dropped, so "0000011  00:00-24:00
    // 0 0 " still has four fields.
    const QStringList fields = entry.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (fields.size() != 4)
        return std::nullopt;
    TimeWindow window;
    const QString& days = fields[0];
    if (days.size() != 7)
        return std::nullopt;
    for (int i = 0; i < 7; ++i) {
        if (days[i] != u'0' && days[i] != u'1')
            return std::nullopt;
        window.days[std::size_t(i)] = days[i] == u'1';
    }
    const QStringView range = fields[1];
    // Two five-character clocks joined by a dash make eleven characters.
    if (range.size() != 11 || range[5] != u'-')
        return std::nullopt;
    // For example "22:00-06:00" gives from 1320 and to 360, a window past midnight; a to of 24:00
    // (1440) is kept, but a from of 24:00 is refused below.
    window.from = minutes(range.left(5));
    window.to = minutes(range.mid(6));
    // A window opens before midnight; one that closes when it opens has no clear length.
    if (window.from < 0 || window.from >= TimeWindow::MinutesPerDay || window.to < 0 ||
        window.to == window.from)
        return std::nullopt;
    const std::optional<double> perMinute = StrictNumber(fields[2]);
    const std::optional<double> perMB = StrictNumber(fields[3]);
    if (!perMinute || !perMB)
        return std::nullopt;
    window.costsPerMinute = *perMinute;
    window.costsPerMB = *perMB;
    return window;
}

} // namespace

QString ClockText(int minutes)
{
    // For example 1440 gives "24:00" and 75 gives "01:15".
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

TimeWindowsRead ReadTimeWindows(const QString& text)
{
    TimeWindowsRead read;
    if (text.trimmed().isEmpty())
        return read;
    // Empty pieces are kept, so a trailing ";" or ";;" yields an empty entry, which readEntry
    // refuses because it has no fields.
    const QStringList entries = text.split(u';');
    for (int i = 0; i < entries.size(); ++i) {
        const std::optional<TimeWindow> window = readEntry(entries[i]);
        if (!window) {
            read.windows.clear();
            read.damagedEntry = i;
            // The entry's text is kept trimmed so that it can be shown back.
            read.damagedText = entries[i].trimmed();
            return read;
        }
        read.windows.push_back(*window);
    }
    return read;
}

QString TimeWindowsText(const std::vector<TimeWindow>& windows)
{
    QStringList entries;
    for (const TimeWindow& window : windows) {
        QString days;
        // One character per day, Monday first, in the form readEntry reads.
        for (bool day : window.days)
            days += day ? u'1' : u'0';
        entries << days + u' ' + ClockText(window.from) + u'-' + ClockText(window.to) + u' ' +
                       NumberText(window.costsPerMinute) + u' ' + NumberText(window.costsPerMB);
    }
    // There is no trailing separator, so the text reads back without an empty entry.
    return entries.join(u';');
}
