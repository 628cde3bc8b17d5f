#pragma once

#include "platform/ProbeMode.h"

#include <QString>
#include <QStringList>

// The system's view of the Internet connection: is it up, through which connection, and
// how to end it. The probe rules ("Standard-Verbindung", "LAN-", NUL cut) are applied by the
// caller, not here, so every backend is held to the same rules.
class ConnectionState {
public:
    virtual ~ConnectionState() = default;

    // Which query this source answers; ProbeUnavailable when the source cannot be used.
    virtual ProbeMode capability() = 0;

    // True when online. In ProbeNamed mode *rawName receives the name as the system reports
    // it, unprocessed; ProbeBasic sources leave it alone.
    virtual bool query(QString* rawName) = 0;

    // Ends the connection; true when the system reported success.
    virtual bool hangUp() = 0;

    // Names of the system's saved dial-up profiles (costly connections), in system order.
    virtual QStringList profileNames() = 0;

    // What this source is, for the message shown when it cannot be used.
    virtual QString description() const = 0;

    // The network interface the running connection goes through (for its traffic counters);
    // empty when offline or when the source cannot tell.
    virtual QString interfaceName() { return {}; }
};
