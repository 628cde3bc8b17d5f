/*
 * Runs a private dbus-daemon as a child and connects to it under a connection name unique to each
 * instance. On that bus it starts python3-dbusmock's networkmanager template, with
 * DBUS_SYSTEM_BUS_ADDRESS pointing at the bus. Setup methods send blocking method calls through
 * call(), which records the first failure in m_error instead of aborting. stringReply turns the
 * answer into a path or string, empty on error. Children receive SIGKILL when the test process
 * dies, and stopService waits until the service's bus name is released, so a restart finds the bus
 * clear.
 */
#include "support/NetworkManagerMock.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>

namespace {

const char Service[] = "org.freedesktop.NetworkManager";
const char MainPath[] = "/org/freedesktop";
const char ManagerPath[] = "/org/freedesktop/NetworkManager";
const char ManagerInterface[] = "org.freedesktop.NetworkManager";
const char DeviceInterface[] = "org.freedesktop.NetworkManager.Device";
const char MockInterface[] = "org.freedesktop.DBus.Mock";
const char PropertiesInterface[] = "org.freedesktop.DBus.Properties";

// Milliseconds: StartTimeoutMs bounds each wait for a process or a bus name, CallTimeoutMs each
// D-Bus call.
constexpr int StartTimeoutMs = 15000;
constexpr int CallTimeoutMs = 5000;
// Passed as they stand to the template as the state of the devices and active connections created
// here.
constexpr uint DeviceActivated = 100;
constexpr uint ActiveActivated = 2;

// Numbers the mocks so each gets its own Qt connection name; connecting again under an existing
// name would hand back the existing connection.
int s_instances = 0;

// A test that crashes must not leave the bus or the mock behind.
void dieWithParent(QProcess& process)
{
    // The modifier runs in the child between fork and exec, so the kernel sends the child SIGKILL
    // when its parent dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

QVariant variant(const QVariant& value)
{
    // Properties.Set and AddProperty take a variant argument; wrapping the value in QDBusVariant
    // makes QtDBus send type v rather than the bare value.
    return QVariant::fromValue(QDBusVariant(value));
}

} // namespace

NetworkManagerMock::NetworkManagerMock()
{
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    // Standard error joins the test's own, while standard output stays readable for the address
    // line.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dieWithParent(m_daemon);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(StartTimeoutMs)) {
        fail(QStringLiteral("dbus-daemon does not start: ") + m_daemon.errorString());
        return;
    }
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Waits in 100 ms steps for the address line, giving up at the deadline or once the daemon has
    // exited.
    while (!m_daemon.canReadLine() && !deadline.hasExpired() &&
           m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(100);
    // When no line arrived the read yields an empty address, which the check below reports.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        fail(QStringLiteral("dbus-daemon printed no address"));
        return;
    }
    m_connectionName = QStringLiteral("tw-nm-mock-%1").arg(++s_instances);
    if (!QDBusConnection::connectToBus(m_address, m_connectionName).isConnected())
        fail(QStringLiteral("cannot connect to the private bus at ") + m_address);
}

NetworkManagerMock::~NetworkManagerMock()
{
    stopService();
    // The name is empty only when the constructor failed before connecting.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    // The daemon is killed and then waited for, bounded by StartTimeoutMs.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(StartTimeoutMs);
    }
}

QDBusConnection NetworkManagerMock::bus() const
{
    return QDBusConnection(m_connectionName);
}

bool NetworkManagerMock::startService()
{
    // Without an address the constructor failed, and m_error already holds why.
    if (m_address.isEmpty())
        return false;
    // Any running service is stopped first, so the new one starts on an empty template.
    // m_hasPrimary is reset because the fresh template again lacks PrimaryConnection.
    stopService();
    m_hasPrimary = false;
    m_service = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_service->setProcessEnvironment(environment);
    m_service->setStandardOutputFile(QProcess::nullDevice());
    m_service->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dieWithParent(*m_service);
    // Debian's own interpreter: another python3 on the PATH may lack the module.
    m_service->start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                      QStringLiteral("--template"), QStringLiteral("networkmanager")});
    if (!m_service->waitForStarted(StartTimeoutMs)) {
        fail(QStringLiteral("python3-dbusmock does not start: ") + m_service->errorString());
        return false;
    }
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Polls in 50 ms steps: waitForFinished serves as the pause and also reports a service that
    // exited early.
    while (!nameOwned()) {
        if (m_service->waitForFinished(50) || m_service->state() == QProcess::NotRunning) {
            fail(QStringLiteral("python3-dbusmock ended early (is the package installed?)"));
            return false;
        }
        if (deadline.hasExpired()) {
            fail(QStringLiteral("python3-dbusmock did not take its name on the bus"));
            return false;
        }
    }
    // NetworkManager always has this property; the template lacks it. Added now, later
    // changes come with their PropertiesChanged signal, as from the real service.
    setPrimaryConnection(QStringLiteral("/"));
    // True only if no failure is recorded at all, including one from before this call.
    return m_error.isEmpty();
}

void NetworkManagerMock::stopService()
{
    if (!m_service)
        return;
    // After the kill the bus may still list the name for a while; waiting until it is gone keeps
    // the next startService from mistaking the old owner for the new one.
    m_service->kill();
    m_service->waitForFinished(StartTimeoutMs);
    m_service.reset();
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (nameOwned() && !deadline.hasExpired())
        QThread::msleep(20);
}

void NetworkManagerMock::pauseService()
{
    // SIGSTOP keeps the process and its bus connection, so the name stays owned while calls to it
    // wait until CallTimeoutMs runs out.
    if (m_service)
        ::kill(static_cast<pid_t>(m_service->processId()), SIGSTOP);
}

