#include "platform/linux/DesktopShell.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The log goes to the desktop's handler for text files through a launcher (xdg-open), whose
// exit status alone tells whether a handler opened it. Here a script stands in for it.

namespace {

// A launcher that notes its arguments, one a line (in a file that appears whole), then waits and
// ends with the status.
QString makeLauncher(const QTemporaryDir& dir, int status, double delay)
{
    const QString path = dir.filePath(QStringLiteral("launcher"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write(QStringLiteral("#!/bin/sh\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1.new\"\n"
                                "mv \"%1.new\" \"%1\"\n"
                                "sleep %2\n"
                                "exit %3\n")
                     .arg(dir.filePath(QStringLiteral("arguments")))
                     .arg(delay)
                     .arg(status)
                     .toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestDesktopShell : public QObject {
    Q_OBJECT
private slots:
    void editorFailureComesFromTheExitStatus_data();
    void editorFailureComesFromTheExitStatus();
    void missingLauncherIsAFailure();
};

void TestDesktopShell::editorFailureComesFromTheExitStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("delay");
    QTest::addColumn<bool>("failed");
    QTest::newRow("opened") << 0 << 0.0 << false;
    QTest::newRow("the editor ran a while") << 0 << 0.5 << false;
    QTest::newRow("no handler for text files") << 3 << 0.0 << true;
    QTest::newRow("the handler failed") << 4 << 0.5 << true;
}

void TestDesktopShell::editorFailureComesFromTheExitStatus()
{
    QFETCH(int, status);
    QFETCH(double, delay);
    QFETCH(bool, failed);
    QTemporaryDir dir;
    DesktopShell shell(makeLauncher(dir, status, delay));
    // A path that a shell would take apart; it must arrive as one argument, unchanged.
    const QString log = dir.filePath(QStringLiteral("Mein Ordner $(touch x); 'a'/Application.log"));

    int failures = 0;
    shell.openInEditor(log, [&failures] { ++failures; });
    QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("arguments"))));
    QFile arguments(dir.filePath(QStringLiteral("arguments")));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()), log + u'\n');
    if (failed) {
        QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 5000);
    } else {
        // Long enough for the launcher to end; nothing may be reported.
        QTest::qWait(int(delay * 1000) + 500);
        QCOMPARE(failures, 0);
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x"))));
}

void TestDesktopShell::missingLauncherIsAFailure()
{
    QTemporaryDir dir;
    DesktopShell shell(dir.filePath(QStringLiteral("no-such-launcher")));
    int failures = 0;
    shell.openInEditor(dir.filePath(QStringLiteral("Application.log")),
                       [&failures] { ++failures; });
    QTRY_COMPARE(failures, 1);
    QTest::qWait(100);
    QCOMPARE(failures, 1);
}

QTEST_GUILESS_MAIN(TestDesktopShell)
#include "tst_desktopshell.moc"
