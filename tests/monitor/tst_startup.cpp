/*
 * Checks the program's start and shutdown through a LogicFixture whose scripted parts (instance
 * lock, session bus, tray, view, dialogs, connection probe, random source, clock) are set up
 * before Form_Load and inspected afterwards. Each test either starts through start() or calls
 * Form_Load directly when it needs the StartResult. It then drives ticks, tray mouse messages or
 * Form_Unload and compares what the fakes recorded. The fixture's directory is checked through
 * path(), writeFile() and stored(), so whether the data file exists tells whether anything was
 * booked.
 */
#include "LogicFixture.h"

#include <QDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void autostartSwitch_data();
    void autostartSwitch();
    void secondCopyRefused();
    void secondStartBringsTheWindow_data();
    void secondStartBringsTheWindow();
    void autostartWithoutTrayStaysReachable();
    void missingConnectionSourceRefused();
    void startUpOrderAndProfiles();
    void shutdownBooksRunningSession();
    void shutdownOfflineWritesNothing();
    void leftoversRemovedOnlyByTheRunningCopy_data();
    void leftoversRemovedOnlyByTheRunningCopy();
};

// The window starts hidden only when the single argument, trimmed and compared without regard to
// case, is /AUTOSTART; a further argument or another switch keeps it shown.
void TestStartup::autostartSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("none") << QStringList() << false;
    QTest::newRow("upper case") << QStringList{"/AUTOSTART"} << true;
    QTest::newRow("lower case") << QStringList{"/autostart"} << true;
    QTest::newRow("between blanks") << QStringList{"  /AutoStart "} << true;
    QTest::newRow("with a further argument") << QStringList{"/AUTOSTART", "x"} << false;
    QTest::newRow("another switch") << QStringList{"/START"} << false;
}

void TestStartup::autostartSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, hidden);
    LogicFixture f;
    f.start(arguments);
    QCOMPARE(f.view.shown, !hidden);
    // The tray icon is shown in every row, so a hidden start can still be reached.
    QVERIFY(f.tray.shown);
    if (hidden) {
        emit f.tray.mouseMessage(TrayMouse::LeftDown); // the tray brings a hidden window back
        QVERIFY(f.view.shown);
    }
}

void TestStartup::secondCopyRefused()
{
    LogicFixture f;
    // A failing single-instance check stands for another copy that already holds it.
    f.instance.available = false;
    QCOMPARE(f.program->Form_Load({}), Program::StartResult::AlreadyRunning);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].text, QStringLiteral("Tarifwacht wird bereits ausgeführt."));
    QCOMPARE(f.dialogs.boxes[0].icon, MessageIcon::Exclamation);
    // The start is refused before any setup: the tray gets no calls, the tick timer stays off and
    // no data file is created.
    QVERIFY(f.tray.calls.isEmpty());
    QVERIFY(!f.program->tickTimer().isEnabled());
    QVERIFY(!QFile::exists(f.path("Tarifwacht.dll")));
}

void TestStartup::secondStartBringsTheWindow_data()
{
    QTest::addColumn<QString>("window"); // how the running copy's window is
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("in the tray") << "hidden" << false;
    QTest::newRow("minimized") << "minimized" << false;
    QTest::newRow("open") << "shown" << false;
    QTest::newRow("tariff dialog open") << "shown" << true;
}

// The second start asks the running copy on the session bus; the running copy shows its
// window however it was put away.
void TestStartup::secondStartBringsTheWindow()
{
    QFETCH(QString, window);
    QFETCH(bool, dialogOpen);
    // This is the second copy's half. It finds the lock taken and a copy on the bus, sends exactly
    // one activation, does not publish itself and still shows one message box.
    LogicFixture second;
    second.instance.available = false;
    second.session.running = true;
    QCOMPARE(second.program->Form_Load({}), Program::StartResult::AlreadyRunning);
    QCOMPARE(second.session.activationsSent, 1);
    QVERIFY(!second.session.published);
    QCOMPARE(second.dialogs.boxes.size(), 1);

    // This is the running copy's half. /AUTOSTART starts it hidden, so the "hidden" row needs no
    // further step.
    LogicFixture running;
    running.start({QStringLiteral("/AUTOSTART")});
    QVERIFY(running.session.published);
    if (window == u"minimized")
        running.view.minimizeWindow();
    else if (window == u"shown")
        running.view.showWindow();
    running.state().TariffDialogOpen = dialogOpen;
    running.session.activate();
    QVERIFY(running.view.shown);
    QVERIFY(!running.view.minimized);
    // With the tariff dialog open, the window is still brought up and one beep is expected;
    // without the dialog there is no beep.
    QCOMPARE(running.dialogs.beeps, dialogOpen ? 1 : 0);
}

void TestStartup::autostartWithoutTrayStaysReachable()
{
    LogicFixture f;
    // With no tray area at an autostart, the window is minimized instead of hidden. A tray that
    // appears later does not show it, and losing the tray again leaves it minimized.
    f.tray.trayThere = false;
    f.start({QStringLiteral("/AUTOSTART")});
    QVERIFY(f.view.minimized);
    f.tray.setTrayThere(true); // the panel comes up after the program
    QVERIFY(!f.view.shown);
    f.tray.setTrayThere(false); // and goes away again
    QVERIFY(f.view.minimized);
}

