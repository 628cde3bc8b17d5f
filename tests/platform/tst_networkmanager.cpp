/*
 * Checks NetworkManagerConnection against a mock NetworkManager service on a private D-Bus bus.
 * Each test starts the service, builds an activated connection with connect(), and makes probes
 * whose clock is the field m_now. The query rows pin down the naming rule. Only the connected-site
 * and connected-global states with a live primary connection count as online. The profile id is
 * given bare when the kind, the device kind or a metered value says metered, and is given with
 * "LAN-" in front otherwise. callsMade() shows whether an answer came from bus calls or from
 * signals already received.
 */
#include "platform/linux/NetworkManagerConnection.h"
#include "support/NetworkManagerMock.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

// NetworkManager's global state numbers; the query rows count only ConnectedSite and
// ConnectedGlobal as online.
constexpr uint Disconnected = 20;
constexpr uint ConnectedLocal = 50;
constexpr uint ConnectedSite = 60;
constexpr uint ConnectedGlobal = 70;

// NetworkManager's device type numbers. By the query rows, Bluetooth, Modem, Adsl and Ppp each
// make a connection named on their own.
constexpr uint Ethernet = 1;
constexpr uint Wifi = 2;
constexpr uint Bluetooth = 5;
constexpr uint Modem = 8;
constexpr uint Adsl = 12;
constexpr uint Ppp = 23;

// Metered values of a device; profiles use 1 yes, 2 no.
constexpr int Yes = 1;
constexpr int No = 2;
constexpr int GuessYes = 3;
constexpr int GuessNo = 4;
// Used in rows where the profile or the device gives no metered answer, so that the kinds alone
// decide.
constexpr int Absent = -1;

// Drops query's result and returns only the name, which is empty when offline, because query
// overwrites the name even then.
QString queried(NetworkManagerConnection& nm)
{
    QString name;
    nm.query(&name);
    return name;
}

} // namespace

class TestNetworkManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void query_data();
    void query();
    void capabilityAndAnswers();
    void hangUp_data();
    void hangUp();
    void profileNames();
    void followsPrimaryConnectionThroughSignals();
    void followsServiceRestart();
    void interfaceName();
    void hungServiceDoesNotBlock();

private:
    // One activated connection on its own device, made the primary one. Returns its path.
    QString connect(const QString& id, const QString& type, int profileMetered, uint deviceType,
                    int deviceMetered, uint state = ConnectedGlobal,
                    const QString& suffix = QStringLiteral("0"));
    std::unique_ptr<NetworkManagerConnection> probe();

    // One mock for the whole test case, so the bus address exported in initTestCase stays valid;
    // only its service is started and stopped per test.
    std::unique_ptr<NetworkManagerMock> m_mock;
    // Milliseconds the probes read as "now"; tests move it by hand to step through the hold and
    // retry windows without waiting.
    qint64 m_now = 0;
};

void TestNetworkManager::initTestCase()
{
    m_mock = std::make_unique<NetworkManagerMock>();
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    // Before anything asks for the system bus, so that the default one is the private bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_mock->address().toUtf8());
}

// Every test function starts with the clock at 0 and a running service; cleanup stops it again.
void TestNetworkManager::init()
{
    m_now = 0;
    QVERIFY2(m_mock->startService(), qPrintable(m_mock->error()));
}

void TestNetworkManager::cleanup()
{
    m_mock->stopService();
}

void TestNetworkManager::cleanupTestCase()
{
    m_mock.reset();
}

// The suffix keeps device and active-connection names apart, so a second call with "1" adds a new
// connection beside "dev0"/"act0". It also makes the new one primary and sets the global state.
QString TestNetworkManager::connect(const QString& id, const QString& type, int profileMetered,
                                    uint deviceType, int deviceMetered, uint state,
                                    const QString& suffix)
{
    const QString device =
        m_mock->addDevice(QStringLiteral("dev") + suffix, deviceType, deviceMetered);
    const QString profile = m_mock->addProfile(id, type, profileMetered);
    const QString active =
        m_mock->addActiveConnection(QStringLiteral("act") + suffix, profile, {device});
    m_mock->setPrimaryConnection(active);
    m_mock->setState(state);
    return active;
}

