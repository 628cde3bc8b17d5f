// The parts of each session's price in the history: a history of the format before them taken
// over in place, the parts stored and read back, summed per month, and reported in CSV, JSON
// and the table.
#include "history/HistoryReport.h"
#include "history/HistoryStore.h"
#include "history/ReportFormats.h"
#include "history/ReportOptions.h"
#include "history/ReportText.h"
#include "support/PinnedLocale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

// Builds a date-time in local time. Because initTestCase fixes the zone to Europe/Berlin, at(2026,
// 3, 2, 10, 0, 0) equals the stored '2026-03-02T10:00:00+01:00'.
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Builds an offline session on connection "Volumen" that ends `seconds` after `start`. Received
// and sent bytes stay empty unless given, and the CSV then shows empty fields for them.
HistorySession session(const QDateTime& start, qint64 seconds, std::optional<double> cost,
                       std::optional<PriceParts> parts, std::optional<quint64> received = {},
                       std::optional<quint64> sent = {})
{
    HistorySession s;
    s.connection = QStringLiteral("Volumen");
    s.start = start;
    s.end = start.addSecs(seconds);
    s.seconds = seconds;
    s.cost = cost;
    if (cost)
        s.tariff = Tariff{0.6, 60.0, 0.05};
    s.parts = parts;
    s.received = received;
    s.sent = sent;
    // Every session built here ends offline, which the CSV writes as "offline".
    s.ended = SessionEnd::Offline;
    return s;
}

// A history as the program before the parts made it: its statements as they stood, in WAL, with
// a booked session, a session taken from the log and a filling under way.
void writeHistoryOfFormat2(const QString& path)
{
    {
        // This uses its own connection name so it cannot collide with the store's connections. The
        // inner scope destroys `db` and `q` before removeDatabase, which Qt needs so that no query
        // still holds the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "format2");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Builds the format-2 schema with the tariff columns and the imported flag, but no part
        // columns. The single backfill row is held by the CHECK on id = 1. The imported session
        // starts a day before the booked one, and the test later expects it at index 0.
        for (const char* statement : {
                 "PRAGMA journal_mode=WAL",
                 "CREATE TABLE sessions ( id INTEGER PRIMARY KEY, connection TEXT NOT NULL,"
                 " start TEXT NOT NULL, end TEXT NOT NULL, start_utc INTEGER NOT NULL,"
                 " seconds INTEGER NOT NULL, cost REAL, costs_per_minute REAL,"
                 " seconds_per_unit REAL, costs_of_connection REAL, received INTEGER,"
                 " sent INTEGER, ended TEXT, imported INTEGER NOT NULL DEFAULT 0)",
                 "CREATE INDEX sessions_by_start ON sessions (start_utc)",
                 "CREATE INDEX sessions_by_connection ON sessions (connection, start_utc)",
                 "CREATE TABLE backfill ( id INTEGER PRIMARY KEY CHECK (id = 1),"
                 " log_done INTEGER NOT NULL, log_end INTEGER NOT NULL)",
                 "INSERT INTO sessions (connection, start, end, start_utc, seconds, cost,"
                 " costs_per_minute, seconds_per_unit, costs_of_connection, received, sent,"
                 " ended, imported) VALUES ('Volumen', '2026-03-02T10:00:00+01:00',"
                 " '2026-03-02T10:01:01+01:00', 1772442000, 61, 1.25, 0.6, 60, 0.05, 1500000,"
                 " 20000, 'offline', 0)",
                 "INSERT INTO sessions (connection, start, end, start_utc, seconds, ended,"
                 " imported) VALUES ('Volumen', '2026-03-01T09:00:00+01:00',"
                 " '2026-03-01T09:30:00+01:00', 1772352000, 1800, NULL, 1)",
                 "INSERT INTO backfill (id, log_done, log_end) VALUES (1, 100, 5000)",
                 "PRAGMA user_version = 2",
             })
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        // Releases the last statement before closing, so the file is left with no open reader.
        q.finish();
        db.close();
    }
    // Only valid once the scope above has destroyed every object using the connection.
    QSqlDatabase::removeDatabase("format2");
}

