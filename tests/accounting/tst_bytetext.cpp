// Volumes as the window and the tray show them: steps of 1,024, whole bytes, kilobytes to one
// place, larger units to two, in the user's locale.
#include "PinnedLocale.h"

#include "accounting/ByteText.h"

#include <QTest>

class TestByteText : public QObject {
    Q_OBJECT
private slots:
    void formatBytes_data();
    void formatBytes();
    void followsTheLocale();
};

void TestByteText::formatBytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("expected");
    // The units step by 1,024, not 1,000.
    constexpr quint64 KB = 1024;
    constexpr quint64 MB = 1024 * KB;
    constexpr quint64 GB = 1024 * MB;
    QTest::newRow("nothing") << quint64(0) << "0 B";
    QTest::newRow("one byte") << quint64(1) << "1 B";
    QTest::newRow("half a kilobyte") << quint64(512) << "512 B";
    // Under 1,024 the count stays whole bytes with no group separator.
    QTest::newRow("last whole bytes, no grouping") << quint64(1023) << "1023 B";
    QTest::newRow("one kilobyte") << KB << "1,0 KB";
    QTest::newRow("one and a half kilobytes") << quint64(1536) << "1,5 KB";
    // 1075 / 1024 = 1.0498, which rounds to 1,0 at one place.
    QTest::newRow("1.0498 KB rounds down") << quint64(1075) << "1,0 KB";
    QTest::newRow("1.0508 KB rounds up") << quint64(1076) << "1,1 KB";
    QTest::newRow("1.25 KB: a half rounds up") << quint64(1280) << "1,3 KB";
    QTest::newRow("1023.9 KB stays in kilobytes") << quint64(1048524) << "1023,9 KB";
    // 1048525 bytes are 1023.95 KB. At one place that would round to 1024,0 KB, so the text moves
    // up to megabytes.
    QTest::newRow("1023.95 KB is shown as one megabyte") << quint64(1048525) << "1,00 MB";
    QTest::newRow("one megabyte") << MB << "1,00 MB";
    QTest::newRow("1.125 MB: a half rounds up") << quint64(1179648) << "1,13 MB";
    QTest::newRow("three megabytes") << 3 * MB << "3,00 MB";
    // 250000000 / 1048576 = 238.418, which rounds to 238,42.
    QTest::newRow("250 decimal megabytes") << quint64(250000000) << "238,42 MB";
    // 1073741824 − 5242 bytes are about 1023.995 MB. At two places that is 1024,00, so the text
    // moves up to gigabytes.
    QTest::newRow("1023.995 MB is shown as one gigabyte") << (1024 * MB - MB / 200) << "1,00 GB";
    QTest::newRow("1.25 GB") << (GB + GB / 4) << "1,25 GB";
    QTest::newRow("one terabyte") << 1024 * GB << "1,00 TB";
    // 2^64 − 1 bytes, one byte short of 16 EB, round to 16,00 EB.
    QTest::newRow("the largest count") << ~quint64(0) << "16,00 EB";
}

void TestByteText::formatBytes()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, expected);
    // The same text is expected from the pinned default locale and from a locale passed in.
    const PinnedLocale pinned(PinnedLocale::german());
    QCOMPARE(FormatBytes(bytes), expected);
    QCOMPARE(FormatBytes(bytes, PinnedLocale::german()), expected);
}

void TestByteText::followsTheLocale()
{
    // The English locale uses a decimal point; the byte count still has no grouping.
    const PinnedLocale pinned(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(FormatBytes(1536), QStringLiteral("1.5 KB"));
    QCOMPARE(FormatBytes(1023), QStringLiteral("1023 B"));
    QCOMPARE(FormatBytes(3 * 1024 * 1024), QStringLiteral("3.00 MB"));
    // A German window on an English desktop: the locale asked for wins.
    QCOMPARE(FormatBytes(1536, PinnedLocale::german()), QStringLiteral("1,5 KB"));
}

QTEST_GUILESS_MAIN(TestByteText)
#include "tst_bytetext.moc"
