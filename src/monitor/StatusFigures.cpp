/*
 * Converts status figures between the map sent over the session bus, compact one-line JSON with
 * German keys, and one line of text. The map leaves out the session start and byte counts when
 * they are unset. Reading the map back turns missing keys into defaults, so unset values stay
 * unset after the round trip. JSON writes unknown parts as null rather than zero: the session when
 * offline, the period when no connection is known, and the online flag when no copy runs.
 */
#include "monitor/StatusFigures.h"

#include "history/HistoryStore.h"
#include "history/ReportText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue bytes(std::optional<quint64> value)
{
    // An unmeasured count is null, not zero, so a reader can tell no data from no traffic.
    return value ? QJsonValue(qint64(*value)) : QJsonValue(QJsonValue::Null);
}

// An amount as the data file stores it (at most fifteen significant digits), not rounded to
// cents: a panel that sums or compares must see what is booked, and a sum of doubles must not
// show its last binary digit.
double stored(double amount)
{
    // For example, 0.1 + 0.2 is 0.30000000000000004 as a double, but printed to fifteen digits it
    // reads back as 0.3.
    return QByteArray::number(amount, 'g', 15).toDouble();
}

std::optional<quint64> bytesFrom(const QVariant& value)
{
    // A missing key gives an invalid variant, so a count that was absent stays absent.
    if (!value.isValid())
        return std::nullopt;
    return value.toULongLong();
}

} // namespace

QVariantMap StatusFigures::toMap() const
{
    QVariantMap map{
        {QStringLiteral("running"), programRunning},
        {QStringLiteral("online"), online},
        {QStringLiteral("connection"), connection},
        {QStringLiteral("sessionSeconds"), sessionSeconds},
        {QStringLiteral("sessionCost"), sessionCost},
        {QStringLiteral("periodBegin"), periodBegin},
        {QStringLiteral("periodSeconds"), periodSeconds},
        {QStringLiteral("periodCost"), periodCost},
        {QStringLiteral("dataFile"), dataFile},
    };
    if (onlineSince.isValid())
        map.insert(QStringLiteral("onlineSince"), IsoLocalText(onlineSince));
    if (received)
        map.insert(QStringLiteral("received"), qulonglong(*received));
    if (sent)
        map.insert(QStringLiteral("sent"), qulonglong(*sent));
    return map;
}

StatusFigures StatusFigures::fromMap(const QVariantMap& map)
{
    StatusFigures f;
    f.programRunning = map.value(QStringLiteral("running")).toBool();
    f.online = map.value(QStringLiteral("online")).toBool();
    f.connection = map.value(QStringLiteral("connection")).toString();
    f.onlineSince =
        QDateTime::fromString(map.value(QStringLiteral("onlineSince")).toString(), Qt::ISODate);
    f.sessionSeconds = map.value(QStringLiteral("sessionSeconds")).toLongLong();
    f.sessionCost = map.value(QStringLiteral("sessionCost")).toDouble();
    f.received = bytesFrom(map.value(QStringLiteral("received")));
    f.sent = bytesFrom(map.value(QStringLiteral("sent")));
    f.periodBegin = map.value(QStringLiteral("periodBegin")).toString();
    f.periodSeconds = map.value(QStringLiteral("periodSeconds")).toLongLong();
    f.periodCost = map.value(QStringLiteral("periodCost")).toDouble();
    f.dataFile = map.value(QStringLiteral("dataFile")).toString();
    return f;
}

QByteArray StatusFigures::toJson() const
{
    QJsonValue session = QJsonValue::Null;
    if (online)
        session = QJsonObject{{"beginn", IsoLocalText(onlineSince)},
                              {"sekunden", sessionSeconds},
                              {"kosten", stored(sessionCost)},
                              {"empfangen", bytes(received)},
                              {"gesendet", bytes(sent)}};
    QJsonValue period = QJsonValue::Null;
    if (!connection.isEmpty())
        period = QJsonObject{{"beginn", periodBegin.isEmpty()
                                            ? QJsonValue(QJsonValue::Null)
                                            : QJsonValue(IsoFromStoredTime(periodBegin))},
                             {"sekunden", periodSeconds},
                             {"kosten", stored(periodCost)}};
    const QJsonObject root{
        {"programm_laeuft", programRunning},
        {"online", programRunning ? QJsonValue(online) : QJsonValue(QJsonValue::Null)},
        {"verbindung",
         connection.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(connection)},
        {"sitzung", session},
        {"periode", period},
    };
    // A trailing newline ends the single line a caller reads.
    return QJsonDocument(root).toJson(QJsonDocument::Compact) + '\n';
}

QString StatusFigures::toText(const QLocale& locale) const
{
    QString line;
    if (!programRunning)
        line = QStringLiteral("Tarifwacht läuft nicht");
    else if (online)
        line = connection + QStringLiteral(": online seit ") +
               onlineSince.toLocalTime().toString(QStringLiteral("HH:mm")) + QStringLiteral(", ") +
               ClockText(sessionSeconds) + QStringLiteral(", ") + MoneyText(sessionCost, locale);
    else
        line = QStringLiteral("Offline");
    // Traffic is told only while online, and only if at least one count was measured.
    if (online && (received || sent))
        line += QStringLiteral(", empfangen ") + VolumeText(received, locale) +
                QStringLiteral(", gesendet ") + VolumeText(sent, locale);
    if (!connection.isEmpty())
        line += QStringLiteral(" – Periode") +
                (online ? QString() : QStringLiteral(" ") + connection) + QStringLiteral(": ") +
                ClockText(periodSeconds) + QStringLiteral(", ") + MoneyText(periodCost, locale);
    return line + u'\n';
}
