#include "LogicFixture.h"

#include "monitor/ConnectionList.h"

#include <QTest>

class TestConnectionList : public QObject {
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void lineEndsOfEveryKind();
    void sessionStartSelectsOnlyAnExactName();
    void profilesKnownInAnotherCaseGetNoRecord();
};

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
    QCOMPARE(f.view.selected, listed.isEmpty() ? -1 : 0);
}

void TestConnectionList::lineEndsOfEveryKind()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll", "[Connections\\A]\nX=1\r[Connections\\B]\r\n[Connections\\C]");
    f.start();
    QCOMPARE(f.view.connections, (QStringList{"A", "B", "C"}));
    QCOMPARE(ReadFileLines(f.path("Tarifwacht.dll")).size(), 4);
    QVERIFY(ReadFileLines(f.path("missing")).isEmpty());
}

void TestConnectionList::sessionStartSelectsOnlyAnExactName()
{
    LogicFixture f;
    f.writeFile("Tarifwacht.dll",
                "[Connections\\Erster]\r\nCostsPerMinute=1\r\n"
                "[Connections\\provider]\r\nFirstStart=x\r\nCostsPerMinute=9\r\n");
    f.start();
    QCOMPARE(f.state().tariff.CostsPerMinute, 1.f);
    // The record is shared (names match without regard to case), but the list entry is not.
    f.goOnline("PROVIDER");
    f.tick();
    QCOMPARE(f.view.connections, (QStringList{"Erster", "provider"}));
    QCOMPARE(f.view.selected, -1);
    QCOMPARE(f.state().tariff.CostsPerMinute, 1.f);
}

void TestConnectionList::profilesKnownInAnotherCaseGetNoRecord()
{
    LogicFixture f;
    f.connection.profiles = {"T-Online", "Neu"};
    f.writeFile("Tarifwacht.dll", "[Connections\\t-online]\r\nFirstStart=x\r\n");
    f.start();
    QCOMPARE(f.view.connections, (QStringList{"t-online", "Neu"}));
    QCOMPARE(f.logLines().size(), 1);
}

QTEST_MAIN(TestConnectionList)
#include "tst_connectionlist.moc"
