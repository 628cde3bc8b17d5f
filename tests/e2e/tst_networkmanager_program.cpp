// The whole program on NetworkManager: in process on the fixture, and as the real executable,
// both against the mock service on a private bus.
#include "LogicFixture.h"
#include "NetworkManagerMock.h"

#include "platform/linux/NetworkManagerConnection.h"
#include "ui/MainCommands.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "RunningProgram.h"

#include <csignal>
#include <memory>

namespace {

// NetworkManager's NMState values as the mock reports them; the tests switch between
// connected-global and disconnected to make the program see a session begin and end.
constexpr uint Disconnected = 20;
constexpr uint ConnectedGlobal = 70;
// NetworkManager device type codes: a profile on an Ethernet device opens no session, while one on
// a modem does, as the in-process test shows.
constexpr uint Ethernet = 1;
constexpr uint Modem = 8;

// Profile ids as the mock stores them; they hold spaces, which is why activate() names the
// active-connection object after the device instead.
const QString Mobile = QStringLiteral("Mobile Surf");
const QString Dsl = QStringLiteral("DSL Zuhause");
const QString Wired = QStringLiteral("Kabel");

// Tail of the log line written when a profile gets its record; tests match it with endsWith
// because the line begins with the timestamp that is also stored as the profile's FirstStart.
QString initLine(const QString& name)
{
    return QStringLiteral(" Zähler initialisiert für '") + name + u'\'';
}

QString startLine(const QString& name)
{
    return QStringLiteral(" Start '") + name + u'\'';
}

// The end line goes on with duration and total, so tests match this prefix alone or append the
// expected times themselves, e.g. 0:00:05 for five ticks between start and end.
QString endLine(const QString& name)
{
    return QStringLiteral(" '") + name + QStringLiteral("' Ende - Dauer: ");
}

// The mock as the program's system bus.
QProcessEnvironment systemBus(const QString& address)
{
    // The environment holds only the system bus address; handed to RunningProgram::start, it
    // points the executable's system bus at the mock.
    QProcessEnvironment env;
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    return env;
}

} // namespace

// The mock is created once for the whole case, while its service is started before and stopped
// after each test function, so every test function talks to a freshly started service.
class TestNetworkManagerProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void inProcessProfilesSessionAndHangUp();
    void executableBooksMobileSession();
    void executableHoldsSessionWhileServiceIsGone();

private:
    // An activated connection of a new profile on a device of its own. Returns its path.
    QString activate(const QString& device, uint deviceType, const QString& id,
                     const QString& type);

    std::unique_ptr<NetworkManagerMock> m_mock;
};

void TestNetworkManagerProgram::initTestCase()
{
    m_mock = std::make_unique<NetworkManagerMock>();
    // A mock that failed to come up fails the whole case here, before any test function uses it.
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
}

void TestNetworkManagerProgram::init()
{
    QVERIFY2(m_mock->startService(), qPrintable(m_mock->error()));
}

void TestNetworkManagerProgram::cleanup()
{
    m_mock->stopService();
}

void TestNetworkManagerProgram::cleanupTestCase()
{
    m_mock.reset();
}

QString TestNetworkManagerProgram::activate(const QString& device, uint deviceType,
                                            const QString& id, const QString& type)
{
    // The device path is passed on so the active connection lists this device as its own.
    const QString devicePath = m_mock->addDevice(device, deviceType);
    const QString profile = m_mock->addProfile(id, type);
    // The object is named after the device: an object path takes no spaces.
    return m_mock->addActiveConnection(device, profile, {devicePath});
}

