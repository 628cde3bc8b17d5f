/*
 * Checks durable file replacement through its callers. A really full tmpfs must leave the data
 * file and its folder unchanged, and the same write must succeed once space is freed. A scripted
 * fault at each step must be reported with that step and its errno. Multi-key writes, symlinks,
 * permissions, timestamps, leftover cleanup and the registry's hive file are then checked against
 * what lands on disk. ScriptedFiles.writeFault is asked at each DurableStep and returns the errno
 * to inject, or 0 for none.
 */
#include "TmpfsMount.h"

#include "accounting/ProfileCache.h"
#include "accounting/ProfileFile.h"
#include "platform/linux/HiveRegistry.h"
#include "platform/scripted/ScriptedFiles.h"
#include "support/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the written count catches a short write that would leave the starting file shorter
    // than the test assumes.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so a comparison with expected contents
    // fails instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fileNames(const QString& folder)
{
    // Hidden and System are included so that dot-named and leftover temporaries are listed too.
    // Name order makes the lists comparable with QCOMPARE.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A data file of `records` connections, as the program writes them.
QByteArray dataFile(int records)
{
    QByteArray bytes;
    // Each record is one section with CRLF line ends and a decimal comma. For example, records = 2
    // gives the sections "Provider 0" and "Provider 1".
    for (int i = 0; i < records; ++i)
        bytes += "[Connections\\Provider " + QByteArray::number(i) +
                 "]\r\nPrevFirstStart=\r\nPrevTotalLen=\r\nPrevTotalCosts=\r\n"
                 "FirstStart=01.02.2026 10:00:00\r\nTotalLen=3600\r\nLastStart=(nie)\r\n"
                 "LastLen=0\r\nTotalCosts=12,5\r\n";
    return bytes;
}

} // namespace

// Lets DurableStep serve as a column type in failureAtEachStep's data table.
Q_DECLARE_METATYPE(DurableStep)

class TestDurableFile : public QObject {
    Q_OBJECT

private slots:
    void fullDiskKeepsEveryByte_data();
    void fullDiskKeepsEveryByte();
    void failureAtEachStep_data();
    void failureAtEachStep();
    void writesSeveralKeysAtOnce();
    void keepsPermissionsAndFollowsLinks();
    void stampedForACache();
    void leftoversRemoved();
    void registryKeepsItsFile();
};

void TestDurableFile::fullDiskKeepsEveryByte_data()
{
    QTest::addColumn<int>("records");
    // Below the 16 KB that a buffered write holds back until its commit, and well above it.
    QTest::newRow("small data file") << 3;
    QTest::newRow("large data file") << 400;
}

void TestDurableFile::fullDiskKeepsEveryByte()
{
    QFETCH(int, records);

    // One MiB of tmpfs; fill() takes what is left after the data file, so the booking has to fail
    // with a real ENOSPC.
    TmpfsMount disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable("cannot mount a tmpfs: " + disk.error()));
    const QString path = disk.filePath("Tarifwacht.dll");
    const QByteArray original = dataFile(records);
    writeBytes(path, original);
    disk.fill();

    FileWriteError error;
    const std::vector<ProfileWrite> booking{{"Connections\\Provider 1", "TotalLen", "7200"},
                                            {"Connections\\Provider 1", "TotalCosts", "25"}};
    QVERIFY(!WriteProfileStrings(path, booking, &error));
    QCOMPARE(error.code, ENOSPC);
    QCOMPARE(DescribeWriteError(error), "Auf dem Datenträger ist kein Platz mehr frei.");
    // Both keys go in one write, and its failure leaves the original bytes untouched. Beside the
    // data file there is only the filler, no temporary.
    QCOMPARE(readBytes(path), original);
    QCOMPARE(fileNames(disk.path()), QStringList({"Tarifwacht.dll", "filler"}));

    // Once the filler is gone the same booking succeeds. Provider 2 still reads 3600, which shows
    // the untouched records were carried over.
    disk.freeSpace();
    QVERIFY(WriteProfileStrings(path, booking, &error));
    QCOMPARE(ReadProfileString("Connections\\Provider 1", "TotalLen", "", path), "7200");
    QCOMPARE(ReadProfileString("Connections\\Provider 1", "TotalCosts", "", path), "25");
    QCOMPARE(ReadProfileString("Connections\\Provider 2", "TotalLen", "", path), "3600");
    // The filler is deleted and no temporary remains.
    QCOMPARE(fileNames(disk.path()), QStringList({"Tarifwacht.dll"}));
}

