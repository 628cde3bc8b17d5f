// The session history as the running program keeps it: bookings, their volume and ending,
// the import of an old log, and a history that cannot be written.
#include "LogicFixture.h"
#include "MinuteSessionLog.h"

#include "accounting/ConnectionLog.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryRoom.h"
#include "history/HistoryStore.h"
#include "history/LogBackfill.h"
#include "history/LogBackfillWorker.h"
#include "history/ReportCommand.h"
#include "history/ReportOptions.h"
#include "platform/scripted/ScriptedDiskSpace.h"
#include "support/FileRead.h"
#include "support/PinnedLocale.h"
#include "ui/MainCommands.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {

// One program with a recorder on scripted counters, its problems gathered.
struct HistoryFixture {
    LogicFixture f;
    ScriptedInterfaceCounters& counters = f.services.counters;
    ScriptedDiskSpace space;
    QStringList problems;
    HistoryRecorder recorder{f.path("Verlauf.sqlite"), space,
                             [this](const QString& p) { problems << p; }};

    HistoryFixture() { f.ctx().history = &recorder; }

    // The program's start, its first tick and the filling from the log behind it.
    void start()
    {
        f.start();
        recorder.open(LogFilePath());
        recorder.startBackfill();
        waitForFilling();
    }

    void waitForFilling() { QTRY_VERIFY_WITH_TIMEOUT(!recorder.isFilling(), 60000); }

    QList<HistorySession> stored()
    {
        HistoryStore store;
        if (!store.open(f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly))
            return {};
        return store.sessions({});
    }
};

// A log of `count` sessions of one minute, fifty a day from 08:00 on (no change of the clocks
// in between), with a counter line first and a start that never ended at the end.
QByteArray longLog(int count)
{
    return "01.01.2020 07:00:00 Zähler initialisiert für 'Mobil'\r\n" +
           MinuteSessionLog(QDate(2020, 1, 1), count) + "02.02.2030 10:00:00 Start 'Mobil'\r\n";
}

// Every session of the history once: their count and how many distinct starts they have.
QPair<qint64, qint64> countsOf(const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "counts");
    db.setDatabaseName(path);
    QPair<qint64, qint64> counts{-1, -1};
    if (db.open()) {
        QSqlQuery query(db);
        if (query.exec("SELECT count(*), count(DISTINCT start_utc) FROM sessions") && query.next())
            counts = {query.value(0).toLongLong(), query.value(1).toLongLong()};
    }
    db = {};
    QSqlDatabase::removeDatabase("counts");
    return counts;
}

const QByteArray Tariff60 = "[Connections\\Mobil]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                            "TotalLen=0\r\nTotalCosts=0\r\nCostsPerMinute=0,6\r\n"
                            "SecondsPerUnit=60\r\nCostsOfConnection=0,05\r\n";

} // namespace

class TestHistoryBooking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bookedSessionLandsWithCostAndTariff();
    void sessionOfAnUnreadableRecordHasNoInventedCost();
    void endings_data();
    void endings();
    void volumeThroughTheProgram();
    void partsOfThePriceThroughTheProgram();
    void unwritableHistoryKeepsTheBooking_data();
    void unwritableHistoryKeepsTheBooking();
    void logBackfill();
    void backfillOnlyIntoEmptyHistory();
    void storeOpenedAtTheFirstBooking_data();
    void storeOpenedAtTheFirstBooking();
    void schemaIsVersioned();
    void exactCostsFromBookingToReport();
    void historyLeavesTheReserveFree();
    void newerHistoryIsLeftUntouched();
    void fillingGoesOnAfterAStop();
    void bookingsDuringTheFilling();
};

void TestHistoryBooking::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// The data file could not be read when the session began: its price is settled when the
// record is written, so the history keeps neither a cost nor a tariff it made up.
void TestHistoryBooking::sessionOfAnUnreadableRecordHasNoInventedCost()
{
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.f.services.files.readFault = [&](const QString& path) {
        return path == h.f.path("Tarifwacht.dll") ? EIO : 0;
    };
    h.start();
    h.f.goOnline("Mobil");
    h.f.tick();
    h.f.tick(60);
    h.f.goOffline();
    h.f.tick(1);
    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(sessions.first().seconds, 61);
    QVERIFY(!sessions.first().cost);
    QVERIFY(!sessions.first().tariff);
    QVERIFY(!sessions.first().parts);
}

