/*
 * Thin wrappers over Icmp for the keep-alive, plus a strict parser of dotted IPv4 text that
 * PingAddress runs before any echo.
 */
#include "keepalive/IcmpClient.h"

#include "platform/Icmp.h"

#include <QStringList>

bool WinsockStart(Icmp& icmp)
{
    return icmp.startup();
}

void WinsockStop(Icmp& icmp)
{
    icmp.cleanup();
}

QString ResolveHost(Icmp& icmp, const QString& name)
{
    return icmp.resolveHost(name);
}

qint32 PingAddress(Icmp& icmp, const QString& address, const QByteArray& data)
{
    const std::optional<quint32> parsed = ParseAddressText(address);
    // Unparseable text returns -1 without calling echo at all.
    if (!parsed)
        return -1;
    return icmp.echo(*parsed, data);
}

std::optional<quint32> ParseAddressText(const QString& address)
{
    const QStringList parts = address.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (const QString& part : parts) {
        // Each part is one to three digits, with no sign or spaces; leading zeros are allowed, so
        // "010" reads as 10.
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int number = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            number = number * 10 + (c.unicode() - u'0');
        }
        // Three digits cap a part at 999, so the sum cannot overflow; "256" is rejected only here.
        if (number > 255)
            return std::nullopt;
        value = value << 8 | quint32(number);
    }
    return value;
}
