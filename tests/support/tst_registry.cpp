/*
 * Checks how HiveRegistry keeps registry-style keys and values in a JSON file, reached through the
 * RegPutValue, RegGetString, RegHasValue, RegDropValue and RegListSubKeys functions. init gives
 * each test a fresh temporary folder. Many tests write through one instance and read through a
 * second built on the same file, so only what was saved counts. Key and value names match in any
 * letter case but keep their first spelling. A ScriptedConnection passed as the second argument
 * supplies dial-up profile keys that take no writes, and an XdgAutostart passed as the third turns
 * the current user's Run and RunOnce values into entry files in its folder.
 */
#include "platform/linux/HiveRegistry.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/scripted/ScriptedConnection.h"
#include "support/RegistryAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers Hive with the meta-type system so QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Hive)

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and gives it a fresh temporary folder, so no test sees
    // another test's hive file.
    void init();

    void readValue_data();
    void readValue();
    void putCreatesDeepKeyPath();
    void keyAndValueNamesKeepFirstSpelling();
    void dropValue_data();
    void dropValue();
    void listSubKeys_data();
    void listSubKeys();
    void dialUpProfiles_data();
    void dialUpProfiles();
    void writesUnderProfileKeyGoNowhere();
    void corruptFileReadsEmptyAndIsReplaced_data();
    void corruptFileReadsEmptyAndIsReplaced();
    void failedWriteIsSilent();
    void runKeysAreAutostartEntries_data();
    void runKeysAreAutostartEntries();
    void startupFolderIsTheAutostartFolder();
    void autostartNamesStayInTheirFolder();

private:
    QByteArray fileContents() const;

    // Held by pointer so init can replace it; the previous folder is removed when its
    // QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_hiveFile;
};

void TestRegistry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // A folder that does not exist yet: the first write has to create it.
    m_hiveFile = m_dir->filePath(QStringLiteral("config/Tarifwacht/registry.json"));
}

// Reads the hive file as raw bytes. A file that cannot be opened, as before the first write, gives
// an empty array.
QByteArray TestRegistry::fileContents() const
{
    QFile file(m_hiveFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Each row writes one value through a first instance and reads it through a second, possibly with
// another hive, key or name. RegGetString yields empty text whenever RegHasValue is false, so the
// empty-text row differs from the missing rows only in has.
void TestRegistry::readValue_data()
{
    QTest::addColumn<Hive>("putHive");
    QTest::addColumn<QString>("putKey");
    QTest::addColumn<QString>("putName");
    QTest::addColumn<QString>("putData");
    QTest::addColumn<quint32>("putType");
    QTest::addColumn<Hive>("getHive");
    QTest::addColumn<QString>("getKey");
    QTest::addColumn<QString>("getName");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("data");

    const Hive cu = Hive::CurrentUser;
    const QString key = QStringLiteral("Software\\Tarifwacht");
    QTest::newRow("missing key") << cu << key << "Wert"
                                 << "1" << RegSz << cu << "Software\\Anderes"
                                 << "Wert" << false << "";
    QTest::newRow("missing value in existing key")
        << cu << key << "Wert"
        << "1" << RegSz << cu << key << "Fehlt" << false << "";
    QTest::newRow("empty text") << cu << key << "Leer"
                                << "" << RegSz << cu << key << "Leer" << true << "";
    QTest::newRow("ten characters come back as ten")
        << cu << key << "Zehn"
        << "0123456789" << RegSz << cu << key << "Zehn" << true << "0123456789";
    // Key and value names match without regard to letter case.
    QTest::newRow("letter case of key and value name")
        << cu << key << "Pfad"
        << "/opt/tw" << RegSz << cu << "SOFTWARE\\tarifwacht"
        << "PFAD" << true << "/opt/tw";
    // An empty value name is a name of its own and round-trips like any other.
    QTest::newRow("default value")
        << cu << key << ""
        << "Standard" << RegExpandSz << cu << key << "" << true << "Standard";
    // A value of a type other than RegSz or RegExpandSz is still stored and read back as the same
    // text.
    QTest::newRow("non-text type keeps its data")
        << cu << key << "Zahl"
        << "\x01\x02" << quint32(4) << cu << key << "Zahl" << true << "\x01\x02";
    // A value written to one hive is not visible in another.
    QTest::newRow("other hive") << Hive::LocalMachine << key << "Wert"
                                << "1" << RegSz << cu << key << "Wert" << false << "";
    // An empty key places the value directly under the hive root.
    QTest::newRow("hive root") << cu << ""
                               << "Wurzel"
                               << "w" << RegSz << cu << ""
                               << "Wurzel" << true << "w";
}

void TestRegistry::readValue()
{
    QFETCH(Hive, putHive);
    QFETCH(QString, putKey);
    QFETCH(QString, putName);
    QFETCH(QString, putData);
    QFETCH(quint32, putType);
    QFETCH(Hive, getHive);
    QFETCH(QString, getKey);
    QFETCH(QString, getName);
    QFETCH(bool, has);
    QFETCH(QString, data);

    {
        HiveRegistry writer(m_hiveFile, nullptr);
        RegPutValue(writer, putHive, putKey, putName, putData, putType);
    }
    // A fresh instance reads only what reached the file.
    HiveRegistry reader(m_hiveFile, nullptr);
    QCOMPARE(RegHasValue(reader, getHive, getKey, getName), has);
    QCOMPARE(RegGetString(reader, getHive, getKey, getName), data);
}

// One put creates every missing key along the path. RegListSubKeys replaces the list with an empty
// first entry followed by the subkey names, which is why each expected list starts with QString().
void TestRegistry::putCreatesDeepKeyPath()
{
    HiveRegistry registry(m_hiveFile, nullptr);
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software\\Tw\\Tief\\Unten"),
                QStringLiteral("Wert"), QStringLiteral("x"), RegSz);

    HiveRegistry reloaded(m_hiveFile, nullptr);
    QStringList names;
    RegListSubKeys(reloaded, Hive::CurrentUser, QStringLiteral("Software\\Tw\\Tief"), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("Unten")}));
    RegListSubKeys(reloaded, Hive::CurrentUser, QStringLiteral("Software"), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("Tw")}));
    QCOMPARE(RegGetString(reloaded, Hive::CurrentUser, QStringLiteral("Software\\Tw\\Tief\\Unten"),
                          QStringLiteral("Wert")),
             QStringLiteral("x"));
}

