// The whole tariff plan: sessions priced by hand, element by element and in the combinations
// that change a price, the instants the monitor marks, and the billing cycle's dates.
#include "accounting/BillingCycle.h"
#include "accounting/TariffPlanRule.h"
#include "accounting/TimeWindowsText.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(TariffPlan)
Q_DECLARE_METATYPE(SessionFacts)

namespace {

constexpr quint64 KB = 1024;
constexpr quint64 MB = 1024 * KB;

// 5 to 11 January 2026 is a week from Monday to Sunday, far from a change of the clocks.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second));
}

TariffPlan plan(double perMinute, double unit, double dialIn)
{
    TariffPlan plan;
    plan.time = {perMinute, unit, dialIn};
    return plan;
}

TariffPlan withWindows(TariffPlan plan, const QString& text)
{
    const TimeWindowsRead read = ReadTimeWindows(text);
    Q_ASSERT(read.ok());
    plan.windows = read.windows;
    return plan;
}

TariffPlan withVolume(TariffPlan plan, double perMB, double kbPerUnit = 1, double bundleMB = 0)
{
    plan.CostsPerMB = perMB;
    plan.KBPerUnit = kbPerUnit;
    plan.BundleMB = bundleMB;
    return plan;
}

TariffPlan withPasses(TariffPlan plan, double costs, int most = 0)
{
    plan.DayPassCosts = costs;
    plan.DayPassMax = most;
    return plan;
}

SessionFacts session(const QDateTime& start, qint64 seconds, quint64 bytes = 0,
                     std::vector<VolumeMark> marks = {}, PeriodFacts period = {})
{
    SessionFacts facts;
    facts.connection = QStringLiteral("Mobil");
    facts.start = start;
    facts.end = start.addSecs(seconds);
    facts.seconds = double(seconds);
    facts.bytes = ByteCounts{bytes / 3, bytes - bytes / 3};
    facts.marks = std::move(marks);
    facts.period = period;
    return facts;
}

PeriodFacts period(quint64 bytesBefore, const QDate& lastPassDay = {}, int passes = 0)
{
    return {bytesBefore, lastPassDay, passes};
}

} // namespace

class TestPlanPricing : public QObject {
    Q_OBJECT
private slots:
    void byHand_data();
    void byHand();
    void boundaries();
    void cycleStarts_data();
    void cycleStarts();
    void latestCycleStart_data();
    void latestCycleStart();
};

