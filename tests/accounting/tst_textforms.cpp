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
    QTest::addColumn<float>("unit");
    QTest::addColumn<float>("seconds");
    QTest::addColumn<float>("expected");
    // 0.6 per minute (0.01 per second), 0.05 per dial-in.
    QTest::newRow("unit 60, 0 s") << 60.f << 0.f << 0.05f;
    QTest::newRow("unit 60, 60 s") << 60.f << 60.f << 0.65f;
    QTest::newRow("unit 60, 61 s") << 60.f << 61.f << 1.25f;
    QTest::newRow("unit 60, 119 s") << 60.f << 119.f << 1.25f;
    QTest::newRow("unit 1, 0 s") << 1.f << 0.f << 0.05f;
    QTest::newRow("unit 1, 61 s") << 1.f << 61.f << 0.66f;
    QTest::newRow("unit 1, 119 s") << 1.f << 119.f << 1.24f;
    QTest::newRow("unit 1.5 counts 2 s, charges 1.5 s: 61 s") << 1.5f << 61.f << 0.515f;
    QTest::newRow("unit 1.5: 60 s") << 1.5f << 60.f << 0.5f;
    QTest::newRow("unit 1.5: 119 s") << 1.5f << 119.f << 0.95f;
    QTest::newRow("unit rounding to 0 counts by the second") << 0.4f << 61.f << 0.2940f;
}

void TestTextForms::sessionCost()
{
    QFETCH(float, unit);
    QFETCH(float, seconds);
    QFETCH(float, expected);
    const Tariff tariff{0.6f, unit, 0.05f};
    QVERIFY2(qAbs(SessionCost(tariff, seconds) - expected) < 1e-5f,
             qPrintable(QString::number(double(SessionCost(tariff, seconds)), 'g', 9)));
}

void TestTextForms::formatMoney_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << "de_DE" << 0.f << "0,00";
    QTest::newRow("rounds up") << "de_DE" << 12.345f << "12,35";
    QTest::newRow("decimal point") << "en_US" << 12.345f << "12.35";
    QTest::newRow("no grouping") << "de_DE" << 12345.5f << "12345,50";
    QTest::newRow("negative") << "de_DE" << -0.5f << "-0,50";
    QTest::newRow("tiny negative has no sign") << "de_DE" << -0.001f << "0,00";
    QTest::newRow("the worked example")
        << "de_DE" << SessionCost({0.015f, 60.f, 0.05f}, 61.f) << "0,08";
}

void TestTextForms::formatMoney()
{
    QFETCH(QString, locale);
    QFETCH(float, value);
    QFETCH(QString, expected);
    PinnedLocale pinned{QLocale(locale)};
    QCOMPARE(FormatMoney(value), expected);
}

void TestTextForms::moneyTextFollowsAmountAndLocale()
{
    MoneyText text;
    {
        PinnedLocale pinned{PinnedLocale::german()};
        QCOMPARE(text(0.5f), QStringLiteral("0,50"));
        QCOMPARE(text(0.5f), QStringLiteral("0,50"));
        QCOMPARE(text(0.51f), QStringLiteral("0,51"));
    }
    PinnedLocale pinned{QLocale(QStringLiteral("en_US"))};
    QCOMPARE(text(0.51f), QStringLiteral("0.51"));
}

void TestTextForms::formatDuration_data()
{
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QString>("shortForm");
    QTest::addColumn<QString>("clockForm");
    QTest::newRow("0") << 0.f << "0sec"
                       << "0:00:00";
    QTest::newRow("59") << 59.f << "59sec"
                        << "0:00:59";
    QTest::newRow("60") << 60.f << "1min"
                        << "0:01:00";
    QTest::newRow("61") << 61.f << "1min, 1sec"
                        << "0:01:01";
    QTest::newRow("3600") << 3600.f << "1h"
                          << "1:00:00";
    QTest::newRow("3605") << 3605.f << "1h, 5sec"
                          << "1:00:05";
    QTest::newRow("3661") << 3661.f << "1h, 1min, 1sec"
                          << "1:01:01";
    QTest::newRow("7205") << 7205.f << "2h, 5sec"
                          << "2:00:05";
    QTest::newRow("86400") << 86400.f << "24h"
                           << "24:00:00";
    QTest::newRow("90000") << 90000.f << "25h"
                           << "25:00:00";
    QTest::newRow("100000") << 100000.f << "27h, 46min, 40sec"
                            << "27:46:40";
}

void TestTextForms::formatDuration()
{
    QFETCH(float, seconds);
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
    QCOMPARE(FormatDuration(3661.f, DurationForm::Short),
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
    QTest::newRow("leading zero") << "de_DE" << double(0.015f) << "0,015";
    QTest::newRow("decimal point") << "en_US" << double(0.65f) << "0.65";
    QTest::newRow("seven digits, no grouping") << "de_DE" << 1234567.0 << "1234567";
    QTest::newRow("large total written out") << "de_DE" << 12345678.0 << "12345678";
    QTest::newRow("C locale") << "C" << 12.5 << "12.5";
}

void TestTextForms::numberText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    PinnedLocale pinned{QLocale(locale)};
    QCOMPARE(NumberText(value), expected);
    QCOMPARE(LocaleNumber(expected), float(value));
}

void TestTextForms::localeNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");
    QTest::newRow("German comma") << "de_DE"
                                  << "0,015" << 0.015f;
    QTest::newRow("German, blanks around") << "de_DE"
                                           << " 12,5 " << 12.5f;
    QTest::newRow("written under an English locale") << "de_DE"
                                                     << "0.65" << 0.65f;
    QTest::newRow("not a grouped thousand") << "de_DE"
                                            << "1.234" << 1.234f;
    QTest::newRow("no number") << "de_DE"
                               << "kaputt" << 0.0f;
    QTest::newRow("English point") << "en_US"
                                   << "0.015" << 0.015f;
    QTest::newRow("comma under English") << "en_US"
                                         << "0,65" << 0.65f;
    QTest::newRow("C point") << "C"
                             << "12.5" << 12.5f;
    QTest::newRow("beyond single precision") << "de_DE"
                                             << "1e300" << 0.0f;
    QTest::newRow("inf is no number") << "de_DE"
                                      << "inf" << 0.0f;
    QTest::newRow("nan is no number") << "C"
                                      << "nan" << 0.0f;
}

void TestTextForms::localeNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(float, expected);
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
