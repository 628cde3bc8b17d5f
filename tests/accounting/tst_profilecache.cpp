#include "accounting/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Change { InPlace, InPlaceSameWholeSecond, InPlaceLaterInTheSecond, Renamed };

const QByteArray Before = "[Connections\\Alt]\r\nTotalLen=100\r\n";
const QByteArray After = "[Connections\\Neu]\r\nTotalLen=200\r\n";

bool writeInPlace(const QString& path, const QByteArray& bytes)
{
    // Without truncating: the file keeps its inode, and its size stays the same.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    ::close(fd);
    return ok;
}

bool setModified(const QString& path, timespec when)
{
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

timespec modified(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

} // namespace

// The data file's parse is kept between calls; these are the changes by other programs that
// keep its size, and that the next call must see all the same.
class TestProfileCache : public QObject {
    Q_OBJECT

private slots:
    void changedBehindTheCache_data();
    void changedBehindTheCache();
    void ownWritesAreReadBack();
};

void TestProfileCache::changedBehindTheCache_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("same size, new content") << Change::InPlace;
    // As a file system that stamps whole seconds leaves it: nothing but the bytes differ.
    QTest::newRow("touched within the same whole second") << Change::InPlaceSameWholeSecond;
    QTest::newRow("touched later within the same second") << Change::InPlaceLaterInTheSecond;
    // Another inode with the old size and time.
    QTest::newRow("replaced by rename") << Change::Renamed;
}

void TestProfileCache::changedBehindTheCache()
{
    QFETCH(Change, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tarifwacht.dll");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(Before), Before.size());
    }
    const time_t second = std::time(nullptr);
    if (change == Change::InPlaceSameWholeSecond)
        QVERIFY(setModified(path, {second, 0}));
    if (change == Change::InPlaceLaterInTheSecond)
        QVERIFY(setModified(path, {second, 100'000'000}));

    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "", path), "100");
    QCOMPARE(ProfileSectionNames("Connections\\", path), QStringList{"Alt"});

    switch (change) {
    case Change::InPlace:
        QVERIFY(writeInPlace(path, After));
        break;
    case Change::InPlaceSameWholeSecond:
        QVERIFY(writeInPlace(path, After));
        QVERIFY(setModified(path, {second, 0}));
        break;
    case Change::InPlaceLaterInTheSecond:
        QVERIFY(writeInPlace(path, After));
        QVERIFY(setModified(path, {second, 200'000'000}));
        break;
    case Change::Renamed: {
        const QString other = dir.filePath("other");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(After), After.size());
        file.close();
        QVERIFY(setModified(other, modified(path)));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path).constData()) == 0);
        break;
    }
    }

    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "gone", path), "gone");
    QCOMPARE(ReadProfileString("Connections\\Neu", "TotalLen", "", path), "200");
    QCOMPARE(ProfileSectionNames("Connections\\", path), QStringList{"Neu"});
    // A write works on the file as it is now, not on the kept parse.
    QVERIFY(WriteProfileString("Connections\\Neu", QStringLiteral("LastLen"), QStringLiteral("5"),
                               path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), After + "LastLen=5\r\n");
}

void TestProfileCache::ownWritesAreReadBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tarifwacht.dll");
    // Value changes, an added key and section, a removed section, each read back at once.
    for (int round = 0; round < 3; ++round) {
        const QString value = QString::number(round * 1000 + 7);
        QVERIFY(WriteProfileString("Connections\\Büro", QStringLiteral("TotalLen"), value, path));
        QCOMPARE(ReadProfileString("connections\\BÜRO", "totallen", "", path), value);
    }
    QVERIFY(WriteProfileString("Connections\\Zweit", QStringLiteral("LastLen"),
                               QStringLiteral("61"), path));
    QCOMPARE(ProfileSectionNames("Connections\\", path), (QStringList{"Büro", "Zweit"}));
    QVERIFY(RemoveProfileSection("Connections\\büro", path));
    QCOMPARE(ProfileSectionNames("Connections\\", path), QStringList{"Zweit"});
    QCOMPARE(ReadProfileString("Connections\\Büro", "TotalLen", "none", path), "none");
    QCOMPARE(ReadProfileString("Connections\\Zweit", "LastLen", "", path), "61");
}

QTEST_GUILESS_MAIN(TestProfileCache)
#include "tst_profilecache.moc"
