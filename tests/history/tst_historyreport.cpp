// Reports of a fixture history: the table, CSV and JSON under German and English locales,
// the date range, the chart picture and the command-line options.
#include "history/HistoryChart.h"
#include "history/HistoryReport.h"
#include "history/HistoryStore.h"
#include "history/ReportCommand.h"
#include "history/ReportFormats.h"
#include "history/ReportOptions.h"
#include "platform/scripted/ScriptedFiles.h"
#include "support/PinnedLocale.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <ctime>

namespace {

// Builds a local date-time; with the time zone pinned to Europe/Berlin in initTestCase, every
// fixture time is Berlin wall-clock time.
QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Builds one history session. A given cost makes a priced session with a fixed tariff that ended
// offline; no cost makes an imported session with no tariff and an unknown end. Received and sent
// bytes stay empty unless passed.
HistorySession booked(const QString& connection, const QDateTime& start, qint64 seconds,
                      std::optional<double> cost, std::optional<quint64> received = {},
                      std::optional<quint64> sent = {})
{
    HistorySession s;
    s.connection = connection;
    s.start = start;
    // The end is derived by adding seconds, so it crosses clock changes. Example: 29 March 2026
    // 01:59:59 plus 60 s gives 03:00:59 local time, because clocks jump from 02:00 to 03:00; the
    // sessions CSV expects exactly that end with offset +02:00.
    s.end = start.addSecs(seconds);
    s.seconds = seconds;
    s.cost = cost;
    // The sessions CSV shows these three figures as price per minute 0,6, seconds per unit 60 and
    // price per dial-in 0,05.
    if (cost)
        s.tariff = Tariff{0.6, 60.0, 0.05};
    else
        s.imported = true;
    s.received = received;
    s.sent = sent;
    s.ended = cost ? SessionEnd::Offline : SessionEnd::Unknown;
    return s;
}

// A program folder with a data file and a history.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // The folder path ends with a slash, in the form the report command is given.
    QString folder() const { return dir.path() + u'/'; }

    Folder()
    {
        // The data file uses CRLF lines, German dates and decimal commas. The report turns
        // TotalLen 5530 into 1:32:10 h (3600 + 1920 + 10 seconds) and PrevTotalLen 7200 into
        // 2:00:00.
        QFile data(path("Tarifwacht.dll"));
        if (data.open(QIODevice::WriteOnly))
            data.write("[Connections\\Mobil]\r\nPrevFirstStart=01.01.2026 00:00:00\r\n"
                       "PrevTotalLen=7200\r\nPrevTotalCosts=2,5\r\n"
                       "FirstStart=01.02.2026 08:00:00\r\nTotalLen=5530\r\n"
                       "TotalCosts=4,3\r\nLastStart=(nie)\r\n");
        HistoryStore store;
        // If the history cannot be created the folder has only the data file, and the tests then
        // fail on their expected output rather than here.
        if (!store.open(path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite))
            return;
        // The five Mobil sessions give January one imported session; February one, starting a
        // second before midnight, so it counts in February though it ends in March; March three,
        // which is 3600 + 61... no, 3600 + 60 + 7 = 3667 s and 36.05 + 0.65 + 0.65 = 37.35. The
        // second connection's name holds a separator and quotes to test CSV quoting.
        store.addAll({
            booked("Mobil", at(2026, 1, 20, 10, 0, 0), 1800, std::nullopt),
            booked("Mobil", at(2026, 2, 28, 23, 59, 59), 61, 1.25, 1500000, 20000),
            booked("Mobil", at(2026, 3, 1, 0, 0, 0), 3600, 36.05, 250000000, 3000000),
            booked("Mobil", at(2026, 3, 29, 1, 59, 59), 60, 0.65),
            booked("Mobil", at(2026, 3, 29, 3, 0, 0), 7, 0.65, 900, 100),
            booked("Büro; \"DSL\"", at(2026, 3, 2, 9, 0, 0), 125, 0.1),
        });
    }
};