// As another reader sees it (in WAL, the file's own header may lag behind).
int userVersion(const QString& path)
{
    int version = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "version");
        db.setDatabaseName(path);
        // Read-only, so that checking the version can neither migrate nor write anything.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("PRAGMA user_version") && q.next())
                version = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("version");
    return version;
}

// A program folder whose history holds sessions with and without the parts of their price.
struct Folder {
    // The folder and all its files are deleted when the Folder is destroyed.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    Folder()
    {
        // The connection file the report reads beside the history; it names the connection
        // Volumen.
        QFile data(path("Tarifwacht.dll"));
        if (data.open(QIODevice::WriteOnly))
            data.write("[Connections\\Volumen]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                       "TotalLen=0\r\nTotalCosts=0\r\nLastStart=(nie)\r\n");
        HistoryStore store;
        // If the store does not open, the constructor returns with an empty history, and the tests
        // then fail on their session counts.
        if (!store.open(path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite))
            return;
        // In March the sums are 0.45 + 1.55 + 0.65 = 2.65 in cost and 25 + 600 + 60 = 685 seconds.
        // Received is 3000000 + 40000 = 3040000, and sent is 145728 + 2000 = 147728. April has
        // only the 0.25 made of two halves.
        store.addAll({
            // 3 MB beyond a bundle of 1 MB at 0,10 per MB, and 25 seconds at 0,01 a second.
            session(at(2026, 3, 3, 10, 0, 0), 25, 0.45, PriceParts{0.25, 0.2, 0, 0}, 3000000,
                    145728),
            // A day pass of 1,50 and a dial-in of 0,05.
            session(at(2026, 3, 4, 10, 0, 0), 600, 1.55, PriceParts{0, 0, 1.5, 0.05}, 40000, 2000),
            // Booked before the history kept the parts.
            session(at(2026, 3, 5, 10, 0, 0), 60, 0.65, std::nullopt),
            // Two halves of a cent: shown so that they still add up to the cost.
            session(at(2026, 4, 1, 10, 0, 0), 30, 0.25, PriceParts{0.125, 0.125, 0, 0}),
        });
    }

    // The report the options ask for, as the command writes it.
    QByteArray report(const QStringList& arguments)
    {
        // Parses the same arguments the command takes. Only the options are kept; a parse error is
        // not looked at here.
        const ReportOptions options = ParseReportArguments(arguments).options;
        HistoryStore store;
        // The open result is not checked; a store that fails to open shows up as a report error or
        // as wrong text.
        store.open(path("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly);
        HistoryReport report;
        QString error;
        // A failed read only warns. The report is still formatted, so the test fails on the text
        // it compares.
        if (!ReadHistoryReport(options, path("Tarifwacht.dll"), store, &report, &error))
            qWarning("%s", qPrintable(error));
        switch (options.format) {
        case ReportOptions::Format::Csv:
            // Uses the default locale, which csvColumns pins to German; this gives decimal commas
            // such as "0,45".
            return ReportAsCsv(report, QLocale(), options.separator).toUtf8();
        case ReportOptions::Format::Json:
            return ReportAsJson(report);
        case ReportOptions::Format::Table:
            break;
        }
        // The table format falls out of the switch, and so does any format value not listed there.
        return ReportAsTable(report, QLocale()).toUtf8();
    }
};

} // namespace

class TestHistoryParts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void historyOfFormat2TakenOverInPlace();
    void partsStoredAndSummed();
    void csvColumns();
    void jsonKeys();
    void tableSaysWhatAMonthCost();
    void centsAddingUp_data();
    void centsAddingUp();
};

// Fixes the time zone, and tzset makes the C runtime read TZ again. Local times then carry the
// +01:00 offsets used in the March rows, whatever the machine's zone.
void TestHistoryParts::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void TestHistoryParts::historyOfFormat2TakenOverInPlace()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Verlauf.sqlite";
    writeHistoryOfFormat2(path);

