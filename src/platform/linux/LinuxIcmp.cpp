/*
 * Sends one ICMP echo request to an IPv4 address and waits up to Icmp::EchoTimeoutMs for its
 * answer, trying in turn the ways listed at construction: a datagram ICMP socket, a raw ICMP
 * socket or the external ping program. A way returns no value when the system refuses it (the
 * socket cannot be created or the program does not start), and echo then moves on to the next. Any
 * other outcome ends the search: a reply, an ICMP error, a send failure or a time-out. Addresses
 * travel as host-order 32-bit numbers and are converted to network order only at the socket.
 */
#include "platform/linux/LinuxIcmp.h"

#include <QProcess>

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

constexpr quint8 EchoReply = 0;
constexpr quint8 EchoRequest = 8;

// Owns a descriptor and closes it when it leaves scope, so every early return in the echo
// functions releases the socket. A negative descriptor from a failed socket call is never closed.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Internet checksum: big-endian 16-bit words are summed, carries are folded back in and the result
// is inverted. For the header bytes 08 00 00 00 00 01 00 01 the sum is 0x0802 and the checksum
// 0xF7FD.
quint16 checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i + 1 < n; i += 2)
        sum += quint32(p[i]) << 8 | p[i + 1];
    // An odd last byte counts as the high half of a word padded with zero.
    if (n % 2)
        sum += quint32(p[n - 1]) << 8;
    // Repeated folding covers a carry created by the fold itself: 0x1FFFF becomes 0x10000, then
    // 0x0001.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

// Shared by all calls and threads; the first value is 1, and after 65535 it wraps to 0.
quint16 nextSequence()
{
    static std::atomic<quint16> sequence{0};
    return ++sequence;
}

// An echo request: type, code, checksum, identifier, sequence, all in network order, then data.
QByteArray echoRequest(quint16 id, quint16 sequence, const QByteArray& data)
{
    QByteArray packet(8, '\0');
    packet[0] = char(EchoRequest);
    packet[4] = char(id >> 8);
    packet[5] = char(id);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence);
    packet += data;
    // The checksum covers the whole packet, data included, with its own field still zero, so it is
    // computed after the data is appended and written last.
    const quint16 sum = checksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum);
    return packet;
}

// Reads a big-endian 16-bit field; bytes 12 34 give 0x1234.
quint16 field16(const quint8* p)
{
    return quint16(p[0] << 8 | p[1]);
}

// Unreachable codes without a status of their own, host unreachable among them, all map to
// DestinationHostUnreachable.
qint32 unreachableStatus(int code)
{
    switch (code) {
    case ICMP_NET_UNREACH:
        return Icmp::DestinationNetUnreachable;
    case ICMP_PROT_UNREACH:
        return Icmp::DestinationProtocolUnreachable;
    case ICMP_PORT_UNREACH:
        return Icmp::DestinationPortUnreachable;
    default:
        return Icmp::DestinationHostUnreachable;
    }
}

// The status for an ICMP error message of the given type and code.
qint32 errorStatus(int type, int code)
{
    switch (type) {
    case ICMP_DEST_UNREACH:
        return unreachableStatus(code);
    case ICMP_TIME_EXCEEDED:
        // Only the reassembly code is told apart; every other time-exceeded code is taken as
        // expiry in transit.
        return code == ICMP_EXC_FRAGTIME ? Icmp::TtlExpiredReassembly : Icmp::TtlExpiredInTransit;
    case ICMP_PARAMETERPROB:
        return Icmp::ParameterProblem;
    case ICMP_SOURCE_QUENCH:
        return Icmp::SourceQuench;
    default:
        return Icmp::GeneralFailure;
    }
}

// The error types whose body quotes the offending packet; echoByRaw looks inside only these.
bool isErrorType(int type)
{
    return type == ICMP_DEST_UNREACH || type == ICMP_TIME_EXCEEDED || type == ICMP_PARAMETERPROB ||
           type == ICMP_SOURCE_QUENCH;
}

// Used for sendto errors and for queued errors of non-ICMP origin; only the two unreachable errnos
// get a status of their own.
qint32 sendFailureStatus(int error)
{
    switch (error) {
    case ENETUNREACH:
        return Icmp::DestinationNetUnreachable;
    case EHOSTUNREACH:
        return Icmp::DestinationHostUnreachable;
    default:
        return Icmp::GeneralFailure;
    }
}

sockaddr_in socketAddress(quint32 address)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    return to;
}