// A report as the command runs it: exit code, what it printed, what it said.
struct Outcome {
    // Stays -1 when the arguments fail to parse, because then the report is never run.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Rewinds first because the stream was just written. It reads in 64 KiB chunks until fread returns
// 0. It closes the stream, so the caller must not use the handle again.
QByteArray readAll(std::FILE* file)
{
    QByteArray bytes;
    std::rewind(file);
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

// The default output is a fresh temporary file on each call. A parse error is returned in err
// without running anything. Without a Files object, real disk files are used.
Outcome runReport(const QString& folder, const QStringList& arguments,
                  std::FILE* out = std::tmpfile(), Files* files = nullptr)
{
    DiskFiles disk;
    Outcome outcome;
    const ParsedArguments parsed = ParseReportArguments(arguments);
    if (!parsed.error.isEmpty()) {
        outcome.err = parsed.error;
        return outcome;
    }
    std::FILE* err = std::tmpfile();
    // The report writes to stdout and stderr only through these two streams, so both can be read
    // back below.
    outcome.exitCode = RunReport(files ? *files : disk, parsed.options, folder, out, err);
    outcome.out = readAll(out);
    outcome.err = QString::fromUtf8(readAll(err));
    return outcome;
}

// Prepends the JSON format to the given arguments. On a nonzero exit or unparsable output it only
// logs a warning and returns whatever object was parsed, often an empty one, so the caller's
// comparisons report the failure.
QJsonObject jsonReport(const Folder& f, const QStringList& arguments)
{
    const Outcome outcome = runReport(f.folder(), QStringList{"--format", "json"} + arguments);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(outcome.out, &error);
    if (outcome.exitCode != 0 || error.error != QJsonParseError::NoError)
        qWarning("%d %s", outcome.exitCode, qPrintable(outcome.err));
    return doc.object();
}

} // namespace

class TestHistoryReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void table_data();
    void table();
    void csv_data();
    void csv();
    void json();
    void sessionList();
    void range_data();
    void range();
    void chartPicture();
    void options_data();
    void options();
    void unknownConnection();
    void namesOfOneRecord_data();
    void namesOfOneRecord();
    void readsRecordsAsTheAccounting_data();
    void readsRecordsAsTheAccounting();
    void exactAmounts();
    void unreadableHistory_data();
    void unreadableHistory();
    void unreadableDataFile();
    void outputThatCannotBeWritten();
};

// Pins the time zone so local fixture times, day ranges and the +01:00/+02:00 offsets match the
// clock change in Berlin on 29 March 2026. tzset makes the C library reread TZ.
void TestHistoryReport::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// Runs after every test function and resets both the Qt default locale and the C locale, so a
// locale chosen by one test cannot leak into the next.
void TestHistoryReport::cleanup()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C.UTF-8");
}

// One expected table with placeholders filled per locale. The multi-argument arg fills %1 with the
// first value, so %1 is the second connection's cost even though it appears last. Byte counts use
// steps of 1000: 1500000 gives 1,5 MB and 20000 gives 20,0 kB. Each German and English value has
// the same width, so the column alignment fits both rows.
void TestHistoryReport::table_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("expected");
    const QString common =
        QStringLiteral("Mobil\n"
                       "  Laufende Periode seit 01.02.2026 08:00:00: 1:32:10 h, Kosten %2\n"
                       "  Vorige Periode seit 01.01.2026 00:00:00: 2:00:00 h, Kosten %3\n"
                       "\n"
                       "  Monat         Sitzungen     Zeit  Kosten  Empfangen  Gesendet\n"
                       "  Januar 2026           1  0:30:00      –*          –         –\n"
                       "  Februar 2026          1  0:01:01    %4     %5   %6\n"
                       "  März 2026             3  1:01:07   %7   %8    %9\n"
                       "\n"
                       "Büro; \"DSL\"\n"
                       "\n"
                       "  Monat      Sitzungen     Zeit  Kosten  Empfangen  Gesendet\n"
                       "  März 2026          1  0:02:05    %1          –         –\n"
                       "\n"
                       "* ohne Preis: Sitzungen aus Application.log, deren Tarif unbekannt ist.\n");
    QTest::newRow("German") << true
                            << common.arg("0,10", "4,30", "2,50", "1,25", "1,5 MB", "20,0 kB",
                                          "37,35", "250,0 MB", "3,0 MB");
    QTest::newRow("English") << false
                             << common.arg("0.10", "4.30", "2.50", "1.25", "1.5 MB", "20.0 kB",
                                           "37.35", "250.0 MB", "3.0 MB");
}