// The clock lambda captures this and reads m_now at each call, so moving m_now later is seen by a
// probe made earlier. Each probe() call gives a new probe with nothing cached.
std::unique_ptr<NetworkManagerConnection> TestNetworkManager::probe()
{
    return std::make_unique<NetworkManagerConnection>(m_mock->bus(), [this] { return m_now; });
}

// Expected name: the bare id when anything marks the connection metered, "LAN-" plus the id when
// nothing does, empty when offline.
void TestNetworkManager::query_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("profileMetered");
    QTest::addColumn<uint>("deviceType");
    QTest::addColumn<int>("deviceMetered");
    QTest::addColumn<uint>("state");
    QTest::addColumn<QString>("primary");  // "active", or a path to put there instead
    QTest::addColumn<QString>("expected"); // empty: offline

    // An id with an umlaut and a space checks that the name comes through unaltered.
    const QString id = QStringLiteral("Büro Zugang");
    const QString lan = QStringLiteral("LAN-") + id;
    const QString active = QStringLiteral("active");
    const QString gone = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/99");

    QTest::newRow("gsm modem") << "gsm" << Absent << Modem << GuessYes << ConnectedGlobal << active
                               << id;
    QTest::newRow("ethernet") << "802-3-ethernet" << Absent << Ethernet << GuessNo
                              << ConnectedGlobal << active << lan;
    // A VPN on an unmetered Ethernet device is not named on its own kind.
    QTest::newRow("vpn") << "vpn" << Absent << Ethernet << No << ConnectedGlobal << active << lan;
    QTest::newRow("wifi unmetered")
        << "802-11-wireless" << No << Wifi << No << ConnectedGlobal << active << lan;

    // The kind alone decides, on a device that says nothing.
    for (const char* type : {"gsm", "cdma", "bluetooth", "pppoe", "adsl"})
        QTest::addRow("type %s, guess-no", type)
            << type << Absent << Ethernet << GuessNo << ConnectedGlobal << active << id;
    // The device kind alone decides.
    for (const uint deviceType : {Bluetooth, Modem, Adsl, Ppp})
        QTest::addRow("device type %u", deviceType)
            << "generic" << Absent << deviceType << Absent << ConnectedGlobal << active << id;

    // A metered value of yes, on the profile or on the device, overrides the Wi-Fi kind, and a
    // device guess of yes counts like yes.
    QTest::newRow("wifi, profile metered")
        << "802-11-wireless" << Yes << Wifi << Absent << ConnectedGlobal << active << id;
    QTest::newRow("wifi, device metered")
        << "802-11-wireless" << Absent << Wifi << Yes << ConnectedGlobal << active << id;
    QTest::newRow("wifi, device guess-yes")
        << "802-11-wireless" << Absent << Wifi << GuessYes << ConnectedGlobal << active << id;

    // Connected-site still counts as online; connected-local and disconnected do not.
    QTest::newRow("connected-site")
        << "gsm" << Absent << Modem << GuessYes << ConnectedSite << active << id;
    QTest::newRow("connected-local")
        << "gsm" << Absent << Modem << GuessYes << ConnectedLocal << active << QString();
    QTest::newRow("disconnected") << "gsm" << Absent << Modem << GuessYes << Disconnected << active
                                  << QString();
    // "/" is NetworkManager's path for no object, meaning no primary connection.
    QTest::newRow("no primary") << "gsm" << Absent << Modem << GuessYes << ConnectedGlobal
                                << QStringLiteral("/") << QString();
    // A primary path with no object behind it on the mock must read as offline rather than fail.
    QTest::newRow("primary vanished")
        << "gsm" << Absent << Modem << GuessYes << ConnectedGlobal << gone << QString();
}

