// Money, durations, timestamps and stored numbers: the texts every figure and record uses.
#include "PinnedLocale.h"

#include "accounting/Durations.h"
#include "accounting/Money.h"
#include "accounting/MoneyText.h"
#include "accounting/NumberText.h"

#include <QLocale>
#include <QTest>

#include <limits>

class TestTextForms : public QObject {
    Q_OBJECT
private slots:
    void sessionCost_data();
    void sessionCost();
    void formatMoney_data();
    void formatMoney();
    void moneyTextFollowsAmountAndLocale();
    void formatDuration_data();
    void formatDuration();
    void formatDurationKeepsNativeDigits();
    void nowText();
    void numberText_data();
    void numberText();
    void localeNumber_data();
    void localeNumber();
    void numberTextNeverInfinity();
};

void TestTextForms::sessionCost_data()
{
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("expected");
    // 0.6 per minute (0.01 per second), 0.05 per dial-in.
    QTest::newRow("unit 60, 0 s") << 60.0 << 0.0 << 0.05;
    QTest::newRow("unit 60, 60 s") << 60.0 << 60.0 << 0.65;
    QTest::newRow("unit 60, 61 s") << 60.0 << 61.0 << 1.25;
    QTest::newRow("unit 60, 119 s") << 60.0 << 119.0 << 1.25;
    QTest::newRow("unit 1, 0 s") << 1.0 << 0.0 << 0.05;
    QTest::newRow("unit 1, 61 s") << 1.0 << 61.0 << 0.66;
    QTest::newRow("unit 1, 119 s") << 1.0 << 119.0 << 1.24;
    QTest::newRow("unit 1.5 counts 2 s, charges 1.5 s: 61 s") << 1.5 << 61.0 << 0.515;
    QTest::newRow("unit 1.5: 60 s") << 1.5 << 60.0 << 0.5;
    QTest::newRow("unit 1.5: 119 s") << 1.5 << 119.0 << 0.95;
    QTest::newRow("unit rounding to 0 counts by the second") << 0.4 << 61.0 << 0.2940;
}

void TestTextForms::sessionCost()
{
    QFETCH(double, unit);
    QFETCH(double, seconds);
    QFETCH(double, expected);
    const Tariff tariff{0.6, unit, 0.05};
    QVERIFY2(qAbs(SessionCost(tariff, seconds) - expected) < 1e-5,
             qPrintable(QString::number(double(SessionCost(tariff, seconds)), 'g', 9)));
}

void TestTextForms::formatMoney_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "de_DE" << 0.0 << "0,00";
    QTest::newRow("rounds up") << "de_DE" << 12.345 << "12,35";
    QTest::newRow("halfway, as written") << "de_DE" << 0.195 << "0,20";
    QTest::newRow("halfway, negative") << "de_DE" << -0.125 << "-0,13";
    QTest::newRow("decimal point") << "en_US" << 12.345 << "12.35";
    QTest::newRow("no grouping") << "de_DE" << 12345.5 << "12345,50";
    QTest::newRow("negative") << "de_DE" << -0.5 << "-0,50";
    QTest::newRow("tiny negative has no sign") << "de_DE" << -0.001 << "0,00";
    QTest::newRow("the worked example")
        << "de_DE" << SessionCost({0.015, 60.0, 0.05}, 61.0) << "0,08";
}

void TestTextForms::formatMoney()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    PinnedLocale pinned{QLocale(locale)};
    QCOMPARE(FormatMoney(value), expected);
}

void TestTextForms::moneyTextFollowsAmountAndLocale()
{
    MoneyText text;
    {
        PinnedLocale pinned{PinnedLocale::german()};
        QCOMPARE(text(0.5), QStringLiteral("0,50"));
        QCOMPARE(text(0.5), QStringLiteral("0,50"));
        QCOMPARE(text(0.51), QStringLiteral("0,51"));
    }
    PinnedLocale pinned{QLocale(QStringLiteral("en_US"))};
    QCOMPARE(text(0.51), QStringLiteral("0.51"));
}

void TestTextForms::formatDuration_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("shortForm");
    QTest::addColumn<QString>("clockForm");
    QTest::newRow("0") << 0.0 << "0sec"
                       << "0:00:00";
    QTest::newRow("59") << 59.0 << "59sec"
                        << "0:00:59";
    QTest::newRow("60") << 60.0 << "1min"
                        << "0:01:00";
    QTest::newRow("61") << 61.0 << "1min, 1sec"
                        << "0:01:01";
    QTest::newRow("3600") << 3600.0 << "1h"
                          << "1:00:00";
    QTest::newRow("3605") << 3605.0 << "1h, 5sec"
                          << "1:00:05";
    QTest::newRow("3661") << 3661.0 << "1h, 1min, 1sec"
                          << "1:01:01";
    QTest::newRow("7205") << 7205.0 << "2h, 5sec"
                          << "2:00:05";
    QTest::newRow("86400") << 86400.0 << "24h"
                           << "24:00:00";
    QTest::newRow("90000") << 90000.0 << "25h"
                           << "25:00:00";
    QTest::newRow("100000") << 100000.0 << "27h, 46min, 40sec"
                            << "27:46:40";
}

