// Sessions booked by the ledger under a record's whole tariff plan: the price worked out by
// hand, the volume and the day passes the record keeps for the next session, a new period,
// the recovery file, and a record of an older version written as that version writes it.
#include "PinnedLocale.h"

#include "accounting/Ledger.h"
#include "accounting/PendingEvent.h"
#include "accounting/ProfileFile.h"
#include "accounting/RecoveryFile.h"
#include "accounting/TariffPlanRule.h"
#include "accounting/TariffPrice.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

constexpr quint64 KB = 1024;
constexpr quint64 MB = 1024 * KB;

// 5 to 11 January 2026 is a week from Monday to Sunday, far from a change of the clocks.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second));
}

// A record begun on 1 January, with its tariff's keys as the record holds them.
QByteArray record(const QByteArray& tariffKeys)
{
    return "[Connections\\Mobil]\r\nFirstStart=01.01.2026 00:00:00\r\nTotalLen=0\r\n"
           "LastStart=(nie)\r\nLastLen=0\r\nTotalCosts=0\r\n" +
           tariffKeys;
}

// One session: its start, seconds and bytes (none: not measured).
struct Session {
    QDateTime start;
    qint64 seconds = 0;
    std::optional<quint64> bytes;
};

SessionFacts facts(const Session& s)
{
    SessionFacts session;
    session.connection = QStringLiteral("Mobil");
    session.start = s.start;
    session.seconds = double(s.seconds);
    session.end = s.start.addSecs(s.seconds);
    if (s.bytes)
        session.bytes = ByteCounts{*s.bytes / 4, *s.bytes - *s.bytes / 4};
    return session;
}

// A ledger on a data file of its own folder.
struct Account {
    explicit Account(ScriptedClock& clock)
        : ledger(clock, dialogs, files, folder.filePath("Tarifwacht.dll"))
    {
    }
    QString path() const { return ledger.dataFilePath(); }
    QString stored(const QString& key) const
    {
        return ReadProfileString(QStringLiteral("Connections\\Mobil"), key,
                                 QStringLiteral("<missing>"), path());
    }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The data file reads as a disk error: whatever happens waits in a recovery file.
    void fail()
    {
        files.readFault = [data = path()](const QString& p) { return p == data ? EIO : 0; };
    }
    void mend() { files.readFault = nullptr; }

    // Books the session as the monitor does: priced with the record's plan, in the period as
    // the record holds it before the session.
    SessionPrice book(const Session& s)
    {
        SessionFacts session = facts(s);
        session.period = ledger.periodFacts(session.connection);
        const TariffPlanRule rule(ledger.tariffPlan(session.connection));
        const SessionPrice price = rule.price(session);
        ledger.closeSession(session, price, rule.passDays(session), 0);
        return price;
    }
    // The same, with a tariff that could not be read: priced when the record is written.
    void bookUnpriced(const Session& s) { ledger.closeSession(facts(s), std::nullopt, {}, 0); }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedFiles files;
    Ledger ledger;
};

// The file without the keys an older version does not know: what that version reads of it.
static QByteArray withoutNewKeys(const QByteArray& file)
{
    static const QStringList newKeys{"CostsPerMB",   "BundleMB",         "DayPassCosts",
                                     "TimeWindows",  "CycleKind",        "CycleDay",
                                     "LastBytes",    "TotalBytes",       "PrevTotalBytes",
                                     "PeriodPasses", "PrevPeriodPasses", "LastPassDay"};
    QList<QByteArray> kept;
    for (const QByteArray& line : file.split('\n'))
        if (!newKeys.contains(QString::fromLatin1(line.left(line.indexOf('=')))))
            kept << line;
    return kept.join('\n');
}

} // namespace

Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(std::optional<quint64>)
Q_DECLARE_METATYPE(std::vector<Session>)