void TestHistoryBooking::bookedSessionLandsWithCostAndTariff()
{
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.start();
    h.f.tick();
    h.f.goOnline("Mobil");
    h.f.tick();
    const QDateTime start = h.f.clock.now();
    h.f.tick(60);
    h.f.goOffline();
    h.f.tick(1); // 61 seconds: two units of 0.60 plus 0.05

    QCOMPARE(h.f.stored("Mobil", "TotalCosts"), QStringLiteral("1,25"));
    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.size(), 1);
    const HistorySession& s = sessions.first();
    QCOMPARE(s.connection, QStringLiteral("Mobil"));
    QCOMPARE(s.start, start);
    QCOMPARE(s.end, start.addSecs(61));
    QCOMPARE(s.seconds, 61);
    QVERIFY(s.cost);
    QCOMPARE(qRound(*s.cost * 100), 125);
    QVERIFY(s.tariff);
    QCOMPARE(s.tariff->CostsPerMinute, 0.6);
    QCOMPARE(s.tariff->SecondsPerUnit, 60.0);
    QCOMPARE(s.tariff->CostsOfConnection, 0.05);
    QVERIFY(!s.received); // the scripted connection names no interface
    QCOMPARE(s.ended, SessionEnd::Offline);
    QVERIFY(!s.imported);
    QVERIFY(h.problems.isEmpty());

    // Stored as local time with its offset (March: winter time).
    QCOMPARE(IsoLocalText(s.start), QStringLiteral("2026-03-05T14:07:11+01:00"));
}

void TestHistoryBooking::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<SessionEnd>("expected");
    QTest::newRow("offline") << "offline" << SessionEnd::Offline;
    QTest::newRow("hang-up") << "hang-up" << SessionEnd::HangUp;
    QTest::newRow("failed hang-up, then offline") << "failed hang-up" << SessionEnd::Offline;
    QTest::newRow("alarm") << "alarm" << SessionEnd::AlarmHangUp;
    QTest::newRow("program end") << "program end" << SessionEnd::ProgramEnd;
    QTest::newRow("switch") << "switch" << SessionEnd::Switch;
}

void TestHistoryBooking::endings()
{
    QFETCH(QString, how);
    QFETCH(SessionEnd, expected);
    HistoryFixture h;
    QByteArray file = Tariff60;
    if (how == u"alarm")
        file += "WakeUpTime=60\r\n";
    h.f.writeFile("Tarifwacht.dll", file);
    h.start();
    h.f.tick();
    h.f.goOnline("Mobil");
    h.f.tick();
    h.f.tick(30);
    if (how == u"offline") {
        h.f.goOffline();
    } else if (how == u"hang-up" || how == u"failed hang-up") {
        h.f.connection.hangUpResult = how == u"hang-up";
        Command1_Click(h.f.ctx(), MainCommand::HangUp, MainActions{});
        h.f.tick();
        h.f.goOffline();
    } else if (how == u"alarm") {
        h.f.dialogs.answers.append(MessageAnswer::Yes);
        h.f.tick(31); // past the alarm: the question, answered Yes, hangs up
    } else if (how == u"program end") {
        h.f.program->Form_Unload();
    } else if (how == u"switch") {
        h.f.goOnline("Zweite");
    }
    h.f.tick();
    const QList<HistorySession> sessions = h.stored();
    QVERIFY(!sessions.isEmpty());
    QCOMPARE(sessions.first().ended, expected);
    if (how == u"switch") {
        h.f.goOffline();
        h.f.tick();
        QCOMPARE(h.stored().size(), 2);
        QCOMPARE(h.stored().at(1).ended, SessionEnd::Offline);
    }
}