// The second write, spelled in capitals, reaches the same key and value and overwrites "alt". The
// listings and the file still show the spelling of the first write.
void TestRegistry::keyAndValueNamesKeepFirstSpelling()
{
    HiveRegistry registry(m_hiveFile, nullptr);
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software\\Tarifwacht"),
                QStringLiteral("Wert"), QStringLiteral("alt"), RegSz);
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("SOFTWARE\\TARIFWACHT"),
                QStringLiteral("WERT"), QStringLiteral("neu"), RegSz);

    QStringList names;
    RegListSubKeys(registry, Hive::CurrentUser, QString(), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("Software")}));
    RegListSubKeys(registry, Hive::CurrentUser, QStringLiteral("software"), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("Tarifwacht")}));
    QCOMPARE(RegGetString(registry, Hive::CurrentUser, QStringLiteral("Software\\Tarifwacht"),
                          QStringLiteral("wert")),
             QStringLiteral("neu"));
    // One value, overwritten, under its first name.
    const QByteArray file = fileContents();
    QCOMPARE(file.count("\"Wert\""), 1);
    QCOMPARE(file.count("\"WERT\""), 0);
}

// Only the first row names the stored value, here in other letter case. The other rows miss by
// value name, key or hive and must leave the value in place.
void TestRegistry::dropValue_data()
{
    QTest::addColumn<Hive>("hive");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dropped");

    QTest::newRow("existing value") << Hive::CurrentUser << "software\\A"
                                    << "WERT" << true;
    QTest::newRow("missing value") << Hive::CurrentUser << "Software\\A"
                                   << "Fehlt" << false;
    QTest::newRow("missing key") << Hive::CurrentUser << "Software\\B"
                                 << "Wert" << false;
    QTest::newRow("other hive") << Hive::LocalMachine << "Software\\A"
                                << "Wert" << false;
}

void TestRegistry::dropValue()
{
    QFETCH(Hive, hive);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, dropped);

    HiveRegistry registry(m_hiveFile, nullptr);
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software\\A"), QStringLiteral("Wert"),
                QStringLiteral("1"), RegSz);
    const QByteArray before = fileContents();

    RegDropValue(registry, hive, key, name);

    QCOMPARE(RegHasValue(registry, Hive::CurrentUser, QStringLiteral("Software\\A"),
                         QStringLiteral("Wert")),
             !dropped);
    // A drop that finds nothing leaves the file unchanged, byte for byte.
    if (!dropped)
        QCOMPARE(fileContents(), before);
    // The key outlives its last value, and no key is made by a drop.
    QStringList names;
    RegListSubKeys(registry, Hive::CurrentUser, QStringLiteral("Software"), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("A")}));
}

