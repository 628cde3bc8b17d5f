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
    return value ? QJsonValue(qint64(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonValue period(const PeriodFigures& p)
{
    if (!p.present)
        return QJsonValue::Null;
    return QJsonObject{{"beginn", IsoFromStoredTime(p.begin)},
                       {"sekunden", qint64(std::llround(p.seconds))},
                       {"kosten", CentRounded(p.costs)}};
}

QJsonObject session(const HistorySession& s)
{
    QJsonValue tariff = QJsonValue::Null;
    if (s.tariff)
        tariff = QJsonObject{{"preis_pro_minute", double(s.tariff->CostsPerMinute)},
                             {"sekunden_pro_takt", double(s.tariff->SecondsPerUnit)},
                             {"preis_pro_einwahl", double(s.tariff->CostsOfConnection)}};
    const QString ended = SessionEndKey(s.ended);
    return QJsonObject{
        {"verbindung", s.connection},
        {"beginn", IsoLocalText(s.start)},
        {"ende", IsoLocalText(s.end)},
        {"sekunden", s.seconds},
        {"kosten", orNull(s.cost ? std::optional<double>(CentRounded(*s.cost)) : std::nullopt)},
        {"tarif", tariff},
        {"empfangen", bytes(s.received)},
        {"gesendet", bytes(s.sent)},
        {"ende_durch", ended.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ended)},
        {"importiert", s.imported},
    };
}

} // namespace

QByteArray ReportAsJson(const HistoryReport& report)
{
    QJsonObject root;
    if (report.listSessions) {
        QJsonArray sessions;
        for (const HistorySession& s : report.sessions)
            sessions.append(session(s));
        root.insert("sitzungen", sessions);
    } else {
        QJsonArray connections;
        for (const ConnectionReport& c : report.connections) {
            QJsonArray buckets;
            for (const HistoryStore::Sum& s : c.buckets) {
                const bool measured = s.measuredSessions > 0;
                buckets.append(QJsonObject{
                    {report.days ? "tag" : "monat", s.bucket},
                    {"sitzungen", s.sessions},
                    {"sekunden", s.seconds},
                    {"kosten",
                     orNull(s.costedSessions > 0 ? std::optional<double>(CentRounded(s.cost))
                                                 : std::nullopt)},
                    {"ohne_preis", s.sessions - s.costedSessions},
                    {"empfangen",
                     bytes(measured ? std::optional<quint64>(s.received) : std::nullopt)},
                    {"gesendet", bytes(measured ? std::optional<quint64>(s.sent) : std::nullopt)},
                });
            }
            connections.append(QJsonObject{{"name", c.name},
                                           {"periode", period(c.current)},
                                           {"vorperiode", period(c.previous)},
                                           {report.days ? "tage" : "monate", buckets}});
        }
        root.insert("verbindungen", connections);
    }
    if (!report.historyProblem.isEmpty())
        root.insert("hinweis", report.historyProblem);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
