// The report rows' own number writer against the QLocale forms it stands in for: the same
// characters for every figure, in the German locale and in C.
#include "history/ReportNumbers.h"
#include "history/ReportText.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

// Qt Test runs each slot once per row its _data slot adds, and QFETCH reads that row's column.
class TestReportNumbers : public QObject {
    Q_OBJECT

private slots:
    void sameAsLocale_data();
    void sameAsLocale();
    void clock_data();
    void clock();
};

void TestReportNumbers::sameAsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

void TestReportNumbers::sameAsLocale()
{
    QFETCH(QLocale, locale);
    // One writer is built per locale and reused for every figure of the row.
    const ReportNumbers numbers(locale);
    // Fixed cases: negative zero, halves at several decimal places, values with no exact binary
    // form such as 0.1, tiny and huge magnitudes, infinity and NaN.
    QList<double> values{0,
                         -0.0,
                         0.005,
                         0.015,
                         0.065,
                         0.125,
                         0.375,
                         1.25,
                         -1.25,
                         2.5,
                         -2.5,
                         0.1,
                         1e-7,
                         123.45,
                         1e14,
                         1e16,
                         1e300,
                         -0.004,
                         0.045,
                         12.34,
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
    // Byte counts on both sides of 1000 and of 999950, then 2^53, where doubles stop holding every
    // integer exactly, and the largest quint64.
    QList<quint64> bytes{0,
                         1,
                         999,
                         1000,
                         1250,
                         1750,
                         999949,
                         999950,
                         1050000,
                         12345678,
                         2500000000,
                         1ull << 53,
                         std::numeric_limits<quint64>::max()};
    // A fixed seed gives the same random figures in every run, so a failure can be repeated.
    QRandomGenerator random(27);
    for (int i = 0; i < 20000; ++i) {
        // Each pass adds one figure with at most three decimals (0 to 999.999) and one arbitrary
        // double below one million.
        values << double(random.bounded(1000000)) / 1000.0 << random.generateDouble() * 1e6;
        // The bound's exponent cycles from 8 to 55 with i, so counts run from below 256 (i = 0) to
        // below 2^55 (i = 47), reaching every order of magnitude in between.
        bytes << random.bounded(quint64(1) << (8 + i % 48));
    }
    // Each figure goes into an empty string through both the money and the exact form, and each
    // result is compared with the free function's text.
    for (const double value : values) {
        QString money, exact;
        numbers.appendMoney(money, value);
        numbers.appendExact(exact, value);
        QCOMPARE(money, MoneyText(value, locale));
        QCOMPARE(exact, ExactNumberText(value, locale));
    }
    for (const quint64 value : bytes) {
        QString volume;
        numbers.appendVolume(volume, value);
        QCOMPARE(volume, VolumeText(value, locale));
    }
    // The unknown volume, passed as no value, must match too.
    QString unknown;
    numbers.appendVolume(unknown, std::nullopt);
    QCOMPARE(unknown, VolumeText(std::nullopt, locale));
}

void TestReportNumbers::clock_data()
{
    QTest::addColumn<qint64>("seconds");
    // Zero, under a minute, just past a minute, one short of an hour, exactly an hour, over 100
    // hours (446399) and two negatives.
    for (const qint64 s : {qint64(0), qint64(59), qint64(61), qint64(3599), qint64(3600),
                           qint64(86399 + 3600 * 100), qint64(-61), qint64(-3661)})
        QTest::addRow("%lld", s) << s;
}

void TestReportNumbers::clock()
{
    QFETCH(qint64, seconds);
    // The line starts non-empty, so the comparison also proves that appendClock adds to the end
    // and keeps what was there.
    QString line = QStringLiteral("x");
    ReportNumbers::appendClock(line, seconds);
    QCOMPARE(line, u'x' + ClockText(seconds));
}

QTEST_GUILESS_MAIN(TestReportNumbers)
#include "tst_reportnumbers.moc"
