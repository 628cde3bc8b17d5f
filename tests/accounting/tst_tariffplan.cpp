// The tariff plan as a record holds it: the new keys read strictly and written back as the
// data file writes numbers, the time windows' text, and a record without the new keys.
#include "accounting/NumberText.h"
#include "accounting/TariffPlanRecord.h"
#include "accounting/TariffRead.h"
#include "accounting/TimeWindowsText.h"

#include "support/PinnedLocale.h"

#include <QMap>
#include <QTest>

namespace {

// A record as "key=value" lines.
class Record {
public:
    // Splits each line at its first '='; the value keeps any later '='. A repeated key keeps its
    // last value.
    explicit Record(const QStringList& lines)
    {
        for (const QString& line : lines)
            m_values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    // A key whose value is empty (nullopt) is left out, as a record holds no line for it. This is
    // how TariffPlanValues marks keys not to write.
    explicit Record(const std::vector<std::pair<QString, std::optional<QString>>>& values)
    {
        for (const auto& [key, value] : values)
            if (value)
                m_values.insert(key, *value);
    }

    // Falls back to the default when the key is absent, as a profile read does.
    QString read(const QString& key, const QString& defaultValue) const
    {
        return m_values.value(key, defaultValue);
    }
    TariffPlan plan() const
    {
        return ReadTariffPlan([this](const QString& k, const QString& d) { return read(k, d); });
    }
    bool has(const QString& key) const { return m_values.contains(key); }

private:
    QMap<QString, QString> m_values;
};

// Besides the three keys of the tariff by time, the record holds totals, as a real section does,
// and these must not disturb the plan.
const QStringList OldKeys = {"CostsPerMinute=0,39", "SecondsPerUnit=60", "CostsOfConnection=0,1",
                             "TotalLen=3600", "LastLen=61"};

// The order in which TariffPlanValues lists the new keys after the three time keys.
const QStringList NewKeys = {"CostsPerMB", "KBPerUnit",   "BundleMB",  "DayPassCosts",
                             "DayPassMax", "TimeWindows", "CycleKind", "CycleDay"};

} // namespace

class TestTariffPlan : public QObject {
    Q_OBJECT
private slots:
    void readsWindows_data();
    void readsWindows();
    void damagedWindows_data();
    void damagedWindows();
    void windowHolds();
    void recordWithoutNewKeys();
    void recordRoundTrip_data();
    void recordRoundTrip();
    void damagedKeys_data();
    void damagedKeys();
};

// "written" is the text written back under the C locale: a dot as decimal point, one space between
// fields and ';' between entries. A comma or a dot is accepted on reading, a close at 00:00 stays
// 00:00, and a window with no day still reads.
void TestTariffPlan::readsWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << "" << 0 << "";
    QTest::newRow("blank") << "  " << 0 << "";
    QTest::newRow("weekend and nights") << "0000011 00:00-24:00 0 0;1111111 22:00-06:00 0,01 0" << 2
                                        << "0000011 00:00-24:00 0 0;1111111 22:00-06:00 0.01 0";
    QTest::newRow("blanks around fields")
        << "  1111100\t08:00-18:30  0.1   0,05 " << 1 << "1111100 08:00-18:30 0.1 0.05";
    QTest::newRow("to midnight written as 00:00")
        << "0000001 20:00-00:00 0 -0,5" << 1 << "0000001 20:00-00:00 0 -0.5";
    QTest::newRow("no day at all") << "0000000 08:00-09:00 1 1" << 1 << "0000000 08:00-09:00 1 1";
}

void TestTariffPlan::readsWindows()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, written);
    const PinnedLocale pinned(QLocale::c());
    // The text is read under the C locale, yet entries with a decimal comma still read.
    const TimeWindowsRead read = ReadTimeWindows(text);
    QVERIFY(read.ok());
    QCOMPARE(int(read.windows.size()), count);
    QCOMPARE(TimeWindowsText(read.windows), written);
    // The written text must read back to itself, so writing is stable after one round.
    QCOMPARE(TimeWindowsText(ReadTimeWindows(written).windows), written);
}

