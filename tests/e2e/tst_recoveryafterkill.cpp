// The real program killed while its data file could not take three sessions: the next start
// books them, once.
#include "RunningProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeText(const QString& path, const QByteArray& text)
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

// Lines end in CR, so the pattern captures up to it; a missing key or file gives an empty string.
QString stored(const QString& dataFile, const QString& key)
{
    const QRegularExpression line("^" + key + "=(.*)\\r$", QRegularExpression::MultilineOption);
    return line.match(readText(dataFile)).captured(1);
}

} // namespace

class TestRecoveryAfterKill : public QObject {
    Q_OBJECT
private slots:
    void sessionsThatWaitedBookedAfterKill();
};

void TestRecoveryAfterKill::sessionsThatWaitedBookedAfterKill()
{
    QTemporaryDir dir;
    const QString state = dir.path() + "/state";
    const QString data = dir.path() + "/Tarifwacht.dll";
    // One euro per second: the costs are the seconds.
    writeText(data, "[Connections\\MeinProvider]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                    "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=100\r\n"
                    "CostsPerMinute=60\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n");
    // A read-only data file: the program cannot book the three sessions into it and has to hold
    // them elsewhere.
    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner));

    RunningProgram first;
    first.start(dir.path(), "file:" + state);
    QVERIFY(first.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(first.saidOnStderr("keine Anzeige"), 10000);
    for (int session = 1; session <= 3; ++session) {
        writeText(state, "MeinProvider\n");
        QTRY_COMPARE_WITH_TIMEOUT(first.log().count("Start 'MeinProvider'"), session, 10000);
        QTest::qWait(1200);
        writeText(state, "");
        QTRY_COMPARE_WITH_TIMEOUT(first.log().count("' Ende - Dauer: "), session, 10000);
    }
    // The pending file shows the unbooked sessions were saved before the kill.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.path() + "/Tarifwacht.pending"), 5000);
    first.process.kill();
    QVERIFY(first.process.waitForFinished(10000));
    // TotalLen is still 100: nothing reached the data file.
    QCOMPARE(stored(data, "TotalLen"), "100");

    qint64 seconds = 0;
    // Each session lasted at least 1.2 seconds, so three end lines of 0:00:01 or more add up to at
    // least 3.
    static const QRegularExpression length("Ende - Dauer: 0:00:(\\d\\d) ");
    for (auto it = length.globalMatch(first.log()); it.hasNext();)
        seconds += it.next().captured(1).toLongLong();
    QVERIFY(seconds >= 3);

    QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner));
    RunningProgram second;
    second.start(dir.path(), "file:" + state);
    QVERIFY(second.process.waitForStarted());
    // With the file writable again, the second start books what was pending: at one euro per
    // second TotalLen and TotalCosts both grow by the logged seconds, and the pending file is
    // removed.
    QTRY_VERIFY_WITH_TIMEOUT(second.log().contains("Ausstehende Buchung nachgetragen"), 10000);
    QVERIFY(second.terminate());
    QCOMPARE(stored(data, "TotalLen"), QString::number(100 + seconds));
    QCOMPARE(stored(data, "TotalCosts"), QString::number(100 + seconds));
    QVERIFY(!QFile::exists(dir.path() + "/Tarifwacht.pending"));

    // Once: a third start books nothing more.
    RunningProgram third;
    third.start(dir.path(), "file:" + state);
    QVERIFY(third.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(third.saidOnStderr("keine Anzeige"), 10000);
    QVERIFY(third.terminate());
    QCOMPARE(stored(data, "TotalLen"), QString::number(100 + seconds));
}

QTEST_MAIN(TestRecoveryAfterKill)
#include "tst_recoveryafterkill.moc"
