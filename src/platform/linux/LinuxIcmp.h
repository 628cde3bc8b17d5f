#pragma once

#include "platform/Icmp.h"

#include <QList>

#include <optional>

// getaddrinfo for lookups. An echo goes out through the first of three ways the system
// allows: an unprivileged ICMP datagram socket (only for groups in
// net.ipv4.ping_group_range), a raw socket (needs CAP_NET_RAW), or the ping program, which
// carries that capability itself and so works for an ordinary user.
class LinuxIcmp : public Icmp {
public:
    enum class Method { DatagramSocket, RawSocket, PingProgram };

    explicit LinuxIcmp(QList<Method> methods = {Method::DatagramSocket, Method::RawSocket,
                                                Method::PingProgram},
                       QString pingProgram = QStringLiteral("/usr/bin/ping"));

    bool startup() override { return true; }
    void cleanup() override {}
    QString resolveHost(const QString& name) override;
    qint32 echo(quint32 address, const QByteArray& data) override;

    // One echo by one way; no value when the system refuses that way.
    std::optional<qint32> echoBy(Method method, quint32 address, const QByteArray& data) const;

private:
    QList<Method> m_methods;
    QString m_pingProgram;
};