void TestNetworkManager::query()
{
    QFETCH(QString, type);
    QFETCH(int, profileMetered);
    QFETCH(uint, deviceType);
    QFETCH(int, deviceMetered);
    QFETCH(uint, state);
    QFETCH(QString, primary);
    QFETCH(QString, expected);

    connect(QStringLiteral("Büro Zugang"), type, profileMetered, deviceType, deviceMetered, state);
    if (primary != QLatin1String("active"))
        m_mock->setPrimaryConnection(primary);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    // Starting from "unchanged" shows that query writes the name in every row, clearing it when
    // offline.
    QString name = QStringLiteral("unchanged");
    QCOMPARE(probe()->query(&name), !expected.isEmpty());
    QCOMPARE(name, expected);
}

// capability() reports ProbeNamed whenever the bus is connected, even with the service stopped.
// Only an unconnected bus gives ProbeUnavailable, while answers() follows whether the service
// replies.
void TestNetworkManager::capabilityAndAnswers()
{
    connect(QStringLiteral("Mobile Surf"), QStringLiteral("gsm"), Absent, Modem, GuessYes);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    QCOMPARE(probe()->capability(), ProbeMode::ProbeNamed);
    QVERIFY(NetworkManagerConnection::answers(m_mock->bus()));

    // The default bus is the system bus, found through DBUS_SYSTEM_BUS_ADDRESS.
    QVERIFY(NetworkManagerConnection::answers(QDBusConnection::systemBus()));
    // The default constructor takes the system bus, which the environment variable points at the
    // mock.
    NetworkManagerConnection systemBus;
    QString name;
    QVERIFY(systemBus.query(&name));
    QCOMPARE(name, QStringLiteral("Mobile Surf"));

    m_mock->stopService();
    QVERIFY(!NetworkManagerConnection::answers(m_mock->bus()));
    QCOMPARE(probe()->capability(), ProbeMode::ProbeNamed);

    // A socket path that does not exist yields an unconnected QDBusConnection. The explicit name
    // lets disconnectFromBus release it at the end.
    const QDBusConnection nowhere = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/tarifwacht-bus"), QStringLiteral("tw-nowhere"));
    QVERIFY(!nowhere.isConnected());
    QVERIFY(!NetworkManagerConnection::answers(nowhere));
    // On an unconnected bus, query, hangUp and profileNames all report failure or nothing.
    NetworkManagerConnection unconnected(nowhere);
    QCOMPARE(unconnected.capability(), ProbeMode::ProbeUnavailable);
    QVERIFY(!unconnected.query(&name));
    QVERIFY(!unconnected.hangUp());
    QVERIFY(unconnected.profileNames().isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("tw-nowhere"));
}

// hangUp ends only the primary connection and only when the probe would name it, so a plain
// Ethernet profile is left up. Without a primary, nothing is ended.
void TestNetworkManager::hangUp_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("hungUp");

    QTest::newRow("gsm") << "gsm" << true << true;
    QTest::newRow("pppoe") << "pppoe" << true << true;
    // What the probe does not name is not ended: the LAN stays up.
    QTest::newRow("ethernet") << "802-3-ethernet" << true << false;
    QTest::newRow("no primary") << "gsm" << false << false;
}

void TestNetworkManager::hangUp()
{
    QFETCH(QString, type);
    QFETCH(bool, primary);
    QFETCH(bool, hungUp);

    // Every row uses an Ethernet device guessed unmetered, so the profile kind alone decides
    // whether it is ended.
    const QString active = connect(QStringLiteral("Verbindung"), type, Absent, Ethernet, GuessNo);
    if (!primary)
        m_mock->setPrimaryConnection(QStringLiteral("/"));
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    QCOMPARE(m_mock->activeConnections(), QStringList{active});

    QCOMPARE(probe()->hangUp(), hungUp);
    // Ending it removes the active connection from the mock; otherwise it stays listed.
    QCOMPARE(m_mock->activeConnections().contains(active), !hungUp);
}

