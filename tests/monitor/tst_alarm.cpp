/*
 * Tests the alarm question that comes once a session lasts longer than the WakeUpTime stored in
 * the connection's record. startSession writes that record into Tarifwacht.dll, goes online and
 * ticks once. The tests then tick the fixture's clock and read the message boxes the fake dialogs
 * collected. They check the question's text and box settings; that it comes once per session,
 * again after AskAlarmMinutes sets a new threshold and again in a new session, and never with a
 * threshold of 0; and that what is booked follows the state after the user's answer.
 */
#include "LogicFixture.h"

#include "accounting/Durations.h"
#include "monitor/RecordCommands.h"

#include <QRegularExpression>

#include <QTest>

class TestAlarm : public QObject {
    Q_OBJECT
private slots:
    void questionText_data();
    void questionText();
    void oncePerSessionAndAgainAfterNewThreshold();
    void answerIsDrawnFromTheStateAfterIt_data();
    void answerIsDrawnFromTheStateAfterIt();
};

namespace {

// A connection whose record holds the threshold; returns after the session's first tick.
void startSession(LogicFixture& f, const QByteArray& wakeUpTime)
{
    // A record with one connection, X, and its WakeUpTime, lines ending in CR LF.
    f.writeFile("Tarifwacht.dll",
                "[Connections\\X]\r\nFirstStart=01.01.2026 00:00:00\r\nWakeUpTime=" + wakeUpTime +
                    "\r\n");
    f.start();
    f.goOnline("X");
    f.tick();
}

} // namespace

void TestAlarm::questionText_data()
{
    QTest::addColumn<QByteArray>("threshold");
    QTest::addColumn<int>("secondsToQuestion");
    QTest::addColumn<QString>("minutes");
    // The question comes one second after the threshold. Minutes are the threshold over 60, cut to
    // a whole number, singular only for 1: 90 → "1 Minute", 30 → "0 Minuten". A negative threshold
    // asks on the first tick.
    QTest::newRow("60") << QByteArray("60") << 61 << "1 Minute";
    QTest::newRow("120") << QByteArray("120") << 121 << "2 Minuten";
    QTest::newRow("90") << QByteArray("90") << 91 << "1 Minute";
    QTest::newRow("30") << QByteArray("30") << 31 << "0 Minuten";
    QTest::newRow("negative: at once") << QByteArray("-120") << 0 << "-2 Minuten";
}

void TestAlarm::questionText()
{
    QFETCH(QByteArray, threshold);
    QFETCH(int, secondsToQuestion);
    QFETCH(QString, minutes);
    LogicFixture f;
    // Fixes the clock before the session starts.
    f.clock.set(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));
    startSession(f, threshold);
    if (secondsToQuestion > 0) {
        // One tick short of the question nothing is shown, and the next tick brings it.
        f.tick(secondsToQuestion - 1);
        QVERIFY(f.dialogs.boxes.isEmpty());
        f.tick(1);
    }
    QCOMPARE(f.dialogs.boxes.size(), 1);
    const auto& box = f.dialogs.boxes[0];
    // The expected time is the clock's at the moment of the question.
    const QString time = f.clock.now().toString("HH 'Uhr' mm");
    QCOMPARE(box.text, QStringLiteral("Hinweis vom Wecker:\r\rSie sind seit über ") + minutes +
                           QStringLiteral(" online ...\r\rDie aktuelle Zeit: ") + time +
                           QStringLiteral("\r\rSoll die Verbindung jetzt beendet werden?"));
    QCOMPARE(box.buttons, MessageButtons::YesNo);
    QCOMPARE(box.defaultButton, MessageAnswer::No);
    QCOMPARE(box.icon, MessageIcon::Information);
    QVERIFY(box.systemModal);
}

void TestAlarm::oncePerSessionAndAgainAfterNewThreshold()
{
    LogicFixture f;
    startSession(f, "60");
    f.tick(61);
    f.tick(600);
    QCOMPARE(f.dialogs.boxes.size(), 1); // answered No (the default), no second question
    QCOMPARE(f.connection.hangUps, 0);

    // AskAlarmMinutes takes the queued answer, five minutes, as the new threshold; the session is
    // already past 300 seconds, so the next tick asks again.
    f.dialogs.inputAnswers.enqueue("5");
    AskAlarmMinutes(f.ctx());
    f.tick(1);
    QCOMPARE(f.dialogs.boxes.size(), 2); // the session is already longer than 5 minutes

    f.goOffline();
    f.tick();
    // A new session starts from zero, so its question comes only once it passes five minutes.
    f.goOnline("X");
    f.tick();
    f.tick(301);
    QCOMPARE(f.dialogs.boxes.size(), 3); // a new session may ask again

    // A threshold of 0 turns the question off: none comes even after 100000 seconds.
    LogicFixture off;
    startSession(off, "0");
    off.tick(100000);
    QVERIFY(off.dialogs.boxes.isEmpty());
}