// "entry" is the index, in the text split at ';', of the first entry that fails. Hours need two
// digits, 24:00 may only close a window, and a window may not close as it opens. A ',' separates
// no entries, so in the last row the first entry swallows the second and has too many fields. A
// trailing ';' leaves an empty entry 1.
void TestTariffPlan::damagedWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::newRow("six days") << "111111 08:00-18:00 0 0" << 0;
    QTest::newRow("eight days") << "11111111 08:00-18:00 0 0" << 0;
    QTest::newRow("a day that is no 0 or 1") << "1111112 08:00-18:00 0 0" << 0;
    QTest::newRow("price missing") << "1111111 08:00-18:00 0" << 0;
    QTest::newRow("a field too many") << "1111111 08:00-18:00 0 0 0" << 0;
    QTest::newRow("price no number") << "1111111 08:00-18:00 0 frei" << 0;
    QTest::newRow("price with text after it") << "1111111 08:00-18:00 0,1€ 0" << 0;
    QTest::newRow("price with grouping") << "1111111 08:00-18:00 1.000,5 0" << 0;
    QTest::newRow("price infinite") << "1111111 08:00-18:00 inf 0" << 0;
    QTest::newRow("hour of one digit") << "1111111 8:00-18:00 0 0" << 0;
    QTest::newRow("minute 60") << "1111111 08:60-18:00 0 0" << 0;
    QTest::newRow("beyond 24:00") << "1111111 08:00-24:01 0 0" << 0;
    QTest::newRow("opens at 24:00") << "1111111 24:00-06:00 0 0" << 0;
    QTest::newRow("closes as it opens") << "1111111 08:00-08:00 0 0" << 0;
    QTest::newRow("a dash of another kind") << "1111111 08:00\u201318:00 0 0" << 0;
    QTest::newRow("second entry") << "1111111 08:00-18:00 0 0;1111111 08:00-18 0 0" << 1;
    QTest::newRow("empty entry between") << "1111111 08:00-18:00 0 0;;0000011 00:00-24:00 0 0" << 1;
    QTest::newRow("separator at the end") << "1111111 08:00-18:00 0 0;" << 1;
    QTest::newRow("comma as separator") << "1111111 08:00-18:00 0 0,0000011 00:00-24:00 0 0" << 0;
}

// A damaged entry takes the whole list: no window is priced from part of it.
void TestTariffPlan::damagedWindows()
{
    QFETCH(QString, text);
    QFETCH(int, entry);
    const TimeWindowsRead read = ReadTimeWindows(text);
    QVERIFY(!read.ok());
    QCOMPARE(read.damagedEntry, entry);
    // The damaged entry's own text is reported, trimmed.
    QCOMPARE(read.damagedText, text.split(u';').at(entry).trimmed());
    // Even when entry 0 was good, no window is kept.
    QVERIFY(read.windows.empty());
}

void TestTariffPlan::windowHolds()
{
    // The day flags run from Monday: in January 2026 the 5th is a Monday, the 9th a Friday and the
    // 10th a Saturday.
    const auto window = [](const QString& text) { return ReadTimeWindows(text).windows.at(0); };
    const auto at = [](int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second)); // 5th: Monday
    };
    // A window that passes midnight belongs to the day it opens on. Friday's runs from 22:00 up
    // to, but not including, 02:00 on Saturday.
    const TimeWindow friday = window(QStringLiteral("0000100 22:00-02:00 0 0"));
    QVERIFY(!friday.contains(at(9, 21, 59, 59)));
    QVERIFY(friday.contains(at(9, 22, 0)));
    QVERIFY(friday.contains(at(9, 23, 59, 59)));
    QVERIFY(friday.contains(at(10, 0, 0)));
    QVERIFY(friday.contains(at(10, 1, 59, 59)));
    QVERIFY(!friday.contains(at(10, 2, 0)));
    QVERIFY(!friday.contains(at(10, 22, 0))); // Saturday opens none
    QVERIFY(!friday.contains(at(9, 1, 0)));   // Thursday opened none
    // A close at 00:00 ends the window at midnight, which is not part of it.
    const TimeWindow evening = window(QStringLiteral("1000000 20:00-00:00 0 0"));
    QVERIFY(evening.contains(at(5, 23, 59, 59)));
    QVERIFY(!evening.contains(at(6, 0, 0)));
    // 00:00-24:00 on a Tuesday covers exactly Tuesday, and an invalid date time lies in no window.
    const TimeWindow day = window(QStringLiteral("0100000 00:00-24:00 0 0"));
    QVERIFY(!day.contains(at(5, 23, 59, 59)));
    QVERIFY(day.contains(at(6, 0, 0)));
    QVERIFY(day.contains(at(6, 23, 59, 59)));
    QVERIFY(!day.contains(at(7, 0, 0)));
    QVERIFY(!day.contains(QDateTime()));
}

