/*
 * Table-driven checks of the support helpers. They cover number readers under two C-library
 * locales, text templates with escapes and %n arguments, version text and packing, kernel release
 * parsing, list search, program folder and path rules, and file existence with wildcards. Each
 * data function fills rows, and its test fetches them and compares the helper's result. The number
 * tests repeat every row under German and under C, with a PinnedLocale scoped to each pass.
 */
#include "PinnedLocale.h"

#include "support/Paths.h"
#include "support/PlainNumber.h"
#include "support/TextTemplates.h"
#include "support/Versions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void valZR_data();
    void valZR();
    void plainNumber_data();
    void plainNumber();
    void formatText_data();
    void formatText();
    void versionText_data();
    void versionText();
    void windowsVersionText();
    void kernelReleaseVersion_data();
    void kernelReleaseVersion();
    void findInList_data();
    void findInList();
    void fullPathAndFolder();
    void fileExists();
};

void TestHelpers::valZR_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("outOfRange");
    QTest::newRow("comma") << "1,5" << 1.5 << false;
    QTest::newRow("point") << "1.5" << 1.5 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("letters") << "abc" << 0.0 << false;
    QTest::newRow("small") << "0,015" << 0.015 << false;
    QTest::newRow("small, with a point") << "0.015" << 0.015 << false;
    QTest::newRow("whole and decimal") << "12.5" << 12.5 << false;
    // Reading stops at the second point, so ",5" is ignored and the result is 1.234.
    QTest::newRow("second point ends the number") << "1.234,5" << 1.234 << false;
    // Blanks are skipped even inside the number and the comma acts as decimal separator; reading
    // stops at the letters.
    QTest::newRow("blanks skipped") << " 2 ,5 EUR" << 2.5 << false;
    QTest::newRow("sign and exponent") << "-1,5E2" << -150.0 << false;
    QTest::newRow("D exponent") << "2d1" << 20.0 << false;
    QTest::newRow("largest single") << "3.4e38" << 3.4e38 << false;
    // A value that fits a double but not a single-precision float reads as 0 and sets the
    // out-of-range flag.
    QTest::newRow("beyond single precision") << "1e40" << 0.0 << true;
    QTest::newRow("beyond double precision") << "-1e999" << 0.0 << true;
    // Underflow is not out of range: it reads as 0 without the flag.
    QTest::newRow("too small to tell from 0") << "1e-999" << 0.0 << false;
}

// The readers must not follow the C library's number locale, which QApplication sets from
// LANG: each case runs under German and under C.
void TestHelpers::valZR()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(bool, outOfRange);
    for (const QLocale& locale : {PinnedLocale::german(), QLocale::c()}) {
        // Scoped to each pass, so the locale is set back after every iteration.
        PinnedLocale pinned(locale);
        QCOMPARE(ValZR(text), expected);
        QCOMPARE(ValZROutOfRange(text), outOfRange);
    }
}

void TestHelpers::plainNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // PlainNumber takes only a point as decimal separator; a comma ends the number, giving 12.
    QTest::newRow("comma stops") << "12,5" << 12.0;
    QTest::newRow("decimal point") << "12.5" << 12.5;
    QTest::newRow("small") << "0.015" << 0.015;
    QTest::newRow("never") << "(nie)" << 0.0;
    QTest::newRow("trailing text") << "30 Minuten" << 30.0;
    // Tab and line feed are skipped inside the number too, joining 1 and 2 into 12.
    QTest::newRow("tabs and line feeds skipped") << "\t1\n2" << 12.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("plus sign and point") << "+.25" << 0.25;
    QTest::newRow("exponent without digits ignored") << "5e" << 5.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    // Overflow and values beyond single precision both read as 0, with no flag to tell them from a
    // real 0.
    QTest::newRow("overflow reads as 0") << "1e999" << 0.0;
    QTest::newRow("beyond single precision reads as 0") << "1e300" << 0.0;
}

void TestHelpers::plainNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    for (const QLocale& locale : {PinnedLocale::german(), QLocale::c()}) {
        PinnedLocale pinned(locale);
        QCOMPARE(PlainNumber(text), expected);
    }
}

void TestHelpers::formatText_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // Escapes ignore case: \n and \N give CR, \t a tab, \l LF and \h a double quote.
    QTest::newRow("escapes in any case")
        << "a\\nb\\Nc\\td\\le\\hf" << QStringList() << "a\rb\rc\td\ne\"f";
    QTest::newRow("doubled backslash") << "a\\\\b" << QStringList() << "a\\b";
    QTest::newRow("backslash at the end") << "ab\\" << QStringList() << "ab";
    QTest::newRow("other escaped character") << "\\x" << QStringList() << "x";
    // Only one digit follows %, so %10 is argument 1 followed by a literal 0.
    QTest::newRow("%10 is %1 then 0")
        << "%10" << QStringList{"A", "", "", "", "", "", "", "", "", "J"} << "A0";
    // Arguments are substituted in passes starting with %1, so the %2 brought in by %1 is replaced
    // in a later pass.
    QTest::newRow("later pass replaces what an earlier brought in")
        << "%1" << QStringList{"%2", "B"} << "B";
    // Escapes expand after substitution, so the \n inside the argument becomes a CR.
    QTest::newRow("escapes expanded after substitution")
        << "'%1'" << QStringList{"C:\\new"} << "'C:\rew'";
    QTest::newRow("missing arguments are empty") << "[%3]" << QStringList{"a"} << "[]";
}

void TestHelpers::formatText()
{
    QFETCH(QString, templ);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(FormatText(templ, args), expected);
}