class TestPlanBooking : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void byHand_data();
    void byHand();
    void newPeriodMovesVolumeAndPasses();
    void oldKeysKeepTheirForm();
    void olderRecordWrittenAsBefore_data();
    void olderRecordWrittenAsBefore();
    void waitingBookingPricedWithTheRecordsPlan();
    void recoveryFileCarriesVolumeAndPasses();
    void olderRecoveryFileStillBooked();
    void continuedPartPricedWithoutDialIn();
    void figuresShowVolume();

private:
    std::unique_ptr<PinnedLocale> m_locale;
    std::unique_ptr<QTemporaryDir> m_programFolder; // the log's
    ScriptedClock m_clock;
};

void TestPlanBooking::init()
{
    m_locale = std::make_unique<PinnedLocale>(PinnedLocale::german());
    m_programFolder = std::make_unique<QTemporaryDir>();
    qputenv("TARIFWACHT_DIR", m_programFolder->path().toUtf8());
}

void TestPlanBooking::cleanup()
{
    qunsetenv("TARIFWACHT_DIR");
    m_programFolder.reset();
    m_locale.reset();
}

// The sessions one after another into one record; the record's keys after the last one, as
// worked out by hand.
void TestPlanBooking::byHand_data()
{
    QTest::addColumn<QByteArray>("tariff");
    QTest::addColumn<std::vector<Session>>("sessions");
    QTest::addColumn<QString>("lastCosts");
    QTest::addColumn<QString>("totalCosts");
    QTest::addColumn<QString>("lastBytes");
    QTest::addColumn<QString>("totalBytes");
    QTest::addColumn<QString>("passes");
    QTest::addColumn<QString>("lastPassDay");

    const QByteArray bundle = "CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                              "CostsPerMB=0,1\r\nBundleMB=1\r\n";
    // 1 MB included, 3 MB moved: 2 MB beyond, in 1-KB blocks: 2048 x 0,1/1024 = 0,20
    QTest::newRow("bundle crossed in the session")
        << bundle << std::vector<Session>{{at(5, 10, 0), 600, 3 * MB}} << "0,2"
        << "0,2"
        << "3145728"
        << "3145728"
        << "<missing>"
        << "<missing>";
    // 512 KB in the bundle (0), then 3 MB of which 512 KB still in it: 2,5 MB x 0,10 = 0,25
    QTest::newRow("bundle crossed in the second session")
        << bundle
        << std::vector<Session>{{at(5, 10, 0), 600, 512 * KB}, {at(5, 12, 0), 600, 3 * MB}}
        << "0,25"
        << "0,25"
        << "3145728"
        << "3670016"
        << "<missing>"
        << "<missing>";
    // 5 MB used before: the bundle is gone, 1 MB x 0,10
    QTest::newRow("bundle used up before")
        << bundle << std::vector<Session>{{at(5, 10, 0), 600, 5 * MB}, {at(5, 12, 0), 600, 1 * MB}}
        << "0,1"
        << "0,5"
        << "1048576"
        << "6291456"
        << "<missing>"
        << "<missing>";

    const QByteArray pass = "CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"
                            "CostsPerMB=0,1\r\nDayPassCosts=1,5\r\n";
    // Monday's first hour takes the pass (1,50 + 0,05), the second session of the day only
    // its dial-in (0,05): 1,65
    QTest::newRow("second session of a day with a pass")
        << pass
        << std::vector<Session>{{at(5, 10, 0), 3600, 100 * MB}, {at(5, 14, 0), 3600, 100 * MB}}
        << "0,05"
        << "1,6"
        << "104857600"
        << "209715200"
        << "1"
        << "2026-01-05";
    // Monday 23:30 to Tuesday 00:30 is online on two days: 2 x 1,50 + 0,05
    QTest::newRow("a pass for each day")
        << pass << std::vector<Session>{{at(5, 23, 30), 3600, 10 * MB}} << "3,05"
        << "3,05"
        << "10485760"
        << "10485760"
        << "2"
        << "2026-01-06";
    // At most 2 passes: Monday's and Tuesday's (1,55 each); Wednesday's hour is priced by time
    // and volume: 60 x 0,60 + 10 x 0,10 + 0,05 = 37,05; 1,55 + 1,55 + 37,05 = 40,15
    QTest::newRow("most passes reached") << pass + "DayPassMax=2\r\n"
                                         << std::vector<Session>{{at(5, 10, 0), 3600, 10 * MB},
                                                                 {at(6, 10, 0), 3600, 10 * MB},
                                                                 {at(7, 10, 0), 3600, 10 * MB}}
                                         << "37,05"
                                         << "40,15"
                                         << "10485760"
                                         << "31457280"
                                         << "2"
                                         << "2026-01-06";
    // A session whose volume was not measured: no figure stands for it, the period's stays
    QTest::newRow("volume not measured")
        << bundle << std::vector<Session>{{at(5, 10, 0), 600, 3 * MB}, {at(5, 12, 0), 600, {}}}
        << "0"
        << "0,2"
        << ""
        << "3145728"
        << "<missing>"
        << "<missing>";
}

