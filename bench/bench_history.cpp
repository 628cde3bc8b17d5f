// Prints how long a report over a history of 100,000 sessions takes (the whole command, and
// its reading and formatting alone) and what recording a session adds to its booking.
#include "FakeView.h"
#include "ProgramEnded.h"

#include "history/HistoryRecorder.h"
#include "history/HistoryReport.h"
#include "history/HistoryStore.h"
#include "history/ReportFormats.h"
#include "monitor/Program.h"
#include "platform/scripted/ScriptedDiskSpace.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "support/ErrorReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Number of sessions written into the history; the report and booking printouts quote it, and
// benchBooking's comment relies on the history holding this many before any booking adds to it.
constexpr int Sessions = 100000;
// Session i belongs to Connections[i % 4], so the four names share the sessions evenly; the data
// file gets one section for each name.
const QStringList Connections{"Mobil", "Tethering", "Büro DSL", "Urlaub"};

// Takes the vector by value, so sorting leaves the caller's copy alone; returns the upper middle
// element, index 3 of 7 or 20 of 41, and every caller passes a non-empty vector.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Four connections, sessions every 40 minutes or so over about seven years.
bool writeHistory(const QString& folder)
{
    // The data file gives every connection current and previous totals and a tariff, beside the
    // history written below.
    QFile data(folder + "Tarifwacht.dll");
    if (!data.open(QIODevice::WriteOnly))
        return false;
    for (const QString& name : Connections)
        data.write(QStringLiteral("[Connections\\%1]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                                  "TotalLen=3600\r\nTotalCosts=1,25\r\nPrevFirstStart="
                                  "01.02.2026 00:00:00\r\nPrevTotalLen=7200\r\nPrevTotalCosts="
                                  "2,5\r\nCostsPerMinute=0,015\r\nSecondsPerUnit=60\r\n")
                       .arg(name)
                       .toUtf8());
    data.close();

    HistoryStore store;
    if (!store.open(folder + "Verlauf.sqlite", HistoryStore::Mode::ReadWrite))
        return false;
    QList<HistorySession> sessions;
    // Starts on 1 January 2019 at 08:00; each session moves the next start on by its own length
    // plus 1200 s, so i=0 runs 60 s and the next one starts at 08:21:00.
    QDateTime start(QDate(2019, 1, 1), QTime(8, 0));
    for (int i = 0; i < Sessions; ++i) {
        HistorySession s;
        s.connection = Connections.at(i % Connections.size());
        s.start = start;
        // (i * 37) % 3600 lies in 0..3599, so lengths run from 60 to 3659 seconds.
        s.seconds = 60 + (i * 37) % 3600;
        s.end = start.addSecs(s.seconds);
        // s.seconds / 60 is integer division, so the cost rises per whole minute: 97 s gives 1
        // minute, 0.05 + 0.015 = 0.065.
        s.cost = 0.05 + s.seconds / 60 * 0.015;
        s.tariff = Tariff{0.015f, 60, 0.05f};
        // Traffic is proportional to length: 40000 bytes received and 4000 sent per second.
        s.received = quint64(s.seconds) * 40000;
        s.sent = quint64(s.seconds) * 4000;
        s.ended = SessionEnd::Offline;
        sessions << s;
        start = start.addSecs(s.seconds + 1200);
    }
    // All sessions go to the store in one addAll call, whose result decides success.
    return store.addAll(sessions);
}

void benchReport(const QString& folder)
{
    // The whole command, as a user runs it: process start, reading, printing.
    for (const QStringList& arguments :
         {QStringList{"--bericht"}, QStringList{"--bericht", "--format", "json"},
          QStringList{"--bericht", "--format", "csv", "--tage"}}) {
        std::vector<double> times;
        for (int run = 0; run < 7; ++run) {
            // Each run is a fresh process whose environment points TARIFWACHT_DIR at the folder
            // and fixes the locale to de_DE.UTF-8.
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TARIFWACHT_DIR", folder);
            env.insert("LC_ALL", "de_DE.UTF-8");
            process.setProcessEnvironment(env);
            QElapsedTimer timer;
            timer.start();
            // TW_EXECUTABLE comes from the build; the wait is capped at 60 s, and a failing run is
            // still timed and counted, with its exit code printed.
            process.start(QStringLiteral(TW_EXECUTABLE), arguments);
            process.waitForFinished(60000);
            times.push_back(timer.nsecsElapsed() / 1e6);
            if (process.exitCode() != 0)
                std::printf("  exit code %d\n", process.exitCode());
        }
        std::printf("tarifwacht %-34s %7.1f ms (median of %zu runs, %d sessions)\n",
                    qPrintable(arguments.join(' ')), median(times), times.size(), Sessions);
    }

    // Reading and formatting alone, in this process.
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Opening the store lies inside the timed span, so each run pays for it.
        HistoryStore store;
        store.open(folder + "Verlauf.sqlite", HistoryStore::Mode::ReadOnly);
        ReportOptions options;
        options.text = true;
        HistoryReport report;
        QString error;
        // The outcome and error text are not looked at; only the time of reading plus formatting
        // is kept.
        ReadHistoryReport(options, folder + "Tarifwacht.dll", store, &report, &error);
        const QString text = ReportAsTable(report, QLocale());
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("report read and formatted in-process:      %7.1f ms (median of %zu)\n",
                median(times), times.size());
}