// A record of today's program: the tariff by time as ReadTariff reads it and no element; the
// keys written back are today's three, and the new ones are not written at all.
void TestTariffPlan::recordWithoutNewKeys()
{
    // The second record holds an empty CostsPerMB and a blank CycleDay, which must read as absent
    // and not as faults.
    for (const QStringList& lines : {OldKeys, OldKeys + QStringList{"CostsPerMB=", "CycleDay= "}}) {
        const Record record(lines);
        const TariffPlan plan = record.plan();
        const Tariff tariff =
            ReadTariff([&](const QString& k, const QString& d) { return record.read(k, d); });
        QCOMPARE(plan.time.CostsPerMinute, tariff.CostsPerMinute);
        QCOMPARE(plan.time.SecondsPerUnit, tariff.SecondsPerUnit);
        QCOMPARE(plan.time.CostsOfConnection, tariff.CostsOfConnection);
        QVERIFY(plan.faults.empty());
        // With no window and no price per MB, the plan depends on neither time nor volume.
        QVERIFY(!plan.dependsOnTime());
        QVERIFY(!plan.pricesVolume());
        QCOMPARE(plan.BundleMB, 0.0);
        QCOMPARE(plan.KBPerUnit, 1.0);
        QCOMPARE(plan.cycle, BillingCycle());

        const auto values = TariffPlanValues(plan);
        // 3 + 8 = 11 entries. The time keys are written in NumberText form, and every new key is
        // empty, so none is written.
        QCOMPARE(values.size(), std::size_t(3 + NewKeys.size()));
        QCOMPARE(values.at(0).first, QStringLiteral("CostsPerMinute"));
        QCOMPARE(values.at(0).second, NumberText(tariff.CostsPerMinute));
        QCOMPARE(values.at(1).first, QStringLiteral("SecondsPerUnit"));
        QCOMPARE(values.at(1).second, NumberText(tariff.SecondsPerUnit));
        QCOMPARE(values.at(2).first, QStringLiteral("CostsOfConnection"));
        QCOMPARE(values.at(2).second, NumberText(tariff.CostsOfConnection));
        for (std::size_t i = 3; i < values.size(); ++i) {
            QCOMPARE(values[i].first, NewKeys.at(qsizetype(i - 3)));
            QVERIFY2(!values[i].second, qPrintable(values[i].first));
        }
    }
}

void TestTariffPlan::recordRoundTrip_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("perMB");
    QTest::addColumn<QString>("windows");
    // The same plan, written with the pinned locale's decimal separator: 0,1 under German, 0.1
    // under C.
    QTest::newRow("German") << true << "0,1"
                            << "0000011 00:00-24:00 0 0;1111111 22:00-06:00 0,01 0,05";
    QTest::newRow("C") << false << "0.1"
                       << "0000011 00:00-24:00 0 0;1111111 22:00-06:00 0.01 0.05";
}

// Every element written and read back, in the numbers the data file writes.
void TestTariffPlan::recordRoundTrip()
{
    QFETCH(bool, german);
    QFETCH(QString, perMB);
    QFETCH(QString, windows);
    const PinnedLocale pinned(german ? PinnedLocale::german() : QLocale::c());
    TariffPlan plan;
    plan.time = {0.39, 60, 0.1};
    plan.CostsPerMB = 0.1;
    plan.KBPerUnit = 100;
    plan.BundleMB = 5120;
    plan.DayPassCosts = 1.99;
    plan.DayPassMax = 30;
    // The windows come from the row's text, read under the pinned locale.
    plan.windows = ReadTimeWindows(windows).windows;
    plan.cycle = {BillingCycle::Kind::EveryDays, 28};
    const auto values = TariffPlanValues(plan);
    const Record record(values);
    QCOMPARE(record.read("CostsPerMB", {}), perMB);
    QCOMPARE(record.read("TimeWindows", {}), windows);
    // EveryDays is stored as kind 2, with CycleDay holding the count of days, 28.
    QCOMPARE(record.read("CycleKind", {}), QStringLiteral("2"));
    QCOMPARE(record.read("CycleDay", {}), QStringLiteral("28"));
    QCOMPARE(record.read("KBPerUnit", {}), QStringLiteral("100"));

    const TariffPlan back = record.plan();
    QVERIFY(back.faults.empty());
    QCOMPARE(back.CostsPerMB, plan.CostsPerMB);
    QCOMPARE(back.KBPerUnit, plan.KBPerUnit);
    QCOMPARE(back.BundleMB, plan.BundleMB);
    QCOMPARE(back.DayPassCosts, plan.DayPassCosts);
    QCOMPARE(back.DayPassMax, plan.DayPassMax);
    QCOMPARE(TimeWindowsText(back.windows), TimeWindowsText(plan.windows));
    // 0,01 per minute must come back exactly, not merely as text that matches.
    QCOMPARE(back.windows.at(1).costsPerMinute, 0.01);
    QCOMPARE(back.cycle, plan.cycle);
    // Writing back a plan that was read yields the same list of values, key for key.
    QVERIFY(TariffPlanValues(back) == values);
}

