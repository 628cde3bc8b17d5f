#include "history/ReportFormats.h"
#include "history/ReportText.h"

#include <QStringList>

#include <cmath>

namespace {

class CsvWriter {
public:
    CsvWriter(QChar separator, const QLocale& locale) : m_separator(separator), m_locale(locale)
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
    QString money(std::optional<double> value) const
    {
        return value ? m_locale.toString(CentRounded(*value), 'f', 2) : QString();
    }
    QString number(std::optional<qint64> value) const
    {
        return value ? QString::number(*value) : QString();
    }
    QString decimal(std::optional<double> value) const
    {
        return value ? m_locale.toString(*value, 'g', 7) : QString();
    }
    void row(const QStringList& fields)
    {
        QStringList out;
        for (const QString& f : fields)
            out << field(f);
        m_text += out.join(m_separator) + QStringLiteral("\r\n");
    }
    QString text() const { return m_text; }

private:
    QChar m_separator;
    QLocale m_locale;
    QString m_text;
};

std::optional<qint64> bytes(std::optional<quint64> value)
{
    return value ? std::optional<qint64>(qint64(*value)) : std::nullopt;
}

} // namespace

QString ReportAsCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator)
{
    const QChar sep =
        separator.value_or(locale.decimalPoint() == QStringLiteral(",") ? u';' : u',');
    CsvWriter csv(sep, locale);
    if (report.listSessions) {
        csv.row({"Verbindung", "Beginn", "Ende", "Sekunden", "Kosten", "Preis pro Minute",
                 "Sekunden pro Takt", "Preis pro Einwahl", "Empfangen", "Gesendet", "Ende durch",
                 "Importiert"});
        for (const HistorySession& s : report.sessions) {
            const auto tariff = [&](float Tariff::*field) {
                return csv.decimal(s.tariff ? std::optional<double>((*s.tariff).*field)
                                            : std::nullopt);
            };
            csv.row({s.connection, IsoLocalText(s.start), IsoLocalText(s.end),
                     QString::number(s.seconds), csv.money(s.cost), tariff(&Tariff::CostsPerMinute),
                     tariff(&Tariff::SecondsPerUnit), tariff(&Tariff::CostsOfConnection),
                     csv.number(bytes(s.received)), csv.number(bytes(s.sent)),
                     SessionEndKey(s.ended),
                     s.imported ? QStringLiteral("1") : QStringLiteral("0")});
        }
        return csv.text();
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
                         csv.money(p.costs),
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
                     csv.money(s.costedSessions > 0 ? std::optional<double>(s.cost) : std::nullopt),
                     QString::number(s.sessions - s.costedSessions),
                     measured ? QString::number(s.received) : QString(),
                     measured ? QString::number(s.sent) : QString()});
        }
    }
    return csv.text();
}
