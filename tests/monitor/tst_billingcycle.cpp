// The billing cycle: a period that starts by itself at 00:00 of its day, checked at start-up
// and every tick, once however many days came round while the program was not running; and
// the volume marks the monitor takes where the plan's prices change.
#include "LogicFixture.h"

#include "accounting/Durations.h"
#include "history/HistorySession.h"
#include "history/SessionHistory.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"

#include <QTest>

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// A record of a period with one session behind it, and a cycle.
QByteArray record(const QByteArray& firstStart, const QByteArray& cycle)
{
    return "[Connections\\Mobil]\r\nPrevFirstStart=01.01.2026 00:00:00\r\nPrevTotalLen=7\r\n"
           "PrevTotalCosts=0,5\r\nFirstStart=" +
           firstStart +
           "\r\nTotalLen=100\r\nLastStart=01.03.2026 08:00:00\r\nLastLen=100\r\n"
           "TotalCosts=2\r\nCostsPerMinute=0,6\r\nSecondsPerUnit=60\r\n"
           "CostsOfConnection=0,05\r\n" +
           cycle;
}

// What the monitor tells the history, kept.
class KeptHistory : public SessionHistory {
public:
    void sessionStarted(const QString&, const QDateTime& start) override { starts << start; }
    void sessionEnding(SessionEnd reason) override { endings << reason; }
    void sessionBooked(HistorySession session) override { booked << session; }

    QList<QDateTime> starts;
    QList<SessionEnd> endings;
    QList<HistorySession> booked;
};

QStringList automaticLines(const QStringList& log)
{
    QStringList lines;
    for (const QString& line : log)
        if (line.contains(QStringLiteral("Neue Periode automatisch")))
            lines << line;
    return lines;
}

} // namespace

class TestBillingCycle : public QObject {
    Q_OBJECT
private slots:
    void rolledAtStartUp_data();
    void rolledAtStartUp();
    void rolledAtMidnightWhileOffline();
    void periodStartedOnTheCycleDayRunsToTheNext();
    void noCycleNeverRolls_data();
    void noCycleNeverRolls();
    void sessionAfterTheBoundaryBelongsToTheNewPeriod();
    void onlineSplitAtTheBoundary_data();
    void onlineSplitAtTheBoundary();
    void volumeMarksWhereThePricesChange();
    void volumeMarksOnlyWhereTheTrafficIsKnown();
};

// However many boundaries passed while the program was not running, the period rolls once,
// to the latest of them; the old period's totals are the previous period's.
void TestBillingCycle::rolledAtStartUp_data()
{
    QTest::addColumn<QByteArray>("firstStart");
    QTest::addColumn<QByteArray>("cycle");
    QTest::addColumn<QDateTime>("startUp");
    QTest::addColumn<QString>("newFirstStart"); // empty: no new period

    QTest::newRow("day of month, not yet")
        << QByteArray("01.03.2026 10:00:00") << QByteArray("CycleKind=1\r\nCycleDay=15\r\n")
        << at(2026, 3, 14, 23, 59, 59) << QString();
    QTest::newRow("day of month, on the day")
        << QByteArray("01.03.2026 10:00:00") << QByteArray("CycleKind=1\r\nCycleDay=15\r\n")
        << at(2026, 3, 15) << QStringLiteral("15.03.2026 00:00:00");
    QTest::newRow("day of month, three boundaries passed")
        << QByteArray("10.01.2026 10:00:00") << QByteArray("CycleKind=1\r\nCycleDay=15\r\n")
        << at(2026, 4, 20, 9) << QStringLiteral("15.04.2026 00:00:00");
    QTest::newRow("31st in February")
        << QByteArray("31.01.2026 00:00:00") << QByteArray("CycleKind=1\r\nCycleDay=31\r\n")
        << at(2026, 2, 28, 0, 0, 5) << QStringLiteral("28.02.2026 00:00:00");
    QTest::newRow("31st in February, not on the 27th")
        << QByteArray("31.01.2026 00:00:00") << QByteArray("CycleKind=1\r\nCycleDay=31\r\n")
        << at(2026, 2, 27, 23, 59, 59) << QString();
    QTest::newRow("31st in a leap year's February")
        << QByteArray("31.01.2028 00:00:00") << QByteArray("CycleKind=1\r\nCycleDay=31\r\n")
        << at(2028, 3, 1, 12) << QStringLiteral("29.02.2028 00:00:00");
    QTest::newRow("every 28 days, one passed")
        << QByteArray("01.02.2026 09:30:00") << QByteArray("CycleKind=2\r\nCycleDay=28\r\n")
        << at(2026, 3, 1) << QStringLiteral("01.03.2026 00:00:00");
    QTest::newRow("every 28 days, a day short")
        << QByteArray("01.02.2026 09:30:00") << QByteArray("CycleKind=2\r\nCycleDay=28\r\n")
        << at(2026, 2, 28, 23, 59, 59) << QString();
    QTest::newRow("every 28 days, two passed")
        << QByteArray("01.02.2026 09:30:00") << QByteArray("CycleKind=2\r\nCycleDay=28\r\n")
        << at(2026, 4, 20) << QStringLiteral("29.03.2026 00:00:00");
}

