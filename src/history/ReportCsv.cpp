/*
 * Writes a report as CSV. When the report lists sessions, only the session rows are written, under
 * their own header. Otherwise one row is written for each connection's current and previous period
 * and for each day or month bucket. CsvWriter quotes a field only when it holds the separator, a
 * quote or a line break, and ends every row with CR LF. row() joins ready strings, while
 * begin/field/endField/endRow build the many session rows in one reused QString. An empty field
 * stands for an unknown value.
 */
#include "history/ReportFormats.h"
#include "history/ReportNumbers.h"
#include "history/ReportText.h"

#include <QStringList>

#include <cmath>

namespace {

class CsvWriter {
public:
    CsvWriter(QChar separator, const QLocale& locale, ReportOutput& out)
        : m_separator(separator), m_locale(locale), m_numbers(locale), m_out(out)
    {
        // Leaves out thousands separators from m_locale, which exact() uses, so 1234.5 in a German
        // locale reads 1234,5 rather than 1.234,5.
        m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    }

    QString field(const QString& text) const
    {
        // Quoting follows the usual CSV rule: with separator ';' the text a;"b becomes "a;""b".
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
        // An unknown count becomes an empty field, not 0.
        return value ? QString::number(*value) : QString();
    }
    void row(const QStringList& fields)
    {
        // Every field is quoted on its own as needed before the fields are joined.
        QString line;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += m_separator;
            line += field(fields.at(i));
        }
        line += QStringLiteral("\r\n");
        m_out.write(line);
    }

    // A row built field by field in the same memory: begin(), then each field appended to
    // field() and closed with endField(), then endRow().
    void begin()
    {
        // The line is emptied with resize(0) rather than rebuilt, so the same string is used again
        // for the next row.
        m_line.resize(0);
        m_fields = 0;
    }
    QString& field()
    {
        // Puts the separator before every field but the first, and remembers where the new field
        // starts, so that endField looks only at that field.
        if (m_fields++ > 0)
            m_line += m_separator;
        m_from = m_line.size();
        return m_line;
    }
    void endField()
    {
        // Quotes in place: if the field's text after m_from needs quotes, it is cut off and its
        // quoted form appended; otherwise it stays as it was appended.
        const QStringView text = QStringView(m_line).mid(m_from);
        if (!text.contains(m_separator) && !text.contains(u'"') && !text.contains(u'\n') &&
            !text.contains(u'\r'))
            return;
        // This calls the const quoting overload with the text, not the field() that opens a new
        // field.
        const QString quoted = field(text.toString());
        m_line.truncate(m_from);
        m_line += quoted;
    }
    void text(const QString& value)
    {
        field() += value;
        endField();
    }
    void exactField(std::optional<double> value)
    {
        QString& line = field();
        // With no value the field stays empty but still takes its place and separator.
        if (value)
            m_numbers.appendExact(line, *value);
        endField();
    }
    void integerField(std::optional<qint64> value)
    {
        QString& line = field();
        if (value)
            ReportNumbers::appendInteger(line, *value);
        endField();
    }
    void endRow()
    {
        m_line += QStringLiteral("\r\n");
        // The row is written from m_line, which is kept for the next begin().
        m_out.write(QStringView(m_line));
    }

private:
    QChar m_separator;
    QLocale m_locale;
    ReportNumbers m_numbers;
    ReportOutput& m_out;
    QString m_line;
    qsizetype m_fields = 0;
    qsizetype m_from = 0;
};

} // namespace