void TestNetworkManagerProgram::inProcessProfilesSessionAndHangUp()
{
    // A saved dial-up profile without an active connection: start-up must still give it a record.
    m_mock->addProfile(Dsl, QStringLiteral("pppoe"));
    const QString wired =
        activate(QStringLiteral("eth0"), Ethernet, Wired, QStringLiteral("802-3-ethernet"));
    m_mock->setPrimaryConnection(wired);
    m_mock->setState(ConnectedGlobal);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    // In process: the connection reads NetworkManager over the mock's bus, and the fixture runs
    // the program logic under a German locale, so the expected texts are German.
    NetworkManagerConnection nm(m_mock->bus());
    LogicFixture f(QLocale(QLocale::German, QLocale::Germany), &nm);
    f.start();

    // Start-up gives the saved dial-up profile a record, the wired one none.
    QStringList log = f.logLines();
    // Exactly one line: the wired profile gets neither a record nor a log line.
    QCOMPARE(log.size(), 1);
    QVERIFY2(log[0].endsWith(initLine(Dsl)), qPrintable(log[0]));
    QVERIFY(log[0].startsWith(f.stored(Dsl, "FirstStart") + u' '));
    QCOMPARE(f.stored(Wired, "FirstStart"), QStringLiteral("<missing>"));
    QVERIFY(!f.readFile("Tarifwacht.dll").contains("[Connections\\Kabel]"));

    // The wired primary connection is a LAN: no session.
    f.tick();
    QCOMPARE(f.logLines().size(), 1);
    QVERIFY(f.state().CurrentConnection.isEmpty());

    // Making a modem connection primary starts a session on the next tick.
    const QString mobile = activate(QStringLiteral("wwan0"), Modem, Mobile, QStringLiteral("gsm"));
    m_mock->setPrimaryConnection(mobile);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    f.tick();
    log = f.logLines();
    // Two new lines in this order: the mobile profile first gets its record, then its session
    // starts.
    QCOMPARE(log.size(), 3);
    QVERIFY2(log[1].endsWith(initLine(Mobile)), qPrintable(log[1]));
    QVERIFY2(log[2].endsWith(startLine(Mobile)), qPrintable(log[2]));
    const QString lastStart = f.stored(Mobile, "LastStart");
    QCOMPARE(log[2], lastStart + startLine(Mobile));
    QCOMPARE(f.state().CurrentConnection, Mobile);

    // Four more ticks here plus the one after the hang-up give the 0:00:05 duration checked below.
    f.tick(4);
    // HangUp deactivates the mobile connection through the mock; the wired one must stay active.
    Command1_Click(f.ctx(), MainCommand::HangUp, MainActions{});
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    const QStringList active = m_mock->activeConnections();
    QVERIFY(!active.contains(mobile));
    QVERIFY(active.contains(wired));

    // The end is seen once the mock reports disconnected and no primary connection, '/' being
    // D-Bus's empty object path.
    m_mock->setState(Disconnected);
    m_mock->setPrimaryConnection(QStringLiteral("/"));
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    f.tick();
    log = f.logLines();
    QCOMPARE(log.size(), 4);
    // Duration and total are both five seconds, since this is the profile's first session.
    QVERIFY2(log[3].endsWith(endLine(Mobile) + QStringLiteral("0:00:05 - Gesamt: 0:00:05")),
             qPrintable(log[3]));
    QCOMPARE(f.stored(Mobile, "LastLen"), QStringLiteral("5"));
    // Ending the session stores its length and leaves LastStart at the session's start.
    QCOMPARE(f.stored(Mobile, "LastStart"), lastStart);
}

void TestNetworkManagerProgram::executableBooksMobileSession()
{
    m_mock->addProfile(Dsl, QStringLiteral("pppoe"));
    const QString wired =
        activate(QStringLiteral("eth0"), Ethernet, Wired, QStringLiteral("802-3-ethernet"));
    m_mock->setPrimaryConnection(wired);
    m_mock->setState(ConnectedGlobal);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    QTemporaryDir dir;
    RunningProgram program;
    program.start(dir.path(), QStringLiteral("networkmanager"), {}, systemBus(m_mock->address()));
    QVERIFY2(program.process.waitForStarted(), qPrintable(program.process.errorString()));
    // Written at start-up, before the first tick.
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains(initLine(Dsl)), 5000);
    // Waiting 1.5 seconds gives the executable time to see the wired primary connection; no start
    // line may appear.
    QTest::qWait(1500);
    QVERIFY2(!program.log().contains(QStringLiteral(" Start '")), qPrintable(program.log()));

    const QString mobile = activate(QStringLiteral("wwan0"), Modem, Mobile, QStringLiteral("gsm"));
    m_mock->setPrimaryConnection(mobile);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains(startLine(Mobile)), 5000);
    // The wired profile never gets a record, even after the switch to the modem.
    QVERIFY(!program.log().contains(initLine(Wired)));

    QVERIFY(program.terminate());
    // Once terminate() has succeeded, the open session must already be logged as ended.
    QVERIFY2(program.log().contains(endLine(Mobile)), qPrintable(program.log()));
}

void TestNetworkManagerProgram::executableHoldsSessionWhileServiceIsGone()
{
    const QString mobile = activate(QStringLiteral("wwan0"), Modem, Mobile, QStringLiteral("gsm"));
    m_mock->setPrimaryConnection(mobile);
    m_mock->setState(ConnectedGlobal);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    QTemporaryDir dir;
    RunningProgram program;
    program.start(dir.path(), QStringLiteral("networkmanager"), {}, systemBus(m_mock->address()));
    QVERIFY2(program.process.waitForStarted(), qPrintable(program.process.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains(startLine(Mobile)), 5000);

    // Stopping the service takes NetworkManager off the bus; for three seconds the program must
    // neither exit nor end the session.
    m_mock->stopService();
    QTest::qWait(3000);
    QCOMPARE(program.process.state(), QProcess::Running);
    QVERIFY2(!program.log().contains(endLine(Mobile)), qPrintable(program.log()));

    QVERIFY(program.terminate());
    const QString log = program.log();
    // One end, written at termination, and one start: losing the service neither closed nor
    // restarted the session.
    QCOMPARE(log.count(endLine(Mobile)), 1);
    QCOMPARE(log.count(startLine(Mobile)), 1);
}

QTEST_GUILESS_MAIN(TestNetworkManagerProgram)
#include "tst_networkmanager_program.moc"
