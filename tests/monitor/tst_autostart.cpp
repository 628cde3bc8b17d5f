/*
 * Tests how the autostart box maps to a desktop autostart entry, autostart/Tarifwacht.desktop in
 * the fixture's folders, which the registry functions present as the Tarifwacht value under
 * RunKey. At start the program ticks the box when an entry is present and switched on. It removes
 * an old Tarifwacht.lnk shortcut, and when no entry sits beside it, writes one for its own path.
 * With nothing there it writes nothing. An entry it finds stays byte for byte, even one without
 * its X-Tarifwacht-Command mark. Ticking the box writes an entry that desktop-file-validate
 * accepts and gio launches with the program path and /AUTOSTART as separate arguments; clearing
 * the box deletes the entry, whoever wrote it.
 */
#include "LogicFixture.h"

#include "monitor/AutostartBox.h"
#include "support/Autostart.h"
#include "support/RegistryAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

// The key under which RegGetString reads the autostart command as the value Tarifwacht.
const QString RunKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

// An entry as the desktop's own settings tool would write it: no mark of ours.
const QByteArray ForeignEntry = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Tarifwacht\n"
                                "Exec=\"/opt/Tarif Wacht/tarifwacht\" --leise\n"
                                "X-GNOME-Autostart-enabled=true\n";

} // namespace

class TestAutostart : public QObject {
    Q_OBJECT
private slots:
    void firstStartTouchesNothing();
    void existingEntryTicksTheBoxAndWritesNothing();
    void oldShortcutIsCarriedOver();
    void shortcutBesideAnEntryLeavesTheEntry();
    void shortcutThatCannotGoIsReported();
    void boxChangedBeforeInitWritesNothing();
    void tickingWritesAnEntryTheDesktopRuns_data();
    void tickingWritesAnEntryTheDesktopRuns();
    void clearingRemovesTheEntry();
    void entrySwitchedOffCountsAsAbsent_data();
    void entrySwitchedOffCountsAsAbsent();
    void foreignEntryIsLeftAlone();

private:
    // Where the entry lies inside the fixture's folders.
    static QString entryPath(LogicFixture& f) { return f.path("autostart/Tarifwacht.desktop"); }
    static void clickBox(LogicFixture& f, bool checked)
    {
        // Sets the box first and then calls the click handler, the order a real click has.
        f.view.autoStart = checked;
        AutoStartChk_Click(f.ctx());
    }
    // A second start on the same folders, as at the next login.
    static void restart(LogicFixture& f)
    {
        // Unloads the running program before a new one is built on the same platform, registry and
        // folders; the fresh view starts with the box cleared.
        f.program->Form_Unload();
        f.view = FakeView{};
        f.program = std::make_unique<Program>(f.platform, f.view, *f.errorReport);
        f.start();
    }
};

void TestAutostart::firstStartTouchesNothing()
{
    LogicFixture f;
    f.start();
    QVERIFY(!f.view.autoStart);
    // The start has finished its autostart check, yet with no entry it creates neither the folder
    // nor the registry file.
    QVERIFY(f.state().AutoStartReady);
    QVERIFY(!QFileInfo::exists(f.path("autostart")));
    QVERIFY(!QFileInfo::exists(f.path(".registry.json")));
    QVERIFY(f.dialogs.boxes.isEmpty());
}

void TestAutostart::existingEntryTicksTheBoxAndWritesNothing()
{
    LogicFixture f;
    // Written by a copy of the program that lived elsewhere: its command is kept.
    RunEntrySet(f.registry, QStringLiteral("Tarifwacht"), QStringLiteral("/alt/tw /AUTOSTART"),
                false, false);
    const QByteArray before = f.readFile("autostart/Tarifwacht.desktop");
    QVERIFY(before.contains("X-Tarifwacht-Command=/alt/tw /AUTOSTART"));

    f.start();
    QVERIFY(f.view.autoStart);
    // The start reads the entry but rewrites nothing, and the command stays the old program's.
    QCOMPARE(f.readFile("autostart/Tarifwacht.desktop"), before);
    QCOMPARE(RegGetString(f.registry, Hive::CurrentUser, RunKey, QStringLiteral("Tarifwacht")),
             QStringLiteral("/alt/tw /AUTOSTART"));
}

