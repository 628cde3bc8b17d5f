// The real executable, started as a user would, with the file connection source.
#include "PinnedLocale.h"
#include "RunningProgram.h"
#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

void writeState(const QString& path, const QByteArray& name)
{
    QFile file(path);
    // QVERIFY in a void helper returns only from the helper; the failure is still recorded for the
    // calling test function.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(name);
}

QString readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, so the contains() checks on it fail
    // instead of reading garbage.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a library whose file name holds the text is mapped into the running program.
bool maps(RunningProgram& program, const char* library)
{
    // Reads the child's Linux memory map; a library counts as loaded when the given text appears
    // anywhere in it.
    QFile file(QStringLiteral("/proc/%1/maps").arg(program.process.processId()));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(library);
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void sessionBookedAndSigtermEndsCleanly();
    void librariesLoadedWhenNeeded();
    void bookingUnderGermanLocale();
    void secondCopyRefused();
    void lockOfKilledCopyTakenOver();
    void unknownSourceRefused();
    void hostileFilesAtStart_data();
    void hostileFilesAtStart();
};

void TestProgram::sessionBookedAndSigtermEndsCleanly()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram program;
    program.start(dir.path(), "file:" + state);
    QVERIFY(program.process.waitForStarted());
    // Every test waits for this stderr text before writing the state file, so the program is
    // already monitoring when the name appears.
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);

    writeState(state, "MeinProvider\n");
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains("Start 'MeinProvider'"), 10000);
    // Keeps the session open at least a second, so the end line reports a duration 0:00:0 followed
    // by one digit.
    QTest::qWait(1500);

    ::kill(pid_t(program.process.processId()), SIGTERM);
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    QVERIFY(program.log().contains("'MeinProvider' Ende - Dauer: 0:00:0"));
    QVERIFY(readText(dir.path() + "/Tarifwacht.dll").contains("[Connections\\MeinProvider]"));
}

void TestProgram::librariesLoadedWhenNeeded()
{
    // A history from an earlier run and sounds off: neither SQLite nor Qt Multimedia is loaded
    // while nothing is booked and nothing played.
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    {
        // Opening and closing a HistoryStore creates Verlauf.sqlite beforehand, so the program
        // finds an existing history at start and still must not load SQLite before it books.
        HistoryStore store;
        QVERIFY(store.open(dir.path() + "/Verlauf.sqlite", HistoryStore::Mode::ReadWrite));
    }
    RunningProgram program;
    program.start(dir.path(), "file:" + state);
    QVERIFY(program.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);
    writeState(state, "MeinProvider\n");
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains("Start 'MeinProvider'"), 10000);
    // With the session still open nothing is booked and no sound configured, so neither library
    // may be mapped yet.
    QVERIFY(!maps(program, "libsqlite3"));
    QVERIFY(!maps(program, "libQt6Multimedia"));

    // The booking opens the history.
    writeState(state, "");
    QTRY_VERIFY_WITH_TIMEOUT(program.log().contains("'MeinProvider' Ende"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(maps(program, "libsqlite3"), 10000);
    QVERIFY(program.terminate());
    HistoryStore store;
    QVERIFY(store.open(dir.path() + "/Verlauf.sqlite", HistoryStore::Mode::ReadOnly));
    // Exactly one session in the history, the one the executable booked.
    QCOMPARE(store.sessions({}).size(), 1);
}

void TestProgram::bookingUnderGermanLocale()
{
    // Fails when the machine lacks de_DE.UTF-8: the program would silently run under C.
    const PinnedLocale german(PinnedLocale::german());
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    QFile data(dir.path() + "/Tarifwacht.dll");
    QVERIFY(data.open(QIODevice::WriteOnly));
    // CRLF lines and comma decimals, as the program's data file is written under the German
    // locale.
    data.write("[Connections\\MeinProvider]\r\nFirstStart=01.03.2026 10:00:00\r\nTotalLen=0\r\n"
               "TotalCosts=0\r\nCostsPerMinute=0,6\r\nSecondsPerUnit=60\r\n"
               "CostsOfConnection=0,05\r\n");
    data.close();

    RunningProgram program;
    program.start(dir.path(), "file:" + state);
    QVERIFY(program.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);
    // Two sessions of a few seconds, each one started unit of 0,60 plus 0,05 per dial-in.
    for (int session = 1; session <= 2; ++session) {
        writeState(state, "MeinProvider\n");
        QTRY_COMPARE_WITH_TIMEOUT(program.log().count("Start 'MeinProvider'"), session, 10000);
        // Three seconds stay within one 60-second unit, so each session is charged exactly one
        // unit.
        QTest::qWait(3000);
        writeState(state, "");
        QTRY_COMPARE_WITH_TIMEOUT(program.log().count("'MeinProvider' Ende"), session, 10000);
    }
    QVERIFY(program.terminate());
    const QString text = readText(dir.path() + "/Tarifwacht.dll");
    // Each session costs 0,60 + 0,05 = 0,65, so two give 1,30, stored with a comma and without the
    // trailing zero.
    QVERIFY2(text.contains("TotalCosts=1,3\r\n"), qPrintable(text));
}

void TestProgram::secondCopyRefused()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram first;
    first.start(dir.path(), "file:" + state);
    QVERIFY(first.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(first.saidOnStderr("keine Anzeige"), 10000);
    // The second copy is started only after the first has created its lock file in the program
    // folder.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.path() + "/Tarifwacht.lock"), 10000);
    QTest::qWait(300);

    // Another runtime folder does not hide the first copy: the lock lies with the data.
    QTemporaryDir runtime;
    QProcessEnvironment elsewhere;
    elsewhere.insert("XDG_RUNTIME_DIR", runtime.path());
    RunningProgram second;
    // Same program folder under a different XDG_RUNTIME_DIR: this copy must exit non-zero with the
    // refusal message while the first keeps running.
    second.start(dir.path(), "file:" + state, {}, elsewhere);
    QVERIFY(second.process.waitForFinished(10000));
    QVERIFY(second.process.exitCode() != 0);
    QVERIFY(QString::fromUtf8(second.process.readAllStandardError())
                .contains("Tarifwacht wird bereits ausgeführt."));
    QCOMPARE(first.process.state(), QProcess::Running);

    // Another program folder may run side by side.
    QTemporaryDir other;
    RunningProgram third;
    // A different program folder with the same state file: the lock belongs to the folder, so this
    // copy runs.
    third.start(other.path(), "file:" + state);
    QVERIFY(third.process.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(third.process.state(), QProcess::Running);

    // Both running copies must end with exit code 0 when terminated.
    for (RunningProgram* p : {&first, &third}) {
        p->process.terminate();
        QVERIFY(p->process.waitForFinished(10000));
        QCOMPARE(p->process.exitCode(), 0);
    }
}

void TestProgram::lockOfKilledCopyTakenOver()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram killed;
    killed.start(dir.path(), "file:" + state);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.path() + "/Tarifwacht.lock"), 10000);
    QTest::qWait(500);
    // kill() sends SIGKILL, so the lock file is left behind without a holder.
    killed.process.kill();
    QVERIFY(killed.process.waitForFinished(10000));

    RunningProgram next;
    // The next start must take over the stale lock rather than refuse to run.
    next.start(dir.path(), "file:" + state);
    QTRY_VERIFY_WITH_TIMEOUT(next.saidOnStderr("keine Anzeige"), 10000);
    QTest::qWait(500);
    QCOMPARE(next.process.state(), QProcess::Running);
    QVERIFY(!next.saidOnStderr("bereits ausgeführt"));
    QVERIFY(next.terminate());
}