void TestHistoryBooking::volumeThroughTheProgram()
{
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.f.connection.interface = QStringLiteral("ppp0");
    h.counters.counters["ppp0"] = {1000, 500};
    h.start();
    h.f.tick();
    h.f.goOnline("Mobil");
    h.f.tick();
    h.counters.counters["ppp0"] = {5000, 700};
    h.f.tick();
    h.counters.counters["ppp0"] = {300, 50}; // reset: counts from zero
    h.f.tick();
    h.counters.counters.remove("ppp0"); // gone with the connection
    h.f.goOffline();
    h.f.tick();

    // Then a session whose interface cannot be read at all: volume unknown.
    h.f.connection.interface = QStringLiteral("wwan9");
    h.f.goOnline("Mobil");
    h.f.tick();
    h.f.goOffline();
    h.f.tick();

    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.at(0).received, std::optional<quint64>(4000 + 300));
    QCOMPARE(sessions.at(0).sent, std::optional<quint64>(200 + 50));
    QVERIFY(!sessions.at(1).received);
    QVERIFY(!sessions.at(1).sent);
}

// A bundle of 1 MB and 0,10 per further MB: a session that moves 3 MB in 61 seconds costs two
// units of 0,60 for its time, 0,20 for its volume and 0,05 for its dial-in, each in its place.
void TestHistoryBooking::partsOfThePriceThroughTheProgram()
{
    const PinnedLocale pinned(PinnedLocale::german());
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60 + "CostsPerMB=0,1\r\nBundleMB=1\r\n");
    h.f.connection.interface = QStringLiteral("ppp0");
    h.counters.counters["ppp0"] = {0, 0};
    h.start();
    h.f.tick();
    h.f.goOnline("Mobil");
    h.f.tick();
    h.f.tick(30);
    h.counters.counters["ppp0"] = {3 * 1024 * 1024 - 4096, 4096};
    h.f.tick(30);
    h.f.goOffline();
    h.f.tick(1);

    QCOMPARE(h.f.stored("Mobil", "TotalCosts"), QStringLiteral("1,45"));
    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.size(), 1);
    const HistorySession& s = sessions.first();
    QCOMPARE(s.seconds, 61);
    QCOMPARE(s.cost, std::optional<double>(1.45));
    QVERIFY(s.parts);
    QCOMPARE(s.parts->time, 1.2);
    QCOMPARE(s.parts->volume, 0.2);
    QCOMPARE(s.parts->pass, 0.0);
    QCOMPARE(s.parts->dialIn, 0.05);
    QCOMPARE(s.parts->time + s.parts->volume + s.parts->pass + s.parts->dialIn, *s.cost);
}

void TestHistoryBooking::unwritableHistoryKeepsTheBooking_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason"); // German, in the one message
    // Root writes into a read-only file all the same.
    if (geteuid() != 0)
        QTest::newRow("read-only file") << "read-only"
                                        << "schreibgeschützt";
    QTest::newRow("locked by another program") << "locked"
                                               << "gesperrt";
    QTest::newRow("not a database") << "corrupt"
                                    << "keine Verlaufsdatenbank";
    QTest::newRow("a folder in its place") << "folder"
                                           << "an ihrer Stelle liegt ein Ordner";
}

