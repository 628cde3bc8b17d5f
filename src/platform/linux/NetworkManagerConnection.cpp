/*
 * Tells whether the primary NetworkManager connection is dial-up or otherwise costly, and under
 * which name, through blocking calls on the given D-Bus connection. The manager's State and
 * PrimaryConnection and the primary's details are cached. PropertiesChanged signals on the manager
 * and on the current primary object update the cache or mark parts of it stale, and a change of
 * the service's owner drops it. query refreshes only the stale parts, pauses retries after a
 * failure and meanwhile repeats the last answer for a limited time. hangUp and profileNames read
 * what they need afresh.
 */
#include "platform/linux/NetworkManagerConnection.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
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

// Only these two states count as connected; any other state value reads as offline.
bool isConnected(uint state)
{
    return state == StateConnectedSite || state == StateConnectedGlobal;
}

// Checked against both an active connection's Type and a profile's connection type.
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

// Costly when the type is dial-up or the metered setting is exactly 1. A missing or non-numeric
// setting leaves ok false and counts as not metered, and, unlike in isMetered, no other value
// counts.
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
    // Decides between Unreachable and Missing in properties and profileSettings; a name with no
    // owner also counts as lost contact.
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

// Anything but an object path gives empty text, which isNoObject treats as no object.
QString objectPath(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return {};
}

// Arrays arrive unmarshalled as QDBusArgument. Only an array of object paths is read; anything
// else gives an empty list.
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

// Both empty text and the root path stand for no object.
bool isNoObject(const QString& path)
{
    return path.isEmpty() || path == QLatin1String("/");
}

} // namespace

NetworkManagerConnection::NetworkManagerConnection(const QDBusConnection& bus,
                                                   std::function<qint64()> msecsNow)
    : m_bus(bus), m_msecsNow(std::move(msecsNow))
{
    // Registered before any GetSettings reply is cast to Settings.
    qDBusRegisterMetaType<Settings>();
    m_uptime.start();
    // Subscriptions are made at construction, so signals can update the cache before the first
    // query.
    watch();
}

NetworkManagerConnection::~NetworkManagerConnection() = default;

void NetworkManagerConnection::watch()
{
    // Without a bus nothing is subscribed and m_watching stays false, so query re-reads everything
    // each time.
    if (!m_bus.isConnected())
        return;
    m_serviceWatcher = std::make_unique<QDBusServiceWatcher>(
        QString::fromLatin1(Service), m_bus, QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_serviceWatcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                onOwnerChanged(newOwner);
            });
    // Subscribed before the first read, so that no change falls between the two.
    m_watching = m_bus.connect(Service, ManagerPath, PropertiesInterface, "PropertiesChanged", this,
                               SLOT(onPropertiesChanged(QDBusMessage)));
}

void NetworkManagerConnection::onOwnerChanged(const QString& newOwner)
{
    // Another process, or none: nothing known of the old one holds.
    m_serviceGone = newOwner.isEmpty();
    // Clearing both known flags makes the next query read everything from the new owner. The
    // pending retry is dropped so that this read is not delayed.
    m_managerKnown = false;
    m_primaryReadFor.clear();
    m_retryPending = false;
}

// Moves the PropertiesChanged subscription from the old primary object to the new one.
void NetworkManagerConnection::setPrimaryPath(const QString& path)
{
    m_primaryPath = path;
    if (!m_watching || path == m_watchedPrimary)
        return;
    if (!isNoObject(m_watchedPrimary))
        m_bus.disconnect(Service, m_watchedPrimary, PropertiesInterface, "PropertiesChanged", this,
                         SLOT(onPropertiesChanged(QDBusMessage)));
    m_watchedPrimary.clear();
    // m_watchedPrimary is set only when the subscription succeeds, so a failed one is tried again
    // on the next call.
    if (!isNoObject(path) && m_bus.connect(Service, path, PropertiesInterface, "PropertiesChanged",
                                           this, SLOT(onPropertiesChanged(QDBusMessage))))
        m_watchedPrimary = path;
}

