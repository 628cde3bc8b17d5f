/*
 * Writes a report as JSON. A session list is written by hand, one object per line through
 * SessionLine, and each line goes to `out` as forEachSession delivers it, so no document of all
 * sessions is ever held. The summary form builds a QJsonObject tree of all connections and writes
 * it indented in one piece. When sessions are listed, only they and the note are written. Unknown
 * values become null.
 */
#include "history/ReportFormats.h"
#include "history/ReportText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QJsonValue orNull(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue bytes(std::optional<quint64> value)
{
    // QJsonValue has no unsigned integer, so the count goes in as qint64.
    return value ? QJsonValue(qint64(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonValue period(const PeriodFigures& p)
{
    // An absent period is null, so the key is still there; the seconds are rounded to whole.
    if (!p.present)
        return QJsonValue::Null;
    return QJsonObject{{"beginn", IsoFromStoredTime(p.begin)},
                       {"sekunden", qint64(std::llround(p.seconds))},
                       {"kosten", p.costs}};
}

// A session as one line of JSON, written by hand: a report may list a million of them.
class SessionLine {
public:
    explicit SessionLine(QByteArray& line) : m_line(line) {}

    void key(const char* name)
    {
        // The first key opens the object and later ones are preceded by a comma; close() ends it,
        // so at least one key must come before close().
        m_line += m_first ? "{\"" : ", \"";
        m_first = false;
        m_line += name;
        m_line += "\": ";
    }
    void text(const QString& value)
    {
        m_line += '"';
        for (const char c : value.toUtf8()) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_line += '\\';
                m_line += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                m_line += "\\u00";
                m_line += hex[u >> 4];
                m_line += hex[u & 15];
            } else {
                m_line += c;
            }
        }
        m_line += '"';
    }
    void number(double value)
    {
        // The shortest digits that read back as the same double, so 0.1 is written as 0.1 and not
        // with 17 digits.
        m_line += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    }
    void integer(qint64 value) { m_line += QByteArray::number(value); }
    void null() { m_line += "null"; }
    void close() { m_line += '}'; }

private:
    QByteArray& m_line;
    bool m_first = true;
};

void appendSession(QByteArray& line, const HistoryRow& s)
{
    SessionLine json(line);
    json.key("verbindung");
    json.text(s.connection);
    json.key("beginn");
    json.text(s.start);
    json.key("ende");
    json.text(s.end);
    json.key("sekunden");
    json.integer(s.seconds);
    json.key("kosten");
    s.cost ? json.number(*s.cost) : json.null();
    json.key("tarif");
    if (s.tariff) {
        // The tariff is a nested object written straight into the line, since SessionLine keeps
        // track of only one level.
        line += "{\"preis_pro_minute\": ";
        json.number(s.tariff->costsPerMinute);
        line += ", \"sekunden_pro_takt\": ";
        json.number(s.tariff->secondsPerUnit);
        line += ", \"preis_pro_einwahl\": ";
        json.number(s.tariff->costsOfConnection);
        line += '}';
    } else {
        json.null();
    }
    json.key("empfangen");
    s.received ? json.integer(qint64(*s.received)) : json.null();
    json.key("gesendet");
    s.sent ? json.integer(qint64(*s.sent)) : json.null();
    json.key("ende_durch");
    const QString ended = SessionEndKey(s.ended);
    // An empty end key becomes null here, where CSV leaves the field empty.
    ended.isEmpty() ? json.null() : json.text(ended);
    json.key("importiert");
    // Written as a JSON boolean, not as 1 or 0 as in CSV.
    line += s.imported ? "true" : "false";
    json.key("bytes");
    const std::optional<quint64> volume = SessionBytes(s);
    volume ? json.integer(qint64(*volume)) : json.null();
    const auto part = [&](const char* name, double PriceParts::*field) {
        json.key(name);
        s.parts ? json.number((*s.parts).*field) : json.null();
    };
    part("kosten_zeit", &PriceParts::time);
    part("kosten_volumen", &PriceParts::volume);
    part("kosten_tagespass", &PriceParts::pass);
    part("kosten_einwahl", &PriceParts::dialIn);
    json.close();
}

QByteArray noteLine(const HistoryReport& report)
{
    if (report.note.isEmpty())
        return {};
    QByteArray line;
    SessionLine json(line);
    json.text(report.note);
    // Reuses SessionLine's escaping; the leading comma joins the note to the sessions array
    // written before it.
    return ",\n    \"hinweis\": " + line;
}

} // namespace

