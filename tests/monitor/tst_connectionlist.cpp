/*
 * Checks how the monitor builds its connection list and finds the record for each name, starting
 * from a data file written by the fixture. The list holds one entry for each `[Connections\name]`
 * header, matched case-insensitively, in file order. A name the system reports is matched to an
 * existing record even when its letter case or trailing blanks differ, and the session then books
 * at that record's tariff. Non-ASCII names keep their record after the data file is read as
 * Windows-1252 and written back as UTF-8.
 */
#include "LogicFixture.h"

#include "monitor/ConnectionList.h"
#include "monitor/Probe.h"

#include <QTest>

class TestConnectionList : public QObject {
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void lineEndsOfEveryKind();
    void sessionBooksIntoTheRecordItsNameShares_data();
    void sessionBooksIntoTheRecordItsNameShares();
    void profilesKnownInAnotherFormGetNoRecord_data();
    void profilesKnownInAnotherFormGetNoRecord();
    void nameOutsideTheFileEncodingFoundAgain_data();
    void nameOutsideTheFileEncodingFoundAgain();
};

// A header needs the `[Connections\` prefix at the very start of the line and a non-empty name
// ending right at `]`, so inner blanks stay part of the name while outer ones drop it.
void TestConnectionList::headers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("file order, any case") << QByteArray("[Connections\\B]\r\n[connections\\A]\r\n"
                                                        "[CONNECTIONS\\C]\r\n")
                                          << QStringList{"B", "A", "C"};
    QTest::newRow("empty name and trailing blank give no entry")
        << QByteArray("[Connections\\]\r\n[Connections\\X] \r\n[Connections\\Y]\r\n")
        << QStringList{"Y"};
    QTest::newRow("a blank in front is not a header")
        << QByteArray(" [Connections\\X]\r\n[Connections\\ Y ]\r\n") << QStringList{" Y "};
    QTest::newRow("duplicates stay")
        << QByteArray("[Connections\\D]\r\n[Connections\\D]\r\n") << QStringList{"D", "D"};
    QTest::newRow("other sections ignored")
        << QByteArray("[Common]\r\nSound=1\r\n") << QStringList();
}

void TestConnectionList::headers()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, listed);
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", file);
    f.start();
    QCOMPARE(f.view.connections, listed);
    // The first entry is selected whenever the list is non-empty; -1 means nothing is selected.
    QCOMPARE(f.view.selected, listed.isEmpty() ? -1 : 0);
}

void TestConnectionList::lineEndsOfEveryKind()
{
    LogicFixture f;
    // Mixes `\n`, a bare `\r` and `\r\n`, with no line end at all after the last header, so every
    // kind of line end must split lines.
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\nX=1\r[Connections\\B]\r\n[Connections\\C]");
    f.start();
    QCOMPARE(f.view.connections, (QStringList{"A", "B", "C"}));
    // The four lines are the three headers plus `X=1`; a missing file yields an empty list rather
    // than an error.
    QCOMPARE(ReadFileLines(f.path("Tarifwacht.dll")).size(), 4);
    QVERIFY(ReadFileLines(f.path("missing")).isEmpty());
}

void TestConnectionList::sessionBooksIntoTheRecordItsNameShares_data()
{
    QTest::addColumn<QString>("probed");
    QTest::newRow("letter case") << "PROVIDER";
    QTest::newRow("trailing blank") << "provider ";
    QTest::newRow("trailing tab") << "Provider\t";
}

