/*
 * Checks how the program finds and opens its help pages and outside addresses. FindHelpFile takes
 * folders in order and returns the first visible page from a fixed candidate list, trying every
 * candidate in one folder before moving on to the next. HelpFolders builds that folder list, and
 * ShowHelp either opens the page through a shell or shows an information box. ScriptedShell and
 * ScriptedDialogs only record what they are asked, so the tests compare those records. The later
 * tests cover how ShellOpen adjusts the show mode, how MakerSiteAddress completes a web address
 * and how DesktopShell::urlFor encodes paths, hosts and mail targets.
 */
#include "platform/linux/DesktopShell.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedShell.h"
#include "support/HelpAndLinks.h"
#include "support/MakerAddresses.h"
#include "support/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// Names ending in "/" become empty folders. Every other name becomes a file holding a short HTML
// start, after its parent folders are made, so "hilfe/index.htm" needs no separate folder entry. A
// failing QVERIFY returns only from this helper: the test is marked failed, but the calling test
// body keeps running.
void createFiles(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = folder + u'/' + name;
        if (name.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html>");
    }
}

} // namespace

class TestHelpLinks : public QObject {
    Q_OBJECT
private slots:
    void candidateOrder_data();
    void candidateOrder();
    void earlierFolderWins();
    void helpFoldersInOrder();
    void showHelpOpensThePage();
    void showHelpTellsWhenMissing();
    void shellOpenShowMode_data();
    void shellOpenShowMode();
    void makerSite_data();
    void makerSite();
    void desktopShellAddresses_data();
    void desktopShellAddresses();
    void desktopShellMailSubjectArrivesWhole();
};

