// Prints how long a session start, a session end and a log append take against large files,
// next to the physical floor: reading the data file and replacing it atomically and durably,
// as every session start and end must at least do once.
//
//   bench_accounting [FOLDER [CONNECTIONS...]]
//
// The files go to a temporary folder inside FOLDER (default /tmp); CONNECTIONS are the sizes of
// data file to measure (default 10 100 1000 10000), so that a profiler can be run on one.
#include "ProgramEnded.h"

#include "accounting/ConnectionLog.h"
#include "monitor/Program.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "support/DurableFile.h"
#include "support/ErrorReport.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void writeDataFile(const QString& path, int connections)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (int i = 0; i < connections; ++i) {
        file.write(QStringLiteral("[Connections\\Anbieter %1]\r\n").arg(i).toUtf8());
        file.write("PrevFirstStart=01.01.2026 00:00:00\r\nPrevTotalLen=12345\r\n"
                   "PrevTotalCosts=12,5\r\nFirstStart=01.02.2026 00:00:00\r\nTotalLen=3600\r\n"
                   "LastStart=05.03.2026 14:07:09\r\nLastLen=61\r\nTotalCosts=1,25\r\n"
                   "WakeUpTime=0\r\nAutoPing=0\r\nCostsPerMinute=0,015\r\nSecondsPerUnit=60\r\n"
                   "CostsOfConnection=0,05\r\n");
    }
}

QString s_folder;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The least a session start or end can cost: one read and one atomic, durable rewrite.
double floorMs(const QString& path)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < 15; ++round) {
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        file.close();
        if (!ReplaceFileDurably(path, bytes))
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

void benchSessions(int connections)
{
    QTemporaryDir dir(s_folder + QStringLiteral("/bench-XXXXXX"));
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    writeDataFile(dir.path() + "/Tarifwacht.dll", connections);
    const double floor = floorMs(dir.path() + "/Tarifwacht.dll");

    ScriptedPlatform services(dir.path() + "/registry.json");
    ScriptedClock& clock = services.clock;
    ScriptedConnection& connection = services.connection;
    ErrorReport report(services.dialogs, services.shell, 0, {},
                       [](int code) { throw ProgramEnded{code}; });
    // The program's own window, hidden as in the tray: its connection list is refilled at
    // every session start.
    Main view;
    Program program(services.platform, view, report);
    program.Form_Load({});
    program.tickTimer().setEnabled(false);
    program.tickTimer().Tick_Timer();

    std::vector<double> starts, ends;
    QElapsedTimer timer;
    for (int round = 0; round < 15; ++round) {
        // From the first record of the file to the last: a lookup or a search of the list
        // must not be quick only for the first ones.
        connection.name = QStringLiteral("Anbieter %1").arg((connections - 1) * round / 14);
        clock.advance(1);
        timer.start();
        program.tickTimer().Tick_Timer();
        starts.push_back(timer.nsecsElapsed() / 1e6);

        clock.advance(30);
        program.tickTimer().Tick_Timer();
        connection.name.clear();
        clock.advance(1);
        timer.start();
        program.tickTimer().Tick_Timer();
        ends.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double start = median(starts);
    const double end = median(ends);
    std::printf("%6d connections: session start %7.2f ms (%4.1fx), session end %7.2f ms (%4.1fx), "
                "floor %7.2f ms (medians of %zu)\n",
                connections, start, start / floor, end, end / floor, floor, starts.size());
}

void benchLogAppend()
{
    QTemporaryDir dir(s_folder + QStringLiteral("/bench-XXXXXX"));
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    const QString line = QStringLiteral("05.03.2026 14:07:09 Start 'Anbieter 1'");
    for (int lines : {0, 1000000}) {
        QFile log(LogFilePath());
        log.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray chunk = QByteArray((line + "\r\n").toUtf8()).repeated(10000);
        for (int i = 0; i < lines / 10000; ++i)
            log.write(chunk);
        log.close();
        std::vector<double> times;
        QElapsedTimer timer;
        for (int i = 0; i < 200; ++i) {
            timer.start();
            AppendLogLine(line);
            times.push_back(timer.nsecsElapsed() / 1e3);
        }
        std::printf("log append to a log of %7d lines: %7.1f us (median of %zu)\n", lines,
                    median(times), times.size());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    s_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    std::printf("data file in %s\n", qPrintable(s_folder));
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10, 100, 1000, 10000};
    for (int connections : sizes)
        benchSessions(connections);
    if (argc <= 2)
        benchLogAppend();
    return 0;
}
