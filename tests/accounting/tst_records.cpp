// Connection records, periods and the log, through the program's own operations.
#include "LogicFixture.h"

#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/ProfileFile.h"
#include "monitor/ConnectionList.h"
#include "monitor/Figures.h"
#include "monitor/RecordCommands.h"
#include "monitor/Records.h"
#include "monitor/Sessions.h"

#include <QRegularExpression>
#include <QTest>

#include <utility>

namespace {

// Collects the text before the first '=' of each line that has one, so header and comment lines
// drop out and a trailing CR stays on the value side: "TotalLen=5\r" gives "TotalLen".
QStringList keysOf(const QByteArray& file)
{
    QStringList keys;
    for (const QByteArray& line : file.split('\n'))
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    return keys;
}

} // namespace

// Each slot builds its own LogicFixture, so no file, clock or dialog queue is shared between
// tests.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void freshRecordKeysInOrder();
    void secondPeriodMovesTotals();
    void askNewPeriodNoChangesNothing();
    void commandAnsweredAfterAConnectionCameUp_data();
    void commandAnsweredAfterAConnectionCameUp();
    void deleteRemovesEveryEntryOfTheRecord();
    void loadSettingsReaders_data();
    void loadSettingsReaders();
    void missingSectionGivesDefaults();
    void figuresOfFreshRecord();
    void deleteRecord();
    void closeSessionOfZeroSeconds();
    void wholeSessionBooksTariff();
    void sumsPastSinglePrecision();
    void blankNameBooksItsOwnRecord_data();
    void blankNameBooksItsOwnRecord();
    void hostileNameStaysInItsSection();
    void logFailuresAreSilent();
    void showLogFailureMessage();
    void damagedValuesNeverStoredAsInfinity();
    void alarmMinutes_data();
    void alarmMinutes();
};

// A record made for a connection that has none gets all eight keys in a fixed order, with its
// header as the file's very first line.
void TestRecords::freshRecordKeysInOrder()
{
    LogicFixture f;
    f.start();
    StartPeriod(f.ctx(), "MeinProvider");
    const QByteArray file = f.readFile("Tarifwacht.dll");
    QVERIFY(file.startsWith("[Connections\\MeinProvider]\r\n"));
    QCOMPARE(keysOf(file),
             (QStringList{"PrevFirstStart", "PrevTotalLen", "PrevTotalCosts", "FirstStart",
                          "TotalLen", "LastStart", "LastLen", "TotalCosts"}));
    // An empty stored value reads back as "", unlike an absent key, which the fixture reports as
    // "<missing>".
    QCOMPARE(f.stored("MeinProvider", "PrevFirstStart"), QString());
    QCOMPARE(f.stored("MeinProvider", "FirstStart"), QStringLiteral("05.03.2026 14:07:09"));
    QCOMPARE(f.stored("MeinProvider", "LastStart"), QStringLiteral("(nie)"));
    // The figure in slot 3 is the period's first start, the same clock time just written as
    // FirstStart.
    QCOMPARE(f.view.reports[3], QStringLiteral("05.03.2026 14:07:09"));
    QCOMPARE(f.logLines(),
             QStringList{"05.03.2026 14:07:09 Zähler initialisiert für 'MeinProvider'"});
}

// The old PrevTotalLen=9 is overwritten: only the period that is ending moves into the Prev keys.
void TestRecords::secondPeriodMovesTotals()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nFirstStart=01.01.2026 10:00:00\r\n"
                                  "TotalLen=3600\r\nTotalCosts=1,5\r\nPrevTotalLen=9\r\n");
    f.start();
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    AskNewPeriod(f.ctx());
    QCOMPARE(
        f.dialogs.boxes.last().text,
        QStringLiteral("Möchten Sie für 'A' wirklich eine neue Überwachungsperiode beginnen?"));
    // No is the default button, so a plain Enter keeps the period.
    QCOMPARE(f.dialogs.boxes.last().defaultButton, MessageAnswer::No);
    QCOMPARE(f.stored("A", "PrevFirstStart"), QStringLiteral("01.01.2026 10:00:00"));
    QCOMPARE(f.stored("A", "PrevTotalLen"), QStringLiteral("3600"));
    QCOMPARE(f.stored("A", "PrevTotalCosts"), QStringLiteral("1,5"));
    QCOMPARE(f.stored("A", "TotalLen"), QStringLiteral("0"));
    // The figures show the new period.
    QCOMPARE(f.view.reports[1], QStringLiteral("(nie)"));
    QCOMPARE(f.view.reports[4], QStringLiteral("0sec"));
    QCOMPARE(f.view.reports[6], QStringLiteral("0,00"));
    QVERIFY(!f.state().StateShown);
}

