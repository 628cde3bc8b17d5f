/*
 * Tests the keep-alive. At second 0 of a minute, while online with the ping box ticked, it
 * resolves a random www name and sends random letters to the address it gets. Everything runs
 * against the ScriptedIcmp of LogicFixture, which counts startups, lookups, echoes and cleanups.
 * RandomLetters and PingAddress are first checked on their own; the other tests move the fixture's
 * clock with tick. A lookupGate semaphore holds a lookup open to show that only one keep-alive
 * runs at a time, that ticks go on while it hangs, and that the end of the program does not wait
 * for it. waitUntilIdle and the finished signal tell a test when the background work is done.
 */
#include "LogicFixture.h"

#include "keepalive/IcmpClient.h"
#include "keepalive/KeepAlivePinger.h"
#include "keepalive/RandomLetters.h"
#include "platform/RandomSource.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Hands out the given draws in turn.
class SequenceRandom : public RandomSource {
public:
    explicit SequenceRandom(QList<double> draws) : m_draws(std::move(draws)) {}
    // Does nothing, so the draws stay exactly as given.
    void seedFromTimeOfDay() override {}
    // Once the list is used up, every further draw is 0.0.
    double next() override { return m_draws.isEmpty() ? 0.0 : m_draws.takeFirst(); }

private:
    QList<double> m_draws;
};

// A whole minute, second 0, where the keep-alive may fire.
const QDateTime Minute(QDate(2026, 3, 5), QTime(14, 8, 0));

// Online through "Mobil" with the box ticked, the session started; the clock one second
// before `at`.
void onlineBefore(LogicFixture& f, const QDateTime& at)
{
    f.start();
    f.goOnline(QStringLiteral("Mobil"));
    // Two seconds early because the last tick below adds one: for Minute the clock goes to
    // 14:07:58 and ends at 14:07:59, so the test's own tick(1) lands on 14:08:00.
    f.clock.set(at.addSecs(-2));
    f.tick(0); // the session start loads the box from the record: tick it afterwards
    f.view.autoPing = true;
    f.tick(1);
}

void waitUntilIdle(LogicFixture& f)
{
    // Returns at once when nothing runs, since finished would then never come.
    if (!f.ctx().keepAlive.busy())
        return;
    // Waits up to five seconds for the keep-alive's finished signal.
    QSignalSpy finished(&f.ctx().keepAlive, &KeepAlivePinger::finished);
    QVERIFY(finished.wait(5000));
}

} // namespace

class TestKeepAlive : public QObject {
    Q_OBJECT
private slots:
    void randomLetters_data();
    void randomLetters();
    void addressText_data();
    void addressText();
    void trigger_data();
    void trigger();
    void oneKeepAliveAtATime();
    void tickDoesNotWaitForTheLookup();
    void endDoesNotWaitForAHangingLookup();
};

void TestKeepAlive::randomLetters_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("letters");
    // A count of zero or below gives no letters. The other rows fit a character code of 65 + 25 ×
    // draw, rounded half to even: 0.06 gives 66.5 → 66, 'B'; 0.1 gives 67.5 → 68, 'D'; 0.5 gives
    // 77.5 → 78, 'N'.
    QTest::newRow("none") << 0 << QList<double>{0.5} << QString();
    QTest::newRow("negative") << -3 << QList<double>{0.5} << QString();
    QTest::newRow("lowest") << 1 << QList<double>{0.0} << QStringLiteral("A");
    QTest::newRow("just below a half") << 1 << QList<double>{0.019} << QStringLiteral("A");
    QTest::newRow("half to even, down") << 1 << QList<double>{0.06} << QStringLiteral("B");
    QTest::newRow("half to even, up") << 1 << QList<double>{0.1} << QStringLiteral("D");
    QTest::newRow("middle") << 1 << QList<double>{0.5} << QStringLiteral("N");
    QTest::newRow("highest") << 1 << QList<double>{0.99999} << QStringLiteral("Z");
    QTest::newRow("three") << 3 << QList<double>{0.0, 0.5, 0.99} << QStringLiteral("ANZ");
}

void TestKeepAlive::randomLetters()
{
    QFETCH(int, n);
    QFETCH(QList<double>, draws);
    QFETCH(QString, letters);
    SequenceRandom random(draws);
    QCOMPARE(RandomLetters(random, n), letters);
}