void TestDurableFile::failureAtEachStep_data()
{
    QTest::addColumn<DurableStep>("step");
    QTest::newRow("create") << DurableStep::Create;
    QTest::newRow("write") << DurableStep::Write;
    QTest::newRow("sync") << DurableStep::Sync;
    QTest::newRow("rename") << DurableStep::Rename;
    QTest::newRow("sync folder") << DurableStep::SyncFolder;
}

void TestDurableFile::failureAtEachStep()
{
    QFETCH(DurableStep, step);

    QTemporaryDir dir;
    const QString path = dir.filePath("Tarifwacht.dll");
    const QByteArray original = dataFile(2);
    writeBytes(path, original);

    FileWriteError error;
    ScriptedFiles files;
    ProfileCache cache(files);
    // Only the step named by the data row fails, with EIO; every other step proceeds.
    files.writeFault = [step](DurableStep at) { return at == step ? EIO : 0; };
    // The cached single-key write and the list write meet the same fault. Both must fail, and only
    // the list write fills in error.
    const bool written =
        WriteProfileString("Connections\\Provider 0", "TotalLen", "99", path, &cache);
    QVERIFY(!WriteProfileStrings(path, {{"Connections\\Provider 1", "TotalLen", "98"}}, &error,
                                 &cache));
    files.writeFault = nullptr;
    QVERIFY(!written);
    QCOMPARE(error.code, EIO);
    QCOMPARE(error.step, step);
    // Whichever step failed, no temporary is left behind.
    QCOMPARE(fileNames(dir.path()), QStringList({"Tarifwacht.dll"}));
    if (step == DurableStep::SyncFolder) {
        // Renamed already: the new bytes are in place, only their survival is in doubt.
        QCOMPARE(ReadProfileString("Connections\\Provider 1", "TotalLen", "", path), "98");
    } else {
        // Any failure before the rename leaves the original bytes in place.
        QCOMPARE(readBytes(path), original);
    }
}

void TestDurableFile::writesSeveralKeysAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarifwacht.dll");
    writeBytes(path, "[Connections\\A]\r\nTotalLen=1\r\n");

    int replacements = 0;
    ScriptedFiles files;
    ProfileCache cache(files);
    // Counts renames, that is, actual replacements of the file, while injecting no fault.
    files.writeFault = [&](DurableStep at) {
        replacements += at == DurableStep::Rename ? 1 : 0;
        return 0;
    };
    // Four keys across two sections must cost a single replacement. The existing TotalLen is
    // changed in place, and new keys are appended to their section in list order. The new section
    // B is appended at the end.
    QVERIFY(WriteProfileStrings(path,
                                {{"Connections\\A", "LastLen", "5"},
                                 {"Connections\\A", "TotalLen", "6"},
                                 {"Connections\\B", "TotalLen", "7"},
                                 {"Connections\\A", "TotalCosts", "0,5"}},
                                nullptr, &cache));
    QCOMPARE(replacements, 1);
    QCOMPARE(readBytes(path), "[Connections\\A]\r\nTotalLen=6\r\nLastLen=5\r\nTotalCosts=0,5\r\n"
                              "[Connections\\B]\r\nTotalLen=7\r\n");

    // The same values again change nothing, so nothing is written.
    QVERIFY(WriteProfileStrings(path, {{"Connections\\A", "TotalLen", "6"}}, nullptr, &cache));
    QCOMPARE(replacements, 1);

    // One key the format cannot carry refuses the whole list.
    QVERIFY(!WriteProfileStrings(
        path, {{"Connections\\A", "TotalLen", "8"}, {"Connections\\A", "[bad", "1"}}));
    // TotalLen stays 6 even though the first pair was valid: no part of a refused list is written.
    QCOMPARE(ReadProfileString("Connections\\A", "TotalLen", "", path), "6");
}

