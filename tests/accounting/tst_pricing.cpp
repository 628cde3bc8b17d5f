// Pricing rules: the parts of a session's price, and the tariff by time priced exactly as the
// sessions have always been priced.
#include "accounting/Money.h"
#include "accounting/TariffPlanRule.h"
#include "accounting/TariffPrice.h"
#include "accounting/TimeTariffRule.h"
#include "accounting/TimeWindowsText.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// SessionCost as it priced every session before there were pricing rules, word for word but
// for the operation codes it set: the measure the rules are held to.
double sessionCostBeforeRules(const Tariff& tariff, double seconds)
{
    const double perSecond = tariff.CostsPerMinute / 60.0;

    const double s = std::nearbyint(seconds);
    double u = std::nearbyint(tariff.SecondsPerUnit);
    // A unit that rounds to 0 cannot be counted; such a tariff is counted by the second.
    if (u == 0)
        u = 1;
    // Whole numbers held in doubles: quotient and remainder are exact, with no overflow.
    const double remainder = std::fmod(s, u);
    const double units = std::trunc(s / u) + (remainder != 0 ? 1 : 0);

    return tariff.SecondsPerUnit * perSecond * units + tariff.CostsOfConnection;
}

// The same bits: equal amounts, the sign of a zero and a NaN included.
bool identical(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

QString bits(double value)
{
    return QString::number(value, 'g', 17) + QStringLiteral(" (0x") +
           QString::number(std::bit_cast<std::uint64_t>(value), 16) + u')';
}

// Tariffs and lengths of every kind a record may hold: the usual ones as the dialog takes them,
// and the odd ones of a damaged or hand-edited file. The draws are made from the generator's
// raw output, so the sample is the same with every standard library.
class Sample {
public:
    explicit Sample(std::uint64_t seed) : m_random(seed) {}

    Tariff tariff() { return {money(), unit(), money()}; }

    double seconds(double unit)
    {
        switch (below(8)) {
        case 0:
            return double(below(121));
        case 1: // on a unit's boundary, or a second either side of it
            return std::nearbyint(unit) * double(below(200)) + double(below(3)) - 1;
        case 2:
            return double(below(10'000'000));
        case 3: // halves: rounded to the even neighbour
            return double(below(2000)) + 0.5;
        case 4:
            return uniform(0, 100'000);
        case 5: // a clock put back during the session
            return -double(below(5000));
        case 6:
            return std::ldexp(1.0 + uniform(0, 1), int(below(1000)));
        default:
            return double(below(86'400));
        }
    }

    // Everything else a session may bring: its instants (or none), traffic, volume marks and
    // the period's figures.
    void fill(SessionFacts& session)
    {
        // On the UTC clock: the hours matter here, not the zone, and a million readings of the
        // local clock would take minutes.
        if (below(8) != 0) {
            session.start = QDateTime(QDate(2020, 1, 1).addDays(qint64(below(4000))),
                                      QTime(0, 0).addSecs(int(below(86'400))), Qt::UTC);
            session.end = session.start.addSecs(qint64(below(100'000)));
        }
        if (below(4) != 0)
            session.bytes = ByteCounts{m_random() >> below(64), m_random() >> below(64)};
        for (std::uint64_t i = below(4); i > 0; --i)
            session.marks.push_back(
                {session.start.addSecs(qint64(below(10'000))), m_random() >> below(64)});
        session.period.bytesBefore = m_random() >> below(64);
        if (below(2) != 0)
            session.period.lastPassDay = QDate(2020, 1, 1).addDays(qint64(below(4000)));
        session.period.passes = int(below(40));
        session.continued = false;
    }

private:
    std::uint64_t below(std::uint64_t n) { return m_random() % n; }
    double uniform(double from, double to)
    {
        return from + (to - from) * std::ldexp(double(m_random() >> 11), -53);
    }

    double money()
    {
        switch (below(6)) {
        case 0:
            return 0;
        case 1: // cents and tenths of a cent, as a carrier's list gives them
            return double(below(5001)) / 1000;
        case 2:
            return double(below(201)) / 100;
        case 3:
            return uniform(-10, 10);
        case 4:
            return uniform(0, 1) * 1e12;
        default:
            return uniform(0, 1e-6);
        }
    }

    double unit()
    {
        static constexpr double Usual[] = {1, 6, 10, 20, 30, 60, 120, 180, 900, 3600};
        switch (below(6)) {
        case 0:
        case 1:
            return Usual[below(std::size(Usual))];
        case 2: // around the halves that round to 0, 2 or 2
            return double(below(13)) / 4;
        case 3:
            return uniform(0, 7200);
        case 4:
            return double(below(72'001)) / 10;
        default:
            return -uniform(0, 100);
        }
    }

    std::mt19937_64 m_random;
};

} // namespace

class TestPricing : public QObject {
    Q_OBJECT
private slots:
    void timeTariffParts_data();
    void timeTariffParts();
    void timeTariffAsSessionCost();
    void planWithoutElementsAsTimeRule();
    void windowsThatNeverHoldAsTimeRule();
    void onlyTheLengthCounts();
    void partsAddUpInTheirOrder();
};

void TestPricing::timeTariffParts_data()
{
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("timePart");
    // 0.6 per minute (0.01 per second), 0.05 per dial-in.
    QTest::newRow("unit 60, 0 s") << 60.0 << 0.0 << 0.0;
    QTest::newRow("unit 60, 60 s") << 60.0 << 60.0 << 0.6;
    QTest::newRow("unit 60, 61 s") << 60.0 << 61.0 << 1.2;
    QTest::newRow("unit 60, 119 s") << 60.0 << 119.0 << 1.2;
    QTest::newRow("unit 1, 61 s") << 1.0 << 61.0 << 0.61;
    QTest::newRow("unit 1, 119 s") << 1.0 << 119.0 << 1.19;
    QTest::newRow("unit 1.5 counts 2 s, charges 1.5 s: 61 s") << 1.5 << 61.0 << 0.465;
    QTest::newRow("unit 1.5: 60 s") << 1.5 << 60.0 << 0.45;
    QTest::newRow("unit rounding to 0 counts by the second") << 0.4 << 61.0 << 0.244;
    QTest::newRow("half a second rounds to the even 0") << 0.5 << 3.0 << 0.015;
    QTest::newRow("2.5 rounds to the even 2") << 2.5 << 3.0 << 0.05;
    QTest::newRow("length rounds to the even 2 s") << 1.0 << 2.5 << 0.02;
    QTest::newRow("clock put back less than a unit: one unit") << 60.0 << -59.0 << 0.6;
    QTest::newRow("clock put back a whole unit: minus one") << 60.0 << -60.0 << -0.6;
}

void TestPricing::timeTariffParts()
{
    QFETCH(double, unit);
    QFETCH(double, seconds);
    QFETCH(double, timePart);
    SessionFacts session;
    session.seconds = seconds;
    const SessionPrice price = TimeTariffRule({0.6, unit, 0.05}).price(session);
    QCOMPARE(price.lines().size(), std::size_t(2));
    QCOMPARE(price.lines().at(0).part, PricePart::Time);
    QCOMPARE(price.lines().at(1).part, PricePart::DialIn);
    QVERIFY2(std::abs(price.part(PricePart::Time) - timePart) < 1e-9,
             qPrintable(bits(price.part(PricePart::Time))));
    QCOMPARE(price.part(PricePart::DialIn), 0.05);
    QVERIFY(identical(price.total(), price.part(PricePart::Time) + price.part(PricePart::DialIn)));
    QVERIFY(identical(price.total(), sessionCostBeforeRules({0.6, unit, 0.05}, seconds)));
}

// The first rule replaces SessionCost: over a large sample of tariffs and lengths, usual and
// odd, it gives the very same double, and so do a connection's tariff and SessionCost, which
// now price through it.
void TestPricing::timeTariffAsSessionCost()
{
    Sample sample(20261213);
    for (int i = 0; i < 1'000'000; ++i) {
        const Tariff tariff = sample.tariff();
        SessionFacts session;
        session.seconds = sample.seconds(tariff.SecondsPerUnit);
        const double expected = sessionCostBeforeRules(tariff, session.seconds);
        const double priced = TimeTariffRule(tariff).price(session).total();
        const double byTariff = PriceByTariff(tariff, session).total();
        const double byLength = SessionCost(tariff, session.seconds);
        if (!identical(byTariff, priced) || !identical(byLength, priced))
            QFAIL(qPrintable(QStringLiteral("draw %1: %2 by the tariff, %3 by the length, %4 by "
                                            "the rule")
                                 .arg(i)
                                 .arg(bits(byTariff), bits(byLength), bits(priced))));
        if (!identical(priced, expected))
            QFAIL(qPrintable(QStringLiteral("draw %1: %2 per minute, unit %3, %4 per dial-in, "
                                            "%5 s: %6 instead of %7")
                                 .arg(i)
                                 .arg(bits(tariff.CostsPerMinute), bits(tariff.SecondsPerUnit),
                                      bits(tariff.CostsOfConnection), bits(session.seconds),
                                      bits(priced), bits(expected))));
    }
}

// A record without the plan's new keys prices as it always did, whatever else the session
// brings: the very same double, from the same two parts. Elements that change no price here
// (a bundle with no price beyond it, a billing cycle) leave it so too.
void TestPricing::planWithoutElementsAsTimeRule()
{
    Sample sample(20261214);
    for (int i = 0; i < 1'000'000; ++i) {
        TariffPlan plan;
        plan.time = sample.tariff();
        if (i % 3 == 1)
            plan.BundleMB = 1;
        if (i % 3 == 2)
            plan.cycle = {BillingCycle::Kind::DayOfMonth, 31};
        SessionFacts session;
        session.seconds = sample.seconds(plan.time.SecondsPerUnit);
        sample.fill(session);
        const SessionPrice expected = TimeTariffRule(plan.time).price(session);
        const SessionPrice priced = TariffPlanRule(plan).price(session);
        if (!identical(priced.total(), expected.total()) || priced.lines().size() != 2 ||
            !identical(priced.part(PricePart::Time), expected.part(PricePart::Time)))
            QFAIL(
                qPrintable(QStringLiteral("draw %1: %2 per minute, unit %3, %4 per dial-in, "
                                          "%5 s: %6 instead of %7")
                               .arg(i)
                               .arg(bits(plan.time.CostsPerMinute), bits(plan.time.SecondsPerUnit),
                                    bits(plan.time.CostsOfConnection), bits(session.seconds),
                                    bits(priced.total()), bits(expected.total()))));
    }
}

// Windows that hold no hour make the rule walk the session from boundary to boundary; the
// units it counts on the way add up to the same units and the same bits.
void TestPricing::windowsThatNeverHoldAsTimeRule()
{
    TariffPlan plan;
    plan.windows =
        ReadTimeWindows(QStringLiteral("0000000 08:00-18:00 0 0;0000000 22:30-06:15 0 0")).windows;
    QCOMPARE(plan.windows.size(), std::size_t(2));
    Sample sample(20261215);
    for (int i = 0; i < 200'000; ++i) {
        plan.time = sample.tariff();
        SessionFacts session;
        session.seconds = sample.seconds(plan.time.SecondsPerUnit);
        sample.fill(session);
        const double expected = TimeTariffRule(plan.time).price(session).total();
        const double priced = TariffPlanRule(plan).price(session).total();
        if (!identical(priced, expected))
            QFAIL(qPrintable(QStringLiteral("draw %1: unit %2, %3 s from %4: %5 instead of %6")
                                 .arg(i)
                                 .arg(bits(plan.time.SecondsPerUnit), bits(session.seconds),
                                      session.start.toString(Qt::ISODate), bits(priced),
                                      bits(expected))));
    }
}

// A tariff by time prices the length alone: the connection, the hour and the traffic leave
// its price as it is.
void TestPricing::onlyTheLengthCounts()
{
    const TimeTariffRule rule({0.39, 10, 0.1});
    SessionFacts plain;
    plain.seconds = 95;
    SessionFacts full = plain;
    full.connection = QStringLiteral("Mobil");
    full.start = QDateTime(QDate(2026, 3, 29), QTime(1, 59, 0));
    full.end = full.start.addSecs(95);
    full.bytes = ByteCounts{5'000'000, 300'000};
    QVERIFY(identical(rule.price(full).total(), rule.price(plain).total()));
    QVERIFY(identical(rule.price(full).total(), sessionCostBeforeRules({0.39, 10, 0.1}, 95)));
}

void TestPricing::partsAddUpInTheirOrder()
{
    SessionPrice price;
    QCOMPARE(price.total(), 0.0);
    QCOMPARE(price.part(PricePart::Time), 0.0);
    price.add(PricePart::Time, -0.0);
    QVERIFY(identical(price.total(), -0.0)); // the first part is taken as it is
    price.add(PricePart::DialIn, 0.1);
    price.add(PricePart::Time, 0.2);
    QVERIFY(identical(price.total(), -0.0 + 0.1 + 0.2));
    QVERIFY(identical(price.part(PricePart::Time), -0.0 + 0.2));
    QCOMPARE(price.part(PricePart::DialIn), 0.1);
    QCOMPARE(price.lines().size(), std::size_t(3));
}

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