    // A report reads it as it is, without a change.
    {
        HistoryStore reader;
        // The first open is read-only, on the format-2 file as it stands.
        QVERIFY2(reader.open(path, HistoryStore::Mode::ReadOnly), qPrintable(reader.errorText()));
        const QList<HistorySession> sessions = reader.sessions({});
        QCOMPARE(sessions.size(), 2);
        // Index 1 is the booked session, and format 2 has no parts for it.
        QVERIFY(!sessions.at(1).parts);
        const std::optional<QList<HistoryStore::Sum>> sums =
            reader.sums({}, HistoryStore::Grouping::Month);
        QVERIFY(sums && sums->size() == 1);
        QCOMPARE(sums->first().partedSessions, 0);
        // Only the booked session has a cost. So all of March's 1.25 counts as unparted, and no
        // session is counted as parted.
        QCOMPARE(sums->first().unpartedCost, 1.25);
    }
    // Still 2: the read-only open left the schema as it was.
    QCOMPARE(userVersion(path), 2);

    HistoryStore store;
    QVERIFY2(store.open(path, HistoryStore::Mode::ReadWrite), qPrintable(store.errorText()));
    // The read-write open migrates the file to version 3 in place, and another reader sees that at
    // once.
    QCOMPARE(userVersion(path), 3);
    QCOMPARE(HistoryStore::SchemaVersion, 3);
    // Nothing lost: both sessions as they were, without parts; the filling still under way.
    QList<HistorySession> sessions = store.sessions({});
    QCOMPARE(sessions.size(), 2);
    const HistorySession& imported = sessions.at(0);
    QVERIFY(imported.imported);
    QCOMPARE(imported.seconds, 1800);
    // The imported session had no cost or byte counts, and the migration must not invent them.
    QVERIFY(!imported.cost && !imported.parts && !imported.received);
    const HistorySession& booked = sessions.at(1);
    QCOMPARE(booked.connection, QStringLiteral("Volumen"));
    // The stored text with +01:00 must read back as the same local time that at() builds.
    QCOMPARE(booked.start, at(2026, 3, 2, 10, 0, 0));
    QCOMPARE(booked.end, at(2026, 3, 2, 10, 1, 1));
    QCOMPARE(booked.seconds, 61);
    QCOMPARE(booked.cost, std::optional<double>(1.25));
    QVERIFY(booked.tariff);
    QCOMPARE(booked.tariff->CostsPerMinute, 0.6);
    QCOMPARE(booked.tariff->SecondsPerUnit, 60.0);
    QCOMPARE(booked.tariff->CostsOfConnection, 0.05);
    QCOMPARE(booked.received, std::optional<quint64>(1500000));
    QCOMPARE(booked.sent, std::optional<quint64>(20000));
    QCOMPARE(booked.ended, SessionEnd::Offline);
    QVERIFY(!booked.parts);
    // The backfill row must survive the migration with both of its counters.
    const std::optional<HistoryStore::Backfill> filling = store.backfill();
    QVERIFY(filling);
    QCOMPARE(filling->done, 100);
    QCOMPARE(filling->end, 5000);

    // The next booking keeps its parts beside them.
    QVERIFY2(store.add(session(at(2026, 3, 6, 8, 0, 0), 25, 0.45, PriceParts{0.25, 0.2, 0, 0})),
             qPrintable(store.errorText()));
    sessions = store.sessions({});
    QCOMPARE(sessions.size(), 3);
    // The new session starts on March 6, after both older ones, so it comes third.
    QVERIFY(sessions.at(2).parts);
    QCOMPARE(sessions.at(2).parts->volume, 0.2);
    store.close();

    // Opened again, nothing is migrated twice.
    QVERIFY(store.open(path, HistoryStore::Mode::ReadWrite));
    // Still three sessions after reopening: the added row is kept and no row is copied again.
    QCOMPARE(store.sessions({}).size(), 3);
}

