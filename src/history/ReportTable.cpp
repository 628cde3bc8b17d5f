#include "history/ReportFormats.h"
#include "history/ReportText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Columns padded to their widest cell: the first to the left, the others to the right.
QString aligned(const QList<QStringList>& rows, const QString& indent)
{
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
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}

QString periodLine(const QString& label, const PeriodFigures& period, const QLocale& locale)
{
    if (!period.present)
        return {};
    return QStringLiteral("  %1 seit %2: %3 h, Kosten %4\n")
        .arg(label, period.begin, ClockText(qint64(period.seconds)),
             MoneyText(period.costs, locale));
}

QString sessionTable(const HistoryReport& report, const QLocale& locale)
{
    if (report.sessions.isEmpty())
        return QStringLiteral("Keine Sitzungen im gewählten Zeitraum.\n");
    QList<QStringList> rows{
        {"Verbindung", "Beginn", "Ende", "Dauer", "Kosten", "Empfangen", "Gesendet", "Ende durch"}};
    const QString format = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    for (const HistorySession& s : report.sessions)
        rows << QStringList{s.connection,
                            s.start.toString(format),
                            s.end.toString(format),
                            ClockText(s.seconds),
                            s.cost ? MoneyText(*s.cost, locale) : QStringLiteral("–"),
                            VolumeText(s.received, locale),
                            VolumeText(s.sent, locale),
                            s.imported ? QStringLiteral("(aus dem Protokoll)")
                                       : SessionEndText(s.ended)};
    return aligned(rows, {});
}

} // namespace

QString ReportAsTable(const HistoryReport& report, const QLocale& locale)
{
    QString text;
    if (!report.historyProblem.isEmpty())
        text += QStringLiteral("Hinweis: %1\n\n").arg(report.historyProblem);
    if (report.listSessions)
        return text + sessionTable(report, locale);
    if (report.connections.isEmpty())
        return text + QStringLiteral("Noch keine Verbindungen erfasst.\n");

    bool unpriced = false;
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
            QString cost = QStringLiteral("–");
            if (sum.costedSessions > 0)
                cost = MoneyText(sum.cost, locale);
            if (sum.costedSessions < sum.sessions) {
                cost += u'*';
                unpriced = true;
            }
            const auto volume = [&](quint64 bytes) {
                return VolumeText(sum.measuredSessions > 0 ? std::optional<quint64>(bytes)
                                                           : std::nullopt,
                                  locale);
            };
            rows << QStringList{BucketLabel(sum.bucket), locale.toString(sum.sessions),
                                ClockText(sum.seconds),  cost,
                                volume(sum.received),    volume(sum.sent)};
        }
        text += u'\n' + aligned(rows, QStringLiteral("  ")) + u'\n';
    }
    if (unpriced)
        text += QStringLiteral("* ohne Preis: Sitzungen aus Application.log, deren Tarif "
                               "unbekannt ist.\n");
    return text;
}
