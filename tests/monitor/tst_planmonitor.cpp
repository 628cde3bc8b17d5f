// The monitor prices and books its sessions by the connection's whole tariff plan: the volume
// counted on the interface, the bundle and the day's pass as the record holds them when the
// session begins.
#include "LogicFixture.h"

#include "monitor/Records.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"

#include <QTest>

namespace {

constexpr quint64 MB = 1024 * 1024;

QByteArray record(const QByteArray& tariffKeys)
{
    return "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\nTotalLen=0\r\n"
           "LastStart=(nie)\r\nLastLen=0\r\nTotalCosts=0\r\n" +
           tariffKeys;
}

// A session of `seconds` that moves `bytes` (received), booked when the line goes down.
void session(LogicFixture& f, qint64 seconds, quint64 bytes)
{
    ScriptedInterfaceCounters& counters = f.services.counters;
    f.goOnline("Mobil");
    f.tick();
    counters.counters["wwan0"].received += bytes;
    f.tick(seconds - 1);
    f.goOffline();
    f.tick();
}

} // namespace

class TestPlanMonitor : public QObject {
    Q_OBJECT
private slots:
    void bundleThenPerMB();
    void secondSessionOfADayWithAPass();
    void tariffDialogChangesTimeNotElements();
    void damagedValueTold();
};

// 1 MB included, 0,10 per further MB: a session that moves 3 MB costs 0,20, shown while it
// runs and booked so; the next one finds the bundle used up.
void TestPlanMonitor::bundleThenPerMB()
{
    LogicFixture f;
    f.connection.interface = QStringLiteral("wwan0");
    f.services.counters.counters["wwan0"] = {5000, 0};
    f.writeFile("Tarifwacht.dll",
                record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                       "BundleMB=1\r\nCostsPerMB=0,1\r\n"));
    f.start();
    f.goOnline("Mobil");
    f.tick();
    f.services.counters.counters["wwan0"].received += 3 * MB;
    f.tick(30);
    QCOMPARE(f.view.report(ReportSlot::Costs), "0,20");
    QCOMPARE(f.view.report(ReportSlot::PeriodCosts), "0,20");
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("Mobil", "LastCosts"), "0,2");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "0,2");
    QCOMPARE(f.stored("Mobil", "LastBytes"), "3145728");
    QCOMPARE(f.stored("Mobil", "TotalBytes"), "3145728");
    QCOMPARE(f.view.report(ReportSlot::Costs), "0,20");

    // 512 KB more: beyond the bundle from its first byte, 0,05
    session(f, 10, MB / 2);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "0,05");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "0,25");
    QCOMPARE(f.stored("Mobil", "TotalBytes"), "3670016");
    QCOMPARE(f.view.report(ReportSlot::PeriodCosts), "0,25");
}

// A day pass of 1,50 covers the day's time and volume: the first session of the day takes
// it, the second is covered, and a new period leaves the day covered.
void TestPlanMonitor::secondSessionOfADayWithAPass()
{
    LogicFixture f;
    f.connection.interface = QStringLiteral("wwan0");
    f.services.counters.counters["wwan0"] = {0, 0};
    f.writeFile("Tarifwacht.dll",
                record("CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"
                       "CostsPerMB=0,1\r\nDayPassCosts=1,5\r\n"));
    f.start();
    session(f, 600, 50 * MB);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,55");
    QCOMPARE(f.stored("Mobil", "PeriodPasses"), "1");
    QCOMPARE(f.stored("Mobil", "LastPassDay"), "2026-03-05");

    // Only the dial-in, while it runs and when booked.
    f.goOnline("Mobil");
    f.tick();
    f.services.counters.counters["wwan0"].received += 50 * MB;
    f.tick(599);
    QCOMPARE(f.view.report(ReportSlot::Costs), "0,05");
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("Mobil", "LastCosts"), "0,05");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "1,6");
    QCOMPARE(f.stored("Mobil", "PeriodPasses"), "1");
    QCOMPARE(f.stored("Mobil", "TotalBytes"), "104857600");

    // The next day takes a pass of its own.
    f.clock.set(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    session(f, 60, MB);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,55");
    QCOMPARE(f.stored("Mobil", "PeriodPasses"), "2");
    QCOMPARE(f.stored("Mobil", "LastPassDay"), "2026-03-06");
}

// The tariff dialog's time tariff prices the next session; the plan's elements stay.
void TestPlanMonitor::tariffDialogChangesTimeNotElements()
{
    LogicFixture f;
    f.connection.interface = QStringLiteral("wwan0");
    f.services.counters.counters["wwan0"] = {0, 0};
    f.writeFile("Tarifwacht.dll",
                record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                       "CostsPerMB=1\r\n"));
    f.start();
    // As the dialog leaves it: 0,60 a minute in the state, saved into the record.
    f.state().tariff = Tariff{0.6, 60, 0};
    SaveTariff(f.ctx(), "Mobil");
    // One minute and 2 MB: 0,60 + 2,00
    session(f, 60, 2 * MB);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "2,6");
}

// A value of the plan that cannot be read is priced as its default: the user is told which,
// once, and not at every look at the figures.
void TestPlanMonitor::damagedValueTold()
{
    LogicFixture f;
    f.connection.interface = QStringLiteral("wwan0");
    f.services.counters.counters["wwan0"] = {0, 0};
    f.writeFile("Tarifwacht.dll",
                record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"
                       "CostsPerMB=viel\r\n"));
    f.start();
    QCOMPARE(f.dialogs.notices.size(), 1);
    const QString text = f.dialogs.notices.first().text;
    QVERIFY2(text.contains(QStringLiteral("CostsPerMB = »viel«")) &&
                 text.contains(QStringLiteral("»Mobil«")),
             qPrintable(text));
    session(f, 60, 2 * MB);
    QCOMPARE(f.stored("Mobil", "LastCosts"), "0,05");
    QCOMPARE(f.dialogs.notices.size(), 1);
}

QTEST_GUILESS_MAIN(TestPlanMonitor)
#include "tst_planmonitor.moc"
