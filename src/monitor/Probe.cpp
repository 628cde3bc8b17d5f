#include "monitor/Probe.h"

#include "platform/ConnectionState.h"
#include "support/TextTemplates.h"

namespace {
// The name buffer the system fills; longer names are cut to it.
constexpr qsizetype NameBufferLength = 888;
} // namespace

ProbeMode DetectProbeMode(ConnectionState& connection)
{
    return connection.capability();
}

QString ProbeConnection(ConnectionState& connection, ProbeMode mode)
{
    if (mode == ProbeMode::ProbeBasic)
        return connection.query(nullptr) ? QStringLiteral("Standard-Verbindung") : QString();

    QString raw;
    if (!connection.query(&raw))
        return {};
    raw.truncate(NameBufferLength);
    // The LAN test looks at the raw buffer, before the cut.
    if (raw.left(4).toUpper() == u"LAN-")
        return {};
    return SafeConnectionName(CutAtNul(raw));
}

bool HangUp(ConnectionState& connection)
{
    return connection.hangUp();
}

QString SafeConnectionName(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
        else if (c == u']')
            c = u')';
    }
    return safe;
}
