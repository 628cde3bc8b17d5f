// The real executable, started as a user would, with the file connection source.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

struct RunningProgram {
    QProcess process;
    QByteArray errors;

    // Standard error so far; reading accumulates.
    bool saidOnStderr(const QByteArray& text)
    {
        errors += process.readAllStandardError();
        return errors.contains(text);
    }

    void start(const QString& folder, const QString& stateFile, const QStringList& arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARIFWACHT_DIR", folder);
        env.insert("TARIFWACHT_CONNECTION", "file:" + stateFile);
        env.insert("XDG_CONFIG_HOME", folder + "/config");
        env.insert("XDG_RUNTIME_DIR", folder);
        env.insert("LANG", "de_DE.UTF-8");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        process.start(TW_EXECUTABLE, arguments);
    }
};

void writeState(const QString& path, const QByteArray& name)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(name);
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void sessionBookedAndSigtermEndsCleanly();
    void secondCopyRefused();
    void unknownSourceRefused();
};

void TestProgram::sessionBookedAndSigtermEndsCleanly()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram program;
    program.start(dir.path(), state);
    QVERIFY(program.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.saidOnStderr("keine Anzeige"), 10000);

    writeState(state, "MeinProvider\n");
    const QString log = dir.path() + "/Application.log";
    QTRY_VERIFY_WITH_TIMEOUT(readText(log).contains("Start 'MeinProvider'"), 10000);
    QTest::qWait(1500);

    ::kill(pid_t(program.process.processId()), SIGTERM);
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    QVERIFY(readText(log).contains("'MeinProvider' Ende - Dauer: 0:00:0"));
    QVERIFY(readText(dir.path() + "/Tarifwacht.dll").contains("[Connections\\MeinProvider]"));
}

void TestProgram::secondCopyRefused()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    RunningProgram first;
    first.start(dir.path(), state);
    QVERIFY(first.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(first.saidOnStderr("keine Anzeige"), 10000);

    RunningProgram second;
    second.start(dir.path(), state);
    QVERIFY(second.process.waitForFinished(10000));
    QVERIFY(second.process.exitCode() != 0);
    QVERIFY(QString::fromUtf8(second.process.readAllStandardError())
                .contains("Tarifwacht wird bereits ausgeführt."));
    QCOMPARE(first.process.state(), QProcess::Running);

    // Another program folder may run side by side.
    QTemporaryDir other;
    RunningProgram third;
    third.start(other.path(), state);
    QVERIFY(third.process.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(third.process.state(), QProcess::Running);

    for (RunningProgram* p : {&first, &third}) {
        p->process.terminate();
        QVERIFY(p->process.waitForFinished(10000));
        QCOMPARE(p->process.exitCode(), 0);
    }
}

void TestProgram::unknownSourceRefused()
{
    QTemporaryDir dir;
    RunningProgram program;
    program.start(dir.path(), dir.path() + "/no/such/folder/state");
    QVERIFY(program.process.waitForFinished(10000));
    QVERIFY(program.process.exitCode() != 0);
    const QString err = QString::fromUtf8(program.process.readAllStandardError());
    QVERIFY2(err.contains("Ihr System ist nicht aktuell genug:"), qPrintable(err));
    QVERIFY(err.contains("no/such/folder/state"));
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
