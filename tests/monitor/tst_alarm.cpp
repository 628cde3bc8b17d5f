#include "LogicFixture.h"

#include "accounting/AlarmSetting.h"

#include <QTest>

class TestAlarm : public QObject {
    Q_OBJECT
private slots:
    void questionText_data();
    void questionText();
    void oncePerSessionAndAgainAfterNewThreshold();
    void yesHangsUpAndTheSessionIsBooked();
};

namespace {

// A connection whose record holds the threshold; returns after the session's first tick.
void startSession(LogicFixture& f, const QByteArray& wakeUpTime)
{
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
    f.clock.set(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 9)));
    startSession(f, threshold);
    if (secondsToQuestion > 0) {
        f.tick(secondsToQuestion - 1);
        QVERIFY(f.dialogs.boxes.isEmpty());
        f.tick(1);
    }
    QCOMPARE(f.dialogs.boxes.size(), 1);
    const auto& box = f.dialogs.boxes[0];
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

    f.dialogs.inputAnswers.enqueue("5");
    AskAlarmMinutes(f.ctx());
    f.tick(1);
    QCOMPARE(f.dialogs.boxes.size(), 2); // the session is already longer than 5 minutes

    f.goOffline();
    f.tick();
    f.goOnline("X");
    f.tick();
    f.tick(301);
    QCOMPARE(f.dialogs.boxes.size(), 3); // a new session may ask again

    LogicFixture off;
    startSession(off, "0");
    off.tick(100000);
    QVERIFY(off.dialogs.boxes.isEmpty());
}

void TestAlarm::yesHangsUpAndTheSessionIsBooked()
{
    LogicFixture f;
    startSession(f, "60");
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    f.tick(61);
    QCOMPARE(f.connection.hangUps, 1);
    f.tick();
    QVERIFY(f.logLines().last().contains(QStringLiteral("'X' Ende - Dauer: 0:01:02")));
}

QTEST_MAIN(TestAlarm)
#include "tst_alarm.moc"