bool WriteReportCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator, ReportOutput& out)
{
    // A German locale has ',' as its decimal point, so its fields are split by ';'; an English
    // locale gives ','.
    const QChar sep =
        separator.value_or(locale.decimalPoint() == QStringLiteral(",") ? u';' : u',');
    CsvWriter csv(sep, locale, out);
    if (report.listSessions) {
        csv.row({"Verbindung", "Beginn", "Ende", "Sekunden", "Kosten", "Preis pro Minute",
                 "Sekunden pro Takt", "Preis pro Einwahl", "Empfangen", "Gesendet", "Ende durch",
                 "Importiert", "Bytes", "Kosten Zeit", "Kosten Volumen", "Kosten Tagespass",
                 "Kosten Einwahl"});
        // The result of forEachSession is returned here, so a session list is never followed by
        // the summary rows, and false tells that not every session was read.
        return report.forEachSession([&](const HistoryRow& s) {
            const auto tariff = [&](double HistoryRow::Tariff::*field) {
                // Reads one tariff member through a member pointer; a session without a tariff
                // leaves the field empty.
                csv.exactField(s.tariff ? std::optional<double>((*s.tariff).*field) : std::nullopt);
            };
            const auto bytes = [](std::optional<quint64> value) {
                // integerField takes qint64, so the unsigned byte counts are converted before they
                // are written.
                return value ? std::optional<qint64>(qint64(*value)) : std::nullopt;
            };
            csv.begin();
            csv.text(s.connection);
            csv.text(s.start);
            csv.text(s.end);
            csv.integerField(s.seconds);
            csv.exactField(s.cost);
            tariff(&HistoryRow::Tariff::costsPerMinute);
            tariff(&HistoryRow::Tariff::secondsPerUnit);
            tariff(&HistoryRow::Tariff::costsOfConnection);
            csv.integerField(bytes(s.received));
            csv.integerField(bytes(s.sent));
            csv.text(SessionEndKey(s.ended));
            // Written as 1 or 0, as spreadsheets read it.
            csv.text(s.imported ? QStringLiteral("1") : QStringLiteral("0"));
            csv.integerField(bytes(SessionBytes(s)));
            const auto part = [&](double PriceParts::*field) {
                csv.exactField(s.parts ? std::optional<double>((*s.parts).*field) : std::nullopt);
            };
            part(&PriceParts::time);
            part(&PriceParts::volume);
            part(&PriceParts::pass);
            part(&PriceParts::dialIn);
            csv.endRow();
        });
    }

    // Summary header with 15 columns; every row below fills all 15, empty where a figure does not
    // apply.
    csv.row({"Verbindung", "Art", "Zeitraum", "Sitzungen", "Sekunden", "Kosten", "Ohne Preis",
             "Empfangen", "Gesendet", "Bytes", "Kosten Zeit", "Kosten Volumen", "Kosten Tagespass",
             "Kosten Einwahl", "Ohne Aufteilung"});
    for (const ConnectionReport& c : report.connections) {
        const auto period = [&](const QString& kind, const PeriodFigures& p) {
            // A period row carries only the name, kind, begin, seconds rounded to whole and the
            // costs; the other ten fields are empty, so the row still has 15 columns.
            if (p.present)
                csv.row({c.name,
                         kind,
                         IsoFromStoredTime(p.begin),
                         {},
                         QString::number(std::llround(p.seconds)),
                         csv.exact(p.costs),
                         {},
                         {},
                         {},
                         {},
                         {},
                         {},
                         {},
                         {},
                         {}});
        };
        period(QStringLiteral("Periode"), c.current);
        period(QStringLiteral("Vorperiode"), c.previous);
        for (const HistoryStore::Sum& s : c.buckets) {
            // The byte columns are filled only when some session in the bucket was measured, and
            // the price parts only when some session was parted.
            const bool measured = s.measuredSessions > 0;
            const bool parted = s.partedSessions > 0;
            const auto part = [&](double PriceParts::*field) {
                return csv.exact(parted ? std::optional<double>(s.parts.*field) : std::nullopt);
            };
            csv.row(
                {c.name, report.days ? QStringLiteral("Tag") : QStringLiteral("Monat"), s.bucket,
                 QString::number(s.sessions), QString::number(s.seconds),
                 csv.exact(s.costedSessions > 0 ? std::optional<double>(s.cost) : std::nullopt),
                 QString::number(s.sessions - s.costedSessions),
                 csv.number(measured ? std::optional<quint64>(s.received) : std::nullopt),
                 csv.number(measured ? std::optional<quint64>(s.sent) : std::nullopt),
                 csv.number(measured ? std::optional<quint64>(s.received + s.sent) : std::nullopt),
                 part(&PriceParts::time), part(&PriceParts::volume), part(&PriceParts::pass),
                 part(&PriceParts::dialIn),
                 csv.exact(s.costedSessions > s.partedSessions
                               ? std::optional<double>(s.unpartedCost)
                               : std::nullopt)});
        }
    }
    return true;
}

QString ReportAsCsv(const HistoryReport& report, const QLocale& locale,
                    std::optional<QChar> separator)
{
    ReportOutput out;
    // The read result is dropped here; the string holds whatever rows were written.
    WriteReportCsv(report, locale, separator, out);
    return QString::fromUtf8(out.bytes());
}