void TestBillingCycle::rolledAtStartUp()
{
    QFETCH(QByteArray, firstStart);
    QFETCH(QByteArray, cycle);
    QFETCH(QDateTime, startUp);
    QFETCH(QString, newFirstStart);

    LogicFixture f;
    f.writeFile("Tarifwacht.dll", record(firstStart, cycle));
    const QByteArray before = f.readFile("Tarifwacht.dll");
    f.clock.set(startUp);
    f.start();
    if (newFirstStart.isEmpty()) {
        f.tick(0);
        QCOMPARE(f.readFile("Tarifwacht.dll"), before);
        QVERIFY(f.logLines().isEmpty());
        return;
    }
    // Before the first tick: the window never shows the old period.
    QCOMPARE(f.stored("Mobil", "FirstStart"), newFirstStart);
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodStart)], newFirstStart);
    // Ticks on the same second: checked again, rolled no second time.
    f.tick(0);
    f.tick(0);

    QCOMPARE(f.stored("Mobil", "FirstStart"), newFirstStart);
    QCOMPARE(f.stored("Mobil", "TotalLen"), "0");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "0");
    QCOMPARE(f.stored("Mobil", "LastStart"), "(nie)");
    QCOMPARE(f.stored("Mobil", "PrevFirstStart"), QString::fromLatin1(firstStart));
    QCOMPARE(f.stored("Mobil", "PrevTotalLen"), "100");
    QCOMPARE(f.stored("Mobil", "PrevTotalCosts"), "2");
    // The cycle stays: it is the tariff's.
    QCOMPARE(f.stored("Mobil", "CycleDay"), QString::fromLatin1(cycle).section(u'=', 2).trimmed());
    const QStringList log = f.logLines();
    QCOMPARE(log, QStringList{NowText(startUp) +
                              QStringLiteral(" Neue Periode automatisch begonnen für 'Mobil'")});
    // The window shows the new period.
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodStart)], newFirstStart);
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodDuration)], "0sec");
}

// The program runs through the night: the period rolls on the first tick at or after 00:00,
// once; each record on its own day.
void TestBillingCycle::rolledAtMidnightWhileOffline()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll",
                "[Connections\\Später]\r\nFirstStart=01.03.2026 10:00:00\r\nCycleKind=1\r\n"
                "CycleDay=20\r\n" +
                    record("01.03.2026 10:00:00", "CycleKind=1\r\nCycleDay=15\r\n") +
                    "[Connections\\Andere]\r\nFirstStart=01.03.2026 10:00:00\r\nTotalLen=5\r\n");
    f.clock.set(at(2026, 3, 14, 23, 59, 57));
    f.start();
    f.tick();
    f.tick();
    QCOMPARE(f.stored("Mobil", "FirstStart"), "01.03.2026 10:00:00");
    f.tick(2); // 00:00:01: the machine was busy at 00:00:00
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.03.2026 00:00:00");
    QCOMPARE(f.logLines(),
             QStringList{"15.03.2026 00:00:01 Neue Periode automatisch begonnen für 'Mobil'"});
    for (int i = 0; i < 5; ++i)
        f.tick(3600);
    QCOMPARE(f.logLines().size(), 1);
    // A record without a cycle keeps its period, one with a later day waits for it.
    QCOMPARE(f.stored("Andere", "FirstStart"), "01.03.2026 10:00:00");
    QCOMPARE(f.stored("Andere", "PrevFirstStart"), "<missing>");
    QCOMPARE(f.stored("Später", "FirstStart"), "01.03.2026 10:00:00");
    f.clock.set(at(2026, 3, 20, 0, 0, 30));
    f.tick(0);
    QCOMPARE(f.stored("Später", "FirstStart"), "20.03.2026 00:00:00");
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.03.2026 00:00:00");

    // A month on, the next one.
    f.clock.set(at(2026, 4, 14, 23, 59, 59));
    f.tick();
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.04.2026 00:00:00");
    QCOMPARE(f.stored("Mobil", "PrevFirstStart"), "15.03.2026 00:00:00");
    QCOMPARE(automaticLines(f.logLines()).size(), 3);
}

