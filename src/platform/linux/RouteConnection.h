#pragma once

#include "platform/ConnectionState.h"

// The kernel's IPv4 routing table: a default route means online. It cannot name the
// connection, nor end it.
class RouteConnection : public ConnectionState {
public:
    explicit RouteConnection(QString routeTable = QStringLiteral("/proc/net/route"));

    ProbeMode capability() override;
    bool query(QString* rawName) override;
    bool hangUp() override { return false; }
    QStringList profileNames() override { return {}; }
    QString description() const override;
    QString interfaceName() override;

private:
    // The interface of the first default route that is up; a null text when there is none.
    QString defaultRouteInterface() const;

    QString m_routeTable;
};