// Lines are compared as lists so a failure points at the first line that differs.
void TestHistoryReport::table()
{
    QFETCH(bool, german);
    QFETCH(QString, expected);
    const PinnedLocale pinned(german ? PinnedLocale::german()
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
    Folder f;
    const Outcome outcome = runReport(f.folder(), {"--bericht"});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(QString::fromUtf8(outcome.out).split(u'\n'), expected.split(u'\n'));
}

// The English rows are derived from the German ones by turning decimal commas into points and then
// semicolons into commas. Empty fields mark values a row does not have: period rows have no month
// sums, and the imported January has no cost but 1 in Ohne Preis. Bytes is received plus sent:
// 1500000 + 20000 = 1520000.
void TestHistoryReport::csv_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    // The columns after "Gesendet" came later: the sessions of the fixture were booked before
    // the history kept the parts of a price, so their costs are "Ohne Aufteilung".
    const QStringList german{
        "Verbindung;Art;Zeitraum;Sitzungen;Sekunden;Kosten;Ohne Preis;Empfangen;Gesendet;"
        "Bytes;Kosten Zeit;Kosten Volumen;Kosten Tagespass;Kosten Einwahl;Ohne Aufteilung",
        "Mobil;Periode;2026-02-01T08:00:00;;5530;4,3;;;;;;;;;",
        "Mobil;Vorperiode;2026-01-01T00:00:00;;7200;2,5;;;;;;;;;",
        "Mobil;Monat;2026-01;1;1800;;1;;;;;;;;",
        "Mobil;Monat;2026-02;1;61;1,25;0;1500000;20000;1520000;;;;;1,25",
        "Mobil;Monat;2026-03;3;3667;37,35;0;250000900;3000100;253001000;;;;;37,35",
        "\"Büro; \"\"DSL\"\"\";Monat;2026-03;1;125;0,1;0;;;;;;;;0,1",
    };
    QTest::newRow("German") << true << QStringList{"--format", "csv"} << german;
    QStringList english = german;
    for (QString& line : english) {
        line.replace(u',', u'.');
        line.replace(u';', u',');
    }
    // The derivation would also turn the semicolon inside the quoted name into a comma, so this
    // row is written by hand.
    english[6] = "\"Büro; \"\"DSL\"\"\",Monat,2026-03,1,125,0.1,0,,,,,,,,0.1";
    QTest::newRow("English") << false << QStringList{"--format=csv"} << english;

    // Same approach for a chosen separator. The quoted name keeps its semicolon, so its row is
    // again written by hand.
    QStringList pipes = german;
    for (QString& line : pipes)
        line.replace(u';', u'|');
    pipes[6] = "\"Büro; \"\"DSL\"\"\"|Monat|2026-03|1|125|0,1|0||||||||0,1";
    QTest::newRow("German, chosen separator")
        << true << QStringList{"--format", "csv", "--trennzeichen", "|"} << pipes;

    // A comma as separator under German: decimal commas must be quoted.
    QStringList commas = german;
    // Splits each German line on semicolons and quotes every field that holds a decimal comma,
    // leaving fields that already start with a quote. The name with its inner semicolon is split
    // wrongly by this, so its row is replaced below.
    for (QString& line : commas) {
        QStringList fields = line.split(u';');
        line.clear();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QString field = fields.at(i);
            if (field.contains(u',') && !field.startsWith(u'"'))
                field = u'"' + field + u'"';
            line += (i ? QStringLiteral(",") : QString()) + field;
        }
    }
    commas[6] = "\"Büro; \"\"DSL\"\"\",Monat,2026-03,1,125,\"0,1\",0,,,,,,,,\"0,1\"";
    QTest::newRow("German, comma separator")
        << true << QStringList{"--format", "csv", "--trennzeichen", ","} << commas;
}

void TestHistoryReport::csv()
{
    QFETCH(bool, german);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const PinnedLocale pinned(german ? PinnedLocale::german()
                                     : QLocale(QLocale::English, QLocale::UnitedStates));
    Folder f;
    // The arguments are parsed alone first, so a rejected option fails here with a clear cause
    // instead of as an empty output.
    const ParsedArguments parsed = ParseReportArguments(arguments);
    QVERIFY(parsed.error.isEmpty());
    const Outcome outcome = runReport(f.folder(), arguments);
    QCOMPARE(outcome.exitCode, 0);
    const QString text = QString::fromUtf8(outcome.out);
    // Every record, the last one included, ends in CRLF. chopped(2) drops the final terminator so
    // the split yields no empty last element.
    QVERIFY(text.endsWith("\r\n"));
    QCOMPARE(text.chopped(2).split("\r\n"), expected);
}

void TestHistoryReport::json()
{
    // The numbers of JSON do not follow the locale.
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    // Connections come in data-file order, so Mobil is first.
    const QJsonArray connections = jsonReport(f, {}).value("verbindungen").toArray();
    QCOMPARE(connections.size(), 2);
    const QJsonObject mobil = connections.at(0).toObject();
    QCOMPARE(mobil.value("name").toString(), QStringLiteral("Mobil"));
    QCOMPARE(mobil.value("periode").toObject().value("kosten").toDouble(), 4.3);
    QCOMPARE(mobil.value("periode").toObject().value("sekunden").toInteger(), 5530);
    QCOMPARE(mobil.value("vorperiode").toObject().value("beginn").toString(),
             QStringLiteral("2026-01-01T00:00:00"));
    const QJsonArray months = mobil.value("monate").toArray();
    QCOMPARE(months.size(), 3);
    QVERIFY(months.at(0).toObject().value("kosten").isNull()); // imported: no price
    QCOMPARE(months.at(0).toObject().value("ohne_preis").toInteger(), 1);
    QVERIFY(months.at(0).toObject().value("empfangen").isNull());
    QCOMPARE(months.at(2).toObject().value("monat").toString(), QStringLiteral("2026-03"));
    QCOMPARE(months.at(2).toObject().value("kosten").toDouble(), 37.35);
    QCOMPARE(months.at(2).toObject().value("empfangen").toInteger(), 250000900);
    // Checks the raw text, which parsing cannot show: a space after the colon and the sum written
    // as 37.35, with no binary rounding tail.
    QVERIFY(runReport(f.folder(), {"--format", "json"}).out.contains("\"kosten\": 37.35"));

    // With --tage Mobil lists its session days 2026-01-20, 2026-02-28, 2026-03-01 and 2026-03-29.
    // That makes four entries, and the last has the two sessions around the clock change.
    const QJsonArray dayList = jsonReport(f, {"--tage"})
                                   .value("verbindungen")
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value("tage")
                                   .toArray();
    QCOMPARE(dayList.size(), 4);
    QCOMPARE(dayList.at(3).toObject().value("tag").toString(), QStringLiteral("2026-03-29"));
    QCOMPARE(dayList.at(3).toObject().value("sitzungen").toInteger(), 2);
}

