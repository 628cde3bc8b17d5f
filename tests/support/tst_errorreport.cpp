/*
 * Runs the monitor through LogicFixture and makes a tick fail by throwing from a scripted tray or
 * connection hook. Each test then checks the resulting error report: the operation code in its
 * line, the box text and buttons, and the mail link. It also checks that the failed tick neither
 * books nor logs the session. The fixture's report ends the program by throwing ProgramEnded,
 * which the tests catch or expect. Box answers are queued on the scripted dialogs, and whileOpen
 * runs code while the box is shown.
 */
#include "LogicFixture.h"

#include "support/TickFailure.h"

#include <QTest>

#include <utility>

class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void reportNamesTheFailingStep_data();
    void reportNamesTheFailingStep();
    void failureAfterAPriceNamesThePricesLastStep();
    void programsDoNotShareTheirStep();
    void boxTextAndMailTarget();
    void cancelSendsNoMail();
    void ticksWhileTheReportIsOpenAddNoSecondReport();
    void nothingTicksWhileTheReportIsOpen();
};

void TestErrorReport::reportNamesTheFailingStep_data()
{
    QTest::addColumn<bool>("failInTray");
    QTest::addColumn<int>("code");
    // The code expected is the one recorded for the step under way when the hook throws: querying
    // the connection, or updating the tray tooltip while online.
    QTest::newRow("probe") << false << 2000;
    QTest::newRow("tray tooltip while online") << true << 2380;
}

void TestErrorReport::reportNamesTheFailingStep()
{
    QFETCH(bool, failInTray);
    QFETCH(int, code);
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick();
    const QByteArray dataBefore = f.readFile("Tarifwacht.dll");
    const auto fail = [] { throw TickFailure(11, QStringLiteral("Division durch Null")); };
    if (failInTray)
        f.tray.onModify = fail;
    else
        f.connection.onQuery = fail;

    // The report ends the program by throwing ProgramEnded, so reaching QFAIL means no report was
    // made.
    try {
        f.tick();
        QFAIL("the program should have ended");
    } catch (const ProgramEnded& ended) {
        QCOMPARE(ended.exitCode, ErrorReport::ExitCode);
    }
    QVERIFY(f.errorReport->errorLine().contains(
        QStringLiteral("-Debug: Es kam bei Operation %1 zu Fehler 11: Division durch Null")
            .arg(code)));
    // The running session is neither booked nor logged.
    QCOMPARE(f.readFile("Tarifwacht.dll"), dataBefore);
    QCOMPARE(f.logLines().filter(QStringLiteral("Ende")).size(), 0);
}

// A step keeps the price's last code until it records its own: the tray's change after the
// session was booked and priced on going offline is reported with the price's code.
void TestErrorReport::failureAfterAPriceNamesThePricesLastStep()
{
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick(61);
    f.goOffline();
    f.tray.onModify = [] { throw TickFailure(11, QStringLiteral("Division durch Null")); };
    // The throw comes from the tray change that follows booking and pricing on going offline.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.tick());
    QVERIFY(f.errorReport->errorLine().contains(
        QStringLiteral("-Debug: Es kam bei Operation 5020 zu Fehler 11: Division durch Null")));
}

// The step under way belongs to one program: another in the same process does not see it.
void TestErrorReport::programsDoNotShareTheirStep()
{
    LogicFixture f;
    // A second report with an exit callback that does nothing; it lives in the same process but
    // never sees the fixture's step.
    ErrorReport other(f.dialogs, f.shell, f.system.osVersion(), MakerAddresses{}, [](int) {});
    f.start();
    f.goOnline("X");
    f.tick();
    // The fixture's report has a step recorded by now, so an operation 0 in the other report shows
    // that the step is not shared.
    QVERIFY(f.errorReport->operation().value() != 0);

    other.show(11, QStringLiteral("Division durch Null"));
    QVERIFY2(other.errorLine().contains(QStringLiteral("Operation 0 zu Fehler 11")),
             qPrintable(other.errorLine()));
}

