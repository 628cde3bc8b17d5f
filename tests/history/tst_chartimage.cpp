/*
 * Each row gives a target name for "--bild" and the leading bytes the written file must begin
 * with, or none when the name must be refused. For refused names the test checks the parser's
 * German error text. Otherwise it runs the report into a temporary folder and compares the first
 * bytes of the file it wrote.
 */
#include "history/ReportCommand.h"
#include "history/ReportOptions.h"
#include "platform/linux/DiskFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

// "--bild" writes the format its name says, whatever the letter case, or refuses the name.
class TestChartImage : public QObject {
    Q_OBJECT
private slots:
    void formatOfTheName_data();
    void formatOfTheName();
};

void TestChartImage::formatOfTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic"); // empty: refused
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QByteArray jpeg("\xff\xd8\xff", 3);
    QTest::newRow("png") << "verlauf.png" << png;
    QTest::newRow("PNG") << "VERLAUF.PNG" << png;
    QTest::newRow("jpg") << "verlauf.jpg" << jpeg;
    QTest::newRow("jpeg") << "verlauf.jpeg" << jpeg;
    QTest::newRow("Jpg") << "verlauf.Jpg" << jpeg;
    QTest::newRow("gif") << "verlauf.gif" << QByteArray();
    QTest::newRow("no suffix") << "verlauf" << QByteArray();
    // The folder "bilder.png" is made by the test, so only the file's own name decides the format.
    QTest::newRow("png in the folder only") << "bilder.png/verlauf" << QByteArray();
}

void TestChartImage::formatOfTheName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    // Created for every row so the folder-only case has a real folder to write into.
    QDir(dir.path()).mkdir(QStringLiteral("bilder.png"));
    const QString path = dir.path() + u'/' + name;
    const ParsedArguments parsed = ParseReportArguments({QStringLiteral("--bild"), path});
    if (magic.isEmpty()) {
        QVERIFY(parsed.error.startsWith(QStringLiteral("Unbekanntes Bildformat „")));
        QVERIFY(parsed.error.contains(QStringLiteral(".png, .jpg oder .jpeg")));
        return;
    }
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    DiskFiles files;
    // The temporary folder with a trailing slash serves as the data folder, and the report must
    // exit with 0.
    QCOMPARE(RunReport(files, parsed.options, dir.path() + u'/', stdout, stderr), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(magic.size()), magic);
}

QTEST_MAIN(TestChartImage)
#include "tst_chartimage.moc"
