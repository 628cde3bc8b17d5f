#include "accounting/ProfileCache.h"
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
// Changes by another program right after a write of this one.
enum class Later { InPlaceInTheSameStep, InPlace, Renamed };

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

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

timespec modified(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

} // namespace

// The data file's parse is kept between calls through one cache; these are the changes by other
// programs that keep its size, and that the next call must see all the same.
class TestProfileCache : public QObject {
    Q_OBJECT

private slots:
    void changedBehindTheCache_data();
    void changedBehindTheCache();
    void ownWritesAreReadBack();
    void changedAfterOwnWrite_data();
    void changedAfterOwnWrite();
    void writesInOneReplacement();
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
    ProfileCache cache; // as the ledger keeps one for its data file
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

    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "", path, &cache), "100");
    QCOMPARE(ProfileSectionNames("Connections\\", path, &cache), QStringList{"Alt"});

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

    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "gone", path, &cache), "gone");
    QCOMPARE(ReadProfileString("Connections\\Neu", "TotalLen", "", path, &cache), "200");
    QCOMPARE(ProfileSectionNames("Connections\\", path, &cache), QStringList{"Neu"});
    // A write works on the file as it is now, not on the kept parse.
    QVERIFY(WriteProfileString("Connections\\Neu", QStringLiteral("LastLen"), QStringLiteral("5"),
                               path, &cache));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), After + "LastLen=5\r\n");
}

void TestProfileCache::ownWritesAreReadBack()
{
    ProfileCache cache; // as the ledger keeps one for its data file
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tarifwacht.dll");
    // Value changes, an added key and section, a removed section, each read back at once.
    for (int round = 0; round < 3; ++round) {
        const QString value = QString::number(round * 1000 + 7);
        QVERIFY(WriteProfileString("Connections\\Büro", QStringLiteral("TotalLen"), value, path,
                                   &cache));
        QCOMPARE(ReadProfileString("connections\\BÜRO", "totallen", "", path, &cache), value);
    }
    QVERIFY(WriteProfileString("Connections\\Zweit", QStringLiteral("LastLen"),
                               QStringLiteral("61"), path, &cache));
    QCOMPARE(ProfileSectionNames("Connections\\", path, &cache), (QStringList{"Büro", "Zweit"}));
    QVERIFY(RemoveProfileSection("Connections\\büro", path, &cache));
    QCOMPARE(ProfileSectionNames("Connections\\", path, &cache), QStringList{"Zweit"});
    QCOMPARE(ReadProfileString("Connections\\Büro", "TotalLen", "none", path, &cache), "none");
    QCOMPARE(ReadProfileString("Connections\\Zweit", "LastLen", "", path, &cache), "61");
}

void TestProfileCache::changedAfterOwnWrite_data()
{
    QTest::addColumn<Later>("change");
    // Stamped as the kernel stamps a change that comes in the same step of its clock.
    QTest::newRow("same size, in the same step of the clock") << Later::InPlaceInTheSameStep;
    QTest::newRow("same size, stamped by the kernel") << Later::InPlace;
    QTest::newRow("replaced by rename, with the written file's time") << Later::Renamed;
}

// The parse a write keeps is only good while nobody else touches the file, even within the
// same step of the clock that stamps it.
void TestProfileCache::changedAfterOwnWrite()
{
    ProfileCache cache; // as the ledger keeps one for its data file
    QFETCH(Later, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tarifwacht.dll");
    QVERIFY(writeFile(path, Before));
    QVERIFY(WriteProfileString("Connections\\Alt", QStringLiteral("TotalLen"),
                               QStringLiteral("300"), path, &cache));
    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "", path, &cache), "300");

    const QByteArray after = "[Connections\\Neu]\r\nTotalLen=400\r\n";
    QCOMPARE(after.size(), contents(path).size());
    switch (change) {
    case Later::InPlaceInTheSameStep: {
        timespec step{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &step);
        QVERIFY(writeInPlace(path, after));
        QVERIFY(setModified(path, step));
        break;
    }
    case Later::Renamed: {
        const QString other = dir.filePath("other");
        QVERIFY(writeFile(other, after));
        QVERIFY(setModified(other, modified(path)));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(path).constData()) == 0);
        break;
    }
    case Later::InPlace:
        QVERIFY(writeInPlace(path, after));
        break;
    }
    QCOMPARE(ReadProfileString("Connections\\Alt", "TotalLen", "gone", path, &cache), "gone");
    QCOMPARE(ReadProfileString("Connections\\Neu", "TotalLen", "", path, &cache), "400");
    QCOMPARE(ProfileSectionNames("Connections\\", path, &cache), QStringList{"Neu"});
}

// A list of writes changes one copy of the file: the result must be the one the writes give
// one by one, and the kept parse must read it as a fresh parse does.
void TestProfileCache::writesInOneReplacement()
{
    ProfileCache cache; // as the ledger keeps one for its data file
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString together = dir.filePath("together.dll");
    const QString oneByOne = dir.filePath("one-by-one.dll");
    const QString fresh = dir.filePath("fresh.dll");
    // In Windows-1252, which a later write turns into UTF-8.
    const QByteArray start = "[Connections\\A]\r\nTotalLen=1\r\n  LastLen = 2\r\n\r\n"
                             "[Connections\\M\xFCller]\r\nTotalLen=3\r\n; note\r\n"
                             "[Connections\\C]\r\nx=1";
    QVERIFY(writeFile(together, start));
    QVERIFY(writeFile(oneByOne, start));

    const QString a = "Connections\\A";
    const QString m = QStringLiteral("Connections\\M\u00FCller");
    const QString c = "Connections\\C";
    const std::vector<ProfileWrite> writes = {
        {m, "TotalLen", "30"},
        {a, "LastLen", "20"},
        {"connections\\a ", "TOTALLEN", "10"},
        {m, "TotalLen", "300"},   // the same key again
        {a, "TotalCosts", "1,5"}, // a new key while values wait
        {c, "x", "2"},            // the last line, without a line end
        {"Connections\\D", "TotalLen", "0"},
        {m, "Gone", std::nullopt},              // a key that is not there
        {a, "LastLen", std::nullopt},           // a key that is
        {c, "y", QStringLiteral("\u03A9mega")}, // beyond Windows-1252
        {m, "TotalLen", "301"},
        {"Connections\\D", std::nullopt, std::nullopt},
        {c, "x", "3"},
    };
    QVERIFY(WriteProfileStrings(together, writes, nullptr, &cache));
    for (const ProfileWrite& write : writes)
        QVERIFY(WriteProfileString(write.section, write.key, write.value, oneByOne, &cache));
    QCOMPARE(contents(together), contents(oneByOne));

    QVERIFY(writeFile(fresh, contents(together)));
    const QStringList names = ProfileSectionNames("Connections\\", together, &cache);
    QCOMPARE(names, ProfileSectionNames("Connections\\", fresh));
    QCOMPARE(names, (QStringList{"A", QStringLiteral("M\u00FCller"), "C"}));
    for (const QString& name : names) {
        for (const char* key : {"TotalLen", "LastLen", "TotalCosts", "x", "y"}) {
            QCOMPARE(ReadProfileString("Connections\\" + name, key, "-", together, &cache),
                     ReadProfileString("Connections\\" + name, key, "-", fresh));
        }
    }
    QCOMPARE(ReadProfileString(m, "TotalLen", "", together, &cache), "301");
    QCOMPARE(ReadProfileString(c, "y", "", together, &cache), QStringLiteral("\u03A9mega"));
}

QTEST_GUILESS_MAIN(TestProfileCache)
#include "tst_profilecache.moc"