// Answering No must leave the file byte for byte as before and write no log line.
void TestRecords::askNewPeriodNoChangesNothing()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nTotalLen=5\r\n");
    f.start();
    const QByteArray before = f.readFile("Tarifwacht.dll");
    f.dialogs.answers.enqueue(MessageAnswer::No);
    AskNewPeriod(f.ctx());
    QCOMPARE(f.readFile("Tarifwacht.dll"), before);
    QVERIFY(f.logLines().isEmpty());
}

void TestRecords::commandAnsweredAfterAConnectionCameUp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("wentDownAgain"); // before the answer came
    // Each command runs twice: once answered while X is still online, once after X went offline
    // again.
    for (const char* command : {"Neue Periode", "Protokoll löschen"}) {
        QTest::addRow("%s, answered online", command) << QString::fromUtf8(command) << false;
        QTest::addRow("%s, answered offline again", command) << QString::fromUtf8(command) << true;
    }
}

// The monitor ticks while the question is open. An answer that comes while a connection is
// online changes nothing and says why; one that comes offline again acts on the connection
// named in the question, not on the one selected meanwhile.
void TestRecords::commandAnsweredAfterAConnectionCameUp()
{
    QFETCH(QString, command);
    QFETCH(bool, wentDownAgain);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nFirstStart=01.01.2026 00:00:00\r\n"
                                  "TotalLen=50\r\nTotalCosts=2\r\n"
                                  "[Connections\\X]\r\nFirstStart=01.01.2026 00:00:00\r\n"
                                  "TotalLen=1000\r\nTotalCosts=5\r\nCostsPerMinute=60\r\n");
    f.start();
    f.tick();
    // The first listed connection, A, is selected after the first tick.
    QCOMPARE(f.view.connections.value(f.view.selected), QStringLiteral("A"));

    // whileOpen runs each time a box opens; std::exchange lets only the first box start X's
    // session, so the refusal box that follows does not start another one.
    bool first = true;
    f.dialogs.whileOpen = [&] {
        if (!std::exchange(first, false))
            return;
        f.goOnline("X");
        f.tick();
        // X is online for one start tick, eight more seconds and the closing tick, 9 seconds in
        // all, at 60 per minute with the default 1-second unit.
        f.tick(8);
        if (wentDownAgain) {
            f.goOffline();
            f.tick();
        }
    };
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    if (command == QLatin1String("Neue Periode"))
        AskNewPeriod(f.ctx());
    else
        DeleteConnectionRecord(f.ctx());
    // The question names A, the selection at the time it was asked.
    QVERIFY(f.dialogs.boxes.first().text.contains(u"'A'"));

    if (!wentDownAgain) {
        QCOMPARE(f.dialogs.boxes.size(), 2);
        QCOMPARE(f.dialogs.boxes.last().text,
                 QStringLiteral("Bitte beenden Sie erst die Internetverbindung, bevor Sie diese "
                                "Funktion verwenden."));
        // X's session goes on with X's entry, tariff and period.
        QCOMPARE(f.view.connections, (QStringList{"A", "X"}));
        // Going online selected X, so X is selected and its tariff is loaded, while A's totals
        // stay as they were.
        QCOMPARE(f.view.selected, 1);
        QCOMPARE(f.state().tariff.CostsPerMinute, 60.0);
        QCOMPARE(f.stored("A", "TotalLen"), QStringLiteral("50"));
        f.goOffline();
        f.tick();
    } else {
        // Offline again, no refusal box opens and the command acts on A, although X is selected by
        // then.
        QCOMPARE(f.dialogs.boxes.size(), 1);
        if (command == QLatin1String("Neue Periode")) {
            QCOMPARE(f.stored("A", "TotalLen"), QStringLiteral("0"));
            QCOMPARE(f.stored("A", "PrevTotalLen"), QStringLiteral("50"));
        } else {
            QCOMPARE(f.stored("A", "TotalLen"), QStringLiteral("<missing>"));
            QCOMPARE(f.view.connections, QStringList{"X"});
        }
    }
    // In every row X gets its 9 seconds: 1000 + 9 = 1009 seconds and 5 + 9 = 14 in costs, and it
    // never gets Prev keys, so the command did not touch X's record.
    QCOMPARE(f.stored("X", "TotalLen"), QStringLiteral("1009"));
    QCOMPARE(f.stored("X", "TotalCosts"), QStringLiteral("14"));
    QCOMPARE(f.stored("X", "PrevTotalLen"), QStringLiteral("<missing>"));
}

