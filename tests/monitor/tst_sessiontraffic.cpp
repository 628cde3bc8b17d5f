// The session's traffic as the monitor counts it on the connection's interface: the meter's
// rules, the status while online and the reading at the booking.
#include "LogicFixture.h"

#include "monitor/StatusSources.h"
#include "monitor/VolumeMeter.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"

#include <QTest>

class TestSessionTraffic : public QObject {
    Q_OBJECT
private slots:
    void volumeMeter_data();
    void volumeMeter();
    void countedByTheMonitor();
};

void TestSessionTraffic::volumeMeter_data()
{
    QTest::addColumn<QList<qint64>>("received"); // per sample; -1: interface gone
    QTest::addColumn<qint64>("expected");        // -1: unknown
    QTest::newRow("plain") << QList<qint64>{100, 150, 400} << qint64(300);
    QTest::newRow("nothing moved") << QList<qint64>{100, 100} << qint64(0);
    QTest::newRow("counter reset") << QList<qint64>{1000, 1200, 50, 80} << qint64(280);
    QTest::newRow("gone at the end") << QList<qint64>{10, 60, -1} << qint64(50);
    QTest::newRow("gone and back") << QList<qint64>{10, 60, -1, 25} << qint64(75);
    QTest::newRow("absent from the start") << QList<qint64>{-1, 500} << qint64(-1);
    QTest::newRow("absurd jump") << QList<qint64>{10, 20, qint64(1) << 62} << qint64(10);
}

void TestSessionTraffic::volumeMeter()
{
    QFETCH(QList<qint64>, received);
    QFETCH(qint64, expected);
    ScriptedInterfaceCounters counters;
    VolumeMeter meter;
    const auto set = [&](qint64 value) {
        if (value < 0)
            counters.counters.remove("usb0");
        else
            counters.counters["usb0"] = {quint64(value), 0};
    };
    set(received.first());
    meter.start(counters, QStringLiteral("usb0"), 0);
    for (qsizetype i = 1; i < received.size(); ++i) {
        set(received.at(i));
        meter.sample(i);
    }
    QCOMPARE(meter.known(), expected >= 0);
    if (expected >= 0)
        QCOMPARE(meter.received(), quint64(expected));
    QCOMPARE(meter.sent(), quint64(0));
}

// Without any history the monitor counts the traffic: the status shows it while online, and
// what moved after the last online tick is read at the booking. Once booked, the interface is
// not read any more.
void TestSessionTraffic::countedByTheMonitor()
{
    LogicFixture f;
    ScriptedInterfaceCounters& counters = f.services.counters;
    f.connection.interface = QStringLiteral("wwan0");
    counters.counters["wwan0"] = {1000, 100};
    f.start();
    QVERIFY(!f.ctx().history);
    f.goOnline("Mobil");
    f.tick();
    counters.counters["wwan0"] = {4000, 600};
    f.tick();
    StatusFigures status = RunningStatus(f.ctx());
    QCOMPARE(status.received, std::optional<quint64>(3000));
    QCOMPARE(status.sent, std::optional<quint64>(500));

    counters.counters["wwan0"] = {9000, 700};
    f.goOffline();
    f.tick();
    QCOMPARE(f.state().traffic.counted()->received, quint64(8000));
    QCOMPARE(f.state().traffic.counted()->sent, quint64(600));
    const int reads = counters.reads;
    f.tick();
    f.tick();
    QCOMPARE(counters.reads, reads);

    // The next session counts from its own start.
    f.goOnline("Mobil");
    f.tick();
    counters.counters["wwan0"] = {9500, 800};
    f.tick();
    status = RunningStatus(f.ctx());
    QCOMPARE(status.received, std::optional<quint64>(500));
    QCOMPARE(status.sent, std::optional<quint64>(100));
}

QTEST_MAIN(TestSessionTraffic)
#include "tst_sessiontraffic.moc"