void TestHistoryBooking::unwritableHistoryKeepsTheBooking()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QSqlDatabase locker;
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    const QString db = h.f.path("Verlauf.sqlite");
    if (damage == u"read-only") {
        {
            HistoryStore store;
            QVERIFY(store.open(db, HistoryStore::Mode::ReadWrite));
        }
        QFile::remove(db + "-wal");
        QFile::remove(db + "-shm");
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner));
    } else if (damage == u"locked") {
        HistoryStore store;
        QVERIFY(store.open(db, HistoryStore::Mode::ReadWrite));
        store.close();
        locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
        locker.setDatabaseName(db);
        QVERIFY(locker.open());
        QVERIFY(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
    } else if (damage == u"corrupt") {
        h.f.writeFile("Verlauf.sqlite", QByteArray(8192, 'x'));
    } else {
        QVERIFY(QDir(h.f.dir.path()).mkdir("Verlauf.sqlite"));
    }
    h.start();
    for (int session = 0; session < 2; ++session) {
        h.f.tick();
        h.f.goOnline("Mobil");
        h.f.tick();
        h.f.tick(60);
        h.f.goOffline();
        h.f.tick(); // 61 seconds
    }
    QCOMPARE(h.f.stored("Mobil", "TotalLen"), QStringLiteral("122"));
    QCOMPARE(h.f.stored("Mobil", "TotalCosts"), QStringLiteral("2,5"));
    const QStringList log = h.f.logLines();
    QCOMPARE(log.size(), 4);
    QVERIFY(log.at(3).contains("'Mobil' Ende - Dauer: 0:01:01 - Gesamt: 0:02:02"));
    QCOMPARE(h.problems.size(), 1); // once, however many sessions
    QVERIFY2(h.problems.first().startsWith("Tarifwacht: Der Verlauf " + db +
                                           " kann nicht geschrieben werden: ") &&
                 h.problems.first().contains(reason),
             qPrintable(h.problems.first()));
    if (locker.isOpen()) {
        QSqlQuery(locker).exec("ROLLBACK");
        locker.close();
        locker = {};
        QSqlDatabase::removeDatabase("locker");
    }
}

void TestHistoryBooking::logBackfill()
{
    const QString log = QStringLiteral(
        "01.03.2026 09:00:00 Zähler initialisiert für 'Mobil'\r\n"
        "01.03.2026 09:00:00 Start 'Mobil'\r\n"
        "01.03.2026 09:30:01 'Mobil' Ende - Dauer: 0:30:01 - Gesamt: 0:30:01\r\n"
        "02.03.2026 10:00:00 Start 'Mobil'\r\n" // never ended: the program was killed
        "03.03.2026 08:00:00 Start 'Mobil'\r\n"
        "03.03.2026 08:00:10 'Mobil' Ende - Dauer: 0:00:10 - Gesamt: 0:30:11\r\n" // a switch:
        "03.03.2026 08:00:10 Zähler initialisiert für 'Bob's Netz'\r\n"
        "03.03.2026 08:00:10 Start 'Bob's Netz'\r\n"
        "03.03.2026 10:00:10 'Bob's Netz' Ende - Dauer: 2:00:00 - Gesamt: 2:00:00\r\n"
        "03.03.2026 10:00:11 'Andere' Ende - Dauer: 0:00:05 - Gesamt: 0:00:05\r\n" // no start
        "kaputte Zeile\r\n"
        "29.03.2026 01:30:00 Start 'Mobil'\n" // over the change to summer time, LF only
        "29.03.2026 03:30:00 'Mobil' Ende - Dauer: 1:00:00 - Gesamt: 1:30:11\n"
        "30.03.2026 12:00:00 Start 'Mobil'");
    const QList<HistorySession> sessions = SessionsFromLog(log);
    QCOMPARE(sessions.size(), 4);
    const auto at = [](int d, int h, int m, int s) {
        return QDateTime(QDate(2026, 3, d), QTime(h, m, s));
    };
    QCOMPARE(sessions.at(0).connection, QStringLiteral("Mobil"));
    QCOMPARE(sessions.at(0).start, at(1, 9, 0, 0));
    QCOMPARE(sessions.at(0).end, at(1, 9, 30, 1));
    QCOMPARE(sessions.at(0).seconds, 1801);
    QCOMPARE(sessions.at(1).start, at(3, 8, 0, 0));
    QCOMPARE(sessions.at(1).seconds, 10);
    QCOMPARE(sessions.at(2).connection, QStringLiteral("Bob's Netz"));
    QCOMPARE(sessions.at(2).seconds, 7200);
    QCOMPARE(sessions.at(3).seconds, 3600); // the booked length, not the wall-clock difference
    for (const HistorySession& s : sessions) {
        QVERIFY(s.imported);
        QVERIFY(!s.cost);
        QVERIFY(!s.tariff);
        QVERIFY(!s.received);
        QCOMPARE(s.ended, SessionEnd::Unknown);
    }
}