void TestRecords::deleteRemovesEveryEntryOfTheRecord()
{
    LogicFixture f;
    // "[connections\a ]" differs from A only in case and a trailing blank; it is listed on its own
    // but is deleted together with A's section.
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\n[Connections\\B]\r\n[connections\\a ]\r\n");
    f.start();
    QCOMPARE(f.view.connections, (QStringList{"A", "B", "a "}));
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    DeleteConnectionRecord(f.ctx());
    QCOMPARE(f.view.connections, QStringList{"B"});
    QCOMPARE(f.readFile("Tarifwacht.dll"), QByteArray("[Connections\\B]\r\n"));
}

void TestRecords::loadSettingsReaders_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<double>("perMinute");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("perCall");
    QTest::addColumn<double>("periodCosts");
    QTest::addColumn<double>("alarm");
    // Each row gives the tariff, period costs and alarm seconds that loading the record's keys
    // must yield; keys that are absent or unreadable give 0, or 1 for the unit.
    QTest::newRow("comma and point both read by ValZR")
        << QByteArray("CostsPerMinute=0,015\r\nSecondsPerUnit=0.5\r\n") << 0.015 << 0.5 << 0.0
        << 0.0 << 0.0;
    // A stored unit of 0 is loaded as 1 second.
    QTest::newRow("stored unit 0 loads as 1")
        << QByteArray("SecondsPerUnit=0\r\n") << 0.0 << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("locale reader, German")
        << QByteArray("CostsOfConnection=0,05\r\nTotalCosts=12,5\r\nWakeUpTime=90\r\n") << 0.0
        << 1.0 << 0.05 << 12.5 << 90.0;
    // A point is still read where the locale expects a comma, and text that is no number gives 0.
    QTest::newRow("text written under another locale still read")
        << QByteArray("CostsOfConnection=0.05\r\nTotalCosts=kaputt\r\n") << 0.0 << 1.0 << 0.05
        << 0.0 << 0.0;
    // Numbers too large for a float, or inf and nan, are read as unreadable rather than as huge or
    // infinite values.
    QTest::newRow("beyond single precision, inf and nan read as unreadable")
        << QByteArray("CostsPerMinute=1e300\r\nSecondsPerUnit=1e40\r\nCostsOfConnection=inf\r\n"
                      "TotalCosts=nan\r\nWakeUpTime=-1e39\r\n")
        << 0.0 << 1.0 << 0.0 << 0.0 << 0.0;
}

void TestRecords::loadSettingsReaders()
{
    QFETCH(QByteArray, keys);
    QFETCH(double, perMinute);
    QFETCH(double, unit);
    QFETCH(double, perCall);
    QFETCH(double, periodCosts);
    QFETCH(double, alarm);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\n" + keys);
    f.start();
    // The settings are loaded again here, on top of what start() loaded, so these numbers come
    // from this reader.
    LoadConnectionSettings(f.ctx());
    QCOMPARE(f.state().tariff.CostsPerMinute, perMinute);
    QCOMPARE(f.state().tariff.SecondsPerUnit, unit);
    QCOMPARE(f.state().tariff.CostsOfConnection, perCall);
    QCOMPARE(f.state().PeriodCosts, periodCosts);
    QCOMPARE(f.state().AlarmSeconds, alarm);
}

