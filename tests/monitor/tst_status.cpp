/*
 * Tests the --status command. RunStatusCommand parses the options, takes the figures from a
 * running copy over a scripted session bus or else from the data file, and writes text or JSON to
 * one stream and errors to another. It returns an exit status. A LogicFixture plays the running
 * copy, and its published figures are handed to a separate ScriptedSession that the asking command
 * sees. runStatus captures both streams through temporary files, so the tests compare exact bytes.
 */
#include "LogicFixture.h"

#include "monitor/StatusCommand.h"
#include "monitor/StatusSources.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cstdio>

// "--status": the running copy's figures over the session bus, the data file's without one,
// and the options.
class TestStatus : public QObject {
    Q_OBJECT
private slots:
    void runningCopyAnswers();
    void withoutRunningCopyTheDataFile();
    void copyOfAnotherFolderIsNotAsked();
    void amountsAsBooked();
    void options_data();
    void options();
};

namespace {

// There are two records, Alt and Mobil, and Mobil has the later LastStart. Mobil's TotalLen of
// 45296 seconds is 12:34:56, and its tariff is 6 cents per started minute of 60 seconds.
const QByteArray Records = "[Connections\\Alt]\r\nLastStart=01.12.2026 08:00:00\r\n"
                           "FirstStart=01.12.2026 07:00:00\r\nTotalLen=600\r\nTotalCosts=1,5\r\n"
                           "[Connections\\Mobil]\r\nLastStart=12.12.2026 19:30:00\r\n"
                           "FirstStart=01.12.2026 08:00:00\r\nTotalLen=45296\r\nTotalCosts=12,5\r\n"
                           "CostsPerMinute=0,06\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n";

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray readAll(std::FILE* file)
{
    // The position is rewound first because the command leaves it at the end of what it wrote.
    // Closing the stream also removes the temporary file.
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

Outcome runStatus(const QStringList& arguments, SessionService& bus, const QString& dataFile)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Outcome o;
    // When RunStatusCommand returns an empty optional, the status becomes -1, which marks that no
    // status was given.
    o.status = RunStatusCommand(arguments, bus, dataFile, out, err).value_or(-1);
    o.out = readAll(out);
    o.err = readAll(err);
    return o;
}

QJsonObject json(const Outcome& o)
{
    // Output that is empty or not valid JSON parses to an empty object, so a failed run shows up
    // as missing keys.
    return QJsonDocument::fromJson(o.out).object();
}

} // namespace