void TestPlanPricing::byHand_data()
{
    QTest::addColumn<TariffPlan>("plan");
    QTest::addColumn<SessionFacts>("session");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("dialIn");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("pass");
    QTest::addColumn<int>("passes");

    const TariffPlan minute = plan(0.6, 60, 0.05); // 0,01 per second in units of a minute
    const QDate monday(2026, 1, 5);

    // 61 s = 2 units: 2 x 60 x 0,01 = 1,20
    QTest::newRow("by the minute")
        << minute << session(at(5, 10, 0), 61) << 1.2 << 0.05 << 0.0 << 0.0 << 0;
    // 0,09 per minute = 0,0015 per second; 61 s = 4 blocks of 20 s: 4 x 20 x 0,0015 = 0,12
    QTest::newRow("20-second blocks")
        << plan(0.09, 20, 0) << session(at(5, 10, 0), 61) << 0.12 << 0.0 << 0.0 << 0.0 << 0;
    // 60 s = exactly 3 blocks of 20 s: 3 x 20 x 0,0015 = 0,09
    QTest::newRow("20-second blocks, on the edge")
        << plan(0.09, 20, 0) << session(at(5, 10, 0), 60) << 0.09 << 0.0 << 0.0 << 0.0 << 0;
    // 3 MB in 1-KB blocks at 0,10 per MB: 3 x 0,10 = 0,30
    QTest::newRow("per MB") << withVolume(plan(0, 60, 0), 0.10)
                            << session(at(5, 10, 0), 600, 3 * MB) << 0.0 << 0.0 << 0.30 << 0.0 << 0;
    // 10 per GB = 10/1024 per MB, in 1-MB blocks; 1,5 GB = 1536 blocks: 1536 x 10/1024 = 15,00
    QTest::newRow("per GB") << withVolume(plan(0, 60, 0), 10.0 / 1024, 1024)
                            << session(at(5, 10, 0), 600, 1536 * MB) << 0.0 << 0.0 << 15.0 << 0.0
                            << 0;
    // 100 KB and one byte = 2 blocks of 100 KB at 1,00 per MB: 2 x 100/1024 = 0,1953125
    QTest::newRow("volume block rounded up")
        << withVolume(plan(0, 60, 0), 1.0, 100) << session(at(5, 10, 0), 60, 100 * KB + 1) << 0.0
        << 0.0 << 0.1953125 << 0.0 << 0;
    // exactly 100 KB = 1 block: 100/1024 = 0,09765625
    QTest::newRow("volume block, exactly one")
        << withVolume(plan(0, 60, 0), 1.0, 100) << session(at(5, 10, 0), 60, 100 * KB) << 0.0 << 0.0
        << 0.09765625 << 0.0 << 0;
    // 3 MB against 10 MB included: 0
    QTest::newRow("bundle not used up")
        << withVolume(plan(0, 60, 0), 0.10, 1, 10) << session(at(5, 10, 0), 600, 3 * MB) << 0.0
        << 0.0 << 0.0 << 0.0 << 0;
    // 1 MB included, 3 MB moved: 2 MB beyond x 0,10 = 0,20
    QTest::newRow("bundle crossed in the session")
        << withVolume(plan(0, 60, 0), 0.10, 1, 1) << session(at(5, 10, 0), 600, 3 * MB) << 0.0
        << 0.0 << 0.20 << 0.0 << 0;
    // 1 MB included, 5 MB used before: all 1 MB x 0,10 = 0,10
    QTest::newRow("bundle used up before")
        << withVolume(plan(0, 60, 0), 0.10, 1, 1)
        << session(at(5, 10, 0), 600, 1 * MB, {}, period(5 * MB)) << 0.0 << 0.0 << 0.10 << 0.0 << 0;
    // 1 MB included, 974 KB used before: 50 KB left; 150 KB moved, 100 KB beyond = 1 block of
    // 100 KB counted from where the bundle ran out: 100/1024 x 1,00 = 0,09765625
    QTest::newRow("blocks counted from the bundle's end")
        << withVolume(plan(0, 60, 0), 1.0, 100, 1)
        << session(at(5, 10, 0), 60, 150 * KB, {}, period(974 * KB)) << 0.0 << 0.0 << 0.09765625
        << 0.0 << 0;
    // 0,60 a minute, 0,12 from 22:00: units begin 21:58:30, 21:59:30 (base: 2 x 0,60) and
    // 22:00:30, 22:01:30, 22:02:30 (night: 3 x 0,12): 1,20 + 0,36 = 1,56
    QTest::newRow("unit priced where it begins")
        << withWindows(minute, QStringLiteral("1111111 22:00-06:00 0,12 0"))
        << session(at(5, 21, 58, 30), 300) << 1.56 << 0.05 << 0.0 << 0.0 << 0;
    // 0,10 a minute on weekdays until 18:00: 17:59 at 0,10, 18:00 at 0,60: 0,70
    QTest::newRow("window's end is not in it, same day")
        << withWindows(minute, QStringLiteral("1111100 08:00-18:00 0,1 0"))
        << session(at(5, 17, 59), 120) << 0.7 << 0.05 << 0.0 << 0.0 << 0;
    // free until 06:00: units 05:58, 05:59 free, 06:00 at 0,60: 0,60
    QTest::newRow("window's end is not in it")
        << withWindows(minute, QStringLiteral("1111111 22:00-06:00 0 0"))
        << session(at(6, 5, 58), 180) << 0.6 << 0.05 << 0.0 << 0.0 << 0;
    // Friday 23:58 for 4 minutes, weekend free: 23:58, 23:59 at 0,60 = 1,20, Saturday free.
    // 1 MB by midnight at 0,10, the 2 MB after it free: 0,10
    QTest::newRow("across midnight into a free window")
        << withWindows(withVolume(minute, 0.10), QStringLiteral("0000011 00:00-24:00 0 0"))
        << session(at(9, 23, 58), 240, 3 * MB, {{at(10, 0, 0), 1 * MB}}) << 1.2 << 0.05 << 0.10
        << 0.0 << 0;
    // a window from Friday 22:00 to 02:00 holds Saturday 01:00: free
    QTest::newRow("window past midnight, on the day after its own")
        << withWindows(minute, QStringLiteral("0000100 22:00-02:00 0 0"))
        << session(at(10, 1, 0), 120) << 0.0 << 0.05 << 0.0 << 0.0 << 0;
    // Saturday's night is not in it: Sunday 01:00 for 2 minutes: 2 x 0,60 = 1,20
    QTest::newRow("window past midnight, not from a day without it")
        << withWindows(minute, QStringLiteral("0000100 22:00-02:00 0 0"))
        << session(at(11, 1, 0), 120) << 1.2 << 0.05 << 0.0 << 0.0 << 0;
    // two windows hold the hour: the first says 0,30 a minute: 2 x 0,30 = 0,60
    QTest::newRow("first window wins")
        << withWindows(minute, QStringLiteral("1111111 00:00-24:00 0,3 0;1111111 08:00-20:00 0 0"))
        << session(at(5, 10, 0), 120) << 0.6 << 0.05 << 0.0 << 0.0 << 0;
    // 1 MB included, 1 MB moved before 22:00 at 0,10 (in the bundle), 2 MB after at 0,05
    // a MB in the night: the bundle runs out at 22:00, 2 x 0,05 = 0,10
    QTest::newRow("bundle runs out, the rest in a cheaper window")
        << withWindows(withVolume(plan(0, 60, 0), 0.10, 1, 1),
                       QStringLiteral("1111111 22:00-06:00 0 0,05"))
        << session(at(5, 21, 50), 1200, 3 * MB, {{at(5, 22, 0), 1 * MB}}) << 0.0 << 0.0 << 0.10
        << 0.0 << 0;
    const TariffPlan pass = withPasses(withVolume(minute, 0.10), 1.5);
    // one pass covers Monday's hour and 100 MB: 1,50
    QTest::newRow("day pass") << pass << session(at(5, 10, 0), 3600, 100 * MB) << 0.0 << 0.05 << 0.0
                              << 1.5 << 1;
    // Monday's pass was charged with the first session: nothing but the dial-in
    QTest::newRow("second session of a day with a pass")
        << pass << session(at(5, 14, 0), 3600, 100 * MB, {}, period(0, monday, 1)) << 0.0 << 0.05
        << 0.0 << 0.0 << 0;
    // 2 passes of at most 2 charged: 60 x 0,60 = 36,00 and 100 x 0,10 = 10,00
    QTest::newRow("most passes reached")
        << withPasses(pass, 1.5, 2)
        << session(at(6, 10, 0), 3600, 100 * MB, {}, period(0, monday, 2)) << 36.0 << 0.05 << 10.0
        << 0.0 << 0;
    // Monday 23:30 to Tuesday 00:30 is online on two days: 2 x 1,50 = 3,00
    QTest::newRow("pass for each day")
        << pass << session(at(5, 23, 30), 3600, 10 * MB) << 0.0 << 0.05 << 0.0 << 3.0 << 2;
    // Monday's pass charged before: Tuesday's only, 1,50
    QTest::newRow("pass for the new day only")
        << pass << session(at(5, 23, 30), 3600, 10 * MB, {}, period(0, monday, 1)) << 0.0 << 0.05
        << 0.0 << 1.5 << 1;
    // 2 of 3 passes charged: Monday's is the last (1,50); Tuesday's 30 units x 0,60 = 18,00
    // and the 20 MB after midnight x 0,10 = 2,00
    QTest::newRow("last pass of the period, then by time and volume")
        << withPasses(pass, 1.5, 3)
        << session(at(5, 23, 30), 3600, 30 * MB, {{at(6, 0, 0), 10 * MB}},
                   period(0, QDate(2026, 1, 4), 2))
        << 18.0 << 0.05 << 2.0 << 1.5 << 1;
    // 23:00 to 00:00 is not online on Tuesday: one pass
    QTest::newRow("ends at midnight")
        << pass << session(at(5, 23, 0), 3600) << 0.0 << 0.05 << 0.0 << 1.5 << 1;
    SessionFacts rest = session(at(6, 0, 0), 61);
    rest.continued = true;
    // the part after a period's boundary: 2 x 0,60, no dial-in
    QTest::newRow("rest of a split session")
        << withWindows(minute, QStringLiteral("0000011 00:00-24:00 0 0")) << rest << 1.2 << 0.0
        << 0.0 << 0.0 << 0;
    // no start known: the base prices, no pass; 61 s = 2 x 0,60; 2 MB x 0,10
    SessionFacts unplaced = session(QDateTime(), 61, 2 * MB);
    QTest::newRow("start unknown")
        << withPasses(
               withWindows(withVolume(minute, 0.10), QStringLiteral("1111111 00:00-24:00 0 0")),
               1.5)
        << unplaced << 1.2 << 0.05 << 0.20 << 0.0 << 0;
}

