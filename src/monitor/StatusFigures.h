#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariantMap>

#include <optional>

// What "tarifwacht --status" tells: the running copy's connection and session, and the
// accounting period of that connection; or, when no copy runs, the period of the connection
// used last, from the data file. Travels over the session bus as a map.
struct StatusFigures {
    bool programRunning = false;
    bool online = false;
    QString connection; // the session's, else the one used last; empty when none is known
    QDateTime onlineSince;
    qint64 sessionSeconds = 0;
    double sessionCost = 0;
    std::optional<quint64> received; // the session's bytes; nothing when not measured
    std::optional<quint64> sent;
    QString periodBegin;      // as the data file stores it, "dd.mm.yyyy hh:mm:ss"
    qint64 periodSeconds = 0; // the running session included
    double periodCost = 0;
    QString dataFile; // whose figures these are: copies on other program folders may run

    QVariantMap toMap() const;
    static StatusFigures fromMap(const QVariantMap& map);

    QByteArray toJson() const;
    // One line for a panel, in the locale's numbers.
    QString toText(const QLocale& locale) const;
};