void TestDurableFile::keepsPermissionsAndFollowsLinks()
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.dll");
    const QString link = dir.filePath("Tarifwacht.dll");
    writeBytes(real, "old");
    // The file gets owner read/write only, so a replacement that came with default permissions
    // would show in the comparison below.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link(real, link));

    // The write goes through the link: the link must stay a link, and its target gets the new
    // bytes.
    QVERIFY(ReplaceFileDurably(link, "new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(real), "new");
    // Qt also reports the User bits, which describe the current user, because the test's user owns
    // the file.
    QCOMPARE(QFile::permissions(real),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// A cache trusts the status it is handed as that of the file now at the path.
void TestDurableFile::stampedForACache()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tarifwacht.dll");
    writeBytes(path, "old");
    FileStamp stamp;
    // The replacement must give the new file exactly this modification time, down to the
    // nanosecond.
    stamp.modified = {1767225600, 123456789};
    QVERIFY(ReplaceFileDurably(path, "new bytes", nullptr, &stamp));
    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
    // Inode and device tie the returned status to the file that now sits at the path, not to the
    // file it replaced.
    QCOMPARE(now.st_ino, stamp.written.st_ino);
    QCOMPARE(now.st_dev, stamp.written.st_dev);
    // Nine bytes, the length of "new bytes".
    QCOMPARE(now.st_size, qint64(9));
    QCOMPARE(stamp.written.st_size, now.st_size);
    QCOMPARE(now.st_mtim.tv_sec, stamp.modified.tv_sec);
    QCOMPARE(now.st_mtim.tv_nsec, stamp.modified.tv_nsec);
    QCOMPARE(stamp.written.st_mtim.tv_nsec, stamp.modified.tv_nsec);
    QCOMPARE(readBytes(path), QByteArray("new bytes"));
}

void TestDurableFile::leftoversRemoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarifwacht.dll");
    // Only the data file's name plus a dot and exactly six letters or digits is removed. Each kept
    // name differs in prefix, suffix length (5, 7 or 3) or contains a hyphen.
    const QStringList kept = {"Other.dll.Ab12Cd",     "Tarifwacht.dll",
                              "Tarifwacht.dll.Ab12C", "Tarifwacht.dll.Ab12Cd7",
                              "Tarifwacht.dll.bak",   "Tarifwacht.dll.ab-12c"};
    for (const QString& name : kept + QStringList{"Tarifwacht.dll.Ab12Cd", "Tarifwacht.dll.zzzzzz"})
        writeBytes(dir.filePath(name), "x");

    RemoveLeftoverTemporaries(path);

    // fileNames returns names sorted, so the expectation is sorted as well.
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(fileNames(dir.path()), expected);
}

void TestDurableFile::registryKeepsItsFile()
{
    QTemporaryDir dir;
    const QString hive = dir.filePath("registry.json");
    ScriptedFiles files;
    // Scripted files let the hive's writes be faulted the same way as the data file's.
    HiveRegistry registry(hive, nullptr, nullptr, &files);
    registry.putValue(Hive::CurrentUser, "Software\\Test", "Kept", "1", RegSz);
    const QByteArray before = readBytes(hive);
    QVERIFY(!before.isEmpty());
    // The write step fails with ENOSPC. The second value is lost, the hive keeps its earlier
    // bytes, and no temporary is left.
    files.writeFault = [](DurableStep at) { return at == DurableStep::Write ? ENOSPC : 0; };
    registry.putValue(Hive::CurrentUser, "Software\\Test", "Lost", "2", RegSz);
    files.writeFault = nullptr;
    QCOMPARE(readBytes(hive), before);
    QCOMPARE(fileNames(dir.path()), QStringList({"registry.json"}));

    // A six-character leftover holding broken JSON beside the hive must go when the registry
    // cleans up.
    writeBytes(hive + ".Zz9Zz9", "{");
    registry.removeLeftoverFiles();
    QCOMPARE(fileNames(dir.path()), QStringList({"registry.json"}));
}

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