// A period begun by hand on the cycle day runs to the next cycle day, not to the same one.
void TestBillingCycle::periodStartedOnTheCycleDayRunsToTheNext()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", record("15.03.2026 18:00:00", "CycleKind=1\r\nCycleDay=15\r\n"));
    f.clock.set(at(2026, 3, 15, 18, 0, 5));
    f.start();
    f.tick();
    f.clock.set(at(2026, 4, 14, 23, 59, 59));
    f.tick(0);
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.03.2026 18:00:00");
    f.tick();
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.04.2026 00:00:00");
}

// Without a cycle (or with one that cannot be read, or a period start that holds no date),
// nothing rolls and nothing is written, years later too.
void TestBillingCycle::noCycleNeverRolls_data()
{
    QTest::addColumn<QByteArray>("firstStart");
    QTest::addColumn<QByteArray>("cycle");
    QTest::newRow("no cycle keys") << QByteArray("01.03.2026 10:00:00") << QByteArray();
    QTest::newRow("kind 0") << QByteArray("01.03.2026 10:00:00")
                            << QByteArray("CycleKind=0\r\nCycleDay=15\r\n");
    QTest::newRow("damaged kind") << QByteArray("01.03.2026 10:00:00")
                                  << QByteArray("CycleKind=monatlich\r\nCycleDay=15\r\n");
    QTest::newRow("damaged day") << QByteArray("01.03.2026 10:00:00")
                                 << QByteArray("CycleKind=1\r\nCycleDay=32\r\n");
    QTest::newRow("period start without a date")
        << QByteArray("irgendwann") << QByteArray("CycleKind=1\r\nCycleDay=15\r\n");
}

void TestBillingCycle::noCycleNeverRolls()
{
    QFETCH(QByteArray, firstStart);
    QFETCH(QByteArray, cycle);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", record(firstStart, cycle));
    const QByteArray before = f.readFile("Tarifwacht.dll");
    f.clock.set(at(2029, 7, 1, 12));
    f.start();
    f.tick();
    f.clock.set(at(2029, 7, 14, 23, 59, 59));
    f.tick();
    f.tick();
    f.tick(86400 * 40);
    QCOMPARE(f.readFile("Tarifwacht.dll"), before);
    QVERIFY(f.logLines().isEmpty());
}

// A session that begins on the tick that finds the boundary passed is the new period's first.
void TestBillingCycle::sessionAfterTheBoundaryBelongsToTheNewPeriod()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", record("01.03.2026 10:00:00", "CycleKind=1\r\nCycleDay=15\r\n"));
    f.clock.set(at(2026, 3, 14, 23, 59, 58));
    f.start();
    f.tick();
    f.goOnline("Mobil");
    f.tick(); // 00:00:00
    f.tick(60);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.03.2026 00:00:00");
    QCOMPARE(f.stored("Mobil", "PrevTotalLen"), "100");
    QCOMPARE(f.stored("Mobil", "TotalLen"), "61");
    QCOMPARE(f.stored("Mobil", "LastStart"), "15.03.2026 00:00:00");
    const QStringList log = f.logLines();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0], "15.03.2026 00:00:00 Neue Periode automatisch begonnen für 'Mobil'");
    QCOMPARE(log[1], "15.03.2026 00:00:00 Start 'Mobil'");
}

