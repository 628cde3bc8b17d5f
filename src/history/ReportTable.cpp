/*
 * Writes a history report as a plain-text table into a ReportOutput. WriteReportTable prints the
 * note first. It then either streams the session list through writeSessionTable, or builds a
 * summary per connection: period lines, a bucket table padded by aligned, and a partsTable of cost
 * parts. The summary is gathered into one QString and written at once. Footnotes come after all
 * connections, because the loops only raise the unpriced and unparted flags. ReportAsTable runs
 * the same path into a memory output and decodes its UTF-8.
 */
#include "history/ReportFormats.h"
#include "history/ReportNumbers.h"
#include "history/ReportText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Columns padded to their widest cell: the first to the left, the others to the right.
QString aligned(const QList<QStringList>& rows, const QString& indent)
{
    // Widths are kept per column index and grow as longer rows appear, so rows may have different
    // numbers of cells.
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = std::max(widths[i], row.at(i).size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line = indent;
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += QStringLiteral("  ");
            line +=
                i == 0 ? row.at(i).leftJustified(widths[i]) : row.at(i).rightJustified(widths[i]);
        }
        // Trailing spaces are dropped; they come, for example, from a padded first cell with
        // nothing after it.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}

QString periodLine(const QString& label, const PeriodFigures& period, const QLocale& locale)
{
    // An absent period gives an empty string, so the caller's += adds nothing.
    if (!period.present)
        return {};
    return QStringLiteral("  %1 seit %2: %3 h, Kosten %4\n")
        .arg(label, period.begin, ClockText(qint64(period.seconds)),
             MoneyText(period.costs, locale));
}

// What each month (day) cost and why: the parts of its price, rounded so that they add up to
// the cost shown. Nothing when none of the connection's sessions holds its parts.
QString partsTable(const ConnectionReport& connection, bool days, const QLocale& locale,
                   bool* unparted)
{
    bool anyParts = false;
    bool anyUnparted = false;
    // anyParts means some bucket has itemised sessions. anyUnparted means some bucket has priced
    // sessions without parts, which adds the extra column.
    for (const HistoryStore::Sum& sum : connection.buckets) {
        anyParts = anyParts || sum.partedSessions > 0;
        anyUnparted = anyUnparted || sum.costedSessions > sum.partedSessions;
    }
    if (!anyParts)
        return {};
    *unparted = *unparted || anyUnparted;
    QStringList header{days ? "Tag" : "Monat", "Zeit", "Volumen", "Tagespass", "Einwahl"};
    if (anyUnparted)
        header << QStringLiteral("Ohne Aufteilung");
    header << QStringLiteral("Kosten");
    QList<QStringList> rows{header};
    for (const HistoryStore::Sum& sum : connection.buckets) {
        // Buckets with no priced session get no row at all.
        if (sum.costedSessions == 0)
            continue;
        const bool parted = sum.partedSessions > 0;
        QList<double> amounts;
        if (parted)
            amounts << sum.parts.time << sum.parts.volume << sum.parts.pass << sum.parts.dialIn;
        if (anyUnparted)
            amounts << (sum.costedSessions > sum.partedSessions ? sum.unpartedCost : 0.0);
        // The shown parts are rounded so they add up to the cent-rounded cost in the last column;
        // see CentsAddingUp.
        const QList<double> shown = CentsAddingUp(amounts, sum.cost);
        QStringList row{BucketLabel(sum.bucket)};
        qsizetype next = 0;
        // `next` indexes `shown` in both cases. When a bucket has no parts, `shown` holds only the
        // unparted amount at index 0.
        for (int part = 0; part < 4; ++part)
            row << (parted ? MoneyText(shown.at(next++), locale) : QStringLiteral("–"));
        if (anyUnparted)
            row << (sum.costedSessions > sum.partedSessions ? MoneyText(shown.at(next), locale)
                                                            : QStringLiteral("–"));
        row << MoneyText(sum.cost, locale);
        rows << row;
    }
    const QString sumText =
        anyUnparted ? QStringLiteral("Zeit + Volumen + Tagespass + Einwahl + Ohne Aufteilung")
                    : QStringLiteral("Zeit + Volumen + Tagespass + Einwahl");
    return QStringLiteral("  Kosten in Teilen (%1 = Kosten):\n").arg(sumText) +
           aligned(rows, QStringLiteral("  ")) + u'\n';
}

// One line of the session list, padded as its columns' widths ask; built again for every row in
// the same memory.
class TableLine {
public:
    // Only a reference is kept, so the widths list must outlive the TableLine.
    explicit TableLine(const QList<qsizetype>& widths) : m_widths(widths) {}

    void begin()
    {
        // resize(0) keeps the capacity, so each row reuses the memory of the previous one.
        m_line.resize(0);
        m_column = 0;
    }
    // The line, to append the next cell to; endCell() pads it: the first to the left, the
    // others to the right.
    QString& cell()
    {
        if (m_column > 0)
            m_line += QStringLiteral("  ");
        // m_from marks where the cell's own text begins, after the two-space gap.
        m_from = m_line.size();
        return m_line;
    }
    void endCell()
    {
        const qsizetype width = m_widths.at(m_column++);
        // A cell wider than its column is not cut; it pushes the rest of the row to the right.
        const qsizetype missing = width - (m_line.size() - m_from);
        if (missing <= 0)
            return;
        const qsizetype size = m_line.size();
        m_line.resize(size + missing);
        QChar* const d = m_line.data();
        // m_column has already been advanced, so 1 means the first column, which is padded on the
        // right. Other cells shift their text right and fill the front; for example, "1,5" in
        // width 6 becomes "   1,5".
        if (m_column == 1) {
            std::fill(d + size, d + size + missing, QChar(u' '));
        } else {
            std::copy_backward(d + m_from, d + size, d + size + missing);
            std::fill(d + m_from, d + m_from + missing, QChar(u' '));
        }
    }
    void text(QStringView value)
    {
        cell() += value;
        endCell();
    }
    QStringView end()
    {
        // Same trimming as aligned(), so both tables end their lines alike.
        while (m_line.endsWith(u' '))
            m_line.chop(1);
        m_line += u'\n';
        // The view points into m_line and stays valid only until the next begin() or cell().
        return m_line;
    }

private:
    const QList<qsizetype>& m_widths;
    QString m_line;
    qsizetype m_column = 0;
    qsizetype m_from = 0;
};

// The session list, written as it is read: columns as wide as their usual contents, so that
// the rows line up without being gathered first.
bool writeSessionTable(const HistoryReport& report, const QLocale& locale, ReportOutput& out)
{
    const QStringList header{"Verbindung", "Beginn",    "Ende",     "Dauer",
                             "Kosten",     "Empfangen", "Gesendet", "Ende durch"};
    // Widths are fixed before any row is read. 19 is the length AppendStoredTimeText writes for a
    // well-formed time; the last column is sized just below.
    QList<qsizetype> widths{
        std::max(report.widestName, header.at(0).size()), 19, 19, 8, 6, 10, 10, 0};
    // The end column fits the longest of these texts and the log marker, so it never pushes a row.
    for (const SessionEnd end : {SessionEnd::Offline, SessionEnd::HangUp, SessionEnd::AlarmHangUp,
                                 SessionEnd::ProgramEnd, SessionEnd::Switch})
        widths[7] = std::max(widths[7], SessionEndText(end).size());
    const QString fromLog = QStringLiteral("(aus dem Protokoll)");
    widths[7] = std::max(widths[7], fromLog.size());
    const ReportNumbers numbers(locale);
    TableLine line(widths);
    bool any = false;
    // The header goes out with the first session only, so an empty range writes just the message
    // below.
    const bool read = report.forEachSession([&](const HistoryRow& s) {
        if (!any) {
            line.begin();
            for (const QString& title : header)
                line.text(title);
            out.write(line.end());
        }
        any = true;
        line.begin();
        line.text(s.connection);
        AppendStoredTimeText(line.cell(), s.start);
        line.endCell();
        AppendStoredTimeText(line.cell(), s.end);
        line.endCell();
        ReportNumbers::appendClock(line.cell(), s.seconds);
        line.endCell();
        if (s.cost)
            numbers.appendMoney(line.cell(), *s.cost);
        else
            line.cell() += u'–';
        line.endCell();
        numbers.appendVolume(line.cell(), s.received);
        line.endCell();
        numbers.appendVolume(line.cell(), s.sent);
        line.endCell();
        line.text(s.imported ? fromLog : SessionEndText(s.ended));
        out.write(line.end());
    });
    // The message is written only when the sessions were read successfully; a read failure returns
    // false to the caller.
    if (read && !any)
        out.write(QStringLiteral("Keine Sitzungen im gewählten Zeitraum.\n"));
    return read;
}

} // namespace