// Session ends with and without a history; the history lies beside the 100,000 sessions.
void benchBooking(const QString& folder, bool withHistory)
{
    // TARIFWACHT_DIR is set before any program object exists, so both bookings use the folder with
    // the large history.
    qputenv("TARIFWACHT_DIR", folder.toUtf8());
    ScriptedPlatform services(folder + "registry.json");
    ScriptedInterfaceCounters counters;
    services.connection.interface = "ppp0";
    // Counters of ppp0 start at 1000 received and 100 sent; each round adds 50000 received, so
    // every session carries traffic.
    counters.counters["ppp0"] = {1000, 100};
    ErrorReport report(services.dialogs, services.shell, 0, {},
                       [](int code) { throw ProgramEnded{code}; });
    FakeView view;
    Program program(services.platform, view, report);
    ScriptedDiskSpace space;
    HistoryRecorder history(
        folder + "Verlauf.sqlite", services.connection, counters, space,
        [](const QString& problem) { std::printf("  %s\n", qPrintable(problem)); });
    // The recorder is hooked into the program's context before Form_Load and opened on the log
    // afterwards, and only in the run with history.
    if (withHistory)
        program.context().history = &history;
    program.Form_Load({});
    if (withHistory)
        history.open(folder + "Application.log");
    // The timer is stopped so ticks happen only when called; this first tick runs before anything
    // is measured.
    program.tickTimer().setEnabled(false);
    program.tickTimer().Tick_Timer();

    std::vector<double> ends;
    QElapsedTimer timer;
    // Each of 41 rounds starts a session, ticks 30 s later with new traffic, clears the name and
    // ticks once more; only that last tick, which ends the session, is timed.
    for (int round = 0; round < 41; ++round) {
        services.connection.name = Connections.at(round % Connections.size());
        services.clock.advance(1);
        program.tickTimer().Tick_Timer();
        services.clock.advance(30);
        counters.counters["ppp0"].received += 50000;
        program.tickTimer().Tick_Timer();
        services.connection.name.clear();
        services.clock.advance(1);
        timer.start();
        program.tickTimer().Tick_Timer();
        ends.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("session end (CloseSession in its tick) %-8s %7.3f ms (median of %zu)\n",
                withHistory ? "with" : "without", median(ends), ends.size());
}

// The history's own part of a booking: one sessionBooked into the large history.
void benchRecorder(const QString& folder)
{
    ScriptedConnection connection;
    ScriptedInterfaceCounters counters;
    ScriptedDiskSpace space;
    // The recorder gets its own scripted connection, counters and disk space, and an empty problem
    // callback.
    HistoryRecorder history(folder + "Verlauf.sqlite", connection, counters, space, {});
    history.open(folder + "Application.log");
    std::vector<double> times;
    QDateTime start(QDate(2026, 3, 5), QTime(12, 0));
    QElapsedTimer timer;
    // Each of 201 rounds starts a 61-second session and books it; only sessionBooked is timed, and
    // starts 120 s apart keep the sessions from overlapping.
    for (int i = 0; i < 201; ++i) {
        history.sessionStarted("Mobil", start);
        HistorySession s;
        s.connection = "Mobil";
        s.start = start;
        s.seconds = 61;
        s.end = start.addSecs(61);
        s.cost = 0.08;
        s.tariff = Tariff{0.015f, 60, 0.05f};
        timer.start();
        history.sessionBooked(s);
        times.push_back(timer.nsecsElapsed() / 1e6);
        start = start.addSecs(120);
    }
    // Sorted once for both figures: with 201 times the median is index 100 and the 95th percentile
    // index 190.
    std::sort(times.begin(), times.end());
    std::printf("history's part of a booking:               %7.3f ms median, %7.3f ms at the "
                "95th percentile (of %zu)\n",
                times[times.size() / 2], times[times.size() * 95 / 100], times.size());
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The trailing slash is needed because every path is built by appending a file name to folder.
    const QString folder = dir.path() + u'/';
    QElapsedTimer timer;
    timer.start();
    if (!writeHistory(folder)) {
        std::printf("could not write the history\n");
        return 1;
    }
    std::printf("history of %d sessions written in %.1f s\n", Sessions, timer.elapsed() / 1e3);
    // The report runs before any booking, so it reads exactly Sessions sessions; the bookings
    // after it add to the same history.
    benchReport(folder);
    benchBooking(folder, false);
    benchBooking(folder, true);
    benchRecorder(folder);
    return 0;
}