void TestHistoryBooking::backfillOnlyIntoEmptyHistory()
{
    HistoryFixture h;
    h.f.writeFile("Application.log",
                  "01.03.2026 09:00:00 Start 'Mobil'\r\n"
                  "01.03.2026 09:30:01 'Mobil' Ende - Dauer: 0:30:01 - Gesamt: 0:30:01\r\n");
    h.start();
    QCOMPARE(h.stored().size(), 1);
    QVERIFY(h.stored().first().imported);

    // A second start does not import the same sessions again.
    HistoryRecorder again(h.f.path("Verlauf.sqlite"), h.space, {});
    again.open(LogFilePath());
    again.startBackfill();
    QTRY_VERIFY(!again.isFilling());
    QCOMPARE(h.stored().size(), 1);
    QVERIFY(h.problems.isEmpty());
}

void TestHistoryBooking::storeOpenedAtTheFirstBooking_data()
{
    QTest::addColumn<bool>("storeHoldsSessions");
    // A history made by a run whose log was still empty imports the log at the first booking,
    // without the session that booking has just written to the log.
    QTest::newRow("empty history, old sessions in the log") << false;
    QTest::newRow("history with sessions") << true;
}

void TestHistoryBooking::storeOpenedAtTheFirstBooking()
{
    QFETCH(bool, storeHoldsSessions);
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.f.writeFile("Application.log",
                  "01.03.2026 09:00:00 Start 'Mobil'\r\n"
                  "01.03.2026 09:30:01 'Mobil' Ende - Dauer: 0:30:01 - Gesamt: 0:30:01\r\n");
    {
        HistoryStore store;
        QVERIFY(store.open(h.f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite));
        HistorySession earlier;
        earlier.connection = QStringLiteral("Mobil");
        earlier.start = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        earlier.end = earlier.start.addSecs(1801);
        earlier.seconds = 1801;
        if (storeHoldsSessions)
            QVERIFY(store.add(earlier));
    }
    const auto ours = [] {
        QStringList names = QSqlDatabase::connectionNames();
        return names.filter(QStringLiteral("tarifwacht-history"));
    };
    QVERIFY(ours().isEmpty());
    h.start();
    h.f.tick();
    QVERIFY2(ours().isEmpty(), qPrintable(ours().join(u' '))); // SQLite waits for a booking
    QCOMPARE(h.stored().size(), storeHoldsSessions ? 1 : 0);

    h.f.goOnline("Mobil");
    h.f.tick();
    h.f.tick(60);
    h.f.goOffline();
    h.f.tick();
    h.waitForFilling();
    QCOMPARE(h.f.logLines().size(), 4);
    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.at(0).start, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    QCOMPARE(sessions.at(0).imported, !storeHoldsSessions);
    QCOMPARE(sessions.at(1).seconds, 61);
    QVERIFY(!sessions.at(1).imported);
    QVERIFY(sessions.at(1).cost);
    QVERIFY(h.problems.isEmpty());
}

void TestHistoryBooking::schemaIsVersioned()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Verlauf.sqlite";
    {
        HistoryStore store;
        QVERIFY2(store.open(path, HistoryStore::Mode::ReadWrite), qPrintable(store.errorText()));
        QVERIFY(store.isEmpty());
    }
    // Version and journal mode are in the file for any other reader.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(100);
    QCOMPARE(header.left(16), QByteArray("SQLite format 3\0", 16));
    QCOMPARE(quint8(header.at(18)), quint8(2)); // WAL
    const quint32 userVersion = (quint8(header.at(60)) << 24) | (quint8(header.at(61)) << 16) |
                                (quint8(header.at(62)) << 8) | quint8(header.at(63));
    QCOMPARE(userVersion, quint32(HistoryStore::SchemaVersion));

    // A file from a newer program is neither read nor written.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("PRAGMA user_version = 7"));
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
    HistoryStore writer;
    QVERIFY(!writer.open(path, HistoryStore::Mode::ReadWrite));
    QVERIFY2(writer.errorText().contains("neueren"), qPrintable(writer.errorText()));
    QVERIFY(!writer.isOpen()); // a failed open holds nothing open
    HistoryStore reader;
    QVERIFY(!reader.open(path, HistoryStore::Mode::ReadOnly));
}

