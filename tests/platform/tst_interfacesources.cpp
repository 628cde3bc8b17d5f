// Where the traffic of a connection is counted: the interface names of the file and routing
// table sources, and the kernel's counters.
#include "platform/linux/FileConnection.h"
#include "platform/linux/RouteConnection.h"
#include "platform/linux/SysfsInterfaceCounters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestInterfaceSources : public QObject {
    Q_OBJECT
private slots:
    void fileSource_data();
    void fileSource();
    void routeTable_data();
    void routeTable();
    void sysfsCounters();
};

void TestInterfaceSources::fileSource_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interface");
    QTest::newRow("name only") << QByteArray("Mobil\n") << "Mobil"
                               << "";
    QTest::newRow("with interface") << QByteArray("Mobil\ninterface=ppp0\n") << "Mobil"
                                    << "ppp0";
    QTest::newRow("CR LF, no final break") << QByteArray("Mobil\r\ninterface=wwan0") << "Mobil"
                                           << "wwan0";
    QTest::newRow("other second line") << QByteArray("Mobil\nppp0\n") << "Mobil"
                                       << "";
    QTest::newRow("offline with a stale interface") << QByteArray("\ninterface=ppp0\n") << ""
                                                    << "";
}

void TestInterfaceSources::fileSource()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, interface);
    QTemporaryDir dir;
    writeFile(dir.path() + "/state", content);
    FileConnection source(dir.path() + "/state", {});
    QString got;
    QCOMPARE(source.query(&got), !name.isEmpty());
    QCOMPARE(got, name);
    QCOMPARE(source.interfaceName(), interface);
}

void TestInterfaceSources::routeTable_data()
{
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("interface");
    QTest::newRow("default route")
        << header + "wlan0\t0010A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                    "ppp0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        << "ppp0";
    QTest::newRow("default route down")
        << header + "ppp0\t00000000\t0100000A\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
        << "";
    QTest::newRow("no default route")
        << header + "eth0\t0010A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        << "";
}

void TestInterfaceSources::routeTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, interface);
    QTemporaryDir dir;
    writeFile(dir.path() + "/route", table);
    RouteConnection source(dir.path() + "/route");
    QCOMPARE(source.query(nullptr), !interface.isEmpty());
    QCOMPARE(source.interfaceName(), interface);
}

void TestInterfaceSources::sysfsCounters()
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/ppp0/statistics/rx_bytes", "123456789012\n");
    writeFile(dir.path() + "/ppp0/statistics/tx_bytes", "42\n");
    writeFile(dir.path() + "/odd0/statistics/rx_bytes", "12abc\n");
    writeFile(dir.path() + "/odd0/statistics/tx_bytes", "1\n");
    writeFile(dir.path() + "/statistics/rx_bytes", "1\n"); // reachable only through ".."
    writeFile(dir.path() + "/statistics/tx_bytes", "1\n");
    SysfsInterfaceCounters counters(dir.path());

    const std::optional<ByteCounts> ppp = counters.read("ppp0");
    QVERIFY(ppp);
    QCOMPARE(ppp->received, 123456789012ull);
    QCOMPARE(ppp->sent, 42ull);
    QVERIFY(!counters.read("gone0"));
    QVERIFY(!counters.read("odd0"));
    QVERIFY(!counters.read(""));
    QVERIFY(!counters.read("."));
    QVERIFY(!counters.read("ppp0/../.."));

    // Read every second from files kept open: each read shows the counters as they are now,
    // and asking for another interface in between does not mix the two up.
    QVERIFY(counters.read("ppp0"));
    writeFile(dir.path() + "/ppp0/statistics/tx_bytes", "43\n");
    QCOMPARE(counters.read("ppp0")->sent, 43ull);
    QVERIFY(!counters.read("odd0"));
    writeFile(dir.path() + "/ppp0/statistics/rx_bytes", "7\n");
    const std::optional<ByteCounts> back = counters.read("ppp0");
    QVERIFY(back);
    QCOMPARE(back->received, 7ull);
    QCOMPARE(back->sent, 43ull);

    // The real kernel's loopback, where the machine has one.
    if (QFile::exists("/sys/class/net/lo/statistics/rx_bytes")) {
        SysfsInterfaceCounters kernel;
        const std::optional<ByteCounts> first = kernel.read("lo");
        QVERIFY(first);
        const std::optional<ByteCounts> second = kernel.read("lo");
        QVERIFY(second);
        QVERIFY(second->received >= first->received);
    }
}

QTEST_MAIN(TestInterfaceSources)
#include "tst_interfacesources.moc"
