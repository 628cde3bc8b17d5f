/*
 * Drives the monitor tick by tick through the fixture's scripted clock and connection, then checks
 * the view, the tray tip, the log and the stored record. A session starts on the first tick that
 * sees a connection. Its seconds come from clock differences between ticks, not from counting
 * ticks, and the tick that sees it end adds its own share. Redraws happen only when the shown
 * state changes or has been marked as not shown.
 */
#include "LogicFixture.h"

#include "monitor/RecordCommands.h"
#include "monitor/Sessions.h"

#include <QTest>
#include <QTimeZone>

class TestMonitorTick : public QObject {
    Q_OBJECT
private slots:
    void firstTickOfflineDrawsOnce();
    void sessionOfThreeTicks();
    void statusWordBlinksAndListFollows();
    void switchStraightToAnotherNameBooksTheFirst();
    void letterCaseCountsAsAnotherConnection();
    void clockSetBackAndTwoTicksInOneSecond();
    void daylightSavingChangeDoesNotCount();
    void newPeriodRedrawsOfflineState();
    void startedOnlineCountsFromFirstTick();
};

// Offline with no records, the monitor draws the state picture once, writes no log and never
// creates the data file.
void TestMonitorTick::firstTickOfflineDrawsOnce()
{
    LogicFixture f;
    f.start();
    f.tick();
    QCOMPARE(f.view.reports[0], QStringLiteral("Offline"));
    QCOMPARE(f.tray.tip, QStringLiteral("Tarifwacht: Offline."));
    QVERIFY(!f.view.statePictureOnline);
    QCOMPARE(f.view.statePictureSets, 1);
    f.tick();
    f.tick();
    QCOMPARE(f.view.statePictureSets, 1); // nothing redrawn while nothing changes
    QVERIFY(f.logLines().isEmpty());
    QVERIFY(!QFile::exists(f.path("Tarifwacht.dll")));
}

void TestMonitorTick::sessionOfThreeTicks()
{
    LogicFixture f;
    f.start();
    f.tick();
    f.goOnline("MeinProvider");
    // This tick starts the session, so the record is initialised and `LastStart` is written while
    // the clock difference is still zero.
    f.tick();
    QCOMPARE(f.state().CurrentConnection, QStringLiteral("MeinProvider"));
    QCOMPARE(f.view.connections, QStringList{"MeinProvider"});
    QCOMPARE(f.view.selected, 0);
    QVERIFY(f.view.highlighted);
    QVERIFY(f.view.statePictureOnline && f.view.windowIconOnline);
    QCOMPARE(f.stored("MeinProvider", "LastStart"), f.view.reports[1]);
    f.tick();
    f.tick();
    f.tick();
    // Three one-second ticks after the start give 3; the offline tick adds a fourth, so `LastLen`
    // below is 4.
    QCOMPARE(f.state().SessionSeconds, 3.0f);
    QCOMPARE(f.tray.tip,
             QStringLiteral("Tarifwacht: Mit MeinProvider online seit 3sec - Gesamt: 3sec"));
    QCOMPARE(f.view.reports[2], QStringLiteral("3sec"));
    f.goOffline();
    f.tick();
    QVERIFY(!f.view.highlighted);
    QCOMPARE(f.view.reports[0], QStringLiteral("Offline"));
    QCOMPARE(f.tray.tip, QStringLiteral("Tarifwacht: Offline."));

    const QStringList log = f.logLines();
    QCOMPARE(log.size(), 3);
    QVERIFY(log[0].endsWith(QStringLiteral(" Zähler initialisiert für 'MeinProvider'")));
    QVERIFY(log[1].endsWith(QStringLiteral(" Start 'MeinProvider'")));
    QVERIFY(
        log[2].endsWith(QStringLiteral(" 'MeinProvider' Ende - Dauer: 0:00:04 - Gesamt: 0:00:04")));
    QCOMPARE(f.stored("MeinProvider", "LastLen"), QStringLiteral("4"));
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), QStringLiteral("4"));
}

// While online the status word alternates between `Online` and empty on every tick; the list stays
// disabled while online and also while it is empty.
void TestMonitorTick::statusWordBlinksAndListFollows()
{
    LogicFixture f;
    f.start();
    f.tick();
    QVERIFY(!f.view.listEnabled); // offline, but the list is empty
    f.goOnline("X");
    QStringList words;
    for (int i = 0; i < 4; ++i) {
        f.tick();
        words << f.view.reports[0];
        QVERIFY(!f.view.listEnabled);
    }
    QCOMPARE(words,
             (QStringList{"Online", "", "Online", ""})); // the offline tick flipped the phase once
    f.goOffline();
    f.tick();
    QVERIFY(f.view.listEnabled);
}