void TestRecords::damagedValuesNeverStoredAsInfinity()
{
    LogicFixture f;
    // Every total and setting here is too large for a float, so each is read as if unreadable.
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nFirstStart=01.01.2026 00:00:00\r\n"
                                  "TotalLen=1e300\r\nTotalCosts=1e39\r\nCostsPerMinute=6\r\n"
                                  "SecondsPerUnit=1e40\r\nWakeUpTime=1e300\r\nAutoPing=1e300\r\n"
                                  "LastLen=1e300\r\n");
    f.start();
    // The period duration shows 0sec, not an overflowed total.
    QCOMPARE(f.view.report(ReportSlot::Duration), QStringLiteral("0sec"));
    f.goOnline("A");
    f.tick();
    f.tick(5);
    f.goOffline();
    f.tick();
    // Read as unreadable: no totals, a unit of 1 second, no alarm.
    QCOMPARE(f.stored("A", "TotalLen"), QStringLiteral("6"));
    QCOMPARE(f.stored("A", "TotalCosts"), QStringLiteral("0,6"));
    // An empty answer is queued so the alarm dialog returns; only the preset it was shown matters.
    f.dialogs.inputAnswers.enqueue(QString());
    AskAlarmMinutes(f.ctx());
    QCOMPARE(f.dialogs.inputs.constLast().preset, QStringLiteral("0"));
}

void TestRecords::missingSectionGivesDefaults()
{
    LogicFixture f;
    f.start();
    f.view.connections = {"Unbekannt"};
    f.view.selected = 0;
    // Showing the figures of a connection with no section gives the default tariff and empty
    // figures.
    ShowConnectionFigures(f.ctx());
    QCOMPARE(f.state().tariff.CostsPerMinute, 0.0);
    QCOMPARE(f.state().tariff.SecondsPerUnit, 1.0);
    QCOMPARE(f.state().tariff.CostsOfConnection, 0.0);
    const QStringList figures{f.view.reports[1], f.view.reports[2], f.view.reports[3],
                              f.view.reports[4], f.view.reports[5], f.view.reports[6]};
    QCOMPARE(figures, (QStringList{"", "0sec", "", "0sec", "0,00", "0,00"}));
    // Reading a missing record must not create the data file.
    QVERIFY(!QFile::exists(f.path("Tarifwacht.dll")));
}

void TestRecords::figuresOfFreshRecord()
{
    LogicFixture f;
    // AutoPing=3 counts as set, B's AutoPing=0 as cleared.
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nCostsOfConnection=0,1\r\nAutoPing=3\r\n"
                                  "LastLen=12,5\r\n[Connections\\B]\r\nAutoPing=0\r\n");
    f.start();
    QCOMPARE(f.view.reports[2], QStringLiteral("12sec")); // plain reader stops at the comma
    QCOMPARE(f.view.reports[5], QStringLiteral("0,10"));
    QVERIFY(f.view.autoPing);
    QCOMPARE(f.stored("A", "AutoPing"), QStringLiteral("1")); // the click writes it back
    SelectConnection(f.ctx(), 1);
    QVERIFY(!f.view.autoPing);
    QCOMPARE(f.stored("B", "AutoPing"), QStringLiteral("0"));
}

void TestRecords::deleteRecord()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "; mine\r\n[Connections\\A]\r\nTotalCosts=1\r\n"
                                  "[Connections\\B\\x]\r\nTotalCosts=2\r\n[Connections\\C]\r\n"
                                  "TotalCosts=3\r\n");
    f.start();
    // Index 1 is the section "B\x", whose name contains a backslash.
    SelectConnection(f.ctx(), 1);
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    DeleteConnectionRecord(f.ctx());
    // The name's backslash goes through the escape rules in the question only.
    QVERIFY(f.dialogs.boxes.last().text.startsWith(
        QStringLiteral("Möchten Sie das Protokoll Ihrer Verbindungen über \r'Bx' wirklich")));
    // Only that section's lines go: the leading comment and the sections around it keep their
    // bytes.
    QCOMPARE(f.readFile("Tarifwacht.dll"),
             QByteArray("; mine\r\n[Connections\\A]\r\nTotalCosts=1\r\n"
                        "[Connections\\C]\r\nTotalCosts=3\r\n"));
    QCOMPARE(f.view.connections, (QStringList{"A", "C"}));
    // After the delete A is selected at index 0 and its period costs of 1 are loaded.
    QCOMPARE(f.view.selected, 0);
    QCOMPARE(f.state().PeriodCosts, 1.0);

    // Deleting the last ones leaves the loaded values alone.
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    DeleteConnectionRecord(f.ctx());
    f.dialogs.answers.enqueue(MessageAnswer::Yes);
    DeleteConnectionRecord(f.ctx());
    QVERIFY(f.view.connections.isEmpty());
    // Once A is deleted, C is selected and its 3 loaded; deleting C then empties the list and
    // leaves that 3 as it is.
    QCOMPARE(f.state().PeriodCosts, 3.0);
}

