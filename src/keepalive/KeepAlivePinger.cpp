#include "keepalive/KeepAlivePinger.h"

#include "keepalive/IcmpClient.h"
#include "keepalive/RandomLetters.h"

KeepAlivePinger::KeepAlivePinger(Icmp& icmp, RandomSource& random, QObject* parent)
    : QObject(parent), m_icmp(icmp), m_random(random)
{
}

KeepAlivePinger::~KeepAlivePinger()
{
    m_abandoned = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool KeepAlivePinger::KeepAlivePing()
{
    if (m_worker.joinable())
        return false;
    // The generator belongs to this thread: draw the name and the data before handing over.
    const QString host =
        QStringLiteral("www.") + RandomLetters(m_random, 3) + QStringLiteral(".com");
    const QByteArray data = RandomLetters(m_random, 64).toLatin1();
    m_worker = std::thread([this, host, data] {
        run(host, data);
        // Delivered on this object's thread; if the object goes first, Qt drops it.
        QMetaObject::invokeMethod(this, &KeepAlivePinger::finish, Qt::QueuedConnection);
    });
    return true;
}

void KeepAlivePinger::run(const QString& host, const QByteArray& data)
{
    if (!WinsockStart(m_icmp))
        return;
    const QString address = ResolveHost(m_icmp, host);
    if (!address.isEmpty() && !m_abandoned)
        PingAddress(m_icmp, address, data);
    WinsockStop(m_icmp);
}

void KeepAlivePinger::finish()
{
    if (m_worker.joinable())
        m_worker.join();
    emit finished();
}
