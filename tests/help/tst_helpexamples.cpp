// The worked examples of the help page on the tariff elements: each sum the page names is the
// sum the pricing rule gives for the sessions the page describes, booked one after the other
// into the period as the ledger books them.
#include "PinnedLocale.h"

#include "accounting/BillingCycle.h"
#include "accounting/Money.h"
#include "accounting/TariffPlanRule.h"
#include "accounting/TimeWindowsText.h"

#include <QFile>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>

Q_DECLARE_METATYPE(TariffPlan)

namespace {

const QString Page = QStringLiteral(TW_SOURCE_DIR "/help/tarifelemente.html");

constexpr quint64 KB = 1024;
constexpr quint64 MB = 1024 * KB;

// One session as the page tells it; a part after a period's boundary begins a new period.
struct Booking {
    QDateTime start;
    qint64 seconds = 0;
    quint64 bytes = 0;
    bool newPeriodBefore = false;
    bool continued = false;
};

QDateTime at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// The texts of the page's elements by their ids.
QMap<QString, QString> textsById()
{
    QMap<QString, QString> texts;
    QFile file(Page);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        if (id.startsWith(u"summe-") || id.startsWith(u"datum-"))
            texts.insert(id, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    return texts;
}

TariffPlan timePlan(double perMinute, double unit)
{
    TariffPlan plan;
    plan.time = {float(perMinute), float(unit), 0};
    return plan;
}

} // namespace

class TestHelpExamples : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sums_data();
    void sums();
    void everySumIsChecked();
    void cycleDate();

private:
    std::unique_ptr<PinnedLocale> m_locale;
    QMap<QString, QString> m_page;
};

void TestHelpExamples::initTestCase()
{
    m_locale = std::make_unique<PinnedLocale>(PinnedLocale::german());
    m_page = textsById();
    QVERIFY2(!m_page.isEmpty(), qPrintable(Page));
}

void TestHelpExamples::sums_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<TariffPlan>("plan");
    QTest::addColumn<quint64>("bytesBefore"); // of the period, before the first session
    QTest::addColumn<QList<Booking>>("sessions");

    // 10,24 a GB is 0,01 a MB; blocks of a whole MB.
    TariffPlan perGB = timePlan(0, 60);
    perGB.CostsPerMB = 0.01;
    perGB.KBPerUnit = 1024;
    QTest::newRow("per GB") << "summe-pro-gb" << perGB << quint64(0)
                            << QList<Booking>{{at(1, 12, 18, 0), 7200, 1200 * MB + 300 * KB}};

    // 500 MB a period, then 0,10 a MB in blocks of 100 KB; 450 MB are used already.
    TariffPlan bundle = timePlan(0, 60);
    bundle.BundleMB = 500;
    bundle.CostsPerMB = 0.10;
    bundle.KBPerUnit = 100;
    QTest::newRow("bundle, then by the MB") << "summe-inklusiv" << bundle << quint64(450 * MB)
                                            << QList<Booking>{{at(1, 14, 9, 0), 3600, 80 * MB}};

    // 1,99 a day on which the line is used; the second session of Monday takes no pass, the
    // one across midnight from Tuesday takes two.
    TariffPlan pass = timePlan(0.05, 60);
    pass.CostsPerMB = 0.20;
    pass.DayPassCosts = 1.99;
    QTest::newRow("day pass") << "summe-tagespass" << pass << quint64(0)
                              << QList<Booking>{{at(1, 12, 10, 0), 3600, 300 * MB},
                                                {at(1, 12, 20, 0), 1800, 50 * MB},
                                                {at(1, 13, 23, 30), 3600, 20 * MB}};

    // 0,02 a minute by the minute, free from 22:00 to 06:00 every day.
    TariffPlan night = timePlan(0.02, 60);
    night.windows = ReadTimeWindows(QStringLiteral("1111111 22:00-06:00 0 0")).windows;
    QTest::newRow("free nights") << "summe-nacht" << night << quint64(0)
                                 << QList<Booking>{{at(1, 14, 21, 50), 1800, 0}};

    // 1,20 a minute in blocks of 20 seconds, 0,40 a block.
    QTest::newRow("20-second blocks")
        << "summe-20-sekunden" << timePlan(1.20, 20) << quint64(0)
        << QList<Booking>{{at(1, 15, 16, 0), 125, 0}, {at(1, 15, 18, 0), 20, 0}};

    // 1 GB every 28 days from 2 February, 0,20 a MB beyond it in MB blocks; 1000 MB are used
    // when a session from 23:00 on 1 March to 01:00 moves 40 MB before midnight and 60 MB after.
    TariffPlan prepaid = timePlan(0, 60);
    prepaid.BundleMB = 1024;
    prepaid.CostsPerMB = 0.20;
    prepaid.KBPerUnit = 1024;
    prepaid.cycle = {BillingCycle::Kind::EveryDays, 28};
    QTest::newRow("28-day prepaid cycle")
        << "summe-28-tage" << prepaid << quint64(1000 * MB)
        << QList<Booking>{{at(3, 1, 23, 0), 3600, 40 * MB},
                          {at(3, 2, 0, 0), 3600, 60 * MB, true, true}};
}

void TestHelpExamples::sums()
{
    QFETCH(QString, id);
    QFETCH(TariffPlan, plan);
    QFETCH(quint64, bytesBefore);
    QFETCH(QList<Booking>, sessions);
    const TariffPlanRule rule(plan);
    PeriodFacts period{bytesBefore, {}, 0};
    double sum = 0;
    for (const Booking& booking : sessions) {
        if (booking.newPeriodBefore)
            period = {};
        SessionFacts facts;
        facts.connection = QStringLiteral("Beispiel");
        facts.start = booking.start;
        facts.end = booking.start.addSecs(booking.seconds);
        facts.seconds = double(booking.seconds);
        facts.bytes = ByteCounts{booking.bytes / 4, booking.bytes - booking.bytes / 4};
        facts.marks = {{facts.end, booking.bytes}};
        facts.period = period;
        facts.continued = booking.continued;
        sum += rule.price(facts).total();
        // Into the period, as the booking adds it.
        const std::vector<QDate> passes = rule.passDays(facts);
        period.bytesBefore += booking.bytes;
        period.passes += int(passes.size());
        if (!passes.empty())
            period.lastPassDay = passes.back();
    }
    QVERIFY2(m_page.contains(id), qPrintable(id));
    QCOMPARE(m_page.value(id), FormatMoney(sum));
}

// No sum on the page goes unchecked.
void TestHelpExamples::everySumIsChecked()
{
    QStringList checked;
    const QStringList ids = {"summe-pro-gb", "summe-inklusiv",    "summe-tagespass",
                             "summe-nacht",  "summe-20-sekunden", "summe-28-tage"};
    for (const QString& id : m_page.keys())
        if (id.startsWith(u"summe-"))
            checked << id;
    checked.sort();
    QStringList expected = ids;
    expected.sort();
    QCOMPARE(checked, expected);
}

// The new period of the 28-day example begins on the day the page names.
void TestHelpExamples::cycleDate()
{
    const QDate next = NextCycleStart({BillingCycle::Kind::EveryDays, 28}, QDate(2026, 2, 2));
    QCOMPARE(m_page.value(QStringLiteral("datum-28-tage")), next.toString(u"dd.MM.yyyy"));
}

QTEST_MAIN(TestHelpExamples)
#include "tst_helpexamples.moc"