void TestHistoryReport::sessionList()
{
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    // Mobil alone has five sessions in the fixture.
    QCOMPARE(
        jsonReport(f, {"--sitzungen", "--verbindung", "Mobil"}).value("sitzungen").toArray().size(),
        5);
    // Index 0 is the header, and --von keeps only the two sessions of 29 March.
    const QStringList csv =
        QString::fromUtf8(
            runReport(f.folder(), {"--sitzungen", "--format", "csv", "--von", "2026-03-29"}).out)
            .split("\r\n");
    QCOMPARE(csv.at(0), QStringLiteral("Verbindung;Beginn;Ende;Sekunden;Kosten;Preis pro Minute;"
                                       "Sekunden pro Takt;Preis pro Einwahl;Empfangen;Gesendet;"
                                       "Ende durch;Importiert;Bytes;Kosten Zeit;Kosten Volumen;"
                                       "Kosten Tagespass;Kosten Einwahl"));
    // Either side of the change to summer time, with the offset of each.
    QCOMPARE(csv.at(1), QStringLiteral("Mobil;2026-03-29T01:59:59+01:00;2026-03-29T03:00:59+02:00;"
                                       "60;0,65;0,6;60;0,05;;;offline;0;;;;;"));
    // The Bytes column is received plus sent: 900 + 100 = 1000.
    QCOMPARE(csv.at(2), QStringLiteral("Mobil;2026-03-29T03:00:00+02:00;2026-03-29T03:00:07+02:00;"
                                       "7;0,65;0,6;60;0,05;900;100;offline;0;1000;;;;"));
    // The plain table uses German date formatting and plain wording: the imported session is
    // marked as coming from the log, and an offline end reads as a dropped connection.
    const QString table = QString::fromUtf8(runReport(f.folder(), {"--sitzungen"}).out);
    QVERIFY(table.startsWith("Verbindung"));
    QVERIFY(table.contains("20.01.2026 10:00:00"));
    QVERIFY(table.contains("(aus dem Protokoll)"));
    QVERIFY(table.contains("Verbindung getrennt"));
}

// --bis includes its whole day, so the session at 23:59:59 on 28 February is inside it. --von
// accepts both the German day.month.year form and ISO dates.
void TestHistoryReport::range_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("starts"); // the sessions of Mobil the range takes
    QTest::newRow("up to the end of February")
        << QStringList{"--bis", "2026-02-28"}
        << QStringList{"2026-01-20T10:00:00", "2026-02-28T23:59:59"};
    QTest::newRow("from the first of March")
        << QStringList{"--von", "01.03.2026", "--bis", "2026-03-01"}
        << QStringList{"2026-03-01T00:00:00"};
    QTest::newRow("the day clocks go forward")
        << QStringList{"--von", "2026-03-29", "--bis", "2026-03-29"}
        << QStringList{"2026-03-29T01:59:59", "2026-03-29T03:00:00"};
    QTest::newRow("the day before it")
        << QStringList{"--von", "2026-03-28", "--bis", "2026-03-28"} << QStringList{};
    QTest::newRow("from the day after") << QStringList{"--von", "2026-03-30"} << QStringList{};
}

void TestHistoryReport::range()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, starts);
    Folder f;
    QStringList got;
    // Only the first 19 characters are kept, the date and time without any offset, so the expected
    // starts are local wall-clock times.
    for (const QJsonValue s :
         jsonReport(f, QStringList{"--sitzungen", "--verbindung", "Mobil"} + arguments)
             .value("sitzungen")
             .toArray())
        got << s.toObject().value("beginn").toString().left(19);
    QCOMPARE(got, starts);
}