// Subkeys are written as Gamma, alpha, Beta and must list as alpha, Beta, Gamma, sorted without
// regard to letter case. A key without subkeys and a missing key both give only the empty first
// entry.
void TestRegistry::listSubKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("three subkeys, alphabetical without regard to case")
        << "Software\\Tw"
        << QStringList({QString(), QStringLiteral("alpha"), QStringLiteral("Beta"),
                        QStringLiteral("Gamma")});
    QTest::newRow("key without subkeys") << "Software\\Tw\\Beta" << QStringList({QString()});
    QTest::newRow("missing key") << "Software\\Fehlt" << QStringList({QString()});
}

void TestRegistry::listSubKeys()
{
    QFETCH(QString, key);
    QFETCH(QStringList, expected);

    HiveRegistry registry(m_hiveFile, nullptr);
    for (const char* sub : {"Gamma", "alpha", "Beta"})
        RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software\\Tw\\") + sub,
                    QStringLiteral("Wert"), QStringLiteral("1"), RegSz);

    // Filled in advance to show that old contents are dropped, not appended to.
    QStringList names{QStringLiteral("alt"), QStringLiteral("alt")};
    RegListSubKeys(registry, Hive::CurrentUser, key, names);
    QCOMPARE(names, expected);
}

// The connection source's profiles appear as subkeys of remoteaccess\Profile in the current user's
// hive, in the order the source gives them, not sorted. Without a source, below a profile, or in
// another hive, only the empty entry remains.
void TestRegistry::dialUpProfiles_data()
{
    QTest::addColumn<Hive>("hive");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QStringList>("expected");

    const QStringList profiles{QString(), QStringLiteral("T-Online"), QStringLiteral("Arcor"),
                               QStringLiteral("AOL")};
    QTest::newRow("profiles in source order")
        << Hive::CurrentUser << "remoteaccess\\Profile" << true << profiles;
    QTest::newRow("other letter case")
        << Hive::CurrentUser << "RemoteAccess\\PROFILE" << true << profiles;
    QTest::newRow("no source") << Hive::CurrentUser << "remoteaccess\\Profile" << false
                               << QStringList({QString()});
    QTest::newRow("below a profile")
        << Hive::CurrentUser << "remoteaccess\\Profile\\Arcor" << true << QStringList({QString()});
    // The parent lists the stored Addresses key together with the mapped Profile key, in
    // alphabetical order.
    QTest::newRow("parent lists the profiles key")
        << Hive::CurrentUser << "remoteaccess" << true
        << QStringList({QString(), QStringLiteral("Addresses"), QStringLiteral("Profile")});
    QTest::newRow("other hive") << Hive::LocalMachine << "remoteaccess\\Profile" << true
                                << QStringList({QString()});
}

void TestRegistry::dialUpProfiles()
{
    QFETCH(Hive, hive);
    QFETCH(QString, key);
    QFETCH(bool, withSource);
    QFETCH(QStringList, expected);

    ScriptedConnection source;
    source.profiles = {QStringLiteral("T-Online"), QStringLiteral("Arcor"), QStringLiteral("AOL")};
    // A null source turns the profile mapping off.
    HiveRegistry registry(m_hiveFile, withSource ? &source : nullptr);
    // A stored sibling, to show the mapped key is merged into its parent's list.
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("remoteaccess\\Addresses"),
                QStringLiteral("Wert"), QStringLiteral("1"), RegSz);

    QStringList names;
    RegListSubKeys(registry, hive, key, names);
    QCOMPARE(names, expected);
}

// Puts under the mapped key or below it, in any letter case, are discarded. The value is not
// readable, no hive file is created, and the listing still shows only the source's profile.
void TestRegistry::writesUnderProfileKeyGoNowhere()
{
    ScriptedConnection source;
    source.profiles = {QStringLiteral("Arcor")};
    HiveRegistry registry(m_hiveFile, &source);

    for (const QString& key :
         {QStringLiteral("remoteaccess\\Profile"), QStringLiteral("REMOTEACCESS\\profile\\Neu")}) {
        RegPutValue(registry, Hive::CurrentUser, key, QStringLiteral("Wert"), QStringLiteral("1"),
                    RegSz);
        QVERIFY(!RegHasValue(registry, Hive::CurrentUser, key, QStringLiteral("Wert")));
    }
    QVERIFY(!QFile::exists(m_hiveFile));
    QStringList names;
    RegListSubKeys(registry, Hive::CurrentUser, QStringLiteral("remoteaccess\\Profile"), names);
    QCOMPARE(names, QStringList({QString(), QStringLiteral("Arcor")}));
}

