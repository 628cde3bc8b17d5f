#include "keepalive/KeepAlivePinger.h"

#include "keepalive/IcmpClient.h"
#include "keepalive/RandomLetters.h"

#include <mutex>
#include <thread>

// What the worker thread and the pinger share; the thread holds it for as long as it runs,
// so the pinger may go first.
struct KeepAlivePinger::Worker {
    std::thread thread;
    std::mutex mutex;
    KeepAlivePinger* owner; // null once abandoned: the thread then reports to nobody

    bool abandoned()
    {
        const std::lock_guard lock(mutex);
        return owner == nullptr;
    }
};

KeepAlivePinger::KeepAlivePinger(Icmp& icmp, RandomSource& random, QObject* parent)
    : QObject(parent), m_icmp(icmp), m_random(random)
{
}

KeepAlivePinger::~KeepAlivePinger()
{
    if (!m_worker)
        return;
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->owner = nullptr;
    }
    if (m_worker->thread.joinable())
        m_worker->thread.join();
}

void KeepAlivePinger::abandon()
{
    if (!m_worker)
        return;
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->owner = nullptr;
    }
    if (m_worker->thread.joinable())
        m_worker->thread.detach();
    m_worker.reset();
    m_busy = false;
}

bool KeepAlivePinger::KeepAlivePing()
{
    if (m_busy)
        return false;
    if (m_worker && m_worker->thread.joinable())
        m_worker->thread.join(); // it has reported its end: nothing is left to wait for
    // The generator belongs to this thread: draw the name and the data before handing over.
    const QString host =
        QStringLiteral("www.") + RandomLetters(m_random, 3) + QStringLiteral(".com");
    const QByteArray data = RandomLetters(m_random, 64).toLatin1();
    auto worker = std::make_shared<Worker>();
    worker->owner = this;
    Icmp& icmp = m_icmp;
    // Started under the lock, so that the thread sees its own handle only once it is set.
    const std::lock_guard lock(worker->mutex);
    worker->thread = std::thread([worker, &icmp, host, data] {
        if (WinsockStart(icmp)) {
            const QString address = ResolveHost(icmp, host);
            // Abandoned during the lookup: the program is ending, nothing more is asked.
            if (worker->abandoned())
                return;
            if (!address.isEmpty())
                PingAddress(icmp, address, data);
            WinsockStop(icmp);
        }
        const std::lock_guard lock(worker->mutex);
        // Delivered on the pinger's thread; if the pinger goes first, Qt drops it.
        if (worker->owner)
            QMetaObject::invokeMethod(worker->owner, &KeepAlivePinger::finish,
                                      Qt::QueuedConnection);
    });
    m_worker = worker;
    m_busy = true;
    return true;
}

void KeepAlivePinger::finish()
{
    if (m_worker && m_worker->thread.joinable())
        m_worker->thread.join();
    m_busy = false;
    emit finished();
}