void NetworkManagerConnection::onPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    // The arguments are the interface, the changed values and, optionally, the invalidated names;
    // shorter messages are ignored.
    if (args.size() < 2)
        return;
    const QString interface = args.at(0).toString();
    const auto changed = qdbus_cast<QVariantMap>(args.at(1));
    const QStringList invalidated = args.size() > 2 ? args.at(2).toStringList() : QStringList();

    if (message.path() == QLatin1String(ManagerPath) &&
        interface == QLatin1String(ManagerInterface)) {
        if (!m_managerKnown)
            return; // the next read brings everything
        // An invalidated property carries no new value, so the manager is marked for a fresh read.
        if (invalidated.contains(QStringLiteral("State")) ||
            invalidated.contains(QStringLiteral("PrimaryConnection"))) {
            m_managerKnown = false;
            return;
        }
        const auto state = changed.constFind(QStringLiteral("State"));
        if (state != changed.constEnd())
            m_state = state->toUInt();
        const auto primary = changed.constFind(QStringLiteral("PrimaryConnection"));
        // A new primary path leaves m_primaryReadFor on the old one, so the next query reads the
        // new primary's details.
        if (primary != changed.constEnd())
            setPrimaryPath(objectPath(*primary));
        return;
    }
    // Only signals from the current primary whose details are already read matter;
    // m_primaryReadFor equal to the path shows that m_primary belongs to it.
    if (message.path() == m_primaryPath && message.path() == m_primaryReadFor &&
        interface == QLatin1String(ActiveInterface)) {
        static const QStringList decisive{QStringLiteral("Type"), QStringLiteral("Connection"),
                                          QStringLiteral("Devices")};
        for (const QString& name : decisive) {
            if (changed.contains(name) || invalidated.contains(name)) {
                // What kind of connection it is must be looked at again.
                m_primaryReadFor.clear();
                return;
            }
        }
        // A changed Id is taken over without a call; an invalidated one forces a re-read.
        if (invalidated.contains(QStringLiteral("Id")))
            m_primaryReadFor.clear();
        else if (changed.contains(QStringLiteral("Id")))
            m_primary.id = changed.value(QStringLiteral("Id")).toString();
    }
}

// A standalone check that NetworkManager answers on a bus: one blocking Get of State that must not
// start the service. It is true only for a variant reply within AnswersTimeoutMs.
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
    const qint64 time = now();
    // The cache is current when the manager is known and either there is no connected primary or
    // its details were read for the current path.
    bool current =
        !m_serviceGone && m_managerKnown &&
        (!isConnected(m_state) || isNoObject(m_primaryPath) || m_primaryReadFor == m_primaryPath);
    // While the service is away, do not stall the tick with a time-out every second.
    if (!current && !m_serviceGone && (!m_retryPending || time >= m_retryAt)) {
        // After a failed refresh, no new attempt is made before RetryPauseMs has passed.
        if (refresh() == Outcome::Ok) {
            current = true;
            m_retryPending = false;
        } else {
            m_retryPending = true;
            m_retryAt = time + RetryPauseMs;
        }
    }
    bool online = false;
    QString name;
    if (current) {
        online = cachedAnswer(&name);
        m_haveAnswer = true;
        m_lastOnline = online;
        m_lastName = name;
        m_lastAnswerAt = time;
    } else {
        // Without a fresh answer, the last one is repeated for at most HoldLastAnswerMs after it
        // was taken. After that, or when there is no answer yet, the result is offline.
        const bool hold = m_haveAnswer && time - m_lastAnswerAt <= HoldLastAnswerMs;
        online = hold && m_lastOnline;
        name = online ? m_lastName : QString();
    }
    if (!m_watching) {
        // Nothing would tell of a change: read everything again next time.
        m_managerKnown = false;
        m_primaryReadFor.clear();
    }
    // The name is passed only with an online result; a null rawName is allowed.
    if (rawName)
        *rawName = online ? name : QString();
    return online;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::refresh()
{
    // The manager is read first because whether a primary is read, and which one, depends on its
    // state and path.
    if (!m_managerKnown) {
        uint state = 0;
        QString primaryPath;
        if (readManager(&state, &primaryPath) != Outcome::Ok)
            return Outcome::Unreachable;
        m_state = state;
        setPrimaryPath(primaryPath);
        m_managerKnown = true;
    }
    // Details are read only in a connected state, with a primary not yet read for its path.
    if (isConnected(m_state) && !isNoObject(m_primaryPath) && m_primaryReadFor != m_primaryPath) {
        Primary primary;
        switch (readPrimary(m_primaryPath, &primary)) {
        case Outcome::Unreachable:
            return Outcome::Unreachable;
        case Outcome::Missing:
            // Gone between the two reads: the connection is just ending.
            primary = Primary{};
            break;
        case Outcome::Ok:
            break;
        }
        // Stored even when empty, so a vanished primary is not read again; its empty id makes
        // cachedAnswer report offline.
        m_primary = primary;
        m_primaryReadFor = m_primaryPath;
    }
    return Outcome::Ok;
}

bool NetworkManagerConnection::cachedAnswer(QString* name) const
{
    // Offline unless the details belong to the current primary and have an id. A non-dial-up
    // connection is named with a LAN- prefix, so id Home gives LAN-Home.
    if (!isConnected(m_state) || isNoObject(m_primaryPath) || m_primaryReadFor != m_primaryPath ||
        m_primary.id.isEmpty())
        return false;
    *name = m_primary.dialUp ? m_primary.id : QStringLiteral("LAN-") + m_primary.id;
    return true;
}

