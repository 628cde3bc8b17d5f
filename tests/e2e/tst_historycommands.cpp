// The history from the outside: sessions of the running program, then the report modes of
// the real executable beside it, as a user would call them.
#include "MinuteSessionLog.h"
#include "RunningProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runCommand(const QString& folder, const QStringList& arguments,
                   const QString& standardOutput = {})
{
    QProcess process;
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARIFWACHT_DIR", folder);
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("XDG_RUNTIME_DIR", folder);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TW_EXECUTABLE), arguments);
    Outcome outcome;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

void writeState(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Years of sessions: fifty a day of one minute, from 08:00 on.
QByteArray longLog(int count)
{
    return MinuteSessionLog(QDate(2016, 1, 1), count);
}

// How many sessions the history holds, and how many distinct starts among them: the log's own
// and the booked ones apart, since a session booked at 14:30:00 starts with a log session of
// that day.
QPair<qint64, qint64> countsOf(const QString& path)
{
    QPair<qint64, qint64> counts{-1, -1};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "counts");
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT count(*), count(DISTINCT start_utc || ' ' || imported) FROM "
                           "sessions") &&
                query.next())
                counts = {query.value(0).toLongLong(), query.value(1).toLongLong()};
        }
    }
    QSqlDatabase::removeDatabase("counts");
    return counts;
}

} // namespace

class TestHistoryCommands : public QObject {
    Q_OBJECT
private slots:
    void reportsBesideTheRunningProgram();
    void badOptionsEndWithTwo_data();
    void badOptionsEndWithTwo();
    void reportWithoutHistoryCreatesNothing();
    void reportThatCannotBeWritten();
    void fillingCutShortGoesOn_data();
    void fillingCutShortGoesOn();
};

void TestHistoryCommands::reportsBesideTheRunningProgram()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram program;
    program.start(dir.path(), "file:" + state);
    QVERIFY(program.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);

    for (int session = 0; session < 2; ++session) {
        writeState(state, "Mobil\ninterface=lo\n");
        QTRY_VERIFY_WITH_TIMEOUT(program.log().count("Start 'Mobil'") == session + 1, 10000);
        QTest::qWait(1200);
        writeState(state, "");
        QTRY_VERIFY_WITH_TIMEOUT(program.log().count("Ende - Dauer") == session + 1, 10000);
    }

    // The program still runs and holds its lock: the reports neither need nor take it.
    QCOMPARE(program.process.state(), QProcess::Running);
    // Any spelling of the record's name, in every option that names one.
    const Outcome asked = runCommand(dir.path(), {"--bericht", "--verbindung", "mobil "});
    QCOMPARE(asked.exitCode, 0);
    QVERIFY2(asked.out.startsWith("Mobil\n"), qPrintable(asked.out));
    QCOMPARE(
        runCommand(dir.path(), {"--bild", dir.path() + "/m.png", "--verbindung", "MOBIL"}).exitCode,
        0);

    const Outcome table = runCommand(dir.path(), {"--bericht"});
    QCOMPARE(table.exitCode, 0);
    QVERIFY2(table.out.startsWith("Mobil\n  Laufende Periode seit "), qPrintable(table.out));
    const QString month =
        QLocale(QLocale::German).standaloneMonthName(QDate::currentDate().month());
    QVERIFY2(table.out.contains(QRegularExpression("  " + month + " \\d{4} +2  0:00:0\\d +0,00 ")),
             qPrintable(table.out));

    const Outcome json = runCommand(dir.path(), {"--bericht", "--format", "json"});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject mobil = doc.object().value("verbindungen").toArray().at(0).toObject();
    QCOMPARE(mobil.value("monate").toArray().at(0).toObject().value("sitzungen").toInt(), 2);
    // Loopback counters exist everywhere: the volume is known, if small.
    QVERIFY(!mobil.value("monate").toArray().at(0).toObject().value("empfangen").isNull());

    const Outcome sessions = runCommand(dir.path(), {"--sitzungen", "--format", "csv"});
    QCOMPARE(sessions.exitCode, 0);
    QCOMPARE(sessions.out.count("\r\n"), 3);
    // The ending and the import flag, then the volume and the four parts of the price.
    QVERIFY2(sessions.out.contains(
                 QRegularExpression(";offline;0;\\d+;[^;\r\n]*;[^;\r\n]*;[^;\r\n]*;[^;\r\n]*\r\n")),
             qPrintable(sessions.out));

    const QString png = dir.path() + "/verlauf.png";
    const Outcome chart = runCommand(dir.path(), {"--bild", png});
    QCOMPARE(chart.exitCode, 0);
    QCOMPARE(QImage(png).size(), QSize(960, 540));

    // The data file and the log keep their formats: nothing of the history leaks in.
    const QStringList log = program.log().split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(log.size(), 5);
    const QRegularExpression line(
        "^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d (Zähler initialisiert für 'Mobil'|"
        "Start 'Mobil'|'Mobil' Ende - Dauer: 0:00:0\\d - Gesamt: 0:00:0\\d)$");
    for (const QString& entry : log)
        QVERIFY2(line.match(entry).hasMatch(), qPrintable(entry));
    QStringList keys;
    for (const QString& entry : readText(dir.path() + "/Tarifwacht.dll").split("\r\n"))
        if (entry.contains(u'='))
            keys << entry.left(entry.indexOf(u'='));
    keys.sort();
    QCOMPARE(keys, (QStringList{"FirstStart", "LastBytes", "LastCosts", "LastLen", "LastStart",
                                "PrevFirstStart", "PrevTotalCosts", "PrevTotalLen", "TotalBytes",
                                "TotalCosts", "TotalLen"}));
    QVERIFY(program.terminate());
}

