#pragma once

#include <QByteArray>
#include <QString>

// Name lookups and single ICMP echo requests, the keep-alive's traffic. Both calls block (a
// lookup for as long as the resolver takes, an echo up to half a second), so callers keep
// them off the window's thread; implementations must allow calls from any thread.
class Icmp {
public:
    virtual ~Icmp() = default;

    // True when lookups can be made. Pairs with cleanup().
    virtual bool startup() = 0;
    virtual void cleanup() = 0;

    // The first IPv4 address the resolver lists for the name, as dotted text; empty when the
    // name is unknown or no resolver answers.
    virtual QString resolveHost(const QString& name) = 0;

    // Sends one echo request carrying data to the address (host byte order, 10.0.0.1 is
    // 0x0A000001) and waits at most EchoTimeoutMs for the answer. 0 for an answered echo,
    // EchoTimedOut when none came, another non-zero status for any other failure. Never 0
    // without an answer.
    virtual qint32 echo(quint32 address, const QByteArray& data) = 0;

    static constexpr int EchoTimeoutMs = 500;

    // The statuses the program has always known from the Windows ICMP library.
    static constexpr qint32 EchoTimedOut = 11010;
    static constexpr qint32 DestinationNetUnreachable = 11002;
    static constexpr qint32 DestinationHostUnreachable = 11003;
    static constexpr qint32 DestinationProtocolUnreachable = 11004;
    static constexpr qint32 DestinationPortUnreachable = 11005;
    static constexpr qint32 TtlExpiredInTransit = 11013;
    static constexpr qint32 TtlExpiredReassembly = 11014;
    static constexpr qint32 ParameterProblem = 11015;
    static constexpr qint32 SourceQuench = 11016;
    static constexpr qint32 GeneralFailure = 11050;
};