void NetworkManagerMock::resumeService()
{
    if (m_service)
        ::kill(static_cast<pid_t>(m_service->processId()), SIGCONT);
}

QString NetworkManagerMock::addDevice(const QString& name, uint deviceType, int metered)
{
    // The template can only create an ethernet device here; its DeviceType is overwritten by the
    // next call.
    const QString path =
        stringReply(call(MainPath, MockInterface, QStringLiteral("AddEthernetDevice"),
                         {name, name, static_cast<int>(DeviceActivated)}));
    // Empty when the call failed, with m_error already holding the reason.
    if (path.isEmpty())
        return path;
    call(path, PropertiesInterface, QStringLiteral("Set"),
         {QString(DeviceInterface), QStringLiteral("DeviceType"), variant(deviceType)});
    // Metered is created with AddProperty rather than Set, and only when a value is given.
    if (metered >= 0)
        call(path, MockInterface, QStringLiteral("AddProperty"),
             {QString(DeviceInterface), QStringLiteral("Metered"),
              variant(static_cast<uint>(metered))});
    return path;
}

QString NetworkManagerMock::addProfile(const QString& id, const QString& type, int metered)
{
    QVariantMap connection{{QStringLiteral("id"), id}, {QStringLiteral("type"), type}};
    if (metered >= 0)
        connection.insert(QStringLiteral("metered"), metered);
    // A second section with a nested array, as real profiles have.
    const QVariantMap ipv4{{QStringLiteral("method"), QStringLiteral("auto")},
                           {QStringLiteral("dns"), QVariant::fromValue(QList<uint>{16843009u})}};
    // This map type was registered in the constructor, so QtDBus can marshal it as a{sa{sv}}.
    const QMap<QString, QVariantMap> settings{{QStringLiteral("connection"), connection},
                                              {QStringLiteral("ipv4"), ipv4}};
    return stringReply(call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                            QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                            QStringLiteral("AddConnection"), {QVariant::fromValue(settings)}));
}

QString NetworkManagerMock::addActiveConnection(const QString& name, const QString& profilePath,
                                                const QStringList& devicePaths)
{
    return stringReply(
        call(MainPath, MockInterface, QStringLiteral("AddActiveConnection"),
             {devicePaths, profilePath, QStringLiteral("/"), name, ActiveActivated}));
}

void NetworkManagerMock::setIpInterface(const QString& devicePath, const QString& name)
{
    call(devicePath, PropertiesInterface, QStringLiteral("Set"),
         {QString(DeviceInterface), QStringLiteral("IpInterface"), variant(name)});
}

void NetworkManagerMock::setState(uint state)
{
    call(MainPath, MockInterface, QStringLiteral("SetGlobalConnectionState"), {state});
}

void NetworkManagerMock::setPrimaryConnection(const QString& path)
{
    // The template has no such property until it is added.
    const QVariant value = variant(QVariant::fromValue(QDBusObjectPath(path)));
    // m_hasPrimary tracks whether the current service instance already has the property; Set only
    // works on an existing one.
    if (m_hasPrimary) {
        call(ManagerPath, PropertiesInterface, QStringLiteral("Set"),
             {QString(ManagerInterface), QStringLiteral("PrimaryConnection"), value});
    } else {
        call(ManagerPath, MockInterface, QStringLiteral("AddProperty"),
             {QString(ManagerInterface), QStringLiteral("PrimaryConnection"), value});
        m_hasPrimary = true;
    }
}

void NetworkManagerMock::setActiveId(const QString& activePath, const QString& id)
{
    call(activePath, PropertiesInterface, QStringLiteral("Set"),
         {QStringLiteral("org.freedesktop.NetworkManager.Connection.Active"), QStringLiteral("Id"),
          variant(id)});
}

QStringList NetworkManagerMock::activeConnections()
{
    const QDBusMessage reply =
        call(ManagerPath, PropertiesInterface, QStringLiteral("Get"),
             {QString(ManagerInterface), QStringLiteral("ActiveConnections")});
    QStringList paths;
    // The Get reply carries one variant; an error reply or any other signature gives an empty
    // list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("v"))
        return paths;
    const QVariant value = reply.arguments().at(0).value<QDBusVariant>().variant();
    // qdbus_cast unwraps the QDBusArgument that holds the object-path array.
    const auto list = qdbus_cast<QList<QDBusObjectPath>>(value);
    for (const QDBusObjectPath& path : list)
        paths.append(path.path());
    return paths;
}

QDBusMessage NetworkManagerMock::call(const QString& path, const QString& interface,
                                      const QString& method, const QVariantList& args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(args);
    // A blocking call with its own timeout, so a paused service makes it fail after CallTimeoutMs
    // instead of hanging.
    const QDBusMessage reply = bus().call(message, QDBus::Block, CallTimeoutMs);
    // Error and timeout replies are recorded but still returned, so callers can check the reply's
    // type themselves.
    if (reply.type() != QDBusMessage::ReplyMessage)
        fail(QStringLiteral("%1.%2 on %3: %4 %5")
                 .arg(interface, method, path, reply.errorName(), reply.errorMessage()));
    return reply;
}

QString NetworkManagerMock::stringReply(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().at(0);
    // Object paths are unwrapped explicitly; any other first argument goes through toString.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

bool NetworkManagerMock::nameOwned()
{
    // Asks the bus daemon itself whether the NetworkManager name has an owner; an error reply
    // counts as not owned.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    message.setArguments({QString(Service)});
    const QDBusMessage reply = bus().call(message, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().at(0).toBool();
}

void NetworkManagerMock::fail(const QString& message)
{
    // Later failures are dropped, so error() always shows the earliest one.
    if (m_error.isEmpty())
        m_error = message;
}