void TestHelpLinks::candidateOrder_data()
{
    QTest::addColumn<QStringList>("files"); // a trailing "/" makes a folder
    QTest::addColumn<QString>("found");     // relative to the folder, empty for none
    QTest::newRow(".htm before .html") << QStringList{"index.html", "index.htm"} << "index.htm";
    QTest::newRow("index before hilfe") << QStringList{"hilfe.htm", "index.html"} << "index.html";
    QTest::newRow("hilfe.htm") << QStringList{"hilfe.html", "hilfe.htm"} << "hilfe.htm";
    QTest::newRow("folder before its subfolder")
        << QStringList{"hilfe/index.htm", "hilfe.html"} << "hilfe.html";
    QTest::newRow("index page in both")
        << QStringList{"hilfe/index.htm", "index.html"} << "index.html";
    QTest::newRow("subfolder .htm")
        << QStringList{"hilfe/index.html", "hilfe/index.htm"} << "hilfe/index.htm";
    QTest::newRow("only .html pages in the subfolder: candidate 6")
        << QStringList{"hilfe/hilfe.html", "hilfe/index.html"} << "hilfe/index.html";
    QTest::newRow("subfolder hilfe.htm")
        << QStringList{"hilfe/hilfe.html", "hilfe/hilfe.htm"} << "hilfe/hilfe.htm";
    QTest::newRow("only .html pages in the subfolder: candidate 8")
        << QStringList{"hilfe/hilfe.html"} << "hilfe/hilfe.html";
    // A folder named index.htm is skipped, so the search runs on to step 8.
    QTest::newRow("a folder named like a page does not count")
        << QStringList{"index.htm/", "hilfe/hilfe.html"} << "hilfe/hilfe.html";
    // Pages whose names begin with a dot are ignored, and a dot folder is not the hilfe/
    // subfolder.
    QTest::newRow("hidden pages do not count")
        << QStringList{".index.htm", "hilfe/.index.html", ".hilfe/index.htm"} << "";
    QTest::newRow("other pages do not count")
        << QStringList{"start.html", "hilfe/seite.html"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestHelpLinks::candidateOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir dir;
    // A folder below a hidden one (like ~/.local/share) still holds visible pages.
    const QString folder = dir.path() + QStringLiteral("/.local/share/Tarifwacht/");
    createFiles(folder, files);
    // The folder ends with a slash here, while other tests pass folders without one; in both cases
    // the expected path has a single slash. No match gives a null QString.
    QCOMPARE(FindHelpFile({folder}), found.isEmpty() ? QString() : folder + found);
}

void TestHelpLinks::earlierFolderWins()
{
    QTemporaryDir own, installed;
    createFiles(own.path(), {"hilfe/hilfe.html"});
    createFiles(installed.path(), {"index.htm"});
    // The first folder wins even with its last candidate, step 8, over the second folder's first,
    // step 1.
    QCOMPARE(FindHelpFile({own.path(), installed.path()}), own.path() + "/hilfe/hilfe.html");
    // A folder that does not exist is passed over.
    QCOMPARE(FindHelpFile({own.path() + "/leer", installed.path()}),
             installed.path() + "/index.htm");
}

void TestHelpLinks::helpFoldersInOrder()
{
    QTemporaryDir dir;
    // The environment variable adds its folder, with a slash appended, in front of the installed
    // and source-tree folders. It is removed right after the call so it cannot reach other tests.
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    const QStringList folders = HelpFolders();
    qunsetenv("TARIFWACHT_DIR");
    QCOMPARE(folders, (QStringList{dir.path() + u'/', InstalledDataFolder(),
                                   QStringLiteral(TW_SOURCE_DIR "/help/")}));
    // share/tarifwacht beside the program's bin folder, wherever the tree was installed.
    QCOMPARE(InstalledDataFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/../share/tarifwacht")) +
                                        u'/');
    // So a program run from its build tree finds the pages of the source tree.
    QCOMPARE(FindHelpFile({folders.last()}), QStringLiteral(TW_SOURCE_DIR "/help/index.html"));
}

void TestHelpLinks::showHelpOpensThePage()
{
    QTemporaryDir dir;
    createFiles(dir.path(), {"hilfe/index.html"});
    ScriptedShell shell;
    ScriptedDialogs dialogs;
    // The one page found in the given folder is opened once, in a normal window, with no dialog.
    ShowHelp(shell, dialogs, {dir.path()});
    QCOMPARE(shell.opened, QStringList{dir.path() + "/hilfe/index.html"});
    QCOMPARE(shell.showModes, QList<int>{ShowNormal});
    QVERIFY(dialogs.boxes.isEmpty());
}

void TestHelpLinks::showHelpTellsWhenMissing()
{
    QTemporaryDir dir;
    // Only a hidden page exists, so nothing may be opened, and a single information box with an OK
    // button is shown instead.
    createFiles(dir.path(), {"hilfe/.index.html"});
    ScriptedShell shell;
    ScriptedDialogs dialogs;
    ShowHelp(shell, dialogs, {dir.path()});
    QVERIFY(shell.opened.isEmpty());
    QCOMPARE(dialogs.boxes.size(), 1);
    const ScriptedDialogs::Box& box = dialogs.boxes.first();
    QCOMPARE(box.text, QStringLiteral("Die Online-Hilfe konnte leider nicht gefunden werden ..."));
    QCOMPARE(box.title, QStringLiteral("Tarifwacht"));
    QCOMPARE(box.icon, MessageIcon::Information);
    QCOMPARE(box.buttons, MessageButtons::Ok);
}

// Show mode 0 is passed to the shell as 1; every other mode is passed unchanged.
void TestHelpLinks::shellOpenShowMode_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("sent");
    QTest::newRow("0 is a normal window") << 0 << 1;
    QTest::newRow("normal") << 1 << 1;
    QTest::newRow("maximised") << 3 << 3;
    QTest::newRow("others unchanged") << 7 << 7;
}

void TestHelpLinks::shellOpenShowMode()
{
    QFETCH(int, asked);
    QFETCH(int, sent);
    ScriptedShell shell;
    shell.succeed = false; // a refused request passes silently
    // Even a request the shell refuses is recorded exactly once, with the adjusted mode.
    ShellOpen(shell, QStringLiteral("/tmp/x.html"), asked);
    QCOMPARE(shell.opened, QStringList{"/tmp/x.html"});
    QCOMPARE(shell.showModes, QList<int>{sent});
}

