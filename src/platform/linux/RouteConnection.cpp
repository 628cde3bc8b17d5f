/*
 * Reads the kernel's IPv4 routing table as text to judge whether the machine is online. capability
 * only checks that the table opens, while query and interfaceName both scan it afresh through
 * defaultRouteInterface, so each call sees the table as it is at that moment.
 */
#include "platform/linux/RouteConnection.h"

#include <QFile>

RouteConnection::RouteConnection(QString routeTable) : m_routeTable(std::move(routeTable)) {}

ProbeMode RouteConnection::capability()
{
    QFile table(m_routeTable);
    return table.open(QIODevice::ReadOnly) ? ProbeMode::ProbeBasic : ProbeMode::ProbeUnavailable;
}

bool RouteConnection::query(QString*)
{
    return !defaultRouteInterface().isNull();
}

QString RouteConnection::interfaceName()
{
    return defaultRouteInterface();
}

QString RouteConnection::defaultRouteInterface() const
{
    QFile table(m_routeTable);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...; hex fields.
    constexpr unsigned RouteUp = 0x1;
    table.readLine(); // header
    while (!table.atEnd()) {
        // simplified() folds the tab-separated columns into single blanks, so split(' ') yields
        // one field per column; a blank or short line has fewer than 8 fields and is skipped.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool flagsOk = false;
        const unsigned flags = fields.at(3).toUInt(&flagsOk, 16);
        if (fields.at(1) == "00000000" && fields.at(7) == "00000000" && flagsOk &&
            (flags & RouteUp))
            return QString::fromUtf8(fields.at(0));
    }
    return {};
}

QString RouteConnection::description() const
{
    return QStringLiteral("die Routing-Tabelle des Kernels (%1)").arg(m_routeTable);
}