void TestAutostart::oldShortcutIsCarriedOver()
{
    LogicFixture f;
    f.system.programPath = f.path("tarifwacht");
    f.writeFile("tarifwacht", "");
    QVERIFY(QDir().mkpath(f.path("autostart")));
    f.writeFile("autostart/Tarifwacht.lnk", "alte Verknüpfung");
    // Owner read only; removal still works, because deleting a file depends on the folder's
    // permissions, not the file's.
    QVERIFY(QFile::setPermissions(f.path("autostart/Tarifwacht.lnk"), QFile::ReadOwner));

    f.start();
    // The shortcut goes, the box is ticked, and the new entry runs this program's own path with
    // /AUTOSTART.
    QVERIFY(!QFileInfo::exists(f.path("autostart/Tarifwacht.lnk")));
    QVERIFY(f.dialogs.boxes.isEmpty()); // read-only is no obstacle and says nothing
    QVERIFY(f.view.autoStart);
    QCOMPARE(RegGetString(f.registry, Hive::CurrentUser, RunKey, QStringLiteral("Tarifwacht")),
             f.path("tarifwacht") + QStringLiteral(" /AUTOSTART"));

    // Contents and modification time are noted, so the restart can be shown to rewrite nothing.
    const QDateTime written = QFileInfo(entryPath(f)).lastModified();
    const QByteArray entry = f.readFile("autostart/Tarifwacht.desktop");
    restart(f);
    QVERIFY(f.view.autoStart);
    QCOMPARE(f.readFile("autostart/Tarifwacht.desktop"), entry);
    QCOMPARE(QFileInfo(entryPath(f)).lastModified(), written);
}

void TestAutostart::shortcutBesideAnEntryLeavesTheEntry()
{
    LogicFixture f;
    QVERIFY(QDir().mkpath(f.path("autostart")));
    f.writeFile("autostart/Tarifwacht.desktop", ForeignEntry);
    f.writeFile("autostart/Tarifwacht.lnk", "alt");
    f.start();
    QVERIFY(!QFileInfo::exists(f.path("autostart/Tarifwacht.lnk")));
    QVERIFY(f.view.autoStart);
    // The foreign entry survives byte for byte while the shortcut beside it is removed.
    QCOMPARE(f.readFile("autostart/Tarifwacht.desktop"), ForeignEntry);
}

void TestAutostart::shortcutThatCannotGoIsReported()
{
    // Root ignores the folder's write protection, so the refusal below cannot happen.
    if (geteuid() == 0)
        QSKIP("root may delete from a read-only folder: the failure cannot be made here");
    LogicFixture f;
    f.system.programPath = f.path("tarifwacht");
    f.writeFile("tarifwacht", "");
    QVERIFY(QDir().mkpath(f.path("autostart")));
    f.writeFile("autostart/Tarifwacht.lnk", "alt");
    const QFile::Permissions folderPermissions = QFile::permissions(f.path("autostart"));
    // Read and enter only: files in the folder can no longer be deleted or created.
    QVERIFY(QFile::setPermissions(f.path("autostart"), QFile::ReadOwner | QFile::ExeOwner));

    f.start();
    // Restored at once, so the temporary folders can be cleaned up whatever fails below.
    QFile::setPermissions(f.path("autostart"), folderPermissions);
    QCOMPARE(f.dialogs.boxes.size(), 1);
    QCOMPARE(f.dialogs.boxes[0].text,
             QStringLiteral("Datei nicht löschbar: ") + f.path("autostart/Tarifwacht.lnk"));
    QCOMPARE(f.dialogs.boxes[0].icon, MessageIcon::Information);
    // The program goes on: the box is ticked, only the entry could not be written.
    QVERIFY(f.view.autoStart);
    QVERIFY(!QFileInfo::exists(entryPath(f)));
}

void TestAutostart::boxChangedBeforeInitWritesNothing()
{
    LogicFixture f;
    // Clicks before start() touch nothing on disk, whatever states the box passes through.
    clickBox(f, true);
    clickBox(f, false);
    clickBox(f, true);
    QVERIFY(!QFileInfo::exists(f.path("autostart")));
    QVERIFY(!QFileInfo::exists(f.path(".registry.json")));
}

void TestAutostart::tickingWritesAnEntryTheDesktopRuns_data()
{
    QTest::addColumn<QString>("folder");
    // Folder names with blanks, quotes, a percent sign, backslash, dollar and backtick; each must
    // reach the program unchanged through the entry's Exec line.
    QTest::newRow("plain") << "bin";
    QTest::newRow("blank") << "Mein Programm";
    QTest::newRow("blank, percent and quote") << "Tarif \"Wacht\" 100%";
    QTest::newRow("backslash, dollar, backtick") << "a\\b $HOME `x`";
}

