#include "monitor/Probe.h"

#include "platform/ConnectionState.h"
#include "support/TextTemplates.h"

#include <algorithm>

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
    // Cut at a character boundary: half a character has no UTF-8 form and could never be
    // found in the data file again.
    qsizetype length = std::min(raw.size(), NameBufferLength);
    if (length < raw.size() && raw[length].isLowSurrogate() && raw[length - 1].isHighSurrogate())
        --length;
    raw.truncate(length);
    // The LAN test looks at the raw buffer, before the cut.
    if (raw.size() >= 4) {
        const QStringView head = QStringView(raw).left(4);
        if (head[0].toUpper() == u'L' && head[1].toUpper() == u'A' && head[2].toUpper() == u'N' &&
            head[3] == u'-')
            return {};
    }
    return SafeConnectionName(CutAtNul(raw));
}

bool HangUp(ConnectionState& connection)
{
    return connection.hangUp();
}

QString SafeConnectionName(const QString& name)
{
    // Most names need nothing; they are shared, not copied, every tick.
    const auto unsafe = [](QChar c) { return c.unicode() < 32 || c.unicode() == 127 || c == u']'; };
    if (std::none_of(name.cbegin(), name.cend(), unsafe))
        return name;
    QString safe = name;
    for (QChar& c : safe) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
        else if (c == u']')
            c = u')';
    }
    return safe;
}