bool WriteReportTable(const HistoryReport& report, const QLocale& locale, ReportOutput& out)
{
    // The note comes first, before both the session list and the summary.
    if (!report.note.isEmpty())
        out.write(QStringLiteral("Hinweis: %1\n\n").arg(report.note));
    if (report.listSessions)
        return writeSessionTable(report, locale, out);
    // Without connections, the summary writes one line and reports success.
    if (report.connections.isEmpty()) {
        out.write(QStringLiteral("Noch keine Verbindungen erfasst.\n"));
        return true;
    }

    QString text;
    bool unpriced = false;
    bool unparted = false;
    for (const ConnectionReport& connection : report.connections) {
        text += connection.name + u'\n';
        text += periodLine(QStringLiteral("Laufende Periode"), connection.current, locale);
        text += periodLine(QStringLiteral("Vorige Periode"), connection.previous, locale);
        if (connection.buckets.isEmpty()) {
            text += QStringLiteral("  Keine Sitzungen im Verlauf.\n\n");
            continue;
        }
        QList<QStringList> rows{{report.days ? "Tag" : "Monat", "Sitzungen", "Zeit", "Kosten",
                                 "Empfangen", "Gesendet"}};
        for (const HistoryStore::Sum& sum : connection.buckets) {
            // An en dash means no priced session in the bucket. '*' means some sessions lack a
            // price, and it triggers the footnote.
            QString cost = QStringLiteral("–");
            if (sum.costedSessions > 0)
                cost = MoneyText(sum.cost, locale);
            if (sum.costedSessions < sum.sessions) {
                cost += u'*';
                unpriced = true;
            }
            const auto volume = [&](quint64 bytes) {
                // Volumes show a dash unless at least one session in the bucket measured its
                // bytes.
                return VolumeText(sum.measuredSessions > 0 ? std::optional<quint64>(bytes)
                                                           : std::nullopt,
                                  locale);
            };
            rows << QStringList{BucketLabel(sum.bucket), locale.toString(sum.sessions),
                                ClockText(sum.seconds),  cost,
                                volume(sum.received),    volume(sum.sent)};
        }
        text += u'\n' + aligned(rows, QStringLiteral("  ")) + u'\n';
        // partsTable may raise `unparted`, which is read only after the loop.
        text += partsTable(connection, report.days, locale, &unparted);
    }
    if (unpriced)
        text += QStringLiteral("* ohne Preis: Sitzungen aus Application.log, deren Tarif "
                               "unbekannt ist.\n");
    if (unparted)
        text += QStringLiteral("Ohne Aufteilung: Sitzungen, die gebucht wurden, bevor der Verlauf "
                               "die Teile ihres Preises festhielt.\n");
    // The whole summary goes to the output in one write.
    out.write(text);
    return true;
}

QString ReportAsTable(const HistoryReport& report, const QLocale& locale)
{
    // With no file given, every write stays in memory for bytes().
    ReportOutput out;
    WriteReportTable(report, locale, out);
    return QString::fromUtf8(out.bytes());
}