// Clamped at zero because poll treats a negative timeout as waiting forever; zero makes a late
// wait return at once.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the socket until the deadline; false when time ran out.
bool waitReadable(int fd, Clock::time_point deadline, short* revents)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The timeout is recomputed on each round, so an interrupted wait never runs past the
        // deadline.
        const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
        if (ready > 0) {
            *revents = p.revents;
            return true;
        }
        // Zero means the time ran out; any error other than EINTR also ends the wait the same way.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// An ICMP error the kernel queued for a datagram socket (IP_RECVERR).
std::optional<qint32> queuedError(int fd)
{
    char control[512];
    char payload[576];
    iovec iov{payload, sizeof payload};
    msghdr message{};
    message.msg_iov = &iov;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // No value when nothing is queued, so the caller goes back to waiting; MSG_DONTWAIT keeps this
    // read from blocking.
    if (::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
        return std::nullopt;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_IP || c->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error;
        std::memcpy(&error, CMSG_DATA(c), sizeof error);
        // An error from an ICMP message maps by its type and code, any other origin by its errno.
        // Only the first IP_RECVERR entry is used.
        if (error.ee_origin == SO_EE_ORIGIN_ICMP)
            return errorStatus(error.ee_type, error.ee_code);
        return sendFailureStatus(int(error.ee_errno));
    }
    // A queued error without the expected control data still ends the echo, as a general failure.
    return Icmp::GeneralFailure;
}