void TestHistoryReport::chartPicture()
{
    Folder f;
    const QString png = f.path("verlauf.png");
    DiskFiles files;
    QCOMPARE(
        RunReport(files, ParseReportArguments({"--bild", png}).options, f.folder(), stdout, stderr),
        0);
    QImage image(png);
    QCOMPARE(image.size(), QSize(960, 540));
    // Not blank: both bar colours and text are on it.
    QSet<QRgb> colours;
    // Every second pixel in each direction is sampled to keep this quick, and the alpha byte is
    // masked off before comparing colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y) & 0xffffff);
    QVERIFY(colours.contains(qRgb(0x2b, 0x6c, 0xb0) & 0xffffff));
    QVERIFY(colours.contains(qRgb(0xe0, 0x8a, 0x1e) & 0xffffff));
    QVERIFY(colours.size() > 10);

    // Per day: one bar pair for every day from the first to the last, empty days included.
    const QList<ChartBar> bars =
        ChartBars({{"Mobil", "2026-02-27", 1, 60, 1.0, 1, 0, 0, 0, {}, 0, 0},
                   {"Mobil", "2026-03-02", 1, 60, 2.0, 1, 0, 0, 0, {}, 0, 0}},
                  true);
    QCOMPARE(bars.size(), 4);
    QCOMPARE(bars.at(2).bucket, QStringLiteral("2026-03-01"));
    QCOMPARE(bars.at(2).cost, 0.0);

    // A picture path in a folder that does not exist makes the run end with 1.
    QCOMPARE(RunReport(files, ParseReportArguments({"--bild", f.path("kein/Ordner/x.png")}).options,
                       f.folder(), stdout, stderr),
             1);
}

void TestHistoryReport::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // part of it; empty: accepted
    QTest::addColumn<int>("mode");
    const int program = int(ReportOptions::Mode::Program);
    const int report = int(ReportOptions::Mode::Report);
    const int window = int(ReportOptions::Mode::Window);
    // With no arguments, or only the autostart switch, the program starts normally. --format alone
    // is enough to select report mode.
    QTest::newRow("none") << QStringList{} << "" << program;
    QTest::newRow("autostart") << QStringList{"/AUTOSTART"} << "" << program;
    QTest::newRow("report") << QStringList{"--bericht"} << "" << report;
    QTest::newRow("format alone") << QStringList{"--format", "json"} << "" << report;
    QTest::newRow("window") << QStringList{"--verlauf"} << "" << window;
    QTest::newRow("image by day") << QStringList{"--bild", "a.png", "--tage"} << "" << report;
    // The mode column is checked only for accepted arguments, so the value in rejected rows is not
    // used.
    QTest::newRow("unknown") << QStringList{"--berricht"} << "Unbekannte Option „--berricht“"
                             << program;
    QTest::newRow("stray word") << QStringList{"--bericht", "Mobil"} << "Unbekannte Option"
                                << program;
    QTest::newRow("format xml") << QStringList{"--format", "xml"} << "Unbekanntes Format „xml“"
                                << program;
    QTest::newRow("format missing") << QStringList{"--bericht", "--format"}
                                    << "Die Option --format braucht einen Wert." << program;
    QTest::newRow("bad date") << QStringList{"--von", "31.02.2026"}
                              << "Ungültiges Datum „31.02.2026“ für --von" << program;
    QTest::newRow("reversed range") << QStringList{"--von", "2026-03-02", "--bis", "2026-03-01"}
                                    << "--von liegt nach --bis" << program;
    QTest::newRow("long separator") << QStringList{"--format", "csv", "--trennzeichen", ";;"}
                                    << "Ungeeignetes Trennzeichen" << program;
    QTest::newRow("separator without csv")
        << QStringList{"--trennzeichen", ";"} << "nur für --format csv" << program;
    QTest::newRow("window and report")
        << QStringList{"--verlauf", "--bericht"} << "--verlauf" << program;
    QTest::newRow("value on a switch")
        << QStringList{"--bericht=ja"} << "nimmt keinen Wert" << program;
}

void TestHistoryReport::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(int, mode);
    const ParsedArguments parsed = ParseReportArguments(arguments);
    if (error.isEmpty()) {
        QCOMPARE(parsed.error, QString());
        QCOMPARE(int(parsed.options.mode), mode);
    } else {
        // The error column is a substring of the message, and the full message is printed on
        // failure.
        QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
    }
}

// An unknown connection exits with 2, apart from the 1 used for read and write failures. Neither
// the table nor the picture run may print anything or create the image.
void TestHistoryReport::unknownConnection()
{
    Folder f;
    for (const QStringList& arguments :
         {QStringList{"--bericht", "--verbindung", "Nirgends"},
          QStringList{"--bild", f.path("x.png"), "--verbindung", "Nirgends"}}) {
        const Outcome outcome = runReport(f.folder(), arguments);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains("„Nirgends“"), qPrintable(outcome.err));
        QVERIFY(outcome.out.isEmpty());
    }
    QVERIFY(!QFile::exists(f.path("x.png")));
}