void TestMonitorTick::switchStraightToAnotherNameBooksTheFirst()
{
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick();
    // The 10 seconds of this tick and the 5 of the switching tick both go to X, giving 15, and Y
    // starts again from zero.
    f.tick(10);
    f.goOnline("Y");
    f.tick(5);
    QCOMPARE(f.state().CurrentConnection, QStringLiteral("Y"));
    QCOMPARE(f.view.connectionText(f.view.selected), QStringLiteral("Y"));
    QCOMPARE(f.stored("X", "LastLen"), QStringLiteral("15"));
    QCOMPARE(f.stored("X", "TotalLen"), QStringLiteral("15"));
    const QStringList log = f.logLines();
    // The five lines are X's initialisation, start and end, then Y's initialisation and start.
    QCOMPARE(log.size(), 5);
    QVERIFY(log[2].endsWith(QStringLiteral(" 'X' Ende - Dauer: 0:00:15 - Gesamt: 0:00:15")));
    QVERIFY(log[3].endsWith(QStringLiteral(" Zähler initialisiert für 'Y'")));
    QVERIFY(log[4].endsWith(QStringLiteral(" Start 'Y'")));
    QCOMPARE(f.state().SessionSeconds, 0.0f);
}

// A change in letter case alone ends one session and starts another.
void TestMonitorTick::letterCaseCountsAsAnotherConnection()
{
    LogicFixture f;
    f.start();
    f.goOnline("provider");
    f.tick();
    f.goOnline("Provider");
    f.tick();
    QStringList starts = f.logLines().filter(QStringLiteral(" Start '"));
    QCOMPARE(starts.size(), 2);
    QVERIFY(starts[1].endsWith(QStringLiteral("Start 'Provider'")));
}

void TestMonitorTick::clockSetBackAndTwoTicksInOneSecond()
{
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick();
    f.tick(100);
    QCOMPARE(f.state().SessionSeconds, 100.0f);
    // Two ticks within the same second add nothing, because only the clock difference counts.
    f.clock.advanceMs(400);
    f.tick(0);
    f.clock.advanceMs(400);
    f.tick(0);
    QCOMPARE(f.state().SessionSeconds, 100.0f); // ticks are not counted
    // A clock set back 160 seconds is taken as it is, so the session total falls from 100 to -60.
    f.tick(-160);
    QCOMPARE(f.state().SessionSeconds, -60.0f);
    QCOMPARE(f.logLines().size(), 2); // nothing written while the session runs
}

void TestMonitorTick::daylightSavingChangeDoesNotCount()
{
    const QTimeZone berlin("Europe/Berlin");
    // Fails rather than skips, because without zone data the DST jump below would not happen.
    if (!berlin.isValid())
        QFAIL("time zone data missing (package tzdata)");
    LogicFixture f;
    // Summer time begins at 02:00 on 29 March 2026: local clocks jump to 03:00.
    f.clock.set(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 0), berlin));
    f.start();
    f.goOnline("X");
    f.tick(0);
    // The local time jumps by 62 minutes while 120 real seconds pass; the count follows the real
    // seconds.
    f.tick(120);
    QCOMPARE(f.clock.now().time(), QTime(3, 1, 0));
    QCOMPARE(f.state().SessionSeconds, 120.0f);
}

void TestMonitorTick::newPeriodRedrawsOfflineState()
{
    LogicFixture f;
    f.start();
    f.tick();
    const int draws = f.view.statePictureSets;
    f.tick();
    QCOMPARE(f.view.statePictureSets, draws);
    // Starting a period clears `StateShown`, so the next tick redraws even though the monitor is
    // still offline, and the log gains no end line.
    StartPeriod(f.ctx(), QStringLiteral("Neu"));
    QVERIFY(!f.state().StateShown);
    f.tick();
    QCOMPARE(f.view.statePictureSets, draws + 1);
    QCOMPARE(f.logLines().size(), 1); // the initialisation line, no end line
}

// Already online at start-up: nothing is logged until the first tick, which initialises the record
// and starts the session at zero however long it waited.
void TestMonitorTick::startedOnlineCountsFromFirstTick()
{
    LogicFixture f;
    f.goOnline("X");
    f.start();
    QVERIFY(f.logLines().isEmpty());
    f.tick(30);
    QCOMPARE(f.logLines().size(), 2);
    QCOMPARE(f.state().SessionSeconds, 0.0f);
}

QTEST_MAIN(TestMonitorTick)
#include "tst_monitortick.moc"