void TestKeepAlive::addressText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    // Only four decimal numbers from 0 to 255, joined by single dots, are accepted; hex, signs,
    // blanks, and empty or extra parts are refused.
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("extremes") << "0.0.0.0" << true;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("number above 255") << "192.168.1.256" << false;
    QTest::newRow("three numbers") << "10.0.1" << false;
    QTest::newRow("five numbers") << "10.0.0.1.5" << false;
    QTest::newRow("letters") << "www.abc.com" << false;
    QTest::newRow("hex") << "0x7f.0.0.1" << false;
    QTest::newRow("empty part") << "10..0.1" << false;
    QTest::newRow("blank") << " 10.0.0.1" << false;
    QTest::newRow("sign") << "10.0.0.-1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestKeepAlive::addressText()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    ScriptedIcmp icmp;
    // The scripted object returns this status, so a valid address proves it is passed through
    // unchanged.
    icmp.status = 11010;
    const qint32 status = PingAddress(icmp, address, "ABC");
    if (valid) {
        QCOMPARE(status, 11010);
        // Exactly one echo, sent to the text as given and carrying the payload as given.
        QCOMPARE(icmp.echoes().size(), 1);
        QCOMPARE(icmp.echoes()[0].address, address);
        QCOMPARE(icmp.echoes()[0].data, QByteArray("ABC"));
    } else {
        QCOMPARE(status, -1);
        QVERIFY(icmp.echoes().isEmpty()); // nothing sent
    }
}

void TestKeepAlive::trigger_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("startup");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("lookups");
    QTest::addColumn<int>("echoes");
    QTest::addColumn<int>("cleanups");
    // Only second 0, while online with the box ticked, starts the round. An empty address makes
    // the lookup find nothing, so no echo follows but a cleanup still does; a failed startup means
    // no lookup and no cleanup.
    QTest::newRow("second 0") << 0 << true << true << true << "10.1.2.3" << 1 << 1 << 1;
    QTest::newRow("second 5") << 5 << true << true << true << "10.1.2.3" << 0 << 0 << 0;
    QTest::newRow("offline") << 0 << false << true << true << "10.1.2.3" << 0 << 0 << 0;
    QTest::newRow("box cleared") << 0 << true << false << true << "10.1.2.3" << 0 << 0 << 0;
    QTest::newRow("name unknown") << 0 << true << true << true << "" << 1 << 0 << 1;
    QTest::newRow("no lookups") << 0 << true << true << false << "10.1.2.3" << 0 << 0 << 0;
}

void TestKeepAlive::trigger()
{
    QFETCH(int, second);
    QFETCH(bool, online);
    QFETCH(bool, ticked);
    QFETCH(bool, startup);
    QFETCH(QString, address);
    QFETCH(int, lookups);
    QFETCH(int, echoes);
    QFETCH(int, cleanups);

    LogicFixture f;
    ScriptedIcmp& icmp = f.services.icmp;
    // The address every lookup returns; empty makes the lookup fail.
    icmp.anyAddress = address;
    // Whether the ICMP startup succeeds.
    icmp.startupResult = startup;
    icmp.status = 11010; // ignored by the keep-alive
    onlineBefore(f, Minute.addSecs(second));
    // Replaces the box state that onlineBefore set, before the triggering tick.
    f.view.autoPing = ticked;
    if (!online)
        f.goOffline();
    // The triggering tick lands on the row's second, as checked below.
    f.tick(1);
    QCOMPARE(f.clock.now().time().second(), second);
    // The keep-alive runs in the background, so the counts are read only once it has finished.
    waitUntilIdle(f);

    QCOMPARE(icmp.lookups().size(), lookups);
    QCOMPARE(icmp.echoes().size(), echoes);
    QCOMPARE(icmp.cleanups(), cleanups);
    // A startup happens exactly when all the trigger conditions hold, whatever the address.
    QCOMPARE(icmp.startups(), online && ticked && second == 0 ? 1 : 0);
    if (lookups)
        QVERIFY2(QRegularExpression(QStringLiteral("^www\\.[A-Z]{3}\\.com$"))
                     .match(icmp.lookups()[0])
                     .hasMatch(),
                 qPrintable(icmp.lookups()[0]));
    if (echoes) {
        QCOMPARE(icmp.echoes()[0].address, address);
        // The echo payload is 64 capital letters.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{64}$"))
                    .match(QString::fromLatin1(icmp.echoes()[0].data))
                    .hasMatch());
    }
    QVERIFY(f.dialogs.boxes.isEmpty()); // nothing is ever shown
}

