#include "history/ReportFormats.h"
#include "history/ReportText.h"

#include <QStringList>

#include <cmath>

namespace {

class CsvWriter {
public:
    CsvWriter(QChar separator, const QLocale& locale, ReportOutput& out)
        : m_separator(separator), m_locale(locale), m_out(out)
    {
        m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    }

    QString field(const QString& text) const
    {
        if (!text.contains(m_separator) && !text.contains(u'"') && !text.contains(u'\n') &&
            !text.contains(u'\r'))
            return text;
        QString quoted = text;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + quoted + u'"';
    }
    // Amounts and tariffs as booked, unrounded.
    QString exact(std::optional<double> value) const
    {
        return value ? ExactNumberText(*value, m_locale) : QString();
    }
    QString number(std::optional<quint64> value) const
    {
        return value ? QString::number(*value) : QString();
    }
    void row(const QStringList& fields)
    {
        QString line;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += m_separator;
            line += field(fields.at(i));
        }
        line += QStringLiteral("\r\n");
        m_out.write(line);
    }

private:
    QChar m_separator;
    QLocale m_locale;
    ReportOutput& m_out;
};

} // namespace

bool WriteReportCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator, ReportOutput& out)
{
    const QChar sep =
        separator.value_or(locale.decimalPoint() == QStringLiteral(",") ? u';' : u',');
    CsvWriter csv(sep, locale, out);
    if (report.listSessions) {
        csv.row({"Verbindung", "Beginn", "Ende", "Sekunden", "Kosten", "Preis pro Minute",
                 "Sekunden pro Takt", "Preis pro Einwahl", "Empfangen", "Gesendet", "Ende durch",
                 "Importiert"});
        return report.forEachSession([&](const HistoryRow& s) {
            const auto tariff = [&](double HistoryRow::Tariff::*field) {
                return csv.exact(s.tariff ? std::optional<double>((*s.tariff).*field)
                                          : std::nullopt);
            };
            csv.row({s.connection, s.start, s.end, QString::number(s.seconds), csv.exact(s.cost),
                     tariff(&HistoryRow::Tariff::costsPerMinute),
                     tariff(&HistoryRow::Tariff::secondsPerUnit),
                     tariff(&HistoryRow::Tariff::costsOfConnection), csv.number(s.received),
                     csv.number(s.sent), SessionEndKey(s.ended),
                     s.imported ? QStringLiteral("1") : QStringLiteral("0")});
        });
    }

    csv.row({"Verbindung", "Art", "Zeitraum", "Sitzungen", "Sekunden", "Kosten", "Ohne Preis",
             "Empfangen", "Gesendet"});
    for (const ConnectionReport& c : report.connections) {
        const auto period = [&](const QString& kind, const PeriodFigures& p) {
            if (p.present)
                csv.row({c.name,
                         kind,
                         IsoFromStoredTime(p.begin),
                         {},
                         QString::number(std::llround(p.seconds)),
                         csv.exact(p.costs),
                         {},
                         {},
                         {}});
        };
        period(QStringLiteral("Periode"), c.current);
        period(QStringLiteral("Vorperiode"), c.previous);
        for (const HistoryStore::Sum& s : c.buckets) {
            const bool measured = s.measuredSessions > 0;
            csv.row({c.name, report.days ? QStringLiteral("Tag") : QStringLiteral("Monat"),
                     s.bucket, QString::number(s.sessions), QString::number(s.seconds),
                     csv.exact(s.costedSessions > 0 ? std::optional<double>(s.cost) : std::nullopt),
                     QString::number(s.sessions - s.costedSessions),
                     csv.number(measured ? std::optional<quint64>(s.received) : std::nullopt),
                     csv.number(measured ? std::optional<quint64>(s.sent) : std::nullopt)});
        }
    }
    return true;
}

QString ReportAsCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator)
{
    ReportOutput out;
    WriteReportCsv(report, locale, separator, out);
    return QString::fromUtf8(out.bytes());
}
