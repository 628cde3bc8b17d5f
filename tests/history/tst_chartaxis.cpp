/*
 * Builds time and cost axes for a range of largest values and compares the German labels they
 * give. Time rows also fix the unit name, which switches from minutes to hours at 3600 seconds.
 * For a time axis, the tests bound the step count and the height of the largest bar, and check
 * that half the top value reads exactly half height.
 */
#include "history/ChartAxis.h"

#include <QTest>

// The chart's value axes: the labels a largest value gets, and that a bar's height reads true.
class TestChartAxis : public QObject {
    Q_OBJECT
private slots:
    void timeLabels_data();
    void timeLabels();
    void costLabels_data();
    void costLabels();
};

void TestChartAxis::timeLabels_data()
{
    QTest::addColumn<qint64>("maxSeconds");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("labels");
    const QString min = QStringLiteral("Minuten");
    const QString h = QStringLiteral("Stunden");
    QTest::newRow("nothing") << qint64(0) << min << QStringList{"0", "1"};
    QTest::newRow("half a minute") << qint64(30) << min << QStringList{"0", "1"};
    // 191 seconds is just over three minutes, so the labels run 0 to 4 in steps of one. Row 301
    // goes past five minutes and the step grows to 2, with a top of 6.
    QTest::newRow("191 s") << qint64(191) << min << QStringList{"0", "1", "2", "3", "4"};
    QTest::newRow("five minutes") << qint64(300) << min
                                  << QStringList{"0", "1", "2", "3", "4", "5"};
    QTest::newRow("five minutes and a second")
        << qint64(301) << min << QStringList{"0", "2", "4", "6"};
    QTest::newRow("half an hour") << qint64(1800) << min << QStringList{"0", "10", "20", "30"};
    QTest::newRow("just under an hour")
        << qint64(3599) << min << QStringList{"0", "20", "40", "60"};
    QTest::newRow("an hour") << qint64(3600) << h
                             << QStringList{"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"};
    QTest::newRow("an hour and a half")
        << qint64(5400) << h << QStringList{"0,0", "0,5", "1,0", "1,5"};
    QTest::newRow("12:34:56") << qint64(45296) << h << QStringList{"0", "5", "10", "15"};
    QTest::newRow("100 hours") << qint64(360000) << h
                               << QStringList{"0", "20", "40", "60", "80", "100"};
    QTest::newRow("2000 hours") << qint64(7200000) << h
                                << QStringList{"0", "500", "1000", "1500", "2000"};
}

void TestChartAxis::timeLabels()
{
    QFETCH(qint64, maxSeconds);
    QFETCH(QString, unit);
    QFETCH(QStringList, labels);
    const ChartAxis axis = TimeAxis(maxSeconds);
    QCOMPARE(axis.unitName, unit);
    QCOMPARE(axis.labels(QLocale(QLocale::German, QLocale::Germany)), labels);
    QVERIFY(axis.steps() <= 5);
    // The largest bar reaches the top step or the one below it, never beyond the top.
    const double height = axis.fraction(double(maxSeconds));
    QVERIFY(height <= 1.0);
    // A largest value under a minute may sit low on the axis, so it is exempt. For 1800 seconds
    // with three steps, the bar must exceed 1 - 1/3, about 0.667.
    QVERIFY2(maxSeconds < 60 || height > 1.0 - 1.0 / axis.steps() - 1e-9,
             qPrintable(QString::number(height)));
    // An exact reading: half the top is drawn at half the height.
    QCOMPARE(axis.fraction(axis.top * axis.unit / 2), 0.5);
}

void TestChartAxis::costLabels_data()
{
    QTest::addColumn<double>("maxCost");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("nothing") << 0.0 << QStringList{"0", "1"};
    // Under one unit of money the labels keep two decimals, so 0.004 gives "0,00" and "0,01".
    QTest::newRow("under a cent") << 0.004 << QStringList{"0,00", "0,01"};
    QTest::newRow("5 cents") << 0.053 << QStringList{"0,00", "0,02", "0,04", "0,06"};
    QTest::newRow("90 cents") << 0.9 << QStringList{"0,00", "0,20", "0,40", "0,60", "0,80", "1,00"};
    QTest::newRow("12,50") << 12.5 << QStringList{"0", "5", "10", "15"};
    QTest::newRow("exactly 15") << 15.0 << QStringList{"0", "5", "10", "15"};
    QTest::newRow("1234,56") << 1234.56 << QStringList{"0", "500", "1000", "1500"};
}

void TestChartAxis::costLabels()
{
    QFETCH(double, maxCost);
    QFETCH(QStringList, labels);
    const ChartAxis axis = CostAxis(maxCost);
    QCOMPARE(axis.labels(QLocale(QLocale::German, QLocale::Germany)), labels);
    // Only the upper bound is checked for costs; no lower bound on the bar's height.
    QVERIFY(axis.fraction(maxCost) <= 1.0);
}

QTEST_GUILESS_MAIN(TestChartAxis)
#include "tst_chartaxis.moc"