void TestRegistry::corruptFileReadsEmptyAndIsReplaced_data()
{
    QTest::addColumn<QByteArray>("contents");

    // The explicit length keeps the bytes after the embedded zero byte, where the char-pointer
    // constructor alone would stop.
    QTest::newRow("garbage") << QByteArray("\x00\xff Registry \x01", 14);
    QTest::newRow("cut short") << QByteArray(
        "{\"HKEY_CURRENT_USER\": {\"keys\": [{\"name\": \"Sof");
    QTest::newRow("array instead of object") << QByteArray("[1, 2, 3]");
    QTest::newRow("empty file") << QByteArray();
}

// Whatever the file holds, an unreadable hive acts as an empty one. The next write replaces the
// file with a valid JSON object, which a new instance reads back.
void TestRegistry::corruptFileReadsEmptyAndIsReplaced()
{
    QFETCH(QByteArray, contents);

    // The hive folder does not exist yet, so it is made before the bad file is written.
    QVERIFY(QDir().mkpath(QFileInfo(m_hiveFile).absolutePath()));
    QFile file(m_hiveFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();

    HiveRegistry registry(m_hiveFile, nullptr);
    QStringList names;
    RegListSubKeys(registry, Hive::CurrentUser, QString(), names);
    QCOMPARE(names, QStringList({QString()}));
    QVERIFY(!RegHasValue(registry, Hive::CurrentUser, QString(), QStringLiteral("name")));

    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software"), QStringLiteral("Wert"),
                QStringLiteral("heil"), RegSz);
    QVERIFY(QJsonDocument::fromJson(fileContents()).isObject());
    HiveRegistry reloaded(m_hiveFile, nullptr);
    QCOMPARE(RegGetString(reloaded, Hive::CurrentUser, QStringLiteral("Software"),
                          QStringLiteral("Wert")),
             QStringLiteral("heil"));
}

void TestRegistry::failedWriteIsSilent()
{
    // A plain file where the hive's folder should be: no folder, no hive file can be made.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // The hive path runs through the plain file, so neither its folder nor the hive file can be
    // made.
    HiveRegistry registry(blocker + QStringLiteral("/registry.json"), nullptr);
    RegPutValue(registry, Hive::CurrentUser, QStringLiteral("Software"), QStringLiteral("Wert"),
                QStringLiteral("1"), RegSz);
    // The value is unreadable even through the same instance, so a put whose save fails leaves
    // nothing behind in memory.
    QVERIFY(!RegHasValue(registry, Hive::CurrentUser, QStringLiteral("Software"),
                         QStringLiteral("Wert")));
    // The blocking file stays empty: nothing is written into it instead.
    QCOMPARE(QFileInfo(blocker).size(), 0);
}

// An entryFile names the .desktop file expected in the autostart folder. A Run value gives the
// value name plus .desktop, and a RunOnce value adds -RunOnce before it. Machine-wide Run keys and
// keys below Run are not mapped and land in the hive file like ordinary values.
void TestRegistry::runKeysAreAutostartEntries_data()
{
    QTest::addColumn<Hive>("hive");
    QTest::addColumn<QString>("key");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("entryFile"); // empty: kept in the registry file

    const QString run = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    QTest::newRow("Run") << Hive::CurrentUser << run << RegSz << "Tarifwacht.desktop";
    QTest::newRow("Run in other letter case")
        << Hive::CurrentUser << "software\\microsoft\\windows\\currentversion\\RUN" << RegSz
        << "Tarifwacht.desktop";
    QTest::newRow("RunOnce") << Hive::CurrentUser << run + QStringLiteral("Once") << RegExpandSz
                             << "Tarifwacht-RunOnce.desktop";
    QTest::newRow("machine-wide Run") << Hive::LocalMachine << run << RegSz << "";
    QTest::newRow("below Run") << Hive::CurrentUser << run + QStringLiteral("\\Tiefer") << RegSz
                               << "";
}