// Sessions priced in single precision reach the report as the data file writes them: three
// sessions of 0,065 are 0.065 each and 0.195 together, in the history and in the data file.
void TestHistoryBooking::exactCostsFromBookingToReport()
{
    const PinnedLocale pinned(PinnedLocale::german());
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", "[Connections\\Takt]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                                    "TotalLen=0\r\nTotalCosts=0\r\nCostsPerMinute=0,39\r\n"
                                    "SecondsPerUnit=10\r\nCostsOfConnection=0\r\n");
    h.start();
    h.f.tick();
    for (int session = 0; session < 3; ++session) {
        h.f.goOnline("Takt");
        h.f.tick();
        h.f.tick(9); // 10 seconds: one unit of 0,065
        h.f.goOffline();
        h.f.tick();
    }
    QCOMPARE(h.f.stored("Takt", "TotalCosts"), QStringLiteral("0,195"));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QCOMPARE(RunReport(h.f.services.files,
                       ParseReportArguments({"--sitzungen", "--format", "json"}).options,
                       h.f.dir.path() + u'/', out, err),
             0);
    std::rewind(out);
    QByteArray json(1 << 16, '\0');
    json.truncate(qsizetype(std::fread(json.data(), 1, size_t(json.size()), out)));
    std::fclose(out);
    std::fclose(err);
    QCOMPARE(json.count("\"kosten\": 0.065,"), 3);
    QCOMPARE(json.count("\"preis_pro_minute\": 0.39,"), 3);

    HistoryStore store;
    QVERIFY(store.open(h.f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly));
    const std::optional<QList<HistoryStore::Sum>> sums =
        store.sums({}, HistoryStore::Grouping::Month);
    QVERIFY(sums && sums->size() == 1);
    QCOMPARE(sums->first().cost, 0.195);
}

// The history never takes the room the data file needs: not made, not grown below the
// reserve, said once; with room again it goes on.
void TestHistoryBooking::historyLeavesTheReserveFree()
{
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.space.bytes = HistoryReservedBytes + 10 * 1024;
    h.start();
    const auto session = [&] {
        h.f.tick();
        h.f.goOnline("Mobil");
        h.f.tick();
        h.f.tick(60);
        h.f.goOffline();
        h.f.tick();
    };
    session();
    session();
    QVERIFY(!QFile::exists(h.f.path("Verlauf.sqlite")));
    QCOMPARE(h.f.stored("Mobil", "TotalLen"), QStringLiteral("122"));
    QCOMPARE(h.problems.size(), 1);
    QVERIFY2(h.problems.first().contains("vorbehalten"), qPrintable(h.problems.first()));

    h.space.bytes = qint64(1) << 40;
    session();
    QCOMPARE(h.stored().size(), 1);

    // An existing history does not grow into the reserve either.
    h.space.bytes = HistoryReservedBytes;
    session();
    QCOMPARE(h.stored().size(), 1);
    QCOMPARE(h.f.stored("Mobil", "TotalLen"), QStringLiteral("244"));
}