void TestHistoryCommands::badOptionsEndWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option")
        << QStringList{"--berricht"} << "Unbekannte Option „--berricht“";
    QTest::newRow("unknown format")
        << QStringList{"--bericht", "--format", "xml"} << "Unbekanntes Format „xml“";
    QTest::newRow("bad date") << QStringList{"--bericht", "--bis", "2026-13-01"}
                              << "Ungültiges Datum „2026-13-01“ für --bis";
    QTest::newRow("unknown connection") << QStringList{"--bericht", "--verbindung", "Nirgends"}
                                        << "Die Verbindung „Nirgends“ kommt weder";
}

void TestHistoryCommands::badOptionsEndWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Outcome outcome = runCommand(dir.path(), arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
    QCOMPARE(outcome.out, QString());
}

void TestHistoryCommands::reportWithoutHistoryCreatesNothing()
{
    QTemporaryDir dir;
    const Outcome outcome = runCommand(dir.path(), {"--bericht"});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(outcome.out.contains("Noch keine Verbindungen erfasst."));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A full standard output is no report: exit code 1 and a German message, in every format.
void TestHistoryCommands::reportThatCannotBeWritten()
{
    QTemporaryDir dir;
    writeState(dir.path() + "/Tarifwacht.dll",
               "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\nTotalLen=60\r\n");
    for (const QStringList& arguments :
         {QStringList{"--bericht"}, QStringList{"--bericht", "--format", "csv"},
          QStringList{"--bericht", "--format", "json"}}) {
        const Outcome outcome = runCommand(dir.path(), arguments, "/dev/full");
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains("Der Bericht konnte nicht ausgegeben werden"),
                 qPrintable(outcome.err));
    }
}

void TestHistoryCommands::fillingCutShortGoesOn_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

// A first start with a log of years: the history fills behind the running program. Ended
// while it fills, by the desktop or by force, the next start goes on where it was; every
// session of the log is there once, with the one booked meanwhile, and reports asked
// meanwhile say that the history is being filled.
void TestHistoryCommands::fillingCutShortGoesOn()
{
    QFETCH(int, signal);
    constexpr int Sessions = 300000;
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    const QString history = dir.path() + "/Verlauf.sqlite";
    const QString marker = history + "-fuellen";
    writeState(dir.path() + "/Application.log", longLog(Sessions));
    {
        RunningProgram program;
        program.start(dir.path(), "file:" + state);
        QVERIFY(program.process.waitForStarted());
        // The first transaction is in: then the program is ended.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && countsOf(history).first > 0, 20000);
        if (signal == SIGTERM) {
            QElapsedTimer ending;
            ending.start();
            QVERIFY(program.terminate());
            QVERIFY2(ending.elapsed() < 3000, qPrintable(QString::number(ending.elapsed())));
        } else {
            ::kill(pid_t(program.process.processId()), SIGKILL);
            QVERIFY(program.process.waitForFinished(10000));
        }
    }
    QVERIFY2(QFile::exists(marker), "the filling was over before the program was ended");
    const QPair<qint64, qint64> part = countsOf(history);
    QVERIFY2(part.first > 0 && part.first < Sessions, qPrintable(QString::number(part.first)));
    QCOMPARE(part.second, part.first);
    const Outcome report = runCommand(dir.path(), {"--bericht"});
    QCOMPARE(report.exitCode, 0);
    QVERIFY2(report.out.contains("Der Verlauf wird gerade aus Application.log gefüllt"),
             qPrintable(report.out));
    QVERIFY(runCommand(dir.path(), {"--bericht", "--format", "csv"})
                .err.contains("Der Verlauf wird gerade aus Application.log gefüllt"));

    RunningProgram again;
    again.start(dir.path(), "file:" + state);
    QVERIFY(again.process.waitForStarted());
    writeState(state, "Mobil\n");
    QTRY_VERIFY_WITH_TIMEOUT(again.log().count("Start 'Mobil'") == Sessions + 1, 10000);
    QTest::qWait(1200);
    writeState(state, "");
    QTRY_VERIFY_WITH_TIMEOUT(again.log().count("Ende - Dauer") == Sessions + 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(marker), 60000);
    QVERIFY(again.terminate());
    QCOMPARE(countsOf(history), (QPair<qint64, qint64>{Sessions + 1, Sessions + 1}));
    QVERIFY(!runCommand(dir.path(), {"--bericht"}).out.contains("gefüllt"));
}

QTEST_MAIN(TestHistoryCommands)
#include "tst_historycommands.moc"