void TestTextForms::formatDuration()
{
    QFETCH(double, seconds);
    QFETCH(QString, shortForm);
    QFETCH(QString, clockForm);
    for (const char* locale : {"de_DE", "en_US"}) {
        PinnedLocale pinned{QLocale(locale)};
        QCOMPARE(FormatDuration(seconds, DurationForm::Short), shortForm);
        QCOMPARE(FormatDuration(seconds, DurationForm::Clock), clockForm);
    }
}

void TestTextForms::formatDurationKeepsNativeDigits()
{
    PinnedLocale pinned{QLocale(QStringLiteral("ar_EG"))};
    QVERIFY(QLocale().zeroDigit() != u'0');
    QCOMPARE(FormatDuration(3661.0, DurationForm::Short),
             NumberText(1) + "h, " + NumberText(1) + "min, " + NumberText(1) + "sec");
}

void TestTextForms::nowText()
{
    QCOMPARE(NowText(QDateTime(QDate(2003, 2, 1), QTime(9, 5, 0))),
             QStringLiteral("01.02.2003 09:05:00"));
    QCOMPARE(NowText(QDateTime(QDate(2003, 3, 5), QTime(14, 7, 9, 999))),
             QStringLiteral("05.03.2003 14:07:09"));
}

void TestTextForms::numberText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << "de_DE" << 125.0 << "125";
    QTest::newRow("decimal comma") << "de_DE" << 12.5 << "12,5";
    QTest::newRow("leading zero") << "de_DE" << 0.015 << "0,015";
    QTest::newRow("decimal point") << "en_US" << 0.65 << "0.65";
    QTest::newRow("seven digits, no grouping") << "de_DE" << 1234567.0 << "1234567";
    QTest::newRow("large total written out") << "de_DE" << 12345678.0 << "12345678";
    QTest::newRow("C locale") << "C" << 12.5 << "12.5";
    // Sums: fifteen digits, so that they read as the user expects and whole seconds stay whole
    // far past 2^24.
    QTest::newRow("0,1 + 0,2") << "de_DE" << 0.1 + 0.2 << "0,3";
    QTest::newRow("cents past seven digits") << "de_DE" << 123456.78 + 0.01 << "123456,79";
    QTest::newRow("seconds past 2^24") << "de_DE" << 16777216.0 + 3.0 << "16777219";
    QTest::newRow("large, not whole") << "de_DE" << 12345678.5 << "12345678,5";
    QTest::newRow("small, no exponent") << "de_DE" << 0.00003 << "0,00003";
    QTest::newRow("beyond fifteen digits, no exponent")
        << "de_DE" << 1.5e20 << "150000000000000000000";
}

void TestTextForms::numberText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    PinnedLocale pinned{QLocale(locale)};
    QCOMPARE(NumberText(value), expected);
    // Read back as written.
    QCOMPARE(NumberText(LocaleNumber(expected)), expected);
}

void TestTextForms::localeNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("German comma") << "de_DE"
                                  << "0,015" << 0.015;
    QTest::newRow("German, blanks around") << "de_DE"
                                           << " 12,5 " << 12.5;
    QTest::newRow("written under an English locale") << "de_DE"
                                                     << "0.65" << 0.65;
    QTest::newRow("not a grouped thousand") << "de_DE"
                                            << "1.234" << 1.234;
    QTest::newRow("no number") << "de_DE"
                               << "kaputt" << 0.0;
    QTest::newRow("English point") << "en_US"
                                   << "0.015" << 0.015;
    QTest::newRow("comma under English") << "en_US"
                                         << "0,65" << 0.65;
    QTest::newRow("C point") << "C"
                             << "12.5" << 12.5;
    QTest::newRow("beyond single precision") << "de_DE"
                                             << "1e300" << 0.0;
    QTest::newRow("inf is no number") << "de_DE"
                                      << "inf" << 0.0;
    QTest::newRow("nan is no number") << "C"
                                      << "nan" << 0.0;
}

void TestTextForms::localeNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(double, expected);
    PinnedLocale pinned{QLocale(locale)};
    QCOMPARE(LocaleNumber(text), expected);
}

void TestTextForms::numberTextNeverInfinity()
{
    PinnedLocale pinned{PinnedLocale::german()};
    QCOMPARE(NumberText(std::numeric_limits<double>::infinity()), QStringLiteral("0"));
    QCOMPARE(NumberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
    QCOMPARE(NumberText(1e300), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestTextForms)
#include "tst_textforms.moc"