// Names that the data file takes for one record ("MOBIL " and "Mobil") are one connection in
// the report too: one entry, its sessions summed per month, found by either spelling, in
// every option that names a connection.
void TestHistoryReport::namesOfOneRecord_data()
{
    QTest::addColumn<QString>("asked");
    QTest::newRow("all") << QString();
    QTest::newRow("as in the data file") << "Mobil";
    QTest::newRow("lower case") << "mobil";
    QTest::newRow("as in the history, with its blank") << "MOBIL ";
}

// Adds one more March session under the history's spelling "MOBIL ". March then holds four
// sessions of 3600 + 60 + 7 + 60 = 3727 seconds.
void TestHistoryReport::namesOfOneRecord()
{
    QFETCH(QString, asked);
    Folder f;
    {
        HistoryStore store;
        QVERIFY(store.open(f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite));
        store.addAll({booked("MOBIL ", at(2026, 3, 10, 12, 0, 0), 60, 0.65)});
    }
    const QStringList choice = asked.isEmpty() ? QStringList() : QStringList{"--verbindung", asked};
    qsizetype mobil = 0;
    for (const QJsonValue value : jsonReport(f, choice).value("verbindungen").toArray()) {
        const QJsonObject c = value.toObject();
        // Matches every entry whose name is Mobil in any spelling, so a second entry for the same
        // record would be counted and fail the check for exactly one.
        if (c.value("name").toString().trimmed().compare(u"mobil", Qt::CaseInsensitive) != 0)
            continue;
        ++mobil;
        QCOMPARE(c.value("name").toString(), QStringLiteral("Mobil"));
        QCOMPARE(c.value("periode").toObject().value("kosten").toDouble(), 4.3);
        const QJsonArray months = c.value("monate").toArray();
        QCOMPARE(months.size(), 3);
        QCOMPARE(months.last().toObject().value("sitzungen").toInt(), 4);
        QCOMPARE(months.last().toObject().value("sekunden").toInt(), 3600 + 60 + 7 + 60);
    }
    QCOMPARE(mobil, 1);

    // The sessions of both spellings, and no other connection's.
    const QJsonArray sessions =
        jsonReport(f, QStringList{"--sitzungen"} + choice).value("sitzungen").toArray();
    // Both spellings give 5 + 1 = 6 sessions; without --verbindung the other connection's session
    // makes 7.
    QCOMPARE(sessions.size(), asked.isEmpty() ? 7 : 6);

    // The chart of the record: drawn, with its sums.
    const QString png = f.path("mobil.png");
    const Outcome chart = runReport(f.folder(), QStringList{"--bild", png} + choice);
    QCOMPARE(chart.exitCode, 0);
    QCOMPARE(QImage(png).size(), QSize(960, 540));
}

// The report reads the data file as the running program does: a record's seconds with the
// plain number reader (a decimal comma ends the number), names by the one sameness rule (a
// blank in front makes another record, blanks at the end do not).
void TestHistoryReport::readsRecordsAsTheAccounting_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("seconds");
    const QByteArray begin = "FirstStart=01.02.2026 08:00:00\r\n";
    // The number reader stops at the decimal comma: 90,9 gives 90 seconds, and 7,2E2 gives 7, not
    // 720.
    QTest::newRow("seconds with a decimal comma")
        << "[Connections\\Mobil]\r\n" + begin + "TotalLen=90,9\r\nTotalCosts=1,5\r\n"
        << "Mobil" << QStringList{"Mobil"} << 90.0;
    QTest::newRow("seconds with an exponent")
        << "[Connections\\Mobil]\r\n" + begin + "TotalLen=7,2E2\r\n"
        << QString() << QStringList{"Mobil"} << 7.0;
    QTest::newRow("a blank in front is another record")
        << "[Connections\\ Mobil]\r\n" + begin + "TotalLen=10\r\n[Connections\\Mobil]\r\n" + begin +
               "TotalLen=20\r\n"
        << "Mobil" << QStringList{"Mobil"} << 20.0;
    // Both sections are one record. The report expects the first section's spelling "Mobil " and
    // its 10 seconds, not the second's 20.
    QTest::newRow("blanks at the end and letter case are the same record")
        << "[Connections\\Mobil ]\r\n" + begin + "TotalLen=10\r\n[Connections\\MOBIL]\r\n" + begin +
               "TotalLen=20\r\n"
        << "mobil" << QStringList{"Mobil "} << 10.0;
}

void TestHistoryReport::readsRecordsAsTheAccounting()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, asked);
    QFETCH(QStringList, names);
    QFETCH(double, seconds);
    const PinnedLocale pinned(PinnedLocale::german());
    QTemporaryDir dir;
    const QString dataFile = dir.filePath("Tarifwacht.dll");
    QFile file(dataFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    ReportOptions options;
    options.connection = asked;
    // The store is never opened here, so the test checks what the data file alone gives.
    HistoryStore noHistory;
    HistoryReport report;
    QString error;
    QVERIFY2(ReadHistoryReport(options, dataFile, noHistory, &report, &error), qPrintable(error));
    QStringList reported;
    for (const ConnectionReport& connection : report.connections)
        reported << connection.name;
    QCOMPARE(reported, names);
    QCOMPARE(report.connections.first().current.seconds, seconds);
    // Only when no connection is asked does the list of data-file names have to equal the report's
    // connections.
    if (asked.isEmpty())
        QCOMPARE(DataFileConnections(dataFile), names);
}