void TestErrorReport::boxTextAndMailTarget()
{
    LogicFixture f;
    f.start();
    // A negative code and the characters &, ? and # must appear unchanged, both in the error line
    // and in the mail subject.
    f.connection.onQuery = [] { throw TickFailure(-3, QStringLiteral("A & B? #1")); };
    // Ok is queued so the report goes on to open the mail link.
    f.dialogs.answers.enqueue(MessageAnswer::Ok);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.tick());

    const QString line = QStringLiteral(
        "Tarifwacht (V3.10.2)-Debug: Es kam bei Operation 2000 zu Fehler -3: A & B? #1");
    QCOMPARE(f.errorReport->errorLine(), line);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    const auto& box = f.dialogs.boxes.first();
    // Breaks in the box text are lone carriage returns.
    QCOMPARE(box.text,
             line +
                 QStringLiteral("\r\rBitte drücken Sie OK, um diese Angaben zwecks Fehlerkorrektur "
                                "\rüber Ihr Email-Programm auch an Kelvarn zu übermitteln. "
                                "\r(Es sind keine weiteren Angaben von Ihnen nötig, die "
                                "\rMail einfach absenden - Besten Dank)\r\rDas Programm wird "
                                "jetzt beendet."));
    QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
    QCOMPARE(box.icon, MessageIcon::Critical);
    QCOMPARE(box.buttons, MessageButtons::OkCancel);
    QCOMPARE(box.defaultButton, MessageAnswer::Ok);
    QCOMPARE(f.shell.opened, QStringList{QStringLiteral("mailto:debug@kelvarn.example?subject=") +
                                         line + QStringLiteral(", Win=6.1.55")});
    QCOMPARE(f.shell.showModes, QList<int>{1}); // a normal window
}

void TestErrorReport::cancelSendsNoMail()
{
    LogicFixture f;
    f.start();
    // A plain std::exception, not a TickFailure, is reported with code 5 and its what() text after
    // a fixed German prefix.
    f.connection.onQuery = [] { throw std::runtime_error("kaputt"); };
    // Answering Cancel still ends the program but opens no mail link.
    f.dialogs.answers.enqueue(MessageAnswer::Cancel);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.tick());
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(f.errorReport->errorLine().endsWith(
        QStringLiteral("zu Fehler 5: Unerwarteter Fehler: kaputt")));
}

void TestErrorReport::ticksWhileTheReportIsOpenAddNoSecondReport()
{
    LogicFixture f;
    f.start();
    f.connection.onQuery = [] { throw TickFailure(6, QStringLiteral("Überlauf")); };
    // Ticking again from inside the open box must not raise a second box, although the query hook
    // would throw again.
    f.dialogs.whileOpen = [&f] { f.tick(); };
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.tick());
    QCOMPARE(f.dialogs.boxes.size(), 1);
}

// The program ends with the report: a tick that comes while it is open, even one that would
// succeed, neither books nor logs the session, and the timer stops.
void TestErrorReport::nothingTicksWhileTheReportIsOpen()
{
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick();
    const QByteArray dataBefore = f.readFile("Tarifwacht.dll");
    const QStringList logBefore = f.logLines();
    bool failed = false;
    // Only the first query throws: std::exchange returns the old flag and sets it, so any later
    // tick would succeed.
    f.connection.onQuery = [&failed] {
        if (!std::exchange(failed, true))
            throw TickFailure(6, QStringLiteral("Überlauf"));
    };
    // The timer is started so that the test can see the report stop it.
    f.program->tickTimer().setEnabled(true);
    // Inside the open box, going offline and ticking would otherwise book and log the session.
    f.dialogs.whileOpen = [&f] {
        f.goOffline();
        f.tick(5);
        QVERIFY(!f.program->tickTimer().isEnabled());
        f.tick(5);
    };
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.tick());
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.readFile("Tarifwacht.dll"), dataBefore);
    QCOMPARE(f.logLines(), logBefore);
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