void TestNetworkManager::interfaceName()
{
    // Right after init the service has no primary connection.
    QCOMPARE(probe()->interfaceName(), QString()); // no primary connection
    connect(QStringLiteral("Mobil"), "gsm", Absent, Modem, GuessYes);
    // The template's device has only its control interface: that one, then the IP one.
    QCOMPARE(probe()->interfaceName(), QStringLiteral("dev0"));
    m_mock->setIpInterface(QStringLiteral("/org/freedesktop/NetworkManager/Devices/dev0"),
                           QStringLiteral("ppp0"));
    QCOMPARE(probe()->interfaceName(), QStringLiteral("ppp0"));
    m_mock->setPrimaryConnection(
        QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/99"));
    // A primary path with nothing behind it gives no interface.
    QCOMPARE(probe()->interfaceName(), QString());
}

// profileNames lists the ids of profiles that would be named, in the order added, with the
// repeated "Mobil" once. "Kabel", "Heim-WLAN", "Tunnel" and "Gast" (metered 0) are left out.
void TestNetworkManager::profileNames()
{
    const struct {
        const char* id;
        const char* type;
        int metered;
    } profiles[] = {
        {"Mobil", "gsm", Absent},
        {"Kabel", "802-3-ethernet", Absent},
        {"DSL", "pppoe", Absent},
        {"Hotspot", "802-11-wireless", Yes},
        {"Heim-WLAN", "802-11-wireless", No},
        {"CDMA", "cdma", Absent},
        {"Handy", "bluetooth", Absent},
        {"Tunnel", "vpn", Absent},
        {"ADSL", "adsl", Absent},
        {"Mobil", "gsm", Absent},
        {"Gast", "802-11-wireless", 0},
    };
    for (const auto& profile : profiles)
        m_mock->addProfile(QString::fromUtf8(profile.id), QString::fromUtf8(profile.type),
                           profile.metered);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));

    const auto nm = probe();
    QCOMPARE(nm->profileNames(), QStringList({"Mobil", "DSL", "Hotspot", "CDMA", "Handy", "ADSL"}));

    m_mock->stopService();
    // Nothing is cached: with the service stopped, the list comes back empty.
    QVERIFY(nm->profileNames().isEmpty());
}

void TestNetworkManager::followsPrimaryConnectionThroughSignals()
{
    const QString mobile =
        connect(QStringLiteral("Mobile Surf"), QStringLiteral("gsm"), Absent, Modem, GuessYes);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    const auto nm = probe();
    QCOMPARE(queried(*nm), QStringLiteral("Mobile Surf"));

    // A tick of a running session asks nothing over the bus.
    const quint64 afterStart = nm->callsMade();
    // The first query did read over the bus.
    QVERIFY(afterStart > 0);
    for (int tick = 0; tick < 5; ++tick)
        QCOMPARE(queried(*nm), QStringLiteral("Mobile Surf"));
    QCOMPARE(nm->callsMade(), afterStart);

    // Another connection becomes the primary one: read once, on the news.
    const QString office = connect(QStringLiteral("Büro"), QStringLiteral("802-3-ethernet"), No,
                                   Ethernet, GuessNo, ConnectedGlobal, QStringLiteral("1"));
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    // QTRY_COMPARE spins the event loop until the change signal has arrived and been acted on.
    QTRY_COMPARE(queried(*nm), QStringLiteral("LAN-Büro"));
    const quint64 afterChange = nm->callsMade();
    // Switching to a new primary connection costs bus calls once.
    QVERIFY(afterChange > afterStart);

    // The global state and the connection's name travel in the signals themselves.
    m_mock->setState(Disconnected);
    QTRY_COMPARE(queried(*nm), QString());
    m_mock->setState(ConnectedSite);
    QTRY_COMPARE(queried(*nm), QStringLiteral("LAN-Büro"));
    m_mock->setActiveId(office, QStringLiteral("Büro 2"));
    QTRY_COMPARE(queried(*nm), QStringLiteral("LAN-Büro 2"));
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    // State changes and renames arrive inside the signals, so they cost no calls at all.
    QCOMPARE(nm->callsMade(), afterChange);

    // Back to the first: its old name is not trusted, it is read anew.
    m_mock->setActiveId(mobile, QStringLiteral("Mobil neu"));
    m_mock->setPrimaryConnection(mobile);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    QTRY_COMPARE(queried(*nm), QStringLiteral("Mobil neu"));
    m_mock->setPrimaryConnection(QStringLiteral("/"));
    QTRY_COMPARE(queried(*nm), QString());
}