void TestProgram::unknownSourceRefused()
{
    QTemporaryDir dir;
    RunningProgram program;
    // A state file in a folder that does not exist is refused: the program exits non-zero and
    // names the path in its message.
    program.start(dir.path(), "file:" + dir.path() + "/no/such/folder/state");
    QVERIFY(program.process.waitForFinished(10000));
    QVERIFY(program.process.exitCode() != 0);
    const QString err = QString::fromUtf8(program.process.readAllStandardError());
    QVERIFY2(err.contains("Ihr System ist nicht aktuell genug:"), qPrintable(err));
    QVERIFY(err.contains("no/such/folder/state"));
}

void TestProgram::hostileFilesAtStart_data()
{
    QTest::addColumn<QString>("file"); // below the program folder, where the program reads it
    QTest::addColumn<bool>("fifo");    // a FIFO nobody writes to, else a link to /dev/zero
    QTest::addColumn<bool>("booked");  // whether a session still reaches the log
    // Paths are relative to the program folder; the test creates the config folders below it.
    const QString autostart = QStringLiteral("config/autostart/Tarifwacht.desktop");
    const QString registry = QStringLiteral("config/Tarifwacht/registry.json");
    const QString addresses = QStringLiteral("config/Tarifwacht/Tarifwacht.conf");
    for (const bool fifo : {true, false}) {
        const char* kind = fifo ? "FIFO" : "/dev/zero";
        QTest::addRow("Sound.ini, %s", kind) << "Sound.ini" << fifo << true;
        QTest::addRow("autostart entry, %s", kind) << autostart << fifo << true;
        QTest::addRow("registry, %s", kind) << registry << fifo << true;
        QTest::addRow("maker addresses, %s", kind) << addresses << fifo << true;
        // A hostile state file or log keeps the session from reaching the log, so these rows only
        // check that the program keeps running and ends.
        QTest::addRow("state file, %s", kind) << "state" << fifo << false;
        QTest::addRow("sound named in Sound.ini, %s", kind) << "an.wav" << fifo << true;
        QTest::addRow("log, %s", kind) << "Application.log" << fifo << false;
    }
}

// A FIFO or an endless device where the program reads a file at start: the program starts,
// monitors and ends on SIGTERM as usual, without waiting for a writer or filling its memory.
void TestProgram::hostileFilesAtStart()
{
    QFETCH(QString, file);
    QFETCH(bool, fifo);
    QFETCH(bool, booked);

    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // Except in the Sound.ini rows, a Sound.ini with sound on names an.wav, so the hostile sound
    // file is really read.
    if (file != u"Sound.ini") {
        QFile ini(dir.filePath("Sound.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Common]\r\nSound=1\r\nOnline=an.wav\r\n");
    }
    // A FIFO nobody writes to blocks a reader on open; a link to /dev/zero gives bytes without
    // end.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));

    RunningProgram program;
    // A memory limit turns a read without end into a quick failure.
    program.process.setChildProcessModifier([] {
        const rlimit limit{4ull << 30, 4ull << 30};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    // In the state-file row the hostile file itself is the source and is never written to.
    const QString state = file == u"state" ? path : dir.filePath("state");
    program.start(dir.path(), "file:" + state);
    QVERIFY(program.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);
    // Writing to the FIFO state file would block this test, so that row writes nothing.
    if (file != u"state")
        writeState(state, "Mobil\n");
    if (booked)
        QTRY_VERIFY_WITH_TIMEOUT(program.log().contains("Start 'Mobil'"), 10000);
    else
        QTest::qWait(1500);
    // terminate() must succeed in every row, so the program did not hang in a read.
    QVERIFY(program.terminate());
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