void TestKeepAlive::oneKeepAliveAtATime()
{
    LogicFixture f;
    ScriptedIcmp& icmp = f.services.icmp;
    QSemaphore gate;
    // The lookup blocks on this semaphore until the test releases it.
    icmp.lookupGate = &gate;
    icmp.anyAddress = QStringLiteral("10.1.2.3");
    onlineBefore(f, Minute);
    f.tick(1);
    QVERIFY(f.ctx().keepAlive.busy());
    f.tick(0); // a second tick within second 0 while the lookup still hangs: none more
    // QTRY because the lookup is recorded on another thread; the count is still one after the
    // extra tick.
    QTRY_COMPARE(icmp.lookups().size(), 1);
    QCOMPARE(icmp.startups(), 1);
    QSignalSpy finished(&f.ctx().keepAlive, &KeepAlivePinger::finished);
    // Each release lets one held lookup through.
    gate.release();
    QVERIFY(finished.wait(5000));
    QCOMPARE(icmp.echoes().size(), 1);

    f.tick(0); // the first has ended: another tick in the same second sends again
    gate.release();
    QVERIFY(finished.wait(5000));
    f.tick(60); // and the next minute
    gate.release();
    QVERIFY(finished.wait(5000));
    // Three rounds, each with one lookup, one echo and one cleanup.
    QCOMPARE(icmp.lookups().size(), 3);
    QCOMPARE(icmp.echoes().size(), 3);
    QCOMPARE(icmp.cleanups(), 3);
}

void TestKeepAlive::tickDoesNotWaitForTheLookup()
{
    LogicFixture f;
    ScriptedIcmp& icmp = f.services.icmp;
    QSemaphore gate;
    icmp.lookupGate = &gate;
    icmp.anyAddress = QStringLiteral("10.1.2.3");
    onlineBefore(f, Minute);
    f.tick(1); // starts the keep-alive and returns while its lookup hangs
    for (int i = 0; i < 5; ++i)
        f.tick(1);
    // onlineBefore's tick(1) plus six more make 7 seconds, so the ticks went on while the lookup
    // was held.
    QCOMPARE(f.state().SessionSeconds, 7.0f);
    QCOMPARE(f.view.reports[2], QStringLiteral("7sec"));
    QTRY_COMPARE(icmp.lookups().size(), 1);
    QVERIFY(icmp.echoes().isEmpty());
    gate.release();
    QSignalSpy finished(&f.ctx().keepAlive, &KeepAlivePinger::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(icmp.echoes().size(), 1);
}

// A name server that never answers: the shutdown and the end of the program go on at once,
// and the lookup, when it ends at last, is followed by nothing.
void TestKeepAlive::endDoesNotWaitForAHangingLookup()
{
    ScriptedIcmp* icmp = nullptr;
    QSemaphore gate;
    // Frees the lookup should the end wait for it, so that the test fails instead of hanging.
    QSemaphore ended;
    std::atomic<bool> freedByWatchdog{false};
    // Gives the end 10 seconds. If it does not come, the watchdog releases the lookup and sets the
    // flag checked below.
    std::thread watchdog([&] {
        if (!ended.tryAcquire(1, 10000)) {
            freedByWatchdog = true;
            gate.release();
        }
    });
    {
        auto f = std::make_unique<LogicFixture>();
        // Points into the fixture, which stays alive through the program reset and the end of the
        // lookup inside this block.
        icmp = &f->services.icmp;
        icmp->lookupGate = &gate;
        icmp->anyAddress = QStringLiteral("10.1.2.3");
        onlineBefore(*f, Minute);
        f->tick(1);
        QTRY_COMPARE(icmp->lookups().size(), 1);
        // Form_Unload must leave the keep-alive idle even though its lookup still hangs.
        f->program->Form_Unload();
        QVERIFY(!f->ctx().keepAlive.busy());
        f->program.reset(); // the end of the program: nothing waits for the lookup
        ended.release();
        QVERIFY(!freedByWatchdog);
        // The lookup ends now; the fixture's services stay until it has left them.
        gate.release();
        QTRY_COMPARE(icmp->lookupsEnded(), 1);
        QVERIFY(icmp->echoes().isEmpty());
        // After the end, no echo is sent and no cleanup is made.
        QCOMPARE(icmp->cleanups(), 0);
        // onlineBefore's tick(1) and the tick(1) above make the two seconds that were stored at
        // the end.
        QCOMPARE(f->stored("Mobil", "TotalLen"), QStringLiteral("2")); // the session is booked
    }
    // Joined after the fixture is gone; the watchdog has already returned, because ended was
    // released.
    watchdog.join();
}

QTEST_MAIN(TestKeepAlive)
#include "tst_keepalive.moc"
