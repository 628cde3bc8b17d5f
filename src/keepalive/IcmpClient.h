#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Icmp;

// The echo client the keep-alive uses: start, lookups and echoes, stop. Every call blocks;
// see Icmp.

bool WinsockStart(Icmp& icmp);
void WinsockStop(Icmp& icmp);

// The host's first IPv4 address as dotted text, or an empty text.
QString ResolveHost(Icmp& icmp, const QString& name);

// One echo request with the data to the address, at most half a second. -1 without sending
// anything when the address is not four dot-separated numbers from 0 to 255; otherwise 0 for
// an answered echo or a non-zero status.
qint32 PingAddress(Icmp& icmp, const QString& address, const QByteArray& data);

// The address as a number (10.0.0.1 is 0x0A000001), when it is four dot-separated decimal
// numbers from 0 to 255.
std::optional<quint32> ParseAddressText(const QString& address);