void TestTariffPlan::damagedKeys_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("entry");
    // Only TimeWindows reports an entry index; every other key reports -1.
    QTest::newRow("price per MB no number") << QStringList{"CostsPerMB=zehn"} << "CostsPerMB" << -1;
    QTest::newRow("price per MB infinite") << QStringList{"CostsPerMB=inf"} << "CostsPerMB" << -1;
    QTest::newRow("price per MB with text")
        << QStringList{"CostsPerMB=0,1 EUR"} << "CostsPerMB" << -1;
    // The rows show the ranges: KBPerUnit above 0, BundleMB and DayPassMax not negative, and
    // DayPassMax a whole number. CycleKind 3 lies out of range, a day of month above 31 fails, and
    // a cycle of 0 days fails.
    QTest::newRow("block 0") << QStringList{"KBPerUnit=0"} << "KBPerUnit" << -1;
    QTest::newRow("block negative") << QStringList{"KBPerUnit=-10"} << "KBPerUnit" << -1;
    QTest::newRow("bundle negative") << QStringList{"BundleMB=-1"} << "BundleMB" << -1;
    QTest::newRow("pass price no number")
        << QStringList{"DayPassCosts=1,5x"} << "DayPassCosts" << -1;
    QTest::newRow("most passes a fraction") << QStringList{"DayPassMax=1,5"} << "DayPassMax" << -1;
    QTest::newRow("most passes negative") << QStringList{"DayPassMax=-1"} << "DayPassMax" << -1;
    QTest::newRow("windows") << QStringList{"TimeWindows=1111111 22:00-06:00 0 0;0000011 kaputt"}
                             << "TimeWindows" << 1;
    QTest::newRow("cycle kind 3") << QStringList{"CycleKind=3", "CycleDay=5"} << "CycleKind" << -1;
    QTest::newRow("cycle day 32") << QStringList{"CycleKind=1", "CycleDay=32"} << "CycleDay" << -1;
    QTest::newRow("cycle of 0 days")
        << QStringList{"CycleKind=2", "CycleDay=0"} << "CycleDay" << -1;
    QTest::newRow("cycle day no number")
        << QStringList{"CycleKind=1", "CycleDay=erster"} << "CycleDay" << -1;
}

// A value the plan cannot price by is reported with its text, priced as its default (the
// list of windows as none, the cycle as none), and written back as it stood.
void TestTariffPlan::damagedKeys()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, key);
    QFETCH(int, entry);
    const Record record(OldKeys + lines);
    const TariffPlan plan = record.plan();
    // Exactly one fault is reported, and its text is the value as the record held it.
    QCOMPARE(plan.faults.size(), std::size_t(1));
    QCOMPARE(plan.faults[0].key, key);
    QCOMPARE(plan.faults[0].text, record.read(key, {}));
    QCOMPARE(plan.faults[0].entry, entry);
    // Every new element reads as its default, not only the damaged one. With CycleKind=1 and
    // CycleDay=32, for example, there is no cycle at all.
    QCOMPARE(plan.CostsPerMB, 0.0);
    QCOMPARE(plan.KBPerUnit, 1.0);
    QCOMPARE(plan.BundleMB, 0.0);
    QCOMPARE(plan.DayPassCosts, 0.0);
    QCOMPARE(plan.DayPassMax, 0);
    QVERIFY(plan.windows.empty());
    // A plan with no cycle has no next cycle start.
    QVERIFY(NextCycleStart(plan.cycle, QDate(2026, 1, 5)).isNull());

    // Every line of the row, the damaged one and its partner (such as CycleDay=5 beside
    // CycleKind=3), is written back exactly as it stood.
    const Record written(TariffPlanValues(plan));
    for (const QString& line : lines) {
        const QString name = line.section(u'=', 0, 0);
        QCOMPARE(written.read(name, QStringLiteral("(none)")), record.read(name, {}));
    }
}

QTEST_GUILESS_MAIN(TestTariffPlan)
#include "tst_tariffplan.moc"