void TestAutostart::tickingWritesAnEntryTheDesktopRuns()
{
    QFETCH(QString, folder);
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // A missing tool fails the test instead of skipping it.
    if (validate.isEmpty() || gio.isEmpty())
        QFAIL("desktop-file-validate and gio are needed: scripts/packages.txt installs them");

    LogicFixture f;
    // A stand-in for the program that notes how it was started.
    const QString program = f.path(folder) + QStringLiteral("/tarifwacht");
    QVERIFY(QDir().mkpath(f.path(folder)));
    f.writeFile(folder + QStringLiteral("/tarifwacht"),
                "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/started\"\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    f.system.programPath = program;
    f.start();

    clickBox(f, true);
    // The Run value is the program path followed by /AUTOSTART, with no quotes even around blanks.
    QCOMPARE(RegGetString(f.registry, Hive::CurrentUser, RunKey, QStringLiteral("Tarifwacht")),
             program + QStringLiteral(" /AUTOSTART"));

    QProcess check;
    check.start(validate, {entryPath(f)});
    QVERIFY(check.waitForFinished());
    // The validator must exit with 0 and print nothing; a hint alone fails the test.
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    QVERIFY2(check.readAllStandardOutput().isEmpty(), "desktop-file-validate has hints");

    // GLib, which the desktops' session managers use, runs the entry.
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), entryPath(f)});
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    const QString started = f.path(folder) + QStringLiteral("/started");
    // gio may return before the program runs, so the test waits up to 10 seconds for the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 10000);
    QTest::qWait(100); // the one printf may still be writing
    // Path and argument arrive as two separate words: for "Mein Programm" the file holds the full
    // path with its blank on one line, then /AUTOSTART.
    QCOMPARE(QString::fromUtf8(f.readFile(folder + QStringLiteral("/started"))),
             program + QStringLiteral("\n/AUTOSTART\n"));
}

void TestAutostart::clearingRemovesTheEntry()
{
    LogicFixture f;
    f.start();
    clickBox(f, true);
    QVERIFY(QFileInfo::exists(entryPath(f)));
    // RunEntryExists sees the written entry, and no longer sees it once the box is cleared.
    QVERIFY(RunEntryExists(f.registry, QStringLiteral("Tarifwacht"), false, false));
    clickBox(f, false);
    QVERIFY(!QFileInfo::exists(entryPath(f)));
    QVERIFY(!RunEntryExists(f.registry, QStringLiteral("Tarifwacht"), false, false));
    // Nothing of it went into the registry file either.
    QVERIFY(!QFileInfo::exists(f.path(".registry.json")));
}

void TestAutostart::entrySwitchedOffCountsAsAbsent_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Hidden=true on an entry bearing the mark, and a foreign entry with
    // X-GNOME-Autostart-enabled=false: the tests expect both to count as absent.
    QTest::newRow("ours, hidden") << QByteArray("[Desktop Entry]\nType=Application\nName=T\n"
                                                "Exec=/usr/bin/tarifwacht /AUTOSTART\n"
                                                "X-Tarifwacht-Command=/usr/bin/tarifwacht "
                                                "/AUTOSTART\nHidden=true\n");
    QTest::newRow("foreign, switched off in the desktop's settings")
        << QByteArray(ForeignEntry).replace("enabled=true", "enabled=false");
}

void TestAutostart::entrySwitchedOffCountsAsAbsent()
{
    QFETCH(QByteArray, entry);
    LogicFixture f;
    QVERIFY(QDir().mkpath(f.path("autostart")));
    f.writeFile("autostart/Tarifwacht.desktop", entry);
    f.start();
    // Neither ticks the box nor yields a Run value, and the file is left as it was.
    QVERIFY(!f.view.autoStart);
    QVERIFY(!RunEntryExists(f.registry, QStringLiteral("Tarifwacht"), false, false));
    QCOMPARE(RegGetString(f.registry, Hive::CurrentUser, RunKey, QStringLiteral("Tarifwacht")),
             QString());
    QCOMPARE(f.readFile("autostart/Tarifwacht.desktop"), entry);

    // Ticking the box is the user asking for it: the entry is written, switched on.
    clickBox(f, true);
    QVERIFY(RunEntryExists(f.registry, QStringLiteral("Tarifwacht"), false, false));
    QVERIFY(f.readFile("autostart/Tarifwacht.desktop").contains("X-GNOME-Autostart-enabled=true"));
}

void TestAutostart::foreignEntryIsLeftAlone()
{
    LogicFixture f;
    QVERIFY(QDir().mkpath(f.path("autostart")));
    f.writeFile("autostart/Tarifwacht.desktop", ForeignEntry);
    const QDateTime written = QFileInfo(entryPath(f)).lastModified();

    f.start();
    QVERIFY(f.view.autoStart);
    // The Run value is the foreign entry's Exec line as written, quotes and option included.
    QCOMPARE(RegGetString(f.registry, Hive::CurrentUser, RunKey, QStringLiteral("Tarifwacht")),
             QStringLiteral("\"/opt/Tarif Wacht/tarifwacht\" --leise"));
    // A tick and the unload rewrite nothing: contents and modification time stay the same.
    f.tick();
    f.program->Form_Unload();
    QCOMPARE(f.readFile("autostart/Tarifwacht.desktop"), ForeignEntry);
    QCOMPARE(QFileInfo(entryPath(f)).lastModified(), written);

    // Clearing the box is the user's word: the entry goes, whoever wrote it.
    restart(f);
    clickBox(f, false);
    QVERIFY(!QFileInfo::exists(entryPath(f)));
}

QTEST_MAIN(TestAutostart)
#include "tst_autostart.moc"
