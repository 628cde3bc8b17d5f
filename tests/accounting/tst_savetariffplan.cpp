// The tariff's further elements as the ledger stores them: the new keys only, a record without
// them left byte for byte, an element taken away read as its default, a damaged key kept.
#include "PinnedLocale.h"

#include "accounting/Ledger.h"
#include "accounting/ProfileFile.h"
#include "accounting/TariffPlanRecord.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A record as the tariff by time alone leaves it: CRLF line endings, decimal comma, no new key,
// and a second section after it. Tests compare the file byte for byte against this, so any key
// written in the wrong place or any rewritten line shows up.
const QByteArray OldRecord = "[Connections\\Mobil]\r\nFirstStart=01.02.2026 10:00:00\r\n"
                             "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=1\r\n"
                             "CostsPerMinute=0,39\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                             "[Connections\\Andere]\r\nTotalLen=5\r\n";

// Every element set, with values that read back exactly.
TariffPlan fullPlan()
{
    // Every new element is set away from a default plan's value, so each one must appear as its
    // own key when written.
    TariffPlan plan;
    plan.CostsPerMB = 0.1;
    plan.KBPerUnit = 100;
    plan.BundleMB = 1024;
    plan.DayPassCosts = 1.99;
    plan.DayPassMax = 10;
    TimeWindow night;
    night.days.fill(true);
    // Times are minutes since midnight: 22 * 60 = 1320 is written as 22:00 and 6 * 60 = 360 as
    // 06:00. The closing time is below the opening time, so the window runs past midnight.
    night.from = 22 * 60;
    night.to = 6 * 60;
    night.costsPerMinute = 0;
    night.costsPerMB = 0.05;
    plan.windows = {night};
    plan.cycle = {BillingCycle::Kind::EveryDays, 28};
    return plan;
}

// The plan's new keys as a record would hold them, the tariff by time left out.
std::vector<std::pair<QString, std::optional<QString>>> newKeys(const TariffPlan& plan)
{
    auto values = TariffPlanValues(plan);
    // TariffPlanValues lists the three keys of the tariff by time first. Dropping them leaves only
    // the new keys, which are the keys saveTariffPlan writes.
    values.erase(values.begin(), values.begin() + 3);
    return values;
}

} // namespace

class TestSaveTariffPlan : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noElementsLeavesTheFile();
    void writesOnlyTheNewKeys();
    void elementTakenAwayReadsAsDefault_data();
    void elementTakenAwayReadsAsDefault();
    void damagedKeyKeptAsItStood();
    void waitsWhileTheFileCannotBeRead();

private:
    QByteArray bytes() const
    {
        // Yields an empty array when the path cannot be opened, so the comparison fails instead of
        // the helper.
        QFile file(m_ledger->dataFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray& bytes) const
    {
        // Truncate, so shorter content replaces the whole record rather than leaving old bytes
        // behind it.
        QFile file(m_ledger->dataFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString stored(const QString& key) const
    {
        // Reads the file itself, not through the ledger. The "<missing>" default tells an absent
        // key from an empty value.
        return ReadProfileString(QStringLiteral("Connections\\Mobil"), key,
                                 QStringLiteral("<missing>"), m_ledger->dataFilePath());
    }
    TariffPlan readBack() const
    {
        // Goes through the ledger's read, so it sees what the ledger would price by, including
        // values still waiting to be written.
        return ReadTariffPlan([this](const QString& key, const QString& defaultValue) {
            return m_ledger->read(QStringLiteral("Mobil"), key, defaultValue);
        });
    }

    std::unique_ptr<PinnedLocale> m_locale;
    std::unique_ptr<QTemporaryDir> m_folder;
    ScriptedClock m_clock;
    ScriptedDialogs m_dialogs;
    ScriptedFiles m_files;
    std::unique_ptr<Ledger> m_ledger;
};

void TestSaveTariffPlan::init()
{
    // The German locale is pinned before the ledger exists, so numbers come out with a decimal
    // comma, as in OldRecord and in the expected bytes.
    m_locale = std::make_unique<PinnedLocale>(PinnedLocale::german());
    m_folder = std::make_unique<QTemporaryDir>();
    qputenv("TARIFWACHT_DIR", m_folder->path().toUtf8());
    m_ledger = std::make_unique<Ledger>(m_clock, m_dialogs, m_files,
                                        m_folder->filePath(QStringLiteral("Tarifwacht.dll")));
    // Each test starts from OldRecord.
    write(OldRecord);
}

void TestSaveTariffPlan::cleanup()
{
    // The ledger goes first, while its folder, the variable and the locale still exist; the rest
    // is undone in the reverse order of init.
    m_ledger.reset();
    qunsetenv("TARIFWACHT_DIR");
    m_folder.reset();
    m_locale.reset();
}

void TestSaveTariffPlan::noElementsLeavesTheFile()
{
    // A default plan has no new element, so saving it writes nothing and queues nothing.
    TariffPlan plan;
    // Even a tariff by time unlike the record's: that is saveTariff's to write.
    plan.time.CostsPerMinute = 5;
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), plan);
    QCOMPARE(bytes(), OldRecord);
    QVERIFY(m_ledger->pending().isEmpty());
}