void TestHelpers::versionText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << " (V3.10.2)";
    QTest::newRow("1") << 1 << "3.10.2";
    QTest::newRow("2") << 2 << "";
    // Adding 256 drops the last part of the version; the low values pick the form, bracketed with
    // V, bare, or empty.
    QTest::newRow("256") << 256 << " (V3.10)";
    QTest::newRow("257") << 257 << "3.10";
}

void TestHelpers::versionText()
{
    QFETCH(int, style);
    QFETCH(QString, expected);
    QCOMPARE(VersionText(style), expected);
}

void TestHelpers::windowsVersionText()
{
    QCOMPARE(WindowsVersionText(PackVersion(5, 1, 2600)), QStringLiteral("5.1.2600"));
    // The build number keeps only 16 bits: 70000 − 65536 = 4464.
    QCOMPARE(WindowsVersionText(PackVersion(6, 12, 70000)), QStringLiteral("6.12.4464"));
}

void TestHelpers::kernelReleaseVersion_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("expected"); // "0.0.0" for none
    QTest::newRow("Debian") << "6.1.0-13-amd64"
                            << "6.1.0";
    QTest::newRow("patch") << "5.15.153+rpt-rpi-v8"
                           << "5.15.153";
    QTest::newRow("no patch") << "6.8-rc1"
                              << "6.8.0";
    // A patch part that is not a number counts as 0.
    QTest::newRow("dot without patch") << "6.8.x"
                                       << "6.8.0";
    QTest::newRow("build above 16 bits") << "4.4.70000"
                                         << "4.4.4464";
    // Without a usable minor number the whole result is 0.0.0.
    QTest::newRow("major only") << "6"
                                << "0.0.0";
    QTest::newRow("no minor") << "6.-1"
                              << "0.0.0";
    QTest::newRow("not a number") << "Linux"
                                  << "0.0.0";
    QTest::newRow("empty") << ""
                           << "0.0.0";
}

void TestHelpers::kernelReleaseVersion()
{
    QFETCH(QString, release);
    QFETCH(QString, expected);
    QCOMPARE(WindowsVersionText(KernelReleaseVersion(release)), expected);
}

void TestHelpers::findInList_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeMatch");
    QTest::addColumn<int>("expected");
    // list: "Mobil Surf", "t-online", "T-Online DSL"
    QTest::newRow("whole, any case") << "T-ONLINE" << false << true << 1;
    QTest::newRow("whole, exact case misses") << "T-ONLINE" << true << true << -1;
    QTest::newRow("part of a longer name") << "DSL" << false << false << 2;
    QTest::newRow("part, whole match misses") << "Surf" << false << true << -1;
    // Exact case finds "online" only in "t-online", since "T-Online DSL" has a capital O.
    QTest::newRow("part, exact case") << "online" << true << false << 1;
}

void TestHelpers::findInList()
{
    QFETCH(QString, needle);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeMatch);
    QFETCH(int, expected);
    const QStringList list{"Mobil Surf", "t-online", "T-Online DSL"};
    QCOMPARE(FindInList(needle, list, caseSensitive, wholeMatch), expected);
    // With 1 as the last argument a hit comes back one higher and a miss as 0; for example, index
    // 1 becomes 2.
    QCOMPARE(FindInList(needle, list, caseSensitive, wholeMatch, 1),
             expected < 0 ? 0 : expected + 1);
}

void TestHelpers::fullPathAndFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/neu/Tarifwacht");
    // The folder does not exist yet; AppFolder creates it and returns it with a trailing slash.
    qputenv("TARIFWACHT_DIR", folder.toUtf8());
    QCOMPARE(AppFolder(), folder + u'/');
    QVERIFY(QDir(folder).exists());
    QCOMPARE(FullPath("ding.wav"), folder + QStringLiteral("/ding.wav"));
    // Only a bare name is placed in the program folder; absolute paths and paths with a folder
    // part come back unchanged, and an empty name gives an empty string.
    QCOMPARE(FullPath("/usr/share/sounds/x.wav"), QStringLiteral("/usr/share/sounds/x.wav"));
    QCOMPARE(FullPath("klang/x.wav"), QStringLiteral("klang/x.wav"));
    QCOMPARE(FullPath(""), QString());
    // A root folder already ends in a slash and gets no second one.
    qputenv("TARIFWACHT_DIR", "/");
    QCOMPARE(AppFolder(), QStringLiteral("/"));
    qunsetenv("TARIFWACHT_DIR");
    QCOMPARE(AddBackslash(""), QStringLiteral("/"));
    // Text is cut at the first NUL; trailing blanks are kept.
    QCOMPARE(CutAtNul(QString::fromUtf8("ab\0cd", 5)), QStringLiteral("ab"));
    QCOMPARE(CutAtNul("abc   "), QStringLiteral("abc   "));
}

void TestHelpers::fileExists()
{
    QTemporaryDir dir;
    const auto touch = [&](const QString& name) {
        QFile f(dir.path() + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    touch("plain.htm");
    touch(".hidden.htm");
    QDir(dir.path()).mkdir("folder.htm");
    QVERIFY(FileExists(dir.path() + "/plain.htm"));
    // Hidden files and folders do not count as existing files.
    QVERIFY(!FileExists(dir.path() + "/.hidden.htm"));
    QVERIFY(!FileExists(dir.path() + "/folder.htm"));
    QVERIFY(!FileExists(dir.path() + "/missing.htm"));
    QVERIFY(!FileExists(""));
    // Wildcards are matched: some .htm file exists, but no .html one.
    QVERIFY(FileExists(dir.path() + "/*.htm"));
    QVERIFY(!FileExists(dir.path() + "/*.html"));
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