void TestHistoryParts::partsStoredAndSummed()
{
    Folder f;
    HistoryStore store;
    QVERIFY(store.open(f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly));
    const QList<HistorySession> sessions = store.sessions({});
    QCOMPARE(sessions.size(), 4);
    // Every part in its own place: a part written into another's column, or not at all, shows.
    QVERIFY(sessions.at(0).parts && sessions.at(1).parts);
    QCOMPARE(sessions.at(0).parts->time, 0.25);
    QCOMPARE(sessions.at(0).parts->volume, 0.2);
    QCOMPARE(sessions.at(0).parts->pass, 0.0);
    QCOMPARE(sessions.at(0).parts->dialIn, 0.0);
    QCOMPARE(sessions.at(1).parts->time, 0.0);
    QCOMPARE(sessions.at(1).parts->volume, 0.0);
    QCOMPARE(sessions.at(1).parts->pass, 1.5);
    QCOMPARE(sessions.at(1).parts->dialIn, 0.05);
    // The session booked with std::nullopt reads back as having no parts, not as four zeros.
    QVERIFY(!sessions.at(2).parts);

    const std::optional<QList<HistoryStore::Sum>> months =
        store.sums({}, HistoryStore::Grouping::Month);
    // The sessions span two months, March and April, so there is one Sum for each.
    QVERIFY(months && months->size() == 2);
    const HistoryStore::Sum& march = months->at(0);
    // 0.45 + 1.55 + 0.65 = 2.65; QCOMPARE compares doubles fuzzily, so binary rounding does not
    // matter.
    QCOMPARE(march.cost, 2.65);
    // Only two of March's three sessions have parts. The third one's 0.65 goes to unpartedCost
    // instead.
    QCOMPARE(march.partedSessions, 2);
    // The parts add up per field: time is 0.25 + 0, and pass is 0 + 1.5.
    QCOMPARE(march.parts.time, 0.25);
    QCOMPARE(march.parts.volume, 0.2);
    QCOMPARE(march.parts.pass, 1.5);
    QCOMPARE(march.parts.dialIn, 0.05);
    QCOMPARE(march.unpartedCost, 0.65);
    const HistoryStore::Sum& april = months->at(1);
    QCOMPARE(april.partedSessions, 1);
    // April's one session has parts, so nothing is left unparted.
    QCOMPARE(april.unpartedCost, 0.0);
}

void TestHistoryParts::csvColumns()
{
    // German number formatting for the whole test; the expected rows use decimal commas.
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    const QStringList sessions =
        QString::fromUtf8(f.report({"--sitzungen", "--format", "csv"})).split("\r\n");
    // The output ends with CRLF, so splitting on it leaves an empty string after the fourth row.
    QCOMPARE(sessions.size(), 6); // the header, four sessions, the empty end
    // The old columns first, by their old names, then the volume and the parts.
    QCOMPARE(sessions.at(0), QStringLiteral("Verbindung;Beginn;Ende;Sekunden;Kosten;"
                                            "Preis pro Minute;Sekunden pro Takt;"
                                            "Preis pro Einwahl;Empfangen;Gesendet;Ende durch;"
                                            "Importiert;Bytes;Kosten Zeit;Kosten Volumen;"
                                            "Kosten Tagespass;Kosten Einwahl"));
    // Bytes is received plus sent: 3000000 + 145728 = 3145728.
    QCOMPARE(sessions.at(1), QStringLiteral("Volumen;2026-03-03T10:00:00+01:00;"
                                            "2026-03-03T10:00:25+01:00;25;0,45;0,6;60;0,05;"
                                            "3000000;145728;offline;0;3145728;0,25;0,2;0;0"));
    // 40000 + 2000 = 42000. The time and volume parts are written as 0, not left empty.
    QCOMPARE(sessions.at(2), QStringLiteral("Volumen;2026-03-04T10:00:00+01:00;"
                                            "2026-03-04T10:10:00+01:00;600;1,55;0,6;60;0,05;"
                                            "40000;2000;offline;0;42000;0;0;1,5;0,05"));
    // Without byte counts or parts, Empfangen, Gesendet, Bytes and all four part fields stay
    // empty, while the tariff columns are filled.
    QCOMPARE(sessions.at(3), QStringLiteral("Volumen;2026-03-05T10:00:00+01:00;"
                                            "2026-03-05T10:01:00+01:00;60;0,65;0,6;60;0,05;;;"
                                            "offline;0;;;;;"));

    // Without --sitzungen the CSV holds the sums per period instead of single sessions.
    const QStringList months = QString::fromUtf8(f.report({"--format", "csv"})).split("\r\n");
    QCOMPARE(months.at(0), QStringLiteral("Verbindung;Art;Zeitraum;Sitzungen;Sekunden;Kosten;"
                                          "Ohne Preis;Empfangen;Gesendet;Bytes;Kosten Zeit;"
                                          "Kosten Volumen;Kosten Tagespass;Kosten Einwahl;"
                                          "Ohne Aufteilung"));
    // Kosten = Zeit + Volumen + Tagespass + Einwahl + Ohne Aufteilung.
    QCOMPARE(months.at(2), QStringLiteral("Volumen;Monat;2026-03;3;685;2,65;0;3040000;147728;"
                                          "3187728;0,25;0,2;1,5;0,05;0,65"));
    // April: 0.125 + 0.125 = 0.25. The CSV keeps the parts unrounded. The byte fields are empty
    // since its session has no counts, and Ohne Aufteilung is empty because nothing is unparted.
    QCOMPARE(months.at(3), QStringLiteral("Volumen;Monat;2026-04;1;30;0,25;0;;;;0,125;0,125;0;0;"));
}