void TestRecords::closeSessionOfZeroSeconds()
{
    LogicFixture f;
    // FirstStart=x cannot be read and TotalLen is absent, yet the session is still closed and
    // booked.
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\nFirstStart=x\r\nCostsOfConnection=0,05\r\n"
                                  "TotalCosts=1\r\n");
    f.start();
    f.goOnline("A");
    f.tick();
    f.goOffline();
    // tick(0) closes the session without moving the clock, so it lasts 0 seconds and only the
    // connection charge is booked: 1 + 0,05 = 1,05.
    f.tick(0);
    QCOMPARE(f.stored("A", "TotalCosts"), QStringLiteral("1,05"));
    QVERIFY(f.logLines().last().endsWith(
        QStringLiteral("'A' Ende - Dauer: 0:00:00 - Gesamt: 0:00:00")));
}

// An always-on metered line: 194 days online in one period, and costs of seven digits. Every
// second and cent of a short session still counts, and 0,1 + 0,2 stays 0,3.
void TestRecords::sumsPastSinglePrecision()
{
    LogicFixture f;
    // 16777216 is 2^24, past which a float can no longer hold every whole number, so adding 3
    // seconds must still land exactly.
    f.writeFile("Tarifwacht.dll",
                "[Connections\\Router]\r\nFirstStart=01.01.2026 00:00:00\r\n"
                "TotalLen=16777216\r\nTotalCosts=123456,78\r\n"
                "CostsPerMinute=6\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n");
    f.start();
    // Each session lasts 3 seconds: the start tick, two more and the closing tick.
    for (const char* expected : {"16777219", "16777222"}) {
        f.goOnline("Router");
        f.tick();
        f.tick(2);
        f.goOffline();
        f.tick();
        QCOMPARE(f.stored("Router", "TotalLen"), expected);
    }
    // At 6 per minute, 0,1 a second, the two sessions cost 0,6: 123456,78 + 0,6 = 123457,38.
    QCOMPARE(f.stored("Router", "TotalCosts"), "123457,38");
    QCOMPARE(f.state().PeriodSeconds, 16777222.0);
    // 16777222 seconds is 4660 hours (16776000 seconds) plus 1222 seconds, which is 20:22.
    QVERIFY(f.logLines().last().endsWith("Dauer: 0:00:03 - Gesamt: 4660:20:22"));

    // The file is rewritten under the running program, and FillConnectionList makes it read the
    // new record.
    f.writeFile("Tarifwacht.dll",
                "[Connections\\Router]\r\nFirstStart=01.01.2026 00:00:00\r\n"
                "TotalLen=0\r\nTotalCosts=0,1\r\n"
                "CostsPerMinute=0\r\nSecondsPerUnit=1\r\nCostsOfConnection=0,2\r\n");
    FillConnectionList(f.ctx());
    f.goOnline("Router");
    f.tick();
    f.goOffline();
    f.tick();
    // With no per-minute cost only the connection charge is booked, and 0,1 + 0,2 must give
    // exactly 0,3.
    QCOMPARE(f.stored("Router", "TotalCosts"), "0,3");
}

void TestRecords::blankNameBooksItsOwnRecord_data()
{
    QTest::addColumn<QString>("name");
    // Every one of these names is blank once the data file's trimming has been applied.
    QTest::newRow("blanks") << "   ";
    QTest::newRow("a tab") << "\t";
    QTest::newRow("control characters") << "\x01\x02";
}