void TestRegistry::runKeysAreAutostartEntries()
{
    QFETCH(Hive, hive);
    QFETCH(QString, key);
    QFETCH(quint32, type);
    QFETCH(QString, entryFile);

    const QString folder = m_dir->filePath(QStringLiteral("autostart"));
    XdgAutostart autostart(folder, QStringLiteral("tw"), QString());
    HiveRegistry registry(m_hiveFile, nullptr, &autostart);
    const QString command = QStringLiteral("/usr/bin/tarifwacht /AUTOSTART");
    RegPutValue(registry, hive, key, QStringLiteral("Tarifwacht"), command, type);

    QCOMPARE(QDir(folder).entryList(QDir::Files),
             entryFile.isEmpty() ? QStringList() : QStringList{entryFile});
    // The hive file comes into being only for values that were not routed to the autostart folder.
    QCOMPARE(QFile::exists(m_hiveFile), entryFile.isEmpty());
    HiveRegistry reloaded(m_hiveFile, nullptr, &autostart);
    QVERIFY(RegHasValue(reloaded, hive, key, QStringLiteral("TARIFWACHT")) ==
            entryFile.isEmpty()); // a file name is spelt as given
    QVERIFY(RegHasValue(reloaded, hive, key, QStringLiteral("Tarifwacht")));
    // Either way, the command reads back exactly as written.
    QCOMPARE(RegGetString(reloaded, hive, key, QStringLiteral("Tarifwacht")), command);

    // Dropping a mapped value deletes its entry file, leaving the folder without files.
    RegDropValue(reloaded, hive, key, QStringLiteral("Tarifwacht"));
    QVERIFY(!RegHasValue(reloaded, hive, key, QStringLiteral("Tarifwacht")));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// The Startup value under Shell Folders is answered with the autostart folder's path, matched in
// any letter case, and it ignores writes. Other values under that key are stored normally.
void TestRegistry::startupFolderIsTheAutostartFolder()
{
    const QString folder = m_dir->filePath(QStringLiteral("autostart"));
    XdgAutostart autostart(folder, QString(), QString());
    HiveRegistry registry(m_hiveFile, nullptr, &autostart);
    const QString key =
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    QVERIFY(RegHasValue(registry, Hive::CurrentUser, key, QStringLiteral("Startup")));
    QCOMPARE(RegGetString(registry, Hive::CurrentUser, key, QStringLiteral("startup")), folder);
    // Fixed by the desktop: a write changes nothing. Other shell folders are stored.
    RegPutValue(registry, Hive::CurrentUser, key, QStringLiteral("Startup"), QStringLiteral("/x"),
                RegSz);
    RegPutValue(registry, Hive::CurrentUser, key, QStringLiteral("Desktop"), QStringLiteral("/d"),
                RegSz);
    QCOMPARE(RegGetString(registry, Hive::CurrentUser, key, QStringLiteral("Startup")), folder);
    QCOMPARE(RegGetString(registry, Hive::CurrentUser, key, QStringLiteral("Desktop")),
             QStringLiteral("/d"));
    // The ignored path never reaches the hive file.
    QVERIFY(!fileContents().contains("/x"));
}

// Run entries refuse names that are empty, are "..", or hold a slash. For example,
// "../../ausbruch" taken from config/autostart would end up in the temporary folder itself, where
// the check below would find it.
void TestRegistry::autostartNamesStayInTheirFolder()
{
    const QString folder = m_dir->filePath(QStringLiteral("config/autostart"));
    XdgAutostart autostart(folder, QString(), QString());
    HiveRegistry registry(m_hiveFile, nullptr, &autostart);
    const QString run = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    for (const QString& name : {QStringLiteral("../../ausbruch"), QStringLiteral("a/b"),
                                QStringLiteral(".."), QString()}) {
        RegPutValue(registry, Hive::CurrentUser, run, name, QStringLiteral("/bin/true"), RegSz);
        QVERIFY(!RegHasValue(registry, Hive::CurrentUser, run, name));
    }
    // Only text values start anything.
    RegPutValue(registry, Hive::CurrentUser, run, QStringLiteral("Zahl"), QStringLiteral("1"),
                quint32(4));
    // None of these puts left a file at the top of the temporary folder, and the autostart folder
    // was never made.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFileInfo::exists(folder));
}

// Runs without a GUI application; the registry needs no widgets.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
