/*
 * Answers the bus's Status call by running the given callback; an empty callback yields an empty
 * map.
 */
#include "platform/linux/StatusBusAdaptor.h"

StatusBusAdaptor::StatusBusAdaptor(QObject* parent, std::function<QVariantMap()> status)
    : QDBusAbstractAdaptor(parent), m_status(std::move(status))
{
}

QVariantMap StatusBusAdaptor::Status()
{
    return m_status ? m_status() : QVariantMap();
}