// The last answer came at m_now 0. The name holds through times 1000, 2000, hold-1000 and exactly
// hold, and is gone at hold+1, with no calls made in between.
void TestNetworkManager::followsServiceRestart()
{
    connect(QStringLiteral("Mobile Surf"), QStringLiteral("gsm"), Absent, Modem, GuessYes);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    const auto nm = probe();
    QCOMPARE(queried(*nm), QStringLiteral("Mobile Surf"));

    // Gone: the last answer holds for a while, and nobody is asked meanwhile.
    m_mock->stopService();
    // Gives the event loop time to deliver the service's disappearance before calls are counted.
    QTest::qWait(100);
    const quint64 whileGone = nm->callsMade();
    const qint64 hold = NetworkManagerConnection::HoldLastAnswerMs;
    for (const qint64 time : {qint64(1000), qint64(2000), hold - 1000, hold}) {
        m_now = time;
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(queried(*nm), QStringLiteral("Mobile Surf"));
        // Each answer while the service is gone must come back well under two seconds, without
        // waiting on a bus timeout.
        QVERIFY(elapsed.elapsed() < 2000);
    }
    m_now = hold + 1;
    QCOMPARE(queried(*nm), QString());
    QCOMPARE(nm->callsMade(), whileGone);

    // Back again, under another name: read anew as soon as it is there.
    m_now += 1000;
    QVERIFY2(m_mock->startService(), qPrintable(m_mock->error()));
    connect(QStringLiteral("Zweitnetz"), QStringLiteral("cdma"), Absent, Modem, GuessYes);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    // The returning service is noticed and its new primary connection read once.
    QTRY_COMPARE(queried(*nm), QStringLiteral("Zweitnetz"));
    const quint64 afterRestart = nm->callsMade();
    QVERIFY(afterRestart > whileGone);
    // The next tick is answered from what was read, with no further calls.
    QCOMPARE(queried(*nm), QStringLiteral("Zweitnetz"));
    QCOMPARE(nm->callsMade(), afterRestart);

    // The restarted service's signals are followed too.
    m_mock->setState(Disconnected);
    QTRY_COMPARE(queried(*nm), QString());
    QCOMPARE(nm->callsMade(), afterRestart);
}

// A paused service takes calls but does not answer. The cached name must still come back, while
// answers() and hangUp() fail, and each must finish in under two seconds.
void TestNetworkManager::hungServiceDoesNotBlock()
{
    connect(QStringLiteral("Mobile Surf"), QStringLiteral("gsm"), Absent, Modem, GuessYes);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    const auto nm = probe();
    QString name;
    QVERIFY(nm->query(&name));

    m_mock->pauseService();
    m_now = 1000;
    QElapsedTimer elapsed;
    elapsed.start();
    name.clear();
    const bool online = nm->query(&name);
    const qint64 queryMs = elapsed.restart();
    const bool answers = NetworkManagerConnection::answers(m_mock->bus());
    const qint64 answersMs = elapsed.restart();
    const bool hungUp = nm->hangUp();
    const qint64 hangUpMs = elapsed.elapsed();
    // Resumed before any check can end the test early, so cleanup finds a service that answers.
    m_mock->resumeService();

    QVERIFY(online);
    QCOMPARE(name, QStringLiteral("Mobile Surf"));
    QVERIFY2(queryMs < 2000, qPrintable(QString::number(queryMs)));
    QVERIFY(!answers);
    QVERIFY2(answersMs < 2000, qPrintable(QString::number(answersMs)));
    QVERIFY(!hungUp);
    QVERIFY2(hangUpMs < 2000, qPrintable(QString::number(hangUpMs)));

    // Moving the clock a full retry pause past the stalled calls at 1000 lets the probe ask the
    // service again, so the disconnect can show.
    m_now = 1000 + NetworkManagerConnection::RetryPauseMs;
    m_mock->setState(Disconnected);
    QVERIFY2(m_mock->error().isEmpty(), qPrintable(m_mock->error()));
    QTRY_VERIFY(!nm->query(&name));
}

// A GUI-less application still runs the event loop that delivers D-Bus signals.
QTEST_GUILESS_MAIN(TestNetworkManager)
#include "tst_networkmanager.moc"
