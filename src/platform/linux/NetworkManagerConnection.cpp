#include "platform/linux/NetworkManagerConnection.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>

namespace {

const char Service[] = "org.freedesktop.NetworkManager";
const char ManagerPath[] = "/org/freedesktop/NetworkManager";
const char ManagerInterface[] = "org.freedesktop.NetworkManager";
const char ActiveInterface[] = "org.freedesktop.NetworkManager.Connection.Active";
const char DeviceInterface[] = "org.freedesktop.NetworkManager.Device";
const char SettingsPath[] = "/org/freedesktop/NetworkManager/Settings";
const char SettingsInterface[] = "org.freedesktop.NetworkManager.Settings";
const char ProfileInterface[] = "org.freedesktop.NetworkManager.Settings.Connection";
const char PropertiesInterface[] = "org.freedesktop.DBus.Properties";

using Settings = QMap<QString, QVariantMap>;

constexpr uint StateConnectedSite = 60;
constexpr uint StateConnectedGlobal = 70;

bool isDialUpType(const QString& type)
{
    static const QStringList types{"gsm", "cdma", "bluetooth", "pppoe", "adsl"};
    return types.contains(type);
}

bool isDialUpDevice(uint deviceType)
{
    // bluetooth, modem, adsl, ppp
    return deviceType == 5 || deviceType == 8 || deviceType == 12 || deviceType == 23;
}

bool isMetered(uint metered)
{
    // yes, guess-yes
    return metered == 1 || metered == 3;
}

bool isCostlyProfile(const Settings& settings)
{
    const QVariantMap connection = settings.value(QStringLiteral("connection"));
    bool ok = false;
    const int metered = connection.value(QStringLiteral("metered")).toInt(&ok);
    return isDialUpType(connection.value(QStringLiteral("type")).toString()) ||
           (ok && metered == 1);
}

// A dead or hung service, as opposed to an object or property it does not have.
bool lostContact(const QDBusMessage& reply)
{
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
        return true;
    default:
        return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

QString objectPath(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return {};
}

QStringList objectPaths(const QVariant& value)
{
    QStringList paths;
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return paths;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("ao"))
        return paths;
    const auto list = qdbus_cast<QList<QDBusObjectPath>>(argument);
    for (const QDBusObjectPath& path : list)
        paths.append(path.path());
    return paths;
}

bool isNoObject(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("/");
}

} // namespace

NetworkManagerConnection::NetworkManagerConnection(const QDBusConnection& bus,
                                                   std::function<qint64()> msecsNow)
    : m_bus(bus), m_msecsNow(std::move(msecsNow))
{
    qDBusRegisterMetaType<Settings>();
    m_uptime.start();
}

