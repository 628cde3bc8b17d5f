/*
 * Publishes this copy on the session bus and lets a later copy reach it. publish exports the
 * activation and status adaptors under the object path and then claims the bus name, while
 * activateRunning and runningStatus send blocking calls to whoever holds that name, each bounded
 * by m_answerMs. m_published is set only once both the object and the name were taken, so the
 * destructor releases them only then.
 */
#include "platform/linux/SessionBusService.h"

#include "platform/linux/ApplicationBusAdaptor.h"
#include "platform/linux/StatusBusAdaptor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

QDBusConnection desktopSessionBus()
{
    // A connection built from an empty name refers to no opened connection, so isConnected() is
    // false and every later call returns early.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QDBusConnection(QString());
    return QDBusConnection::sessionBus();
}

// What a launcher hands over so that the compositor or window manager lets the running
// copy's window come to the front.
QVariantMap activationData()
{
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    if (const QString id = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), id);
    return data;
}

} // namespace

SessionBusService::SessionBusService(const QString& appId, QObject* parent)
    : SessionBusService(appId, desktopSessionBus(), DefaultAnswerMs, parent)
{
}

SessionBusService::SessionBusService(const QString& appId, const QDBusConnection& bus, int answerMs,
                                     QObject* parent)
    : SessionService(parent), m_bus(bus), m_name(appId), m_path(objectPath(appId)),
      m_answerMs(answerMs)
{
}

SessionBusService::~SessionBusService()
{
    if (m_published) {
        m_bus.unregisterObject(m_path);
        m_bus.unregisterService(m_name);
    }
}

QString SessionBusService::objectPath(const QString& appId)
{
    // For "de.example-app.Main" this gives "/de/example_app/Main": dots become path separators,
    // and hyphens, which object paths do not allow, become underscores.
    return u'/' + QString(appId).replace(u'.', u'/').replace(u'-', u'_');
}

bool SessionBusService::publish(StatusSource status)
{
    if (m_published)
        return true;
    if (!m_bus.isConnected())
        return false;
    // Both adaptors take this object as parent, so they live and die with it; they are made before
    // registerObject so that the export includes them.
    new ApplicationBusAdaptor(this, [this] { emit activationRequested(); });
    new StatusBusAdaptor(this, std::move(status));
    if (!m_bus.registerObject(m_path, this, QDBusConnection::ExportAdaptors))
        return false;
    // Never queued behind another owner: a copy on another program folder may hold the name.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_bus.interface()->registerService(m_name, QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::DontAllowReplacement);
    // When the name is held elsewhere or the call fails, the object is unregistered again, so
    // m_published stays false and nothing stays half published.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(m_path);
        return false;
    }
    m_published = true;
    return true;
}

bool SessionBusService::activateRunning()
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        m_name, m_path, QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    ask.setAutoStartService(false);
    ask << activationData();
    // Only a plain reply counts as success; an error or a timeout, such as when no copy owns the
    // name, means no running copy.
    return m_bus.call(ask, QDBus::Block, m_answerMs).type() == QDBusMessage::ReplyMessage;
}

std::optional<QVariantMap> SessionBusService::runningStatus()
{
    if (!m_bus.isConnected())
        return std::nullopt;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        m_name, m_path, QString::fromLatin1(StatusInterface), QStringLiteral("Status"));
    ask.setAutoStartService(false);
    const QDBusMessage answer = m_bus.call(ask, QDBus::Block, m_answerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    const QVariant figures = answer.arguments().constFirst();
    // The a{sv} reply may arrive as an undemarshalled QDBusArgument, which qdbus_cast turns into a
    // map; otherwise the variant already holds one.
    if (figures.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(figures.value<QDBusArgument>());
    return figures.toMap();
}
