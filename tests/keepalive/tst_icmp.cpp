/*
 * Sends real ICMP echoes through LinuxIcmp, in most tests limited to one of its three ways: an
 * ICMP datagram socket, a raw socket or an external ping program. PingAddress and ResolveHost are
 * the entry points. The tests expect 0 from PingAddress when an answer comes, -1 for an address
 * that is not dotted decimal, and another status when no answer comes. A way the system refuses is
 * skipped after a probe echo, but the ping program is never probed. A stub ping script that leaves
 * a file behind when started shows that malformed addresses send nothing.
 */
#include "keepalive/IcmpClient.h"
#include "platform/linux/LinuxIcmp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Method = LinuxIcmp::Method;
Q_DECLARE_METATYPE(LinuxIcmp::Method)

namespace {

// Names a way for skip and log messages; the switch has no default, so "?" comes back only for a
// value outside the three enumerators.
const char* methodName(Method method)
{
    switch (method) {
    case Method::DatagramSocket:
        return "ICMP datagram socket";
    case Method::RawSocket:
        return "raw socket";
    case Method::PingProgram:
        return "ping program";
    }
    return "?";
}

// The way the system allows: the datagram socket only for groups in ping_group_range, the
// raw socket only with CAP_NET_RAW. The ping program must be there (iputils-ping).
bool allowed(const LinuxIcmp& icmp, Method method)
{
    return method == Method::PingProgram || icmp.echoBy(method, 0x7f000001, "probe");
}

// Skips the current row with a message naming the way; it is used right after the LinuxIcmp is
// built, before any timed or compared ping.
#define SKIP_UNLESS_ALLOWED(icmp, method)                                                          \
    if (!allowed(icmp, method))                                                                    \
        QSKIP(qPrintable(QStringLiteral("the system refuses the %1 here")                          \
                             .arg(QLatin1String(methodName(method)))));

// A 64-byte payload of 'Q', shared by the tests here.
const QByteArray Data(64, 'Q');

} // namespace

class TestIcmp : public QObject {
    Q_OBJECT
private slots:
    void loopbackAnswers();
    void eachWayAnswersLoopback_data();
    void eachWayAnswersLoopback();
    void unroutableTimesOut_data();
    void unroutableTimesOut();
    void malformedAddressSendsNothing_data();
    void malformedAddressSendsNothing();
    void resolveHost_data();
    void resolveHost();
};

void TestIcmp::loopbackAnswers()
{
    LinuxIcmp icmp;
    // WinsockStart must succeed before PingAddress, and WinsockStop follows; the default-built
    // object may use any of its ways.
    QVERIFY(WinsockStart(icmp));
    QCOMPARE(PingAddress(icmp, QStringLiteral("127.0.0.1"), Data), 0);
    WinsockStop(icmp);
    // Only reports the first way that answers; the loop asserts nothing.
    for (const Method method : {Method::DatagramSocket, Method::RawSocket, Method::PingProgram}) {
        if (icmp.echoBy(method, 0x7f000001, Data)) {
            qInfo("127.0.0.1 answered through the %s", methodName(method));
            break;
        }
    }
}

void TestIcmp::eachWayAnswersLoopback_data()
{
    QTest::addColumn<Method>("method");
    QTest::newRow("datagram socket") << Method::DatagramSocket;
    QTest::newRow("raw socket") << Method::RawSocket;
    QTest::newRow("ping program") << Method::PingProgram;
}

void TestIcmp::eachWayAnswersLoopback()
{
    QFETCH(Method, method);
    // A missing ping program fails every row instead of skipping it, since allowed() never probes
    // that way.
    QVERIFY2(QFileInfo(QStringLiteral("/usr/bin/ping")).isExecutable(),
             "ping is missing: install iputils-ping");
    // The list argument limits the object to the one way under test.
    LinuxIcmp icmp({method});
    SKIP_UNLESS_ALLOWED(icmp, method);
    QCOMPARE(PingAddress(icmp, QStringLiteral("127.0.0.1"), Data), 0);
    // An empty payload must be answered as well.
    QCOMPARE(PingAddress(icmp, QStringLiteral("127.0.0.1"), QByteArray()), 0);
}

void TestIcmp::unroutableTimesOut_data()
{
    QTest::addColumn<Method>("method");
    QTest::addColumn<QString>("address");
    // Networks reserved for documentation: no host there answers, a router may say so.
    for (const char* address : {"198.51.100.1", "203.0.113.1"}) {
        // Two addresses times three ways give six rows.
        for (const Method method : {Method::DatagramSocket, Method::RawSocket, Method::PingProgram})
            QTest::addRow("%s, %s", methodName(method), address) << method << address;
    }
}

void TestIcmp::unroutableTimesOut()
{
    QFETCH(Method, method);
    QFETCH(QString, address);
    LinuxIcmp icmp({method});
    SKIP_UNLESS_ALLOWED(icmp, method);
    QElapsedTimer timer;
    timer.start();
    const qint32 status = PingAddress(icmp, address, Data);
    const qint64 elapsed = timer.elapsed();
    qInfo("%s by the %s: status %d after %lld ms", qPrintable(address), methodName(method), status,
          elapsed);
    // Nonzero means no answer came, not -1 means the address was accepted and an echo went out,
    // and the wait must stay under 800 ms.
    QVERIFY(status != 0);
    QVERIFY(status != -1);
    QVERIFY2(elapsed < 800, qPrintable(QString::number(elapsed)));
}

void TestIcmp::malformedAddressSendsNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("number above 255") << "127.0.0.256";
    QTest::newRow("three numbers") << "127.0.1";
    QTest::newRow("letters") << "localhost";
}

void TestIcmp::malformedAddressSendsNothing()
{
    QFETCH(QString, address);
    // A ping program that leaves a mark if it is started at all.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("ping"));
    const QString mark = dir.filePath(QStringLiteral("started"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Whatever arguments it gets, the script touches "started" in its own folder.
    script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    script.close();
    // Owner read, write and execute, so that the stub can be run.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The second argument names the program that the ping way starts.
    LinuxIcmp icmp({Method::PingProgram}, program);
    // A well-formed echo first proves that the stub runs and leaves its mark; the mark is then
    // removed, so only the malformed call below could bring it back.
    QCOMPARE(icmp.echoBy(Method::PingProgram, 0x7f000001, Data), 0);
    QVERIFY(QFile::exists(mark)); // the mark works
    QFile::remove(mark);

    // -1 and no mark: the address is refused before any program is started.
    QCOMPARE(PingAddress(icmp, address, Data), -1);
    QVERIFY(!QFile::exists(mark));
}

void TestIcmp::resolveHost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("localhost") << "localhost"
                               << "127.0.0.1";
    // A name under the reserved .invalid domain resolves to an empty string, as does the empty
    // name; a dotted address comes back unchanged.
    QTest::newRow("reserved invalid name") << "www.tarifwacht-test.invalid"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("already an address") << "10.11.12.13"
                                        << "10.11.12.13";
}

void TestIcmp::resolveHost()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    LinuxIcmp icmp;
    QCOMPARE(ResolveHost(icmp, name), address);
}

QTEST_GUILESS_MAIN(TestIcmp)
#include "tst_icmp.moc"