void TestHistoryParts::jsonKeys()
{
    // No locale is pinned, because JSON numbers do not depend on the locale.
    Folder f;
    const QJsonArray sessions =
        QJsonDocument::fromJson(f.report({"--sitzungen", "--format", "json"}))
            .object()
            .value("sitzungen")
            .toArray();
    QCOMPARE(sessions.size(), 4);
    const QJsonObject first = sessions.at(0).toObject();
    QCOMPARE(first.value("kosten").toDouble(), 0.45);
    QCOMPARE(first.value("bytes").toInteger(), 3145728);
    QCOMPARE(first.value("kosten_zeit").toDouble(), 0.25);
    QCOMPARE(first.value("kosten_volumen").toDouble(), 0.2);
    QCOMPARE(first.value("kosten_tagespass").toDouble(), 0.0);
    QCOMPARE(first.value("kosten_einwahl").toDouble(), 0.0);
    const QJsonObject second = sessions.at(1).toObject();
    QCOMPARE(second.value("kosten_tagespass").toDouble(), 1.5);
    QCOMPARE(second.value("kosten_einwahl").toDouble(), 0.05);
    const QJsonObject old = sessions.at(2).toObject();
    // A session without parts keeps every new key, with null as its value, so readers see the same
    // keys for all sessions.
    for (const char* key :
         {"bytes", "kosten_zeit", "kosten_volumen", "kosten_tagespass", "kosten_einwahl"}) {
        QVERIFY2(old.contains(key) && old.value(key).isNull(), key);
    }
    // The old keys come first, in their old order.
    const QByteArray line = f.report({"--sitzungen", "--format", "json"}).split('\n').at(2);
    QVERIFY2(line.indexOf("\"importiert\"") < line.indexOf("\"bytes\"") &&
                 line.indexOf("\"bytes\"") < line.indexOf("\"kosten_zeit\""),
             line.constData());

    // Per-month sums sit under verbindungen, in each connection's monate array; here the first
    // connection is used.
    const QJsonArray months = QJsonDocument::fromJson(f.report({"--format", "json"}))
                                  .object()
                                  .value("verbindungen")
                                  .toArray()
                                  .at(0)
                                  .toObject()
                                  .value("monate")
                                  .toArray();
    QCOMPARE(months.size(), 2);
    const QJsonObject march = months.at(0).toObject();
    QCOMPARE(march.value("kosten").toDouble(), 2.65);
    QCOMPARE(march.value("bytes").toInteger(), 3187728);
    QCOMPARE(march.value("kosten_zeit").toDouble(), 0.25);
    QCOMPARE(march.value("kosten_volumen").toDouble(), 0.2);
    QCOMPARE(march.value("kosten_tagespass").toDouble(), 1.5);
    QCOMPARE(march.value("kosten_einwahl").toDouble(), 0.05);
    QCOMPARE(march.value("ohne_aufteilung").toDouble(), 0.65);
    const QJsonObject april = months.at(1).toObject();
    // No April session has byte counts, so bytes is null. Nothing is unparted, so ohne_aufteilung
    // is null rather than 0, while the CSV leaves it empty.
    QVERIFY(april.value("bytes").isNull());
    QVERIFY(april.value("ohne_aufteilung").isNull());
    // JSON keeps the unrounded 0.125; only the table rounds to cents.
    QCOMPARE(april.value("kosten_zeit").toDouble(), 0.125);
}