// Online across the boundary: the part before is booked to the old period as a session
// ending there, the rest to the new one at its end, without a second dial-in; the log and the
// history show both parts. The part before has the bytes read at or before the boundary.
void TestBillingCycle::onlineSplitAtTheBoundary_data()
{
    QTest::addColumn<int>("late");          // seconds after 00:00 of the tick that sees it
    QTest::addColumn<QString>("prevBytes"); // part before
    QTest::addColumn<QString>("bytes");     // rest
    QTest::newRow("tick at 00:00:00") << 0 << "700"
                                      << "400";
    QTest::newRow("tick at 00:00:05") << 5 << "500"
                                      << "600";
}

void TestBillingCycle::onlineSplitAtTheBoundary()
{
    QFETCH(int, late);
    QFETCH(QString, prevBytes);
    QFETCH(QString, bytes);

    LogicFixture f;
    KeptHistory history;
    // A bundle, so that the record keeps volume; 0,60 per started minute, 0,05 per dial-in.
    f.writeFile("Tarifwacht.dll",
                record("01.03.2026 10:00:00", "BundleMB=1\r\nCycleKind=1\r\nCycleDay=15\r\n"));
    ScriptedInterfaceCounters& counters = f.services.counters;
    f.connection.interface = QStringLiteral("wwan0");
    counters.counters["wwan0"] = {1000, 0};
    f.clock.set(at(2026, 3, 14, 23, 58));
    f.start();
    f.ctx().history = &history;
    f.goOnline("Mobil");
    f.tick(); // 23:58:01
    counters.counters["wwan0"] = {1500, 0};
    f.tick(118); // 23:59:59
    counters.counters["wwan0"] = {1700, 0};
    f.tick(1 + late);
    QCOMPARE(f.stored("Mobil", "FirstStart"), "15.03.2026 00:00:00");
    QCOMPARE(f.state().SessionStart, at(2026, 3, 15));
    counters.counters["wwan0"] = {2000, 0};
    f.clock.set(at(2026, 3, 15, 0, 1));
    f.tick(0);
    counters.counters["wwan0"] = {2100, 0};
    f.goOffline();
    f.tick(); // 00:01:01

    // 119 seconds: 2 minutes and the dial-in; 61 seconds: 2 minutes alone.
    QCOMPARE(f.stored("Mobil", "PrevTotalLen"), "219");
    QCOMPARE(f.stored("Mobil", "PrevTotalCosts"), "3,25");
    QCOMPARE(f.stored("Mobil", "PrevTotalBytes"), prevBytes);
    QCOMPARE(f.stored("Mobil", "TotalLen"), "61");
    QCOMPARE(f.stored("Mobil", "LastLen"), "61");
    QCOMPARE(f.stored("Mobil", "TotalCosts"), "1,2");
    QCOMPARE(f.stored("Mobil", "LastCosts"), "1,2");
    QCOMPARE(f.stored("Mobil", "TotalBytes"), bytes);
    QCOMPARE(f.stored("Mobil", "LastStart"), "15.03.2026 00:00:00");

    const QString seen = NowText(at(2026, 3, 15, 0, 0, late));
    QCOMPARE(f.logLines(),
             QStringList({"14.03.2026 23:58:01 Start 'Mobil'",
                          seen + " 'Mobil' Ende - Dauer: 0:01:59 - Gesamt: 0:03:39",
                          seen + " Neue Periode automatisch begonnen für 'Mobil'",
                          "15.03.2026 00:00:00 Start 'Mobil'",
                          "15.03.2026 00:01:01 'Mobil' Ende - Dauer: 0:01:01 - Gesamt: 0:01:01"}));

    QCOMPARE(history.starts, QList<QDateTime>({at(2026, 3, 14, 23, 58, 1), at(2026, 3, 15)}));
    QCOMPARE(history.endings, QList<SessionEnd>{SessionEnd::PeriodEnd});
    QCOMPARE(history.booked.size(), 2);
    QCOMPARE(history.booked[0].end, at(2026, 3, 15));
    QCOMPARE(history.booked[0].seconds, 119);
    QCOMPARE(history.booked[0].cost, std::optional<double>(1.25));
    QCOMPARE(history.booked[0].received, std::optional<quint64>(prevBytes.toULongLong()));
    QCOMPARE(history.booked[1].start, at(2026, 3, 15));
    QCOMPARE(history.booked[1].seconds, 61);
    QCOMPARE(history.booked[1].cost, std::optional<double>(1.2));
    QCOMPARE(history.booked[1].received, std::optional<quint64>(bytes.toULongLong()));
    // The window shows the rest as the session, in the new period.
    QCOMPARE(f.view.reports[int(ReportSlot::PeriodStart)], "15.03.2026 00:00:00");
    f.ctx().history = nullptr;
}