bool WriteReportJson(const HistoryReport& report, ReportOutput& out)
{
    if (report.listSessions) {
        out.write(QByteArrayView("{\n    \"sitzungen\": ["));
        QByteArray line;
        bool first = true;
        const bool read = report.forEachSession([&](const HistoryRow& s) {
            // Every session after the first is preceded by a comma, and each starts on its own
            // indented line.
            line = first ? "\n        " : ",\n        ";
            first = false;
            appendSession(line, s);
            out.write(QByteArrayView(line));
        });
        // An empty list closes on its own line as "sitzungen": [] ; otherwise the bracket goes on
        // a new line.
        out.write(QByteArrayView(first ? "]" : "\n    ]"));
        out.write(QByteArrayView(noteLine(report) + "\n}\n"));
        // The closing brackets are written even when reading stopped, and the read result goes
        // back to the caller.
        return read;
    }
    QJsonArray connections;
    for (const ConnectionReport& c : report.connections) {
        QJsonArray buckets;
        for (const HistoryStore::Sum& s : c.buckets) {
            // The same rules as the CSV bucket rows: byte counts only when some session was
            // measured, parts only when some was parted, and the cost only when some session was
            // priced.
            const bool measured = s.measuredSessions > 0;
            const bool parted = s.partedSessions > 0;
            const auto part = [&](double PriceParts::*field) {
                return orNull(parted ? std::optional<double>(s.parts.*field) : std::nullopt);
            };
            buckets.append(QJsonObject{
                {report.days ? "tag" : "monat", s.bucket},
                {"sitzungen", s.sessions},
                {"sekunden", s.seconds},
                {"kosten",
                 orNull(s.costedSessions > 0 ? std::optional<double>(s.cost) : std::nullopt)},
                {"ohne_preis", s.sessions - s.costedSessions},
                {"empfangen", bytes(measured ? std::optional<quint64>(s.received) : std::nullopt)},
                {"gesendet", bytes(measured ? std::optional<quint64>(s.sent) : std::nullopt)},
                {"bytes",
                 bytes(measured ? std::optional<quint64>(s.received + s.sent) : std::nullopt)},
                {"kosten_zeit", part(&PriceParts::time)},
                {"kosten_volumen", part(&PriceParts::volume)},
                {"kosten_tagespass", part(&PriceParts::pass)},
                {"kosten_einwahl", part(&PriceParts::dialIn)},
                {"ohne_aufteilung",
                 orNull(s.costedSessions > s.partedSessions ? std::optional<double>(s.unpartedCost)
                                                            : std::nullopt)},
            });
        }
        connections.append(QJsonObject{{"name", c.name},
                                       {"periode", period(c.current)},
                                       {"vorperiode", period(c.previous)},
                                       {report.days ? "tage" : "monate", buckets}});
    }
    QJsonObject root;
    root.insert("verbindungen", connections);
    if (!report.note.isEmpty())
        root.insert("hinweis", report.note);
    // Written in one piece at the end, unlike the streamed session list.
    out.write(QByteArrayView(QJsonDocument(root).toJson(QJsonDocument::Indented)));
    return true;
}

QByteArray ReportAsJson(const HistoryReport& report)
{
    ReportOutput out;
    // The read result is dropped; the bytes are whatever was written.
    WriteReportJson(report, out);
    return out.bytes();
}