void TestStartup::missingConnectionSourceRefused()
{
    LogicFixture f;
    // A probe that reports itself unavailable stops the start with a critical box. The box's text
    // begins with the system-too-old line and ends with the probe's source name, and the tray is
    // never touched.
    f.connection.mode = ProbeMode::ProbeUnavailable;
    QCOMPARE(f.program->Form_Load({}), Program::StartResult::NoConnectionSource);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QVERIFY(f.dialogs.boxes[0].text.startsWith(
        QStringLiteral("Ihr System ist nicht aktuell genug:\r\r")));
    QVERIFY(f.dialogs.boxes[0].text.endsWith(QStringLiteral("Testquelle")));
    QCOMPARE(f.dialogs.boxes[0].icon, MessageIcon::Critical);
    QVERIFY(f.tray.calls.isEmpty());
}

void TestStartup::startUpOrderAndProfiles()
{
    LogicFixture f;
    // The stored record is named KNOWN and the profile is named known. The list shows the stored
    // spelling only once and puts it first. Only P and Q are logged as newly initialised, so
    // records and profiles are matched without regard to case.
    f.connection.profiles = {"P", "Q", "known"};
    f.writeFile("Tarifwacht.dll", "[Connections\\KNOWN]\r\nFirstStart=01.01.2026 00:00:00\r\n");
    // The random value 0.25 gives BannerOffset 1800, which is a quarter of BannerHalfWidth 7200.
    f.random.value = 0.25;
    f.start();
    QCOMPARE(f.ledger().dataFilePath(), f.path("Tarifwacht.dll"));
    QCOMPARE(f.state().SoundIniPath, f.path("Sound.ini"));
    QCOMPARE(f.state().BannerHalfWidth, 7200);
    QCOMPARE(f.state().BannerOffset, 1800);
    QCOMPARE(f.random.seeds, 2);
    QCOMPARE(f.tray.tip, QStringLiteral("Tarifwacht"));
    QCOMPARE(f.view.connections, (QStringList{"KNOWN", "P", "Q"}));
    QCOMPARE(f.view.selected, 0);
    const QStringList log = f.logLines();
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].endsWith(QStringLiteral("Zähler initialisiert für 'P'")));
    QVERIFY(log[1].endsWith(QStringLiteral("Zähler initialisiert für 'Q'")));
}

void TestStartup::shutdownBooksRunningSession()
{
    LogicFixture f;
    f.start();
    f.goOnline("X");
    f.tick();
    // The session runs one tick plus 42 clock seconds, so it is booked as LastLen 42 with the
    // single log line "0:00:42", even though Form_Unload runs twice.
    f.clock.advance(42);
    f.program->Form_Unload();
    f.program->Form_Unload(); // a second request books nothing twice
    QVERIFY(!f.program->tickTimer().isEnabled());
    QVERIFY(!f.tray.shown);
    // The window is hidden first so that the next tray click can be observed: if the click still
    // reached the window, shown would turn true.
    f.view.hideWindow();
    emit f.tray.mouseMessage(TrayMouse::LeftDown); // unhooked: no longer reaches the window
    QVERIFY(!f.view.shown);
    QCOMPARE(f.stored("X", "LastLen"), QStringLiteral("42"));
    QCOMPARE(f.logLines().filter(QStringLiteral("Ende - Dauer: 0:00:42")).size(), 1);
}

void TestStartup::shutdownOfflineWritesNothing()
{
    LogicFixture f;
    // No connection ever goes online, so unloading writes no log line and no data file.
    f.start();
    f.tick();
    f.program->Form_Unload();
    QVERIFY(f.logLines().isEmpty());
    QVERIFY(!QFile::exists(f.path("Tarifwacht.dll")));
}

void TestStartup::leftoversRemovedOnlyByTheRunningCopy_data()
{
    QTest::addColumn<bool>("otherCopyRunning");
    QTest::newRow("alone") << false;
    // The running copy may be writing that very temporary file.
    QTest::newRow("second copy") << true;
}

void TestStartup::leftoversRemovedOnlyByTheRunningCopy()
{
    QFETCH(bool, otherCopyRunning);
    LogicFixture f;
    // Names with a random suffix after the data file or after the hidden registry file count as
    // leftovers. The backup, the sound settings and the data file itself stay.
    const QStringList leftovers = {"Tarifwacht.dll.x7Yz0Q", ".registry.json.Ab12Cd"};
    const QStringList kept = {"Sound.ini", "Tarifwacht.dll", "Tarifwacht.dll.bak"};
    for (const QString& name : leftovers + kept)
        f.writeFile(name, "[Connections\\A]\r\n");
    // Only the copy that passes the single-instance check deletes leftovers; a refused copy leaves
    // all five files in place.
    f.instance.available = !otherCopyRunning;

    const Program::StartResult result = f.program->Form_Load({});

    QCOMPARE(result, otherCopyRunning ? Program::StartResult::AlreadyRunning
                                      : Program::StartResult::Running);
    QStringList expected = otherCopyRunning ? leftovers + kept : kept;
    expected.sort();
    // QDir::Hidden is needed so that the leftover dot-file shows up in the listing.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
