/*
 * Checks that AppendLogLine, when the disk fills during a write, leaves Application.log exactly as
 * it was rather than ending in part of a line. The test then checks that the next append works
 * once room is freed. Each case sets how much room is left in the file's last 4096-byte page.
 */
#include "TmpfsMount.h"

#include "accounting/ConnectionLog.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestConnectionLog : public QObject {
    Q_OBJECT
private slots:
    void fullDiskKeepsWholeLines_data();
    void fullDiskKeepsWholeLines();
};

void TestConnectionLog::fullDiskKeepsWholeLines_data()
{
    QTest::addColumn<int>("roomInLastPage");
    // Room for part of the next line: the write takes what fits and must be cut back.
    QTest::newRow("part of a line fits") << 20;
    QTest::newRow("nothing fits") << 0;
}

void TestConnectionLog::fullDiskKeepsWholeLines()
{
    QFETCH(int, roomInLastPage);

    // The disk is a 64 KiB tmpfs. The test is skipped, not failed, when the mount cannot be made.
    TmpfsMount disk(64 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable("cannot mount a tmpfs: " + disk.error()));
    qputenv("TARIFWACHT_DIR", disk.path().toUtf8());
    const QString log = disk.filePath("Application.log");
    const QByteArray line = "01.02.2026 10:00:00 Start 'MeinProvider'\r\n";
    QByteArray before;
    // Builds exactly 4096 − room bytes: whole lines, then dashes and CRLF padding up to that mark.
    // With room 20 the file is 4076 bytes long.
    while (before.size() + line.size() <= 4096 - roomInLastPage)
        before += line;
    before += QByteArray(4096 - roomInLastPage - before.size() - 2, '-') + "\r\n";
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    disk.fill();

    AppendLogLine("02.02.2026 11:00:00 'MeinProvider' Ende - Dauer: 0:30:01 - Gesamt: 1:00:00");
    // The failed append must leave the file byte for byte as it was.
    QCOMPARE(readBytes(log), before);

    disk.freeSpace();
    AppendLogLine("02.02.2026 11:00:05 Start 'MeinProvider'");
    // The next line follows the old content directly, ending in CRLF.
    QCOMPARE(readBytes(log), before + "02.02.2026 11:00:05 Start 'MeinProvider'\r\n");
    qunsetenv("TARIFWACHT_DIR");
}

QTEST_GUILESS_MAIN(TestConnectionLog)
#include "tst_connectionlog.moc"
