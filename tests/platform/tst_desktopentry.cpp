/*
 * Tests DesktopEntry, which builds and splits Exec lines and reads and writes desktop entry files.
 * execLine quotes an argument list and execArguments splits it back, so each execLine row is also
 * checked as a round trip. set and toText write escaped values under the main group, and parse
 * reads them back.
 */
#include "platform/linux/DesktopEntry.h"

#include <QTest>

class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void execLine_data();
    void execLine();
    void execArguments_data();
    void execArguments();
    void valuesRoundTripThroughTheFile_data();
    void valuesRoundTripThroughTheFile();
    void onlyTheMainGroupCounts();
};

void TestDesktopEntry::execLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("exec");
    // The Exec value before the file's string escaping, which doubles backslashes again.
    QTest::newRow("plain") << QStringList{"/usr/bin/tarifwacht", "/AUTOSTART"}
                           << "/usr/bin/tarifwacht /AUTOSTART";
    QTest::newRow("blank") << QStringList{"/opt/Mein Tarif/tw", "/AUTOSTART"}
                           << "\"/opt/Mein Tarif/tw\" /AUTOSTART";
    // Percent signs are doubled whether or not the argument is quoted. Quoting starts only with a
    // blank, tab, quote-worthy sign or empty argument.
    QTest::newRow("percent, unquoted") << QStringList{"/opt/100%/tw"} << "/opt/100%%/tw";
    QTest::newRow("percent inside quotes") << QStringList{"/opt/100 %/tw"} << "\"/opt/100 %%/tw\"";
    // Inside double quotes, a backslash is put before a double quote, backslash, dollar or
    // backtick.
    QTest::newRow("double quote") << QStringList{"/opt/\"Tarif\"/tw"}
                                  << "\"/opt/\\\"Tarif\\\"/tw\"";
    QTest::newRow("backslash, dollar, backtick")
        << QStringList{"/opt/a\\b$c`d/tw"} << "\"/opt/a\\\\b\\$c\\`d/tw\"";
    // Other shell signs need no backslash but still force quoting.
    QTest::newRow("single quote and shell signs, no backslash needed")
        << QStringList{"/opt/it's;&|<>~*?#()/tw"} << "\"/opt/it's;&|<>~*?#()/tw\"";
    QTest::newRow("tab") << QStringList{"/opt/a\tb"} << "\"/opt/a\tb\"";
    QTest::newRow("empty argument") << QStringList{"/bin/tw", ""} << "/bin/tw \"\"";
    // Equals signs and non-ASCII letters need no quoting.
    QTest::newRow("equals and umlauts need nothing")
        << QStringList{"/opt/Gebühr=1/tw"} << "/opt/Gebühr=1/tw";
}

void TestDesktopEntry::execLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, exec);
    QCOMPARE(DesktopEntry::execLine(arguments), exec);
    QCOMPARE(DesktopEntry::execArguments(exec), arguments);
}

void TestDesktopEntry::execArguments_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");
    // Field codes such as %U and %f are dropped whether they stand alone or inside an argument,
    // while %% becomes a single percent sign.
    QTest::newRow("field code alone goes") << "tarifwacht %U" << QStringList{"tarifwacht"};
    QTest::newRow("field code inside an argument goes")
        << "tw --datei=%f" << QStringList{"tw", "--datei="};
    QTest::newRow("doubled percent is one") << "tw 50%%" << QStringList{"tw", "50%"};
    QTest::newRow("runs of blanks") << "  tw   a  " << QStringList{"tw", "a"};
    // Quoted parts join with the adjacent text into one argument.
    QTest::newRow("quotes join with their neighbours")
        << "tw a\"b c\"d" << QStringList{"tw", "ab cd"};
    // An empty line gives no arguments, not one empty argument.
    QTest::newRow("empty") << "" << QStringList{};
}

void TestDesktopEntry::execArguments()
{
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    QCOMPARE(DesktopEntry::execArguments(exec), arguments);
}

void TestDesktopEntry::valuesRoundTripThroughTheFile_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << "Tarifwacht" << QByteArray("Name=Tarifwacht\n");
    // In the file, backslashes are doubled and line breaks and tabs become escape sequences. A
    // leading blank is written as \s, so it survives the trimming that parse applies.
    QTest::newRow("backslashes doubled") << "\"a\\\\b\"" << QByteArray("Name=\"a\\\\\\\\b\"\n");
    QTest::newRow("line breaks and tabs") << "a\nb\tc\rd" << QByteArray("Name=a\\nb\\tc\\rd\n");
    QTest::newRow("leading blank") << " a b" << QByteArray("Name=\\sa b\n");
    // Non-ASCII text is written as UTF-8 bytes.
    QTest::newRow("umlauts as UTF-8") << "Gebühr" << QByteArray("Name=Geb\xc3\xbchr\n");
}

void TestDesktopEntry::valuesRoundTripThroughTheFile()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    DesktopEntry entry;
    entry.set(QStringLiteral("Name"), value);
    const QByteArray text = entry.toText();
    QCOMPARE(text, "[Desktop Entry]\n" + line);
    QCOMPARE(DesktopEntry::parse(text).value(QStringLiteral("Name")), value);
}

void TestDesktopEntry::onlyTheMainGroupCounts()
{
    // Only the [Desktop Entry] group counts, so keys before it and in action groups are ignored.
    // Blanks around keys and values are trimmed, and the first of several equal keys wins.
    const DesktopEntry entry = DesktopEntry::parse("# Kommentar\n"
                                                   "Name=vor jeder Gruppe\n"
                                                   "[Desktop Entry]\n"
                                                   "Name = Tarifwacht \n"
                                                   "Name=zweimal\n"
                                                   "Name[de]=Gebührenwächter\n"
                                                   "\n"
                                                   "[Desktop Action Neu]\n"
                                                   "Exec=anderes\n");
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Tarifwacht"));
    // A localized key is read under its full name, brackets included.
    QCOMPARE(entry.value(QStringLiteral("Name[de]")), QStringLiteral("Gebührenwächter"));
    QVERIFY(!entry.contains(QStringLiteral("Exec")));
    // An absent key yields a null string.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QString());
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