// Costs and tariffs as booked: three sessions of 0,065 are three times 0.065 and 0.195 in
// the month, whatever single precision made of them on the way.
void TestHistoryReport::exactAmounts()
{
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    QFile data(f.path("Tarifwacht.dll"));
    // Truncate replaces the fixture's data file with a single record Takt. Its 30 seconds and
    // 0,195 match the three 10-second sessions added below.
    QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    data.write("[Connections\\Takt]\r\nFirstStart=01.04.2026 00:00:00\r\nTotalLen=30\r\n"
               "TotalCosts=0,195\r\nCostsPerMinute=0,39\r\nSecondsPerUnit=10\r\n");
    data.close();
    {
        HistoryStore store;
        QVERIFY(store.open(f.path("Verlauf.sqlite"), HistoryStore::Mode::ReadWrite));
        QList<HistorySession> three;
        for (int i = 0; i < 3; ++i) {
            // As the booking hands it over: single precision, as the data file writes it.
            HistorySession s = booked("Takt", at(2026, 4, 2, 10, i, 0), 10, WrittenFigure(0.065));
            s.tariff = Tariff{0.39, 10.0, 0.0};
            three << s;
        }
        QVERIFY(store.addAll(three));
    }
    const QByteArray sessions =
        runReport(f.folder(), {"--sitzungen", "--format", "json", "--verbindung", "takt"}).out;
    // The trailing comma requires exactly 0.065 followed by another field. Counting 3 means every
    // session kept the booked amount.
    QCOMPARE(sessions.count("\"kosten\": 0.065,"), 3);
    QCOMPARE(sessions.count("\"preis_pro_minute\": 0.39,"), 3);
    QVERIFY2(!sessions.contains("0.0649999") && !sessions.contains("0.38999"), sessions.data());

    const QByteArray sums = runReport(f.folder(), {"--bericht", "--format", "json"}).out;
    // The period sum from the data file and the month sum of the history both read 0.195, not the
    // float sum of three single-precision values.
    QCOMPARE(sums.count("\"kosten\": 0.195"), 2); // the period and the month
    const QJsonObject takt =
        QJsonDocument::fromJson(sums).object().value("verbindungen").toArray().at(0).toObject();
    QCOMPARE(takt.value("periode").toObject().value("kosten").toDouble(), 0.195);
    QCOMPARE(takt.value("monate").toArray().at(0).toObject().value("kosten").toDouble(), 0.195);

    const QString csv = QString::fromUtf8(
        runReport(f.folder(), {"--sitzungen", "--format", "csv", "--verbindung", "Takt"}).out);
    // The matched fields are seconds 10, cost 0,065, price per minute 0,39, seconds per unit 10
    // and price per dial-in 0. The connection is asked as "takt" above and "Takt" here.
    QCOMPARE(csv.count(";10;0,065;0,39;10;0;"), 3);
    QVERIFY(QString::fromUtf8(runReport(f.folder(), {"--format", "csv"}).out)
                .contains("Takt;Monat;2026-04;3;30;0,195;0;;"));
}

// A history that is there but cannot be read is an error, never an empty report; one that is
// not there yet is no error.
void TestHistoryReport::unreadableHistory_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard error, or in the report
    // Each damage is tried with four kinds of call: table with sessions, table, session JSON and
    // picture. The file that is simply missing must succeed with 0.
    const QStringList kinds[] = {{"--bericht", "--sitzungen"},
                                 {"--bericht"},
                                 {"--sitzungen", "--format", "json"},
                                 {"--bild", "verlauf.png"}};
    for (const QStringList& arguments : kinds) {
        const QString name = arguments.join(u' ');
        QTest::newRow(qPrintable("garbage, " + name))
            << "garbage" << arguments << 1 << "ist keine Verlaufsdatenbank";
        QTest::newRow(qPrintable("truncated, " + name))
            << "truncated" << arguments << 1 << "kann nicht gelesen werden";
        QTest::newRow(qPrintable("a folder, " + name))
            << "folder" << arguments << 1 << "an ihrer Stelle liegt ein Ordner";
        QTest::newRow(qPrintable("newer format, " + name))
            << "newer" << arguments << 1 << "neueren Programmversion";
        QTest::newRow(qPrintable("missing, " + name)) << "missing" << arguments << 0 << "";
    }
}