void TestPlanPricing::byHand()
{
    QFETCH(TariffPlan, plan);
    QFETCH(SessionFacts, session);
    QFETCH(double, time);
    QFETCH(double, dialIn);
    QFETCH(double, volume);
    QFETCH(double, pass);
    QFETCH(int, passes);
    const TariffPlanRule rule(plan);
    const SessionPrice price = rule.price(session);
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    QVERIFY2(near(price.part(PricePart::Time), time),
             qPrintable(QString::number(price.part(PricePart::Time), 'g', 17)));
    QVERIFY2(near(price.part(PricePart::DialIn), dialIn),
             qPrintable(QString::number(price.part(PricePart::DialIn), 'g', 17)));
    QVERIFY2(near(price.part(PricePart::Volume), volume),
             qPrintable(QString::number(price.part(PricePart::Volume), 'g', 17)));
    QVERIFY2(near(price.part(PricePart::DayPass), pass),
             qPrintable(QString::number(price.part(PricePart::DayPass), 'g', 17)));
    QVERIFY(near(price.total(), time + dialIn + volume + pass));
    QCOMPARE(int(rule.passDays(session).size()), passes);
}

void TestPlanPricing::boundaries()
{
    const TariffPlan minute = plan(0.6, 60, 0);
    QVERIFY(!TariffPlanRule(minute).nextBoundary(at(5, 10, 0)).isValid());
    QVERIFY(!TariffPlanRule(withVolume(minute, 0.1, 1, 1)).nextBoundary(at(5, 10, 0)).isValid());

    const TariffPlanRule passes(withPasses(minute, 1.5));
    QCOMPARE(passes.nextBoundary(at(5, 10, 0)), at(6, 0, 0));
    QCOMPARE(passes.nextBoundary(at(5, 23, 59, 59)), at(6, 0, 0));
    QCOMPARE(passes.nextBoundary(at(6, 0, 0)), at(7, 0, 0));

    const TariffPlanRule windows(
        withWindows(minute, QStringLiteral("1111100 08:00-18:30 0,1 0;0000011 22:00-06:00 0 0")));
    QCOMPARE(windows.nextBoundary(at(5, 7, 0)), at(5, 8, 0));
    QCOMPARE(windows.nextBoundary(at(5, 8, 0)), at(5, 18, 30)); // after, never at
    QCOMPARE(windows.nextBoundary(at(5, 18, 30)), at(5, 22, 0));
    QCOMPARE(windows.nextBoundary(at(5, 22, 0)), at(6, 0, 0));
    QCOMPARE(windows.nextBoundary(at(6, 0, 0)), at(6, 6, 0));
    QVERIFY(!windows.nextBoundary(QDateTime()).isValid());
}