void TestStatus::runningCopyAnswers()
{
    LogicFixture running;
    running.writeFile("Tarifwacht.dll", Records);
    running.start();
    QVERIFY(running.session.published);
    running.goOnline("Mobil");
    running.tick();
    // The first tick starts the session and tick(90) brings it to 90 seconds online. That spans
    // two started minutes, which costs 0.12.
    running.tick(90);

    // The asking copy sees what the running one publishes on the bus.
    ScriptedSession bus;
    bus.running = true;
    bus.runningFigures = running.session.published();
    const QString dataFile = running.path("Tarifwacht.dll");
    QJsonObject o = json(runStatus({"--status", "--format", "json"}, bus, dataFile));
    QCOMPARE(o.value("programm_laeuft").toBool(), true);
    QCOMPARE(o.value("online").toBool(), true);
    QCOMPARE(o.value("verbindung").toString(), QStringLiteral("Mobil"));
    const QJsonObject session = o.value("sitzung").toObject();
    QCOMPARE(session.value("sekunden").toInteger(), 90);
    QCOMPARE(session.value("kosten").toDouble(), 0.12); // two started minutes at 6 cents
    QVERIFY(session.value("beginn").toString().startsWith(
        running.state().SessionStart.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
    const QJsonObject period = o.value("periode").toObject();
    QCOMPARE(period.value("beginn").toString(), QStringLiteral("2026-12-01T08:00:00"));
    // The period includes the live session: 45296 + 90 seconds and 12.50 + 0.12 in costs.
    QCOMPARE(period.value("sekunden").toInteger(), 45296 + 90);
    QCOMPARE(period.value("kosten").toDouble(), 12.62);

    // Offline: the session is booked into the period.
    running.goOffline();
    // One more tick passes while going offline, so the booked session counts 91 seconds. The cost
    // stays at 12.62, because 91 seconds still span two started minutes.
    running.tick();
    bus.runningFigures = running.session.published();
    o = json(runStatus({"--status", "--format=json"}, bus, dataFile));
    QCOMPARE(o.value("online").toBool(), false);
    QVERIFY(o.value("sitzung").isNull());
    QCOMPARE(o.value("verbindung").toString(), QStringLiteral("Mobil"));
    QCOMPARE(o.value("periode").toObject().value("sekunden").toInteger(), 45296 + 91);
    QCOMPARE(o.value("periode").toObject().value("kosten").toDouble(), 12.62);

    const Outcome text = runStatus({"--status"}, bus, dataFile);
    QCOMPARE(text.status, 0);
    // 45296 + 91 = 45387 seconds, which prints as 12:36:27; the amount uses a decimal comma.
    QCOMPARE(text.out, QByteArray("Offline – Periode Mobil: 12:36:27, 12,62\n"));
}

void TestStatus::amountsAsBooked()
{
    // Half cents stay as booked, and a sum of doubles shows no binary tail.
    StatusFigures f;
    f.programRunning = true;
    f.online = true;
    f.connection = QStringLiteral("Mobil");
    f.onlineSince = QDateTime::currentDateTime();
    f.sessionCost = 0.065;
    f.periodCost = 0.1 + 0.2;
    const QJsonObject o = QJsonDocument::fromJson(f.toJson()).object();
    QCOMPARE(o.value("sitzung").toObject().value("kosten").toDouble(), 0.065);
    // The check runs on the raw bytes, because parsing would hide a printed binary tail such as
    // 0.30000000000000004.
    QVERIFY(f.toJson().contains("\"kosten\":0.3,"));
}

void TestStatus::withoutRunningCopyTheDataFile()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", Records);
    ScriptedSession bus; // nobody holds the name
    const Outcome o = runStatus({"--status", "--format", "json"}, bus, f.path("Tarifwacht.dll"));
    QCOMPARE(o.status, 0);
    // Without a running copy, online and sitzung are null and the keys come out in sorted order.
    // The period is the record's values, unchanged.
    QCOMPARE(o.out, QByteArray("{\"online\":null,\"periode\":{\"beginn\":\"2026-12-01T08:00:00\","
                               "\"kosten\":12.5,\"sekunden\":45296},\"programm_laeuft\":false,"
                               "\"sitzung\":null,\"verbindung\":\"Mobil\"}\n"));
    QCOMPARE(runStatus({"--status"}, bus, f.path("Tarifwacht.dll")).out,
             QByteArray("Tarifwacht läuft nicht – Periode Mobil: 12:34:56, 12,50\n"));
    // No data file yet.
    QCOMPARE(runStatus({"--status"}, bus, f.path("nichts.dll")).out,
             QByteArray("Tarifwacht läuft nicht\n"));
}

void TestStatus::copyOfAnotherFolderIsNotAsked()
{
    LogicFixture other;
    other.start();
    other.goOnline("Fremd");
    other.tick();
    ScriptedSession bus;
    bus.running = true;
    bus.runningFigures = other.session.published();
    LogicFixture mine;
    mine.writeFile("Tarifwacht.dll", Records);
    const QJsonObject o =
        json(runStatus({"--status", "--format", "json"}, bus, mine.path("Tarifwacht.dll")));
    QCOMPARE(o.value("programm_laeuft").toBool(), false);
    QCOMPARE(o.value("verbindung").toString(), QStringLiteral("Mobil"));
}

void TestStatus::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << QStringList{"--status", "--format", "text"} << 0 << "";
    QTest::newRow("format first") << QStringList{"--format", "json", "--status"} << 0 << "";
    // Exit status 2 marks an option error. In that case stdout stays empty and stderr begins with
    // the program's name, a colon and the message.
    QTest::newRow("unknown format") << QStringList{"--status", "--format", "xml"} << 2
                                    << "Unbekanntes Format „xml“: möglich sind text und json.";
    QTest::newRow("format without value")
        << QStringList{"--status", "--format"} << 2 << "Die Option --format braucht einen Wert.";
    QTest::newRow("report option") << QStringList{"--status", "--bericht"} << 2
                                   << "Die Option --bericht passt nicht zu --status.";
}

void TestStatus::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    LogicFixture f;
    ScriptedSession bus;
    const Outcome o = runStatus(arguments, bus, f.path("Tarifwacht.dll"));
    QCOMPARE(o.status, status);
    QCOMPARE(o.out.isEmpty(), status != 0);
    if (!message.isEmpty())
        QVERIFY2(QString::fromUtf8(o.err).startsWith(QStringLiteral("Tarifwacht: ") + message),
                 o.err.constData());
    ScriptedSession none;
    // Without --status the command returns no value, even for an option it would reject next to
    // --status.
    QVERIFY(!RunStatusCommand({"--bericht"}, none, QString(), stdout, stderr));
}

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