// One rule for which record a name belongs to: the record lookup's. A name that differs from a
// record only in case or by blanks at its end selects that record's entry and books at its
// tariff, not at the tariff of the connection selected before.
void TestConnectionList::sessionBooksIntoTheRecordItsNameShares()
{
    QFETCH(QString, probed);
    LogicFixture f;
    f.writeFile(
        "Tarifwacht.dll",
        "[Connections\\Erster]\r\nFirstStart=x\r\nTotalCosts=50000\r\nCostsPerMinute=600\r\n"
        "[Connections\\provider]\r\nFirstStart=x\r\nTotalCosts=1000\r\nCostsPerMinute=60\r\n");
    f.start();
    // The first record is selected at start-up, so its tariff applies until a session names
    // another record.
    QCOMPARE(f.state().tariff.CostsPerMinute, 600.f);
    f.goOnline(probed);
    f.tick();
    QCOMPARE(f.view.connections, (QStringList{"Erster", "provider"}));
    QCOMPARE(f.view.selected, 1);
    QCOMPARE(f.state().tariff.CostsPerMinute, 60.f);
    f.tick(4);
    f.goOffline();
    f.tick();
    // The tick, `tick(4)` and the offline tick give 5 seconds, and the 5 is added only to
    // `provider`; the other record's larger per-minute price would give a larger sum.
    QCOMPARE(f.stored("provider", "TotalCosts"), QStringLiteral("1005"));
    QCOMPARE(f.stored("Erster", "TotalCosts"), QStringLiteral("50000"));
    // The log keeps the name as the system reported it (a tab made a blank, as in every name).
    QVERIFY(f.logLines().last().contains(u'\'' + SafeConnectionName(probed) + "' Ende"));
}

void TestConnectionList::profilesKnownInAnotherFormGetNoRecord_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("letter case") << "T-Online";
    QTest::newRow("trailing blank") << "t-online ";
}

void TestConnectionList::profilesKnownInAnotherFormGetNoRecord()
{
    QFETCH(QString, profile);
    LogicFixture f;
    // The profile differs from the stored `t-online` record only in case or a trailing blank, so
    // it is shown under the record's name and gets no second record.
    f.connection.profiles = {profile, "Neu"};
    f.writeFile("Tarifwacht.dll", "[Connections\\t-online]\r\nFirstStart=x\r\nTotalLen=99\r\n");
    f.start();
    QCOMPARE(f.view.connections, (QStringList{"t-online", "Neu"}));
    // The only log line is the one initialisation line, for `Neu`; the existing record is neither
    // reset nor duplicated.
    QCOMPARE(f.logLines().size(), 1);
    QCOMPARE(f.stored("t-online", "TotalLen"), QStringLiteral("99"));
}

// A data file brought from Windows and a name that Windows-1252 cannot carry: the file turns
// into UTF-8, the name's record is found again and the period is kept.
void TestConnectionList::nameOutsideTheFileEncodingFoundAgain_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Cyrillic") << QStringLiteral("Связь");
    QTest::newRow("emoji") << QStringLiteral("Handy \U0001F4F1");
}

void TestConnectionList::nameOutsideTheFileEncodingFoundAgain()
{
    QFETCH(QString, name);
    LogicFixture f;
    // `\xFC` is the Windows-1252 byte for ü, so the record `Müller` starts in that encoding.
    f.writeFile("Tarifwacht.dll", "[Connections\\M\xFCller]\r\nFirstStart=x\r\nTotalLen=7\r\n");
    f.start();
    for (int session = 0; session < 2; ++session) {
        f.goOnline(name);
        f.tick();
        f.tick(3);
        f.goOffline();
        f.tick();
    }
    QCOMPARE(f.view.connections, (QStringList{QStringLiteral("Müller"), name}));
    // The first session creates the record and the second finds it again, so there is only one
    // initialisation line.
    QCOMPARE(f.logLines().filter(QStringLiteral("Zähler initialisiert")).size(), 1);
    // Each session lasts 4 seconds: the starting tick, `tick(3)` and the offline tick; two
    // sessions give 8.
    QCOMPARE(f.stored(name, "TotalLen"), QStringLiteral("8"));
    QCOMPARE(f.stored(QStringLiteral("Müller"), "TotalLen"), QStringLiteral("7"));
    QVERIFY(f.readFile("Tarifwacht.dll").contains("[Connections\\M\xC3\xBCller]"));
}

QTEST_MAIN(TestConnectionList)
#include "tst_connectionlist.moc"