void TestPlanPricing::cycleStarts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("periodStart");
    QTest::addColumn<QDate>("next");
    using Kind = BillingCycle::Kind;
    const int month = int(Kind::DayOfMonth);
    const int days = int(Kind::EveryDays);
    QTest::newRow("none") << int(Kind::None) << 0 << QDate(2026, 1, 5) << QDate();
    QTest::newRow("later this month") << month << 15 << QDate(2026, 1, 5) << QDate(2026, 1, 15);
    QTest::newRow("started on the day: next month")
        << month << 15 << QDate(2026, 1, 15) << QDate(2026, 2, 15);
    QTest::newRow("past the day: next month")
        << month << 15 << QDate(2026, 1, 20) << QDate(2026, 2, 15);
    QTest::newRow("31st in February") << month << 31 << QDate(2026, 1, 31) << QDate(2026, 2, 28);
    QTest::newRow("31st in a leap February")
        << month << 31 << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("31st after a short February")
        << month << 31 << QDate(2026, 2, 28) << QDate(2026, 3, 31);
    QTest::newRow("31st in April") << month << 31 << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    QTest::newRow("December into January")
        << month << 1 << QDate(2026, 12, 13) << QDate(2027, 1, 1);
    QTest::newRow("28 days") << days << 28 << QDate(2026, 1, 5) << QDate(2026, 2, 2);
    QTest::newRow("28 days across February")
        << days << 28 << QDate(2026, 2, 2) << QDate(2026, 3, 2);
    QTest::newRow("every day") << days << 1 << QDate(2026, 1, 5) << QDate(2026, 1, 6);
    QTest::newRow("day 0 is no cycle") << month << 0 << QDate(2026, 1, 5) << QDate();
    QTest::newRow("day 32 is no cycle") << month << 32 << QDate(2026, 1, 5) << QDate();
    QTest::newRow("0 days is no cycle") << days << 0 << QDate(2026, 1, 5) << QDate();
    QTest::newRow("no period start") << month << 15 << QDate() << QDate();
}