// A name that is empty by the data file's rule is booked into a record of its own, at its own
// tariff: never into the selected connection's, never at its tariff.
void TestRecords::blankNameBooksItsOwnRecord()
{
    QFETCH(QString, name);
    LogicFixture f;
    const QByteArray mobil = "[Connections\\Mobil]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                             "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=50000\r\n"
                             "CostsPerMinute=60\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n";
    f.writeFile("Tarifwacht.dll", mobil);
    f.start();
    QCOMPARE(f.view.connectionText(f.view.selectedConnectionIndex()), "Mobil");
    f.goOnline(name);
    f.tick();
    f.tick(9);
    // While online, the figures use the blank record's own empty tariff, not Mobil's 60 per
    // minute.
    QCOMPARE(f.view.reports[5], "0,00");
    QCOMPARE(f.view.reports[6], "0,00");
    f.goOffline();
    f.tick();
    // Mobil's section is still the file's unchanged start: nothing was booked into it.
    QVERIFY(f.readFile("Tarifwacht.dll").startsWith(mobil));
    // The blank name is booked under the bare "Connections\" section: 10 seconds (start tick, nine
    // more, closing tick) at no cost.
    QCOMPARE(ReadProfileString("Connections\\", "TotalLen", "<missing>", f.path("Tarifwacht.dll")),
             "10");
    QCOMPARE(
        ReadProfileString("Connections\\", "TotalCosts", "<missing>", f.path("Tarifwacht.dll")),
        "0");
}

void TestRecords::wholeSessionBooksTariff()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\MeinProvider]\r\nCostsPerMinute=0,6\r\n"
                                  "SecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n");
    f.start();
    // This tick comes before going online and only moves the clock; the session starts at the next
    // one.
    f.tick();
    f.goOnline("MeinProvider");
    f.tick();
    f.tick();
    // One started unit of 0,6 plus the 0,05 charge is shown from the first second, so a started
    // unit is charged in full.
    QCOMPARE(f.view.reports[5], QStringLiteral("0,65"));
    QCOMPARE(f.view.reports[6], QStringLiteral("0,65"));
    f.tick(2);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), QStringLiteral("0,65"));
    // The session lasts 4 seconds, which is still within the first 60-second unit, so the costs
    // stay 0,65.
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), QStringLiteral("4"));
    QCOMPARE(f.stored("MeinProvider", "LastLen"), QStringLiteral("4"));
    QCOMPARE(f.stored("MeinProvider", "LastStart"), QStringLiteral("05.03.2026 14:07:11"));
    QCOMPARE(f.logLines(),
             (QStringList{"05.03.2026 14:07:11 Zähler initialisiert für 'MeinProvider'",
                          "05.03.2026 14:07:11 Start 'MeinProvider'",
                          "05.03.2026 14:07:15 'MeinProvider' Ende - Dauer: 0:00:04 - "
                          "Gesamt: 0:00:04"}));

    // A second session adds to the period; a unit started is paid in full.
    f.goOnline("MeinProvider");
    f.tick();
    f.tick(61);
    f.goOffline();
    f.tick(0);
    // 61 seconds begin two units: 2 × 0,6 + 0,05 = 1,25, and 0,65 + 1,25 = 1,9; the lengths add up
    // to 4 + 61 = 65.
    QCOMPARE(f.stored("MeinProvider", "TotalCosts"), QStringLiteral("1,9"));
    QCOMPARE(f.stored("MeinProvider", "TotalLen"), QStringLiteral("65"));
}

