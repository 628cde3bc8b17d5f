/*
 * Forwards each org.freedesktop.Application call to the one activate callback, ignoring every
 * argument; each call invokes the callback unchecked, so it must be non-empty.
 */
#include "platform/linux/ApplicationBusAdaptor.h"

ApplicationBusAdaptor::ApplicationBusAdaptor(QObject* parent, std::function<void()> activate)
    : QDBusAbstractAdaptor(parent), m_activate(std::move(activate))
{
}

void ApplicationBusAdaptor::Activate(const QVariantMap&)
{
    m_activate();
}

void ApplicationBusAdaptor::Open(const QStringList&, const QVariantMap&)
{
    m_activate();
}

void ApplicationBusAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&)
{
    m_activate();
}
