#pragma once

#include "platform/Icmp.h"

#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>

// Canned lookups and statuses; records every call. Calls come from the keep-alive's worker
// thread, so everything is guarded; read the records through the accessors.
class ScriptedIcmp : public Icmp {
public:
    struct Echo {
        QString address;
        QByteArray data;
    };

    // Answers, set before the calls.
    bool startupResult = true;
    QHash<QString, QString> addresses; // name -> address; a name not listed is unknown
    QString anyAddress;                // the answer for names not listed, when not empty
    qint32 status = 0;
    // When set, every lookup first takes one permit, so a test can hold a lookup open.
    QSemaphore* lookupGate = nullptr;

    bool startup() override
    {
        const QMutexLocker lock(&m_mutex);
        ++m_startups;
        return startupResult;
    }
    void cleanup() override
    {
        const QMutexLocker lock(&m_mutex);
        ++m_cleanups;
    }
    QString resolveHost(const QString& name) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_lookups << name;
        }
        if (lookupGate)
            lookupGate->acquire();
        const QString address = addresses.value(name, anyAddress);
        // The last touch of this object: a lookup counted here has left it.
        const QMutexLocker lock(&m_mutex);
        ++m_lookupsEnded;
        return address;
    }
    qint32 echo(quint32 address, const QByteArray& data) override
    {
        const QMutexLocker lock(&m_mutex);
        m_echoes << Echo{QStringLiteral("%1.%2.%3.%4")
                             .arg(address >> 24)
                             .arg(address >> 16 & 0xff)
                             .arg(address >> 8 & 0xff)
                             .arg(address & 0xff),
                         data};
        return status;
    }

    QStringList lookups() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lookups;
    }
    QList<Echo> echoes() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_echoes;
    }
    int startups() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_startups;
    }
    int lookupsEnded() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lookupsEnded;
    }
    int cleanups() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_cleanups;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lookups;
    QList<Echo> m_echoes;
    int m_startups = 0;
    int m_cleanups = 0;
    int m_lookupsEnded = 0;
};