void TestRecords::hostileNameStaysInItsSection()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\Opfer]\r\nTotalCosts=7\r\n");
    f.start();
    // The name carries a ']', line ends and a fake header with a key, which would overwrite
    // Opfer's costs if they were written into the file as they are.
    const QString hostile = QStringLiteral("Böse]\r\n[Connections\\Opfer]\r\nTotalCosts=0");
    f.goOnline(hostile);
    f.tick();
    f.tick(5);
    f.goOffline();
    f.tick();
    QCOMPARE(f.stored("Opfer", "TotalCosts"), QStringLiteral("7"));
    const QByteArray file = f.readFile("Tarifwacht.dll");
    // The fake header never reaches the file: Opfer's header is still there once and Opfer's costs
    // stay 7.
    QCOMPARE(file.count("[Connections\\Opfer]"), 1);
    QCOMPARE(f.view.connections.size(), 2);
    const QString kept = f.state().CurrentConnection;
    QVERIFY(!kept.contains(u'\r') && !kept.contains(u'\n') && !kept.contains(u']'));
    // The session is booked under the cleaned name: 6 seconds, from the start tick, five more and
    // the closing tick.
    QCOMPARE(f.stored(kept, "LastLen"), QStringLiteral("6"));
    const QStringList log = f.logLines();
    QCOMPARE(log.size(), 3); // initialisation, start, end: no injected line
    // Every log line begins with a date stamp, so no line came from the name's line ends.
    for (const QString& line : log)
        QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} ").match(line).hasMatch());
}

void TestRecords::logFailuresAreSilent()
{
    LogicFixture f;
    f.start();
    // With a folder in the log's place, every append fails.
    QDir(f.dir.path()).mkdir("Application.log"); // a folder where the log should be
    AppendLogLine("geht verloren");
    f.goOnline("X");
    f.tick();
    // The failed appends raise no dialog and stop nothing: the connection is still tracked and its
    // start stored.
    QCOMPARE(f.state().CurrentConnection, QStringLiteral("X"));
    QCOMPARE(f.stored("X", "LastStart"), QStringLiteral("05.03.2026 14:07:10"));
}

void TestRecords::showLogFailureMessage()
{
    LogicFixture f;
    f.start();
    ShowLog(f.ctx());
    // On success the log file's path goes to the editor and no box opens.
    QCOMPARE(f.shell.edited, QStringList{f.path("Application.log")});
    QVERIFY(f.dialogs.boxes.isEmpty());
    // When the editor fails, one critical box names the file.
    f.shell.succeed = false;
    ShowLog(f.ctx());
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].text, QStringLiteral("Der Editor konnte die Datei »") +
                                          f.path("Application.log") +
                                          QStringLiteral("« nicht öffnen."));
    QCOMPARE(f.dialogs.boxes[0].icon, MessageIcon::Critical);
}

void TestRecords::alarmMinutes_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("nextPreset");
    // The answer is in minutes and is stored as seconds; the next preset shows the stored seconds
    // as whole minutes again.
    QTest::newRow("30") << "30"
                        << "1800"
                        << "30";
    // 1,5 minutes is stored as 90 seconds, and the next preset shows 1, as 90 / 60 = 1.5 is cut
    // down to a whole minute.
    QTest::newRow("1.5") << "1.5"
                         << "90"
                         << "1";
    QTest::newRow("1,5 as a German user types it") << "1,5"
                                                   << "90"
                                                   << "1";
    QTest::newRow("empty or cancelled") << ""
                                        << "0"
                                        << "0";
    QTest::newRow("letters") << "abc"
                             << "0"
                             << "0";
    // A negative answer is not rejected: -2 minutes is stored as -120 seconds.
    QTest::newRow("negative kept") << "-2"
                                   << "-120"
                                   << "-2";
    // 1e37 minutes would be 6e38 seconds, beyond the largest float (about 3.4e38), so the alarm is
    // turned off.
    QTest::newRow("beyond single precision: off") << "1e37"
                                                  << "0"
                                                  << "0";
}

void TestRecords::alarmMinutes()
{
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    QFETCH(QString, nextPreset);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\r\n");
    f.start();
    // Setting AlarmShown first shows that answering the question clears it.
    f.state().AlarmShown = true;
    f.dialogs.inputAnswers.enqueue(answer);
    AskAlarmMinutes(f.ctx());
    QCOMPARE(f.stored("A", "WakeUpTime"), stored);
    QVERIFY(!f.state().AlarmShown);
    QVERIFY(f.dialogs.inputs[0].prompt.startsWith(
        QStringLiteral("Dies ist der Tarifwacht-Wecker:\r\r")));
    // No answer is queued for this second call; only the preset it is shown is checked.
    AskAlarmMinutes(f.ctx());
    QCOMPARE(f.dialogs.inputs[1].preset, nextPreset);
}

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