void TestHistoryParts::tableSaysWhatAMonthCost()
{
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    const QString text = QString::fromUtf8(f.report({"--bericht"}));
    // The index must be above 0, since the parts block follows other report text.
    const qsizetype from = text.indexOf(QStringLiteral("  Kosten in Teilen"));
    QVERIFY2(from > 0, qPrintable(text));
    // Compared line by line, so a failure shows the differing line. April's two 0.125 parts are
    // shown as 0,13 and 0,12 so the row still adds up to 0,25, and the dash marks that nothing is
    // unparted.
    QCOMPARE(text.mid(from).split(u'\n'),
             QStringLiteral(
                 "  Kosten in Teilen (Zeit + Volumen + Tagespass + Einwahl + Ohne Aufteilung = "
                 "Kosten):\n"
                 "  Monat       Zeit  Volumen  Tagespass  Einwahl  Ohne Aufteilung  Kosten\n"
                 "  März 2026   0,25     0,20       1,50     0,05             0,65    2,65\n"
                 "  April 2026  0,13     0,12       0,00     0,00                –    0,25\n"
                 "\n"
                 "Ohne Aufteilung: Sitzungen, die gebucht wurden, bevor der Verlauf die Teile "
                 "ihres Preises festhielt.\n")
                 .split(u'\n'));
}

void TestHistoryParts::centsAddingUp_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<double>>("expected");
    // Amounts already in whole cents come back unchanged.
    QTest::newRow("whole cents") << QList<double>{0.25, 0.2, 1.5, 0.05} << 2.0
                                 << QList<double>{0.25, 0.2, 1.5, 0.05};
    // Both amounts are 12.5 cents. Rounding each would give 26 against a total of 25, so one of
    // them loses the half cent, and here it is the second.
    QTest::newRow("two halves") << QList<double>{0.125, 0.125} << 0.25 << QList<double>{0.13, 0.12};
    // Each third floors to 33 cents, making 99. The one cent left over goes to the first amount.
    QTest::newRow("three thirds") << QList<double>{1.0 / 3, 1.0 / 3, 1.0 / 3} << 1.0
                                  << QList<double>{0.34, 0.33, 0.33};
    // 11.4 and 11.7 cents floor to 11 each against a total of 23. The leftover cent goes to the
    // larger remainder, .7 over .4.
    QTest::newRow("the larger remainder wins")
        << QList<double>{0.114, 0.117} << 0.231 << QList<double>{0.11, 0.12};
    // 0.1 + 0.2 is a little above 0.3 in binary, and the result must still show 0.3 and 0.05.
    QTest::newRow("a sum of doubles")
        << QList<double>{0.1 + 0.2, 0.05} << 0.35 << QList<double>{0.3, 0.05};
}

void TestHistoryParts::centsAddingUp()
{
    QFETCH(QList<double>, amounts);
    QFETCH(double, total);
    QFETCH(QList<double>, expected);
    // Spreads the total over the amounts in whole cents.
    const QList<double> shown = CentsAddingUp(amounts, total);
    QCOMPARE(shown, expected);
    double sum = 0;
    for (const double amount : shown)
        sum += amount;
    // Both sides are counted in whole cents with llround, so binary fractions in the summed
    // doubles cannot make the comparison fail.
    QCOMPARE(std::llround(sum * 100), std::llround(CentRounded(total) * 100));
}

// Runs the tests with a core application only, with no GUI.
QTEST_GUILESS_MAIN(TestHistoryParts)
#include "tst_historyparts.moc"