void TestHistoryReport::unreadableHistory()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    const QString db = f.path("Verlauf.sqlite");
    // Every case except truncated first removes the fixture's history, so the damage takes its
    // place.
    if (damage == u"truncated") {
        // Enough sessions for many pages; the file loses its second half.
        HistoryStore store;
        QVERIFY(store.open(db, HistoryStore::Mode::ReadWrite));
        QList<HistorySession> many;
        // 4000 hourly sessions over seven names make the file span many pages, so halving it cuts
        // real content.
        for (int i = 0; i < 4000; ++i)
            many << booked(QStringLiteral("Verbindung %1").arg(i % 7),
                           at(2026, 1, 1, 0, 0, 0).addSecs(i * 3600), 60, 0.5);
        QVERIFY(store.addAll(many));
        // The store is closed before the resize so all writes have reached the file.
        store.close();
        QFile file(db);
        QVERIFY(file.resize(file.size() / 2));
    } else {
        QVERIFY(QFile::remove(db));
        if (damage == u"garbage") {
            QFile file(db);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else if (damage == u"folder") {
            QVERIFY(QDir(f.folder()).mkdir("Verlauf.sqlite"));
        } else if (damage == u"newer") {
            // A separate named connection sets only the SQLite user_version. The handle is emptied
            // before removeDatabase because Qt warns while a QSqlDatabase for that connection
            // still exists.
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
            raw.setDatabaseName(db);
            QVERIFY(raw.open());
            QVERIFY(QSqlQuery(raw).exec("PRAGMA user_version = 99"));
            raw.close();
            raw = {};
            QSqlDatabase::removeDatabase("raw");
        }
    }
    QStringList call = arguments;
    // The picture path is made absolute inside the folder so the check for a leftover file below
    // looks at the right place.
    if (call.first() == u"--bild")
        call[1] = f.path(call[1]);
    const Outcome outcome = runReport(f.folder(), call);
    QCOMPARE(outcome.exitCode, exitCode);
    if (exitCode == 0) {
        // A missing history may print nothing on stderr, or only a note that there is no history
        // yet.
        QVERIFY(outcome.err.isEmpty() || outcome.err.contains("Noch kein Verlauf"));
        return;
    }
    QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
    // The file is named, the reason is German, and nothing pretends to be the report.
    QVERIFY2(outcome.err.contains("Der Verlauf „" + db + "“ kann nicht gelesen werden: "),
             qPrintable(outcome.err));
    // Neither the "no sessions" text of an empty report nor a picture may appear when the history
    // could not be read.
    QVERIFY(!outcome.out.contains("Keine Sitzungen"));
    QVERIFY(!QFile::exists(f.path("verlauf.png")));
}

// A data file that cannot be read is no empty one: the report does not pretend.
void TestHistoryReport::unreadableDataFile()
{
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    QVERIFY(QFile::remove(f.path("Tarifwacht.dll")));
    // A folder in place of the data file makes it exist but impossible to read as a file.
    QVERIFY(QDir(f.folder()).mkdir("Tarifwacht.dll"));
    const Outcome outcome = runReport(f.folder(), {"--bericht"});
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.contains("Die Datendatei „" + f.path("Tarifwacht.dll") +
                                  "“ kann nicht gelesen werden. An ihrer Stelle liegt ein Ordner."),
             qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
}

// What cannot be written is no report: a full standard output or disk ends with 1 and says so,
// and a picture is there whole or not at all.
void TestHistoryReport::outputThatCannotBeWritten()
{
    const PinnedLocale pinned(PinnedLocale::german());
    Folder f;
    for (const QStringList& arguments :
         {QStringList{"--bericht"}, QStringList{"--sitzungen", "--format", "csv"},
          QStringList{"--format", "json"}}) {
        // On Linux every write to /dev/full fails with ENOSPC. It is passed as the report's
        // output, and runReport closes it after reading back.
        std::FILE* full = std::fopen("/dev/full", "w");
        QVERIFY(full);
        const Outcome outcome = runReport(f.folder(), arguments, full);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains("Der Bericht konnte nicht ausgegeben werden"),
                 qPrintable(outcome.err));
    }

    const QString png = f.path("verlauf.png");
    {
        ScriptedFiles diskFull;
        // Only the write step fails with ENOSPC; every other durable step returns 0, meaning
        // success.
        diskFull.writeFault = [](DurableStep step) {
            return step == DurableStep::Write ? ENOSPC : 0;
        };
        const Outcome outcome = runReport(f.folder(), {"--bild", png}, std::tmpfile(), &diskFull);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.err.contains("Das Bild „" + png + "“ konnte nicht geschrieben werden"),
                 qPrintable(outcome.err));
    }
    // After the failed write neither the picture nor any file starting with its name, hidden ones
    // included, may stay in the folder, so no partial or temporary file is left.
    QVERIFY(!QFile::exists(png));
    QCOMPARE(QDir(f.folder()).entryList({"verlauf.png*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestHistoryReport)
#include "tst_historyreport.moc"