bool NetworkManagerConnection::answers(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(Service, ManagerPath, PropertiesInterface, "Get");
    message.setArguments({QString(ManagerInterface), QStringLiteral("State")});
    message.setAutoStartService(false);
    const QDBusMessage reply = bus.call(message, QDBus::Block, AnswersTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String("v");
}

ProbeMode NetworkManagerConnection::capability()
{
    return m_bus.isConnected() ? ProbeMode::ProbeNamed : ProbeMode::ProbeUnavailable;
}

bool NetworkManagerConnection::query(QString* rawName)
{
    bool online = false;
    QString name;
    const qint64 time = now();
    if (!m_retryPending || time >= m_retryAt) {
        if (askOnline(&online, &name) == Outcome::Ok) {
            m_haveAnswer = true;
            m_lastOnline = online;
            m_lastName = name;
            m_lastAnswerAt = time;
            m_retryPending = false;
        } else {
            // Do not stall the tick with a time-out every second while the service is away.
            m_retryPending = true;
            m_retryAt = time + RetryPauseMs;
        }
    }
    if (m_retryPending) {
        const bool hold = m_haveAnswer && time - m_lastAnswerAt <= HoldLastAnswerMs;
        online = hold && m_lastOnline;
        name = online ? m_lastName : QString();
    }
    if (rawName)
        *rawName = online ? name : QString();
    return online;
}

bool NetworkManagerConnection::hangUp()
{
    uint state = 0;
    QString primaryPath;
    if (readManager(&state, &primaryPath) != Outcome::Ok || isNoObject(primaryPath))
        return false;
    // Only what the probe names is ended: a LAN the monitor ignores is left alone.
    Primary primary;
    if (readPrimary(primaryPath, &primary) != Outcome::Ok || !primary.dialUp)
        return false;
    const QDBusMessage reply =
        call(ManagerPath, ManagerInterface, "DeactivateConnection",
             {QVariant::fromValue(QDBusObjectPath(primaryPath))}, HangUpTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QStringList NetworkManagerConnection::profileNames()
{
    QStringList names;
    const QDBusMessage reply = call(SettingsPath, SettingsInterface, "ListConnections");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("ao"))
        return names;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    for (const QDBusObjectPath& path : paths) {
        Settings settings;
        const Outcome outcome = profileSettings(path.path(), &settings);
        if (outcome == Outcome::Unreachable)
            break;
        if (outcome != Outcome::Ok || !isCostlyProfile(settings))
            continue;
        const QString id =
            settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString();
        // Profiles may share a name; the caller wants each name once.
        if (!id.isEmpty() && !names.contains(id))
            names.append(id);
    }
    return names;
}

QString NetworkManagerConnection::description() const
{
    return QStringLiteral("NetworkManager (org.freedesktop.NetworkManager auf dem System-D-Bus)");
}

qint64 NetworkManagerConnection::now() const
{
    return m_msecsNow ? m_msecsNow() : m_uptime.elapsed();
}

QDBusMessage NetworkManagerConnection::call(const QString& path, const QString& interface,
                                            const QString& method, const QVariantList& args,
                                            int timeoutMs) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(args);
    // A probe must not start NetworkManager through bus activation.
    message.setAutoStartService(false);
    return m_bus.call(message, QDBus::Block, timeoutMs);
}

NetworkManagerConnection::Outcome NetworkManagerConnection::properties(const QString& path,
                                                                       const QString& interface,
                                                                       QVariantMap* out) const
{
    const QDBusMessage reply = call(path, PropertiesInterface, "GetAll", {interface});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return lostContact(reply) ? Outcome::Unreachable : Outcome::Missing;
    if (reply.signature() != QLatin1String("a{sv}"))
        return Outcome::Missing;
    *out = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::profileSettings(const QString& path,
                                                                            Settings* out) const
{
    if (isNoObject(path))
        return Outcome::Missing;
    const QDBusMessage reply = call(path, ProfileInterface, "GetSettings");
    if (reply.type() != QDBusMessage::ReplyMessage)
        return lostContact(reply) ? Outcome::Unreachable : Outcome::Missing;
    if (reply.signature() != QLatin1String("a{sa{sv}}"))
        return Outcome::Missing;
    *out = qdbus_cast<Settings>(reply.arguments().at(0));
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::readManager(uint* state,
                                                                        QString* primaryPath) const
{
    QVariantMap manager;
    // Even a missing manager object means the service is not ready to answer.
    if (properties(ManagerPath, ManagerInterface, &manager) != Outcome::Ok)
        return Outcome::Unreachable;
    *state = manager.value(QStringLiteral("State")).toUInt();
    *primaryPath = objectPath(manager.value(QStringLiteral("PrimaryConnection")));
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::readPrimary(const QString& path,
                                                                        Primary* out) const
{
    QVariantMap active;
    const Outcome outcome = properties(path, ActiveInterface, &active);
    if (outcome != Outcome::Ok)
        return outcome;
    out->id = active.value(QStringLiteral("Id")).toString();
    out->dialUp = isDialUpType(active.value(QStringLiteral("Type")).toString());
    if (out->dialUp)
        return Outcome::Ok;

    Settings settings;
    const QString profilePath = objectPath(active.value(QStringLiteral("Connection")));
    switch (profileSettings(profilePath, &settings)) {
    case Outcome::Unreachable:
        return Outcome::Unreachable;
    case Outcome::Ok:
        out->dialUp = isCostlyProfile(settings);
        break;
    case Outcome::Missing:
        break;
    }

    const QStringList devices = objectPaths(active.value(QStringLiteral("Devices")));
    for (const QString& device : devices) {
        if (out->dialUp)
            break;
        QVariantMap values;
        const Outcome deviceOutcome = properties(device, DeviceInterface, &values);
        if (deviceOutcome == Outcome::Unreachable)
            return Outcome::Unreachable;
        if (deviceOutcome == Outcome::Missing)
            continue;
        out->dialUp = isMetered(values.value(QStringLiteral("Metered")).toUInt()) ||
                      isDialUpDevice(values.value(QStringLiteral("DeviceType")).toUInt());
    }
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::askOnline(bool* online,
                                                                      QString* name) const
{
    *online = false;
    name->clear();
    uint state = 0;
    QString primaryPath;
    if (readManager(&state, &primaryPath) != Outcome::Ok)
        return Outcome::Unreachable;
    if (state != StateConnectedSite && state != StateConnectedGlobal)
        return Outcome::Ok;
    if (isNoObject(primaryPath))
        return Outcome::Ok;

    Primary primary;
    switch (readPrimary(primaryPath, &primary)) {
    case Outcome::Unreachable:
        return Outcome::Unreachable;
    case Outcome::Missing:
        // Gone between the two reads: the connection is just ending.
        return Outcome::Ok;
    case Outcome::Ok:
        break;
    }
    if (primary.id.isEmpty())
        return Outcome::Ok;
    *online = true;
    *name = primary.dialUp ? primary.id : QStringLiteral("LAN-") + primary.id;
    return Outcome::Ok;
}