// A history of a newer program is neither written nor changed in any byte.
void TestHistoryBooking::newerHistoryIsLeftUntouched()
{
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    const QString path = h.f.path("Verlauf.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE sessions (id INTEGER PRIMARY KEY, connection TEXT)"));
        QVERIFY(query.exec("PRAGMA user_version = 99"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    h.start();
    for (int session = 0; session < 2; ++session) {
        h.f.tick();
        h.f.goOnline("Mobil");
        h.f.tick();
        h.f.tick(60);
        h.f.goOffline();
        h.f.tick();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(!QFile::exists(path + "-wal"));
    QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(h.problems.size(), 1);
    QVERIFY2(h.problems.first().contains("neueren Programmversion"),
             qPrintable(h.problems.first()));
    QCOMPARE(h.f.stored("Mobil", "TotalLen"), QStringLiteral("122"));
}

// A filling stopped with the program (after its transaction under way) goes on at the next
// start where it was, and leaves every session of the log once; reports meanwhile say so.
void TestHistoryBooking::fillingGoesOnAfterAStop()
{
    constexpr int Sessions = 3 * LogBackfillWorker::Batch + 123;
    HistoryFixture h;
    h.f.writeFile("Application.log", longLog(Sessions));
    const QString path = h.f.path("Verlauf.sqlite");
    h.f.start();
    {
        HistoryRecorder first(path, h.space, {});
        first.open(LogFilePath());
        first.startBackfill();
        QVERIFY(first.isFilling());
    } // the program ends at once
    HistoryStore store;
    QVERIFY(store.open(path, HistoryStore::Mode::ReadOnly));
    const std::optional<HistoryStore::Backfill> filling = store.backfill();
    QVERIFY(filling);
    QVERIFY(filling->done < filling->end);
    QVERIFY(QFile::exists(LogBackfillWorker::markerPath(path)));
    const QPair<qint64, qint64> part = countsOf(path);
    QVERIFY(part.first < Sessions);
    QCOMPARE(part.first, part.second);
    store.close();

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QCOMPARE(RunReport(h.f.services.files, ParseReportArguments({"--bericht"}).options,
                       h.f.dir.path() + u'/', out, err),
             0);
    std::rewind(out);
    char text[512] = {};
    const size_t read = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    QVERIFY(read > 0);
    std::fclose(err);
    QVERIFY2(QString::fromUtf8(text).contains("Der Verlauf wird gerade aus Application.log "
                                              "gefüllt"),
             text);

    QList<bool> heard;
    HistoryRecorder second(path, h.space, {}, [&heard](bool filling) { heard << filling; });
    second.open(LogFilePath());
    second.startBackfill();
    QTRY_VERIFY_WITH_TIMEOUT(!second.isFilling(), 60000);
    QCOMPARE(heard, (QList<bool>{true, false}));
    QCOMPARE(countsOf(path), (QPair<qint64, qint64>{Sessions, Sessions}));
    QVERIFY(!QFile::exists(LogBackfillWorker::markerPath(path)));
    QVERIFY(store.open(path, HistoryStore::Mode::ReadOnly));
    QVERIFY(!store.backfill());
}

// Sessions booked while the log is taken over land once, beside the log's sessions, and
// those the log holds beyond its part (this run's own) are not taken over again.
void TestHistoryBooking::bookingsDuringTheFilling()
{
    constexpr int Sessions = 2 * LogBackfillWorker::Batch;
    HistoryFixture h;
    h.f.writeFile("Tarifwacht.dll", Tariff60);
    h.f.writeFile("Application.log", longLog(Sessions));
    {
        // An empty history: filled at the first booking, which waits for the filling.
        HistoryStore store;
        QVERIFY(store.open(h.f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite));
    }
    h.start();
    QVERIFY(!h.recorder.isFilling());
    for (int session = 0; session < 3; ++session) {
        h.f.tick();
        h.f.goOnline("Mobil");
        h.f.tick();
        h.f.tick(60);
        h.f.goOffline();
        h.f.tick();
        if (session == 0)
            QVERIFY(h.recorder.isFilling());
    }
    h.waitForFilling();
    QCOMPARE(countsOf(h.f.path("Verlauf.sqlite")),
             (QPair<qint64, qint64>{Sessions + 3, Sessions + 3}));
    const QList<HistorySession> sessions = h.stored();
    QCOMPARE(sessions.last().seconds, 61);
    QVERIFY(sessions.last().cost);
    QVERIFY(!sessions.last().imported);
    QVERIFY(h.problems.isEmpty());

    // A later start takes nothing over again.
    HistoryRecorder again(h.f.path("Verlauf.sqlite"), h.space, {});
    again.open(LogFilePath());
    again.startBackfill();
    QVERIFY(!again.isFilling());
}

QTEST_MAIN(TestHistoryBooking)
#include "tst_historybooking.moc"