void TestSaveTariffPlan::writesOnlyTheNewKeys()
{
    TariffPlan plan = fullPlan();
    plan.time.CostsPerMinute = 5;
    // The name is in capitals, yet the keys land in the existing [Connections\Mobil] section. They
    // follow its last key and come before [Connections\Andere], and CostsPerMinute keeps 0,39
    // although the plan says 5.
    m_ledger->saveTariffPlan(QStringLiteral("MOBIL"), plan);

    const QByteArray expected =
        "[Connections\\Mobil]\r\nFirstStart=01.02.2026 10:00:00\r\n"
        "TotalLen=100\r\nLastStart=(nie)\r\nLastLen=0\r\nTotalCosts=1\r\n"
        "CostsPerMinute=0,39\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
        "CostsPerMB=0,1\r\nKBPerUnit=100\r\nBundleMB=1024\r\nDayPassCosts=1,99\r\n"
        "DayPassMax=10\r\nTimeWindows=1111111 22:00-06:00 0 0,05\r\nCycleKind=2\r\n"
        "CycleDay=28\r\n"
        "[Connections\\Andere]\r\nTotalLen=5\r\n";
    QCOMPARE(bytes(), expected);

    const TariffPlan back = readBack();
    QVERIFY(back.faults.empty());
    QCOMPARE(newKeys(back), newKeys(fullPlan()));

    // The same plan once more changes nothing.
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), plan);
    QCOMPARE(bytes(), expected);
}

void TestSaveTariffPlan::elementTakenAwayReadsAsDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("price per MB") << "CostsPerMB";
    QTest::newRow("block") << "KBPerUnit";
    QTest::newRow("bundle") << "BundleMB";
    QTest::newRow("day pass") << "DayPassCosts";
    QTest::newRow("most passes") << "DayPassMax";
    QTest::newRow("windows") << "TimeWindows";
    QTest::newRow("cycle") << "CycleKind";
}

void TestSaveTariffPlan::elementTakenAwayReadsAsDefault()
{
    QFETCH(QString, key);
    // First the full plan is stored, so taking an element away has a key to act on.
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), fullPlan());
    TariffPlan plan = fullPlan();
    const TariffPlan none;
    // The element is set to what a default-constructed plan holds, which for the windows is an
    // empty list.
    if (key == "CostsPerMB")
        plan.CostsPerMB = none.CostsPerMB;
    else if (key == "KBPerUnit")
        plan.KBPerUnit = none.KBPerUnit;
    else if (key == "BundleMB")
        plan.BundleMB = none.BundleMB;
    else if (key == "DayPassCosts")
        plan.DayPassCosts = none.DayPassCosts;
    else if (key == "DayPassMax")
        plan.DayPassMax = none.DayPassMax;
    else if (key == "TimeWindows")
        plan.windows.clear();
    else
        plan.cycle = none.cycle;
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), plan);

    const TariffPlan back = readBack();
    QVERIFY(back.faults.empty());
    // Whether the key is removed or written as its default, it must read back as the default
    // without a fault.
    QCOMPARE(newKeys(back), newKeys(plan));
    // The others stay as they were written.
    QCOMPARE(stored("CostsPerMinute"), QStringLiteral("0,39"));
    if (key != "BundleMB")
        QCOMPARE(stored("BundleMB"), QStringLiteral("1024"));
    if (key != "TimeWindows")
        QCOMPARE(stored("TimeWindows"), QStringLiteral("1111111 22:00-06:00 0 0,05"));
}

void TestSaveTariffPlan::damagedKeyKeptAsItStood()
{
    // Two damaged keys: BundleMB is no number, and the window opens at hour 25.
    write("[Connections\\Mobil]\r\nCostsPerMinute=0,39\r\nBundleMB=viel\r\n"
          "TimeWindows=1111111 25:00-06:00 0 0\r\n");
    TariffPlan plan = readBack();
    QCOMPARE(plan.faults.size(), std::size_t(2));
    plan.DayPassCosts = 2;
    // The plan read with faults is saved with one real change. The damaged keys keep their text
    // instead of being replaced by the defaults they were priced as.
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), plan);
    QCOMPARE(stored("BundleMB"), QStringLiteral("viel"));
    QCOMPARE(stored("TimeWindows"), QStringLiteral("1111111 25:00-06:00 0 0"));
    QCOMPARE(stored("DayPassCosts"), QStringLiteral("2"));
}

void TestSaveTariffPlan::waitsWhileTheFileCannotBeRead()
{
    const QString path = m_ledger->dataFilePath();
    QVERIFY(m_ledger->read("Mobil", "TotalLen", "") == "100");
    // A folder put in the data file's place, so the ledger can neither read nor write it.
    QVERIFY(QFile::rename(path, path + ".weg"));
    QVERIFY(QDir().mkdir(path));
    // The save cannot reach the file, so it waits as pending.
    m_ledger->saveTariffPlan(QStringLiteral("Mobil"), fullPlan());
    QVERIFY(!m_ledger->pending().isEmpty());
    // The ledger's own read already answers with the waiting value.
    QCOMPARE(readBack().BundleMB, 1024.0);

    QVERIFY(QDir().rmdir(path));
    QVERIFY(QFile::rename(path + ".weg", path));
    // Once the file is back, the retry writes BundleMB into the existing record, and TotalLen
    // survives, so the retry merges into the record instead of replacing it.
    QVERIFY(m_ledger->retryPending());
    QCOMPARE(stored("BundleMB"), QStringLiteral("1024"));
    QCOMPARE(stored("TotalLen"), QStringLiteral("100"));
}

QTEST_MAIN(TestSaveTariffPlan)
#include "tst_savetariffplan.moc"