void TestPlanPricing::cycleStarts()
{
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(QDate, periodStart);
    QFETCH(QDate, next);
    QCOMPARE(NextCycleStart({BillingCycle::Kind(kind), day}, periodStart), next);
}

void TestPlanPricing::latestCycleStart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("periodStart");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("latest");
    const int month = int(BillingCycle::Kind::DayOfMonth);
    const int days = int(BillingCycle::Kind::EveryDays);
    QTest::newRow("not yet") << month << 15 << QDate(2026, 1, 5) << QDate(2026, 1, 14) << QDate();
    QTest::newRow("today") << month << 15 << QDate(2026, 1, 5) << QDate(2026, 1, 15)
                           << QDate(2026, 1, 15);
    QTest::newRow("three months offline: the latest")
        << month << 15 << QDate(2026, 1, 5) << QDate(2026, 4, 20) << QDate(2026, 4, 15);
    QTest::newRow("before this month's day: last month's")
        << month << 15 << QDate(2026, 1, 5) << QDate(2026, 4, 10) << QDate(2026, 3, 15);
    QTest::newRow("31st: February's last")
        << month << 31 << QDate(2026, 1, 31) << QDate(2026, 3, 5) << QDate(2026, 2, 28);
    QTest::newRow("started on the day, same day")
        << month << 15 << QDate(2026, 1, 15) << QDate(2026, 1, 15) << QDate();
    QTest::newRow("28 days, not yet")
        << days << 28 << QDate(2026, 1, 5) << QDate(2026, 2, 1) << QDate();
    QTest::newRow("28 days") << days << 28 << QDate(2026, 1, 5) << QDate(2026, 2, 2)
                             << QDate(2026, 2, 2);
    QTest::newRow("28 days, twice offline")
        << days << 28 << QDate(2026, 1, 5) << QDate(2026, 3, 10) << QDate(2026, 3, 2);
}

void TestPlanPricing::latestCycleStart()
{
    QFETCH(int, kind);
    QFETCH(int, day);
    QFETCH(QDate, periodStart);
    QFETCH(QDate, today);
    QFETCH(QDate, latest);
    QCOMPARE(LatestCycleStart({BillingCycle::Kind(kind), day}, periodStart, today), latest);
}

QTEST_GUILESS_MAIN(TestPlanPricing)
#include "tst_planpricing.moc"