void TestPlanBooking::byHand()
{
    QFETCH(QByteArray, tariff);
    QFETCH(std::vector<Session>, sessions);
    Account a(m_clock);
    a.write(record(tariff));
    for (const Session& s : sessions)
        a.book(s);
    QVERIFY(a.ledger.pending().isEmpty());
    QTEST(a.stored("LastCosts"), "lastCosts");
    QTEST(a.stored("TotalCosts"), "totalCosts");
    QTEST(a.stored("LastBytes"), "lastBytes");
    QTEST(a.stored("TotalBytes"), "totalBytes");
    QTEST(a.stored("PeriodPasses"), "passes");
    QTEST(a.stored("LastPassDay"), "lastPassDay");
}

// A new period moves the bytes and passes to the Prev keys and starts them from 0; the day
// already paid for stays covered, and the new period's bundle is whole again.
void TestPlanBooking::newPeriodMovesVolumeAndPasses()
{
    Account a(m_clock);
    a.write(record("CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                   "CostsPerMB=0,1\r\nBundleMB=1\r\nDayPassCosts=1,5\r\n"));
    a.book({at(5, 10, 0), 600, 3 * MB});
    QCOMPARE(a.stored("TotalCosts"), "1,5");
    a.ledger.startPeriod("Mobil");
    QCOMPARE(a.stored("PrevTotalBytes"), "3145728");
    QCOMPARE(a.stored("TotalBytes"), "0");
    QCOMPARE(a.stored("PrevPeriodPasses"), "1");
    QCOMPARE(a.stored("PeriodPasses"), "0");
    QCOMPARE(a.stored("LastBytes"), "");
    QCOMPARE(a.stored("LastPassDay"), "2026-01-05");

    // Monday's pass covers the rest of Monday in the new period.
    a.book({at(5, 14, 0), 600, 3 * MB});
    QCOMPARE(a.stored("LastCosts"), "0");
    QCOMPARE(a.stored("PeriodPasses"), "0");
    // Tuesday takes a pass of the new period.
    a.book({at(6, 10, 0), 600, 1 * MB});
    QCOMPARE(a.stored("LastCosts"), "1,5");
    QCOMPARE(a.stored("PeriodPasses"), "1");
    QCOMPARE(a.stored("TotalBytes"), "4194304");
    QCOMPARE(a.stored("TotalCosts"), "1,5");
    QCOMPARE(a.stored("PrevTotalCosts"), "1,5");

    // A second new period: what the Prev keys held gives way.
    a.ledger.startPeriod("Mobil");
    QCOMPARE(a.stored("PrevTotalBytes"), "4194304");
    QCOMPARE(a.stored("PrevPeriodPasses"), "1");
}

// A record that counts volume and passes gets new keys only: the same bookings and new period
// leave its old keys as in a record without the plan, so an older version reads the same
// figures from it.
void TestPlanBooking::oldKeysKeepTheirForm()
{
    const QByteArray time = "CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n";
    const QByteArray elements =
        "CostsPerMB=0,1\r\nBundleMB=1\r\n"
        "TimeWindows=1111111 22:00-06:00 0 0\r\nCycleKind=1\r\nCycleDay=1\r\n";
    Account plain(m_clock);
    Account planned(m_clock);
    plain.write(record(time));
    planned.write(record(time + elements));
    for (Account* a : {&plain, &planned}) {
        // The same prices for both, as if the plan had charged what the tariff by time does;
        // a record without the plan's keys keeps no passes.
        const std::vector<Session> sessions{{at(5, 10, 0), 61, 3 * MB}, {at(5, 23, 30), 3600, MB}};
        for (const Session& s : sessions) {
            SessionPrice price;
            price.add(PricePart::Time, 1.25);
            a->ledger.closeSession(facts(s), price, {s.start.date()}, 0);
        }
        a->ledger.startPeriod("Mobil");
        // Priced when written: by time alone in both, at 08:00 on a day without a pass.
        a->ledger.closeSession(facts({at(7, 8, 0), 30, MB}), std::nullopt, {}, 0);
    }
    QVERIFY(planned.stored("TotalBytes") != "<missing>");
    QVERIFY(planned.stored("LastPassDay") != "<missing>");
    QCOMPARE(withoutNewKeys(planned.bytes()), withoutNewKeys(plain.bytes()));
    QCOMPARE(plain.stored("TotalBytes"), planned.stored("TotalBytes"));
}

void TestPlanBooking::olderRecordWrittenAsBefore_data()
{
    QTest::addColumn<bool>("waits");
    QTest::addColumn<std::optional<quint64>>("bytes");
    QTest::newRow("written at once") << false << std::optional<quint64>();
    QTest::newRow("written after waiting") << true << std::optional<quint64>();
    QTest::newRow("volume measured") << false << std::optional<quint64>(3 * MB);
    QTest::newRow("volume measured, written after waiting") << true << std::optional<quint64>(MB);
}

// A record without any of the new keys, its sessions and a new period: the file as the program
// before the tariff plan wrote it, to the byte, with the measured volume in keys of its own.
void TestPlanBooking::olderRecordWrittenAsBefore()
{
    QFETCH(bool, waits);
    QFETCH(std::optional<quint64>, bytes);
    Account a(m_clock);
    a.write(record("CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"));
    if (waits) {
        a.fail();
        a.bookUnpriced({at(5, 10, 0), 61, bytes});
        a.ledger.startPeriod("Mobil");
        a.bookUnpriced({at(5, 12, 0), 30, bytes});
        QVERIFY(!a.ledger.pending().isEmpty());
        a.mend();
        QVERIFY(a.ledger.retryPending());
    } else {
        a.book({at(5, 10, 0), 61, bytes});
        a.ledger.startPeriod("Mobil");
        a.book({at(5, 12, 0), 30, bytes});
    }
    const QString firstStart = a.stored("FirstStart");
    // The events that waited are named as booked, as they always were.
    const QByteArray booked =
        waits ? "BookedEvents=" + a.stored("BookedEvents").toLatin1() + "\r\n" : QByteArray();
    // The volume counts from zero in its own keys; every other line is as before, to the byte.
    const QByteArray file = a.bytes();
    const QString volume = bytes ? QString::number(*bytes) : QStringLiteral("<missing>");
    QCOMPARE(a.stored("LastBytes"), volume);
    QCOMPARE(a.stored("TotalBytes"), volume);
    QCOMPARE(a.stored("PrevTotalBytes"), volume);
    QCOMPARE(withoutNewKeys(file),
             "[Connections\\Mobil]\r\nFirstStart=" + firstStart.toLatin1() +
                 "\r\nTotalLen=30\r\n"
                 "LastStart=(nie)\r\nLastLen=30\r\nTotalCosts=0,65\r\n"
                 "CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"
                 "LastCosts=0,65\r\nPrevFirstStart=01.01.2026 00:00:00\r\n"
                 "PrevTotalLen=61\r\nPrevTotalCosts=1,25\r\n" +
                 booked);
}

// Bookings that waited because the record could not be read are priced with the record's
// plan, each in the period as the record holds it after the ones before: the day's pass is
// charged once and the bundle is used up by the earlier sessions.
void TestPlanBooking::waitingBookingPricedWithTheRecordsPlan()
{
    Account a(m_clock);
    a.write(record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                   "CostsPerMB=0,1\r\nBundleMB=1\r\nDayPassCosts=2\r\nDayPassMax=1\r\n"
                   "TimeWindows=1111111 00:00-08:00 0 0\r\n"));
    QVERIFY(a.ledger.recordKnown("Mobil"));
    a.fail();
    // Monday: the period's one pass, 2,00; the second session of the day is covered by it.
    a.bookUnpriced({at(5, 10, 0), 600, 512 * KB});
    a.bookUnpriced({at(5, 14, 0), 600, 1 * MB});
    // Tuesday, no pass left: 1,5 MB used before, so all 3 MB x 0,10 = 0,30
    a.bookUnpriced({at(6, 10, 0), 600, 3 * MB});
    // Wednesday 07:50 to 08:10: its 1 MB counts to its start, in the free night: 0
    a.bookUnpriced({at(7, 7, 50), 1200, 1 * MB});
    QVERIFY(!a.ledger.pending().isEmpty());
    a.mend();
    QVERIFY(a.ledger.retryPending());
    QCOMPARE(a.stored("TotalCosts"), "2,3");
    QCOMPARE(a.stored("LastCosts"), "0");
    QCOMPARE(a.stored("PeriodPasses"), "1");
    QCOMPARE(a.stored("LastPassDay"), "2026-01-05");
    QCOMPARE(a.stored("TotalBytes"), "5767168");
    // Thursday, priced at once: 1 MB x 0,10
    a.book({at(8, 10, 0), 60, 1 * MB});
    QCOMPARE(a.stored("LastCosts"), "0,1");
    QCOMPARE(a.stored("TotalCosts"), "2,4");
}

// The recovery file keeps a booking's bytes, end, marks and passes: after a kill, the next
// start books them as the session ended.
void TestPlanBooking::recoveryFileCarriesVolumeAndPasses()
{
    ScriptedClock clock;
    auto first = std::make_unique<Account>(clock);
    const QString data = first->path();
    first->write(record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                        "CostsPerMB=0,1\r\nBundleMB=1\r\nDayPassCosts=1\r\nDayPassMax=1\r\n"));
    QVERIFY(first->ledger.recordKnown("Mobil"));
    first->fail();
    // Priced when it ended: a pass on Monday.
    const SessionPrice price = first->book({at(5, 10, 0), 600, 3 * MB});
    QCOMPARE(price.total(), 1.0);
    // Not priced: when written, in the period after the first: Monday is covered, the one
    // pass is gone and so is the bundle. The marks say 1 MB was moved on Monday (covered) and
    // 1 MB on Tuesday: 0,10
    SessionFacts late = facts({at(5, 23, 50), 1200, 2 * MB});
    late.marks = {{at(6, 0, 0), 1 * MB}, {at(6, 0, 10), 2 * MB}};
    first->ledger.closeSession(late, std::nullopt, {}, 0);
    const QByteArray kept = [&] {
        QFile file(RecoveryFilePaths(data).at(0));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY2(kept.contains("\"bytes\": 3145728") && kept.contains("\"2026-01-05\"") &&
                 kept.contains("\"end\": \"2026-01-06T00:10:00"),
             kept.constData());

    // Killed: a new ledger on the same file books what the recovery file holds.
    first->mend();
    Account second(clock);
    second.ledger.setDataFilePath(data);
    second.ledger.bookRecovered();
    QVERIFY(second.ledger.pending().isEmpty());
    QCOMPARE(second.ledger.read("Mobil", "TotalBytes", ""), "5242880");
    QCOMPARE(second.ledger.read("Mobil", "LastBytes", ""), "2097152");
    QCOMPARE(second.ledger.read("Mobil", "LastCosts", ""), "0,1");
    QCOMPARE(second.ledger.read("Mobil", "TotalCosts", ""), "1,1");
    QCOMPARE(second.ledger.read("Mobil", "PeriodPasses", ""), "1");
    QCOMPARE(second.ledger.read("Mobil", "LastPassDay", ""), "2026-01-05");
}

// A recovery file written before bookings carried their volume: booked as it always was.
void TestPlanBooking::olderRecoveryFileStillBooked()
{
    Account a(m_clock);
    a.write(record("CostsPerMinute=60\r\nSecondsPerUnit=1\r\nCostsOfConnection=0\r\n"));
    QJsonArray events{QJsonObject{{"kind", "booking"},
                                  {"id", "alt1"},
                                  {"connection", "Mobil"},
                                  {"value", "05.01.2026 10:00:00"},
                                  {"seconds", 59}},
                      QJsonObject{{"kind", "booking"},
                                  {"id", "alt2"},
                                  {"connection", "Mobil"},
                                  {"value", "05.01.2026 11:00:00"},
                                  {"seconds", 10},
                                  {"price", 2.5}}};
    const QByteArray sum =
        QCryptographicHash::hash(QJsonDocument(events).toJson(QJsonDocument::Compact),
                                 QCryptographicHash::Sha256)
            .toHex();
    QFile file(RecoveryFilePaths(a.path()).at(0));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QJsonDocument(
            QJsonObject{{"format", 1}, {"events", events}, {"sha256", QString::fromLatin1(sum)}})
            .toJson());
    file.close();
    a.ledger.bookRecovered();
    QVERIFY(!file.exists());
    QCOMPARE(a.stored("TotalLen"), "69");
    QCOMPARE(a.stored("TotalCosts"), "61,5");
    QCOMPARE(a.stored("LastBytes"), "<missing>");
    QCOMPARE(a.stored("TotalBytes"), "<missing>");
}