void TestHelpLinks::makerSite_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("address");
    QTest::newRow("bare host") << "www.kelvarn.example"
                               << "https://www.kelvarn.example";
    QTest::newRow("host and path") << "kelvarn.example/tarifwacht"
                                   << "https://kelvarn.example/tarifwacht";
    QTest::newRow("host and port") << "kelvarn.example:8080"
                                   << "https://kelvarn.example:8080";
    QTest::newRow("blanks around") << "  www.kelvarn.example "
                                   << "https://www.kelvarn.example";
    QTest::newRow("http kept") << "http://www.kelvarn.example"
                               << "http://www.kelvarn.example";
    QTest::newRow("https kept") << "HTTPS://Kelvarn.example"
                                << "HTTPS://Kelvarn.example";
    QTest::newRow("scheme with digits and signs kept") << "svn+ssh.v2-x://kelvarn.example"
                                                       << "svn+ssh.v2-x://kelvarn.example";
    QTest::newRow("scheme must begin with a letter") << "2http://kelvarn.example"
                                                     << "https://2http://kelvarn.example";
    QTest::newRow("scheme without //") << "kelvarn.example:8080/a://b"
                                       << "https://kelvarn.example:8080/a://b";
    // An empty setting gets no prefix at all.
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestHelpLinks::makerSite()
{
    QFETCH(QString, setting);
    QFETCH(QString, address);
    QCOMPARE(MakerSiteAddress(setting), address);

    MakerAddresses maker;
    maker.webSite = setting;
    ScriptedShell shell;
    // OpenMakerSite sends the same address to the shell for a maximised window. An empty setting
    // still yields one request, with an empty target.
    OpenMakerSite(shell, maker);
    QCOMPARE(shell.opened, QStringList{address});
    QCOMPARE(shell.showModes, QList<int>{ShowMaximized});
}

void TestHelpLinks::desktopShellAddresses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("url");
    QTest::newRow("absolute path") << "/usr/share/tarifwacht/hilfe/index.html"
                                   << "file:///usr/share/tarifwacht/hilfe/index.html";
    QTest::newRow("path with blank and umlaut")
        << "/home/jörg/Meine Hilfe/index.html"
        << "file:///home/j%C3%B6rg/Meine%20Hilfe/index.html";
    QTest::newRow("web address") << "https://www.kelvarn.example/?find_update&app=tarifwacht"
                                 << "https://www.kelvarn.example/?find_update&app=tarifwacht";
    QTest::newRow("bare host") << "www.kelvarn.example"
                               << "http://www.kelvarn.example";
    QTest::newRow("mail without subject") << "mailto:support@kelvarn.example"
                                          << "mailto:support@kelvarn.example";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestHelpLinks::desktopShellAddresses()
{
    QFETCH(QString, target);
    QFETCH(QString, url);
    // toEncoded gives the percent-encoded ASCII form, so fromLatin1 converts it without loss.
    QCOMPARE(QString::fromLatin1(DesktopShell::urlFor(target).toEncoded()), url);
}

void TestHelpLinks::desktopShellMailSubjectArrivesWhole()
{
    // The program composes the subject as plain text: "&", "#", "%", "?" and "+" in it must
    // reach the mail program as part of the subject, not end it or start another field.
    const QString subject = QStringLiteral(
        "Tarifwacht (V3.10.2)-Debug: Es kam bei Operation 2000 zu Fehler -3: A & B? #1 100% "
        "ÄÖÜ+ß&body=x, Win=6.1.55");
    const QUrl url =
        DesktopShell::urlFor(QStringLiteral("mailto:debug@kelvarn.example?subject=") + subject);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("debug@kelvarn.example"));
    QVERIFY(!url.hasFragment());
    const QUrlQuery query(url);
    // A single query item shows that "&body=x" stayed part of the subject rather than becoming a
    // second field.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    const QByteArray encoded = url.toEncoded();
    // Blanks and parentheses must be percent-encoded, as the prefix check on the next line spells
    // out.
    QVERIFY(!encoded.contains(' '));
    QVERIFY(encoded.startsWith("mailto:debug@kelvarn.example?subject=Tarifwacht%20%28V3.10.2%29"));
}

// A test main without a GUI application is enough, as no widget is created here.
QTEST_GUILESS_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"