// Marks at every instant the plan may change a price (a window's edges, midnight), each with
// the bytes read at or before it, and one at the end with all of them.
void TestBillingCycle::volumeMarksWhereThePricesChange()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\Mobil]\r\nFirstStart=01.03.2026 10:00:00\r\n"
                                  "CostsPerMB=0,1\r\n"
                                  "TimeWindows=1111111 22:00-06:00 0 0\r\n");
    ScriptedInterfaceCounters& counters = f.services.counters;
    f.connection.interface = QStringLiteral("wwan0");
    counters.counters["wwan0"] = {1000, 0};
    f.clock.set(at(2026, 3, 14, 21, 59, 57));
    f.start();
    f.goOnline("Mobil");
    f.tick(); // 21:59:58: the session starts
    counters.counters["wwan0"] = {1300, 20};
    f.tick(); // 21:59:59
    counters.counters["wwan0"] = {1500, 20};
    f.tick(); // 22:00:00: read at the edge, counts before it
    counters.counters["wwan0"] = {1800, 20};
    f.tick(); // 22:00:01
    QCOMPARE(f.state().volumeMarks.size(), std::size_t(1));
    QCOMPARE(f.state().volumeMarks[0].instant, at(2026, 3, 14, 22));
    QCOMPARE(f.state().volumeMarks[0].bytes, quint64(520));

    // Asleep over midnight and 06:00: both marked with the last reading before them.
    counters.counters["wwan0"] = {2000, 20};
    f.clock.set(at(2026, 3, 15, 7));
    f.tick(0);
    counters.counters["wwan0"] = {2100, 20};
    f.goOffline();
    f.tick();
    const std::vector<VolumeMark>& marks = f.state().volumeMarks;
    QCOMPARE(marks.size(), std::size_t(4));
    QCOMPARE(marks[1].instant, at(2026, 3, 15));
    QCOMPARE(marks[1].bytes, quint64(820));
    QCOMPARE(marks[2].instant, at(2026, 3, 15, 6));
    QCOMPARE(marks[2].bytes, quint64(820));
    QCOMPARE(marks[3].instant, at(2026, 3, 15, 7, 0, 1));
    QCOMPARE(marks[3].bytes, quint64(1120));
}

// A plan whose prices do not change with the hour is marked at the end only; a session whose
// traffic is not known has no marks, and the next session starts its own.
void TestBillingCycle::volumeMarksOnlyWhereTheTrafficIsKnown()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\Mobil]\r\nFirstStart=01.03.2026 10:00:00\r\n"
                                  "CostsPerMB=0,1\r\n");
    ScriptedInterfaceCounters& counters = f.services.counters;
    f.connection.interface = QStringLiteral("wwan0");
    counters.counters["wwan0"] = {1000, 0};
    f.clock.set(at(2026, 3, 14, 23, 59, 57));
    f.start();
    f.goOnline("Mobil");
    f.tick();
    counters.counters["wwan0"] = {5000, 0};
    f.tick(5);
    f.goOffline();
    f.tick();
    QCOMPARE(f.state().volumeMarks.size(), std::size_t(1));
    QCOMPARE(f.state().volumeMarks[0].instant, at(2026, 3, 15, 0, 0, 4));
    QCOMPARE(f.state().volumeMarks[0].bytes, quint64(4000));

    f.connection.interface.clear();
    f.goOnline("Mobil");
    f.tick();
    f.tick();
    f.goOffline();
    f.tick();
    QVERIFY(f.state().volumeMarks.empty());
}

QTEST_MAIN(TestBillingCycle)
#include "tst_billingcycle.moc"