// The rest of a session split at a period's boundary, waiting in a recovery file until the
// next start: priced when written without the dial-in its first part paid.
void TestPlanBooking::continuedPartPricedWithoutDialIn()
{
    ScriptedClock clock;
    Account first(clock);
    first.write(record("CostsPerMinute=0,6\r\nSecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n"
                       "CycleKind=1\r\nCycleDay=6\r\n"));
    first.fail();
    SessionFacts rest = facts({at(6, 0, 0), 120, 1 * MB});
    rest.continued = true;
    first.ledger.closeSession(rest, std::nullopt, {}, 0);
    QVERIFY(!first.ledger.pending().isEmpty());

    Account second(clock);
    second.ledger.setDataFilePath(first.path());
    second.ledger.bookRecovered();
    QVERIFY(second.ledger.pending().isEmpty());
    // 2 units of a minute x 0,60
    QCOMPARE(second.ledger.read("Mobil", "LastCosts", ""), "1,2");
    QCOMPARE(second.ledger.read("Mobil", "TotalBytes", ""), "1048576");
}

// The window's figures carry the record's volume; a record of an older version has none.
void TestPlanBooking::figuresShowVolume()
{
    Account a(m_clock);
    a.write(record("CostsPerMinute=0\r\nSecondsPerUnit=60\r\nCostsOfConnection=0\r\n"
                   "BundleMB=1\r\nCostsPerMB=0,1\r\n"));
    ConnectionFigures before = a.ledger.figures("Mobil");
    QVERIFY(!before.lastBytes);
    QCOMPARE(before.periodBytes, quint64(0));
    QCOMPARE(before.plan.BundleMB, 1.0);
    a.book({at(5, 10, 0), 600, 3 * MB});
    a.book({at(5, 11, 0), 600, 2 * MB});
    const ConnectionFigures after = a.ledger.figures("Mobil");
    QCOMPARE(after.lastBytes, std::optional<quint64>(2 * MB));
    QCOMPARE(after.periodBytes, 5 * MB);
    QCOMPARE(after.lastCosts, std::optional<double>(0.2));
}

QTEST_GUILESS_MAIN(TestPlanBooking)
#include "tst_planbooking.moc"