bool NetworkManagerConnection::hangUp()
{
    // Reads afresh instead of using the cache, so the connection ended is the primary one at this
    // moment.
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
    // True only when DeactivateConnection replied without an error.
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
        // A lost service ends the listing with the names found so far; a profile that cannot be
        // read is skipped.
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

QString NetworkManagerConnection::interfaceName()
{
    // Asked once per session, at its start: the devices are read then, not followed.
    QString primaryPath = m_primaryPath;
    uint state = 0;
    // The cached primary path is used when the manager is known; otherwise the path is read now.
    if (!m_managerKnown && readManager(&state, &primaryPath) != Outcome::Ok)
        return {};
    if (isNoObject(primaryPath))
        return {};
    QVariantMap active;
    if (properties(primaryPath, ActiveInterface, &active) != Outcome::Ok)
        return {};
    // The first device with an interface name decides; devices that cannot be read are skipped.
    for (const QString& device : objectPaths(active.value(QStringLiteral("Devices")))) {
        QVariantMap values;
        if (properties(device, DeviceInterface, &values) != Outcome::Ok)
            continue;
        // The IP interface carries the traffic (ppp0 of a modem whose device is ttyUSB0).
        QString name = values.value(QStringLiteral("IpInterface")).toString();
        if (name.isEmpty())
            name = values.value(QStringLiteral("Interface")).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString NetworkManagerConnection::description() const
{
    return QStringLiteral("NetworkManager (org.freedesktop.NetworkManager auf dem System-D-Bus)");
}

qint64 NetworkManagerConnection::now() const
{
    // The injected clock when one is given, else the milliseconds since construction.
    return m_msecsNow ? m_msecsNow() : m_uptime.elapsed();
}

QDBusMessage NetworkManagerConnection::call(const QString& path, const QString& interface,
                                            const QString& method, const QVariantList& args,
                                            int timeoutMs)
{
    // Every D-Bus call goes through here and is counted.
    ++m_calls;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(args);
    // A probe must not start NetworkManager through bus activation.
    message.setAutoStartService(false);
    return m_bus.call(message, QDBus::Block, timeoutMs);
}

NetworkManagerConnection::Outcome NetworkManagerConnection::properties(const QString& path,
                                                                       const QString& interface,
                                                                       QVariantMap* out)
{
    // GetAll of one interface; a reply with another signature counts as Missing.
    const QDBusMessage reply = call(path, PropertiesInterface, "GetAll", {interface});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return lostContact(reply) ? Outcome::Unreachable : Outcome::Missing;
    if (reply.signature() != QLatin1String("a{sv}"))
        return Outcome::Missing;
    *out = qdbus_cast<QVariantMap>(reply.arguments().at(0));
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::profileSettings(const QString& path,
                                                                            Settings* out)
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
                                                                        QString* primaryPath)
{
    // A missing State reads as 0, which is offline, and a missing PrimaryConnection as no object.
    QVariantMap manager;
    // Even a missing manager object means the service is not ready to answer.
    if (properties(ManagerPath, ManagerInterface, &manager) != Outcome::Ok)
        return Outcome::Unreachable;
    *state = manager.value(QStringLiteral("State")).toUInt();
    *primaryPath = objectPath(manager.value(QStringLiteral("PrimaryConnection")));
    return Outcome::Ok;
}

NetworkManagerConnection::Outcome NetworkManagerConnection::readPrimary(const QString& path,
                                                                        Primary* out)
{
    QVariantMap active;
    const Outcome outcome = properties(path, ActiveInterface, &active);
    if (outcome != Outcome::Ok)
        return outcome;
    // The Id and Type of the active connection come first; only a non-dial-up type leads on to the
    // profile and device reads.
    out->id = active.value(QStringLiteral("Id")).toString();
    out->dialUp = isDialUpType(active.value(QStringLiteral("Type")).toString());
    if (out->dialUp)
        return Outcome::Ok;

    Settings settings;
    const QString profilePath = objectPath(active.value(QStringLiteral("Connection")));
    // A missing profile leaves dialUp false and moves on to the devices.
    switch (profileSettings(profilePath, &settings)) {
    case Outcome::Unreachable:
        return Outcome::Unreachable;
    case Outcome::Ok:
        out->dialUp = isCostlyProfile(settings);
        break;
    case Outcome::Missing:
        break;
    }

    // Devices are read only while nothing has marked the connection as dial-up, so the first
    // metered or dial-up device ends the loop.
    const QStringList devices = objectPaths(active.value(QStringLiteral("Devices")));
    for (const QString& device : devices) {
        if (out->dialUp)
            break;
        QVariantMap values;
        const Outcome deviceOutcome = properties(device, DeviceInterface, &values);
        // A lost service aborts the whole read, so half-read details are never stored.
        if (deviceOutcome == Outcome::Unreachable)
            return Outcome::Unreachable;
        if (deviceOutcome == Outcome::Missing)
            continue;
        out->dialUp = isMetered(values.value(QStringLiteral("Metered")).toUInt()) ||
                      isDialUpDevice(values.value(QStringLiteral("DeviceType")).toUInt());
    }
    return Outcome::Ok;
}