void TestAlarm::answerIsDrawnFromTheStateAfterIt_data()
{
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<int>("secondsOpen");
    QTest::addColumn<bool>("ticksWhileOpen");
    QTest::addColumn<bool>("dropsWhileOpen");
    QTest::addColumn<QString>("booked"); // the end line's duration, or empty: still online
    QTest::addColumn<QString>("shown");  // figure 2 right after the answer

    // The booked duration is 61 seconds plus the seconds the box stays open: 58 gives 119 s,
    // 0:01:59. After No the session goes on and is shown but not booked. A drop while the box is
    // open books the moment of the drop: 61 + 10 = 71 s, 0:01:11.
    QTest::newRow("yes at once") << MessageAnswer::Yes << 0 << false << false << "0:01:01"
                                 << "1min, 1sec";
    QTest::newRow("yes after a while") << MessageAnswer::Yes << 58 << false << false << "0:01:59"
                                       << "1min, 59sec";
    QTest::newRow("yes after a while of ticks")
        << MessageAnswer::Yes << 58 << true << false << "0:01:59"
        << "1min, 59sec";
    QTest::newRow("no, still online") << MessageAnswer::No << 30 << true << false << ""
                                      << "1min, 31sec";
    QTest::newRow("no, dropped meanwhile") << MessageAnswer::No << 10 << true << true << "0:01:11"
                                           << "1min, 11sec";
    QTest::newRow("yes, dropped meanwhile") << MessageAnswer::Yes << 10 << true << true << "0:01:11"
                                            << "1min, 11sec";
}

void TestAlarm::answerIsDrawnFromTheStateAfterIt()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(int, secondsOpen);
    QFETCH(bool, ticksWhileOpen);
    QFETCH(bool, dropsWhileOpen);
    QFETCH(QString, booked);
    QFETCH(QString, shown);

    LogicFixture f;
    startSession(f, "60");
    // The fake dialogs give this answer to the coming question.
    f.dialogs.answers.enqueue(answer);
    // Runs while the question is open, before the answer is returned.
    f.dialogs.whileOpen = [&] {
        // The user reads the question; the timer goes on meanwhile, or does not come round.
        for (int i = 0; i < secondsOpen; ++i) {
            if (ticksWhileOpen)
                f.tick(1);
            else
                f.clock.advance(1);
        }
        // The line drops, and a tick with no time passing sees it.
        if (dropsWhileOpen) {
            f.goOffline();
            f.tick(0);
        }
    };
    // The question comes at 61 seconds, and the whole answer path runs inside this call.
    f.tick(61);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    // Only Yes hangs up, even when the line has already dropped.
    QCOMPARE(f.connection.hangUps, answer == MessageAnswer::Yes ? 1 : 0);

    // The log's end lines, which carry the session and total durations.
    const QStringList ends = f.logLines().filter(QStringLiteral(" Ende - Dauer: "));
    QCOMPARE(f.view.reports[2], shown);
    if (booked.isEmpty()) {
        QVERIFY(ends.isEmpty());
        return;
    }
    // Booked once, and the window shows the booked figures.
    QCOMPARE(ends.size(), 1);
    const QRegularExpression line(QStringLiteral("Dauer: (\\S+) - Gesamt: (\\S+)$"));
    const QRegularExpressionMatch match = line.match(ends.first());
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), booked);
    // Turns H:MM:SS into seconds: 0:01:59 → 0 + 60 + 59 = 119.
    const auto seconds = [](const QString& clock) {
        const QStringList parts = clock.split(u':');
        return float(parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt());
    };
    // The session and total on screen equal the booked line's figures in short form.
    QCOMPARE(f.view.reports[2], FormatDuration(seconds(match.captured(1)), DurationForm::Short));
    QCOMPARE(f.view.reports[4], FormatDuration(seconds(match.captured(2)), DurationForm::Short));
    QCOMPARE(f.view.reports[0], QStringLiteral("Offline"));
    // Further ticks while offline book nothing more.
    f.tick(5);
    QCOMPARE(f.logLines().filter(QStringLiteral(" Ende - Dauer: ")).size(), 1);
}

QTEST_MAIN(TestAlarm)
#include "tst_alarm.moc"