// Datagram socket: the kernel sets the identifier and hands back only our own replies,
// without the IP header.
std::optional<qint32> echoByDatagram(quint32 address, const QByteArray& data)
{
    // No value when the socket is refused, as when the user's group is outside
    // net.ipv4.ping_group_range, so echo tries the next way.
    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.fd() < 0)
        return std::nullopt;
    // IP_RECVERR makes ICMP errors about this socket's datagrams arrive on its error queue, which
    // poll signals as POLLERR.
    const int on = 1;
    ::setsockopt(socket.fd(), SOL_IP, IP_RECVERR, &on, sizeof on);

    // The deadline is set before sending, so the whole exchange fits in the time-out, not just the
    // wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(Icmp::EchoTimeoutMs);
    const quint16 sequence = nextSequence();
    // Identifier 0, because the kernel puts in the socket's own.
    const QByteArray request = echoRequest(0, sequence, data);
    const sockaddr_in to = socketAddress(address);
    // A failing send ends the echo with a status rather than counting as a refused way.
    if (::sendto(socket.fd(), request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return sendFailureStatus(errno);

    quint8 buffer[2048];
    short revents = 0;
    while (waitReadable(socket.fd(), deadline, &revents)) {
        // POLLERR means the error queue holds something. If it yields nothing, waiting resumes.
        if (revents & POLLERR) {
            if (const auto status = queuedError(socket.fd()))
                return status;
            continue;
        }
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        // A failed read, a short packet or a reply with another sequence (left over from an
        // earlier echo) is skipped. The length of 8 guarantees the header is there before its
        // fields are read.
        if (n >= 8 && buffer[0] == EchoReply && field16(buffer + 6) == sequence)
            return 0;
    }
    return Icmp::EchoTimedOut;
}

// Raw socket: replies carry the IP header, and every ICMP message of the machine arrives,
// our own request too on loopback; only the answer to this very request counts.
std::optional<qint32> echoByRaw(quint32 address, const QByteArray& data)
{
    // No value when raw sockets are refused, as without CAP_NET_RAW.
    const Socket socket(::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.fd() < 0)
        return std::nullopt;

    const auto deadline = Clock::now() + std::chrono::milliseconds(Icmp::EchoTimeoutMs);
    // The low 16 bits of the process id tell this process's requests apart from others seen on the
    // raw socket.
    const quint16 id = quint16(::getpid());
    const quint16 sequence = nextSequence();
    const QByteArray request = echoRequest(id, sequence, data);
    const sockaddr_in to = socketAddress(address);
    if (::sendto(socket.fd(), request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return sendFailureStatus(errno);

    quint8 buffer[2048];
    short revents = 0;
    while (waitReadable(socket.fd(), deadline, &revents)) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(socket.fd(), buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A failed read, or anything shorter than a minimal 20-byte IP header, is skipped.
        if (n < 20)
            continue;
        // The header length is the low nibble counted in 32-bit words: 0x45 gives 20 bytes, 0x46
        // gives 24.
        const int headerLength = (buffer[0] & 0x0f) * 4;
        if (n < headerLength + 8)
            continue;
        const quint8* icmp = buffer + headerLength;
        const qsizetype icmpLength = n - headerLength;
        // Our own outgoing request seen on loopback has type EchoRequest, so it matches neither
        // branch.
        if (icmp[0] == EchoReply) {
            // A reply counts only when it comes from the target and carries our identifier, our
            // sequence and the very data sent.
            if (from.sin_addr.s_addr == htonl(address) && field16(icmp + 4) == id &&
                field16(icmp + 6) == sequence &&
                QByteArray::fromRawData(reinterpret_cast<const char*>(icmp + 8), icmpLength - 8) ==
                    data)
                return 0;
        } else if (isErrorType(icmp[0]) && icmpLength >= 8 + 20 + 8) {
            // The error quotes the IP header and the start of the request it is about.
            const quint8* quoted = icmp + 8;
            // The quoted IP header has its own length. The next check makes sure the quoted ICMP
            // header fits before its identifier and sequence are read.
            const int quotedHeader = (quoted[0] & 0x0f) * 4;
            if (icmpLength < 8 + quotedHeader + 8)
                continue;
            const quint8* original = quoted + quotedHeader;
            // An error counts only if it quotes this very echo request, matched by type,
            // identifier and sequence.
            if (original[0] == EchoRequest && field16(original + 4) == id &&
                field16(original + 6) == sequence)
                return errorStatus(icmp[0], icmp[1]);
        }
    }
    return Icmp::EchoTimedOut;
}

// Turns a host-order address into text; 0xC0A80001 gives 192.168.0.1.
QString dottedText(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg(address >> 16 & 0xff)
        .arg(address >> 8 & 0xff)
        .arg(address & 0xff);
}

// The ping program, started with an argument list and ended after the time-out. It cannot
// carry our data, only as many bytes.
std::optional<qint32> echoByProgram(const QString& program, quint32 address, const QByteArray& data)
{
    // One deadline covers both starting and finishing the program.
    const auto deadline = Clock::now() + std::chrono::milliseconds(Icmp::EchoTimeoutMs);
    QProcess ping;
    // All three streams go to the null device, so nothing is buffered or has to be read.
    ping.setStandardInputFile(QProcess::nullDevice());
    ping.setStandardOutputFile(QProcess::nullDevice());
    ping.setStandardErrorFile(QProcess::nullDevice());
    // Numeric output, one packet, one second of wait and a payload as long as the data. The data
    // itself is not sent.
    ping.start(program, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"),
                         QStringLiteral("-W"), QStringLiteral("1"), QStringLiteral("-s"),
                         QString::number(data.size()), dottedText(address)});
    // A program that fails to start counts as a refused way.
    if (!ping.waitForStarted(millisecondsLeft(deadline)))
        return std::nullopt;
    if (!ping.waitForFinished(millisecondsLeft(deadline))) {
        ping.kill();
        // Waits after the kill so the process is reaped before the QProcess is destroyed.
        ping.waitForFinished(-1);
        return Icmp::EchoTimedOut;
    }
    // A crash or a signal ends the echo as a general failure.
    if (ping.exitStatus() != QProcess::NormalExit)
        return Icmp::GeneralFailure;
    switch (ping.exitCode()) {
    case 0:
        return 0;
    case 1: // sent, no answer
        return Icmp::EchoTimedOut;
    default:
        return Icmp::GeneralFailure;
    }
}

} // namespace

LinuxIcmp::LinuxIcmp(QList<Method> methods, QString pingProgram)
    : m_methods(std::move(methods)), m_pingProgram(std::move(pingProgram))
{
}

// Resolves a name to its first IPv4 address as dotted text. An empty name, a failed lookup or no
// entry gives an empty string.
QString LinuxIcmp::resolveHost(const QString& name)
{
    if (name.isEmpty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM; // one entry per address
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    QString text;
    if (found->ai_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        text = dottedText(ntohl(in->sin_addr.s_addr));
    }
    ::freeaddrinfo(found);
    return text;
}

qint32 LinuxIcmp::echo(quint32 address, const QByteArray& data)
{
    // The first way that yields any status decides, even a failure status, so a way that could
    // send is never backed up by another.
    for (const Method method : m_methods) {
        if (const auto status = echoBy(method, address, data))
            return *status;
    }
    return GeneralFailure; // no way left to send: never an answer claimed
}

std::optional<qint32> LinuxIcmp::echoBy(Method method, quint32 address,
                                        const QByteArray& data) const
{
    switch (method) {
    case Method::DatagramSocket:
        return echoByDatagram(address, data);
    case Method::RawSocket:
        return echoByRaw(address, data);
    case Method::PingProgram:
        return echoByProgram(m_pingProgram, address, data);
    }
    // Reached only for a value outside the enumeration, which is treated as a refused way.
    return std::nullopt;
}
