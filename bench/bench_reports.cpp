// Prints how long the report commands take over a history of 100,000 and 1,000,000 sessions
// (or the counts given), each beside the sqlite3 tool running the same query over the same
// file, with the peak memory of both: the whole command as a user runs it, output to
// /dev/null, median of five runs. Beside the wall time the processor time (user and system) of
// the same run, which a busy machine disturbs less.
//   build/bench/bench_reports [SESSIONS...]
//   build/bench/bench_reports --write FOLDER SESSIONS   (only writes the data file and history,
//                                                        for bench/callgrind_reports.sh)
// Needs the sqlite3 tool (Debian package sqlite3).
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QStringList Connections{"Mobil", "Tethering", "Büro DSL", "Urlaub"};

// Four connections, a session every 40 minutes or so, over years.
bool writeHistory(const QString& folder, int count)
{
    // Sections here carry current totals and a tariff, with no previous totals.
    QFile data(folder + "Tarifwacht.dll");
    if (!data.open(QIODevice::WriteOnly))
        return false;
    for (const QString& name : Connections)
        data.write(QStringLiteral("[Connections\\%1]\r\nFirstStart=01.03.2026 00:00:00\r\n"
                                  "TotalLen=3600\r\nTotalCosts=1,25\r\nCostsPerMinute=0,015\r\n"
                                  "SecondsPerUnit=60\r\n")
                       .arg(name)
                       .toUtf8());
    data.close();

    HistoryStore store;
    if (!store.open(folder + "Verlauf.sqlite", HistoryStore::Mode::ReadWrite))
        return false;
    QList<HistorySession> sessions;
    // Times carry a fixed UTC offset of one hour, starting on 1 January 2000 at 08:00.
    QDateTime start(QDate(2000, 1, 1), QTime(8, 0), Qt::OffsetFromUTC, 3600);
    for (int i = 0; i < count; ++i) {
        HistorySession s;
        s.connection = Connections.at(i % Connections.size());
        s.start = start;
        s.seconds = 60 + (i * 37) % 3600;
        s.end = start.addSecs(s.seconds);
        s.cost = WrittenFigure(0.05 + s.seconds / 60 * 0.015);
        s.tariff = Tariff{0.015, 60, 0.05};
        s.received = quint64(s.seconds) * 40000;
        s.sent = quint64(s.seconds) * 4000;
        s.ended = SessionEnd::Offline;
        sessions << s;
        start = start.addSecs(s.seconds + 1200);
        // Sessions go to the store in batches of 50,000 and at the last one, so at most 50,000 are
        // held at once: 100,000 sessions make two addAll calls, and a count of 0 adds nothing and
        // returns true.
        if (sessions.size() == 50000 || i == count - 1) {
            if (!store.addAll(sessions))
                return false;
            sessions.clear();
        }
    }
    return true;
}

// Result of one child run: status is its exit code, or -1 if it did not exit normally; peakKb is
// ru_maxrss.
struct Run {
    double ms = 0;
    double cpuMs = 0;
    long peakKb = 0;
    int status = -1;
};

// One run of a command with its output to /dev/null: wall time and peak memory.
Run runOnce(const QString& program, const QStringList& arguments, const QString& folder)
{
    // The char pointers point into the QByteArrays in args, which outlive execvp; the list ends
    // with the null pointer execvp requires.
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray dir = QFile::encodeName(folder);
    QElapsedTimer timer;
    timer.start();
    // The timer starts before fork, so the wall time includes process creation and exec.
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, stdout goes to /dev/null while stderr stays; execvp searches PATH, and if
        // it fails the child exits with 127, which shows as a failed run.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        setenv("TARIFWACHT_DIR", dir.constData(), 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    // wait4 returns the resource use of this child alone; CPU adds user and system time, e.g. 1 s
    // + 0.2 s and 500000 + 0 us give 1200 + 500 = 1700 ms.
    wait4(pid, &status, 0, &usage);
    run.ms = timer.nsecsElapsed() / 1e6;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.peakKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Five runs sorted by wall time only; the middle one, index 2, is returned whole, with its CPU
// time and memory.
Run median(const QString& program, const QStringList& arguments, const QString& folder)
{
    std::vector<Run> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(runOnce(program, arguments, folder));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
}

// Ratios are ours over sqlite3; the note appears when either command did not exit with 0.
void compare(const QString& folder, const QString& what, const QStringList& ours,
             const QStringList& sqlite)
{
    const Run a = median(QStringLiteral(TW_EXECUTABLE), ours, folder);
    const Run b = median(QStringLiteral("sqlite3"), sqlite, folder);
    std::printf("  %-40s %6.0f ms (cpu %6.0f) %6ld kB | sqlite3 %6.0f ms (cpu %6.0f) %6ld kB |"
                " %.2fx (cpu %.2fx)%s\n",
                qPrintable(what), a.ms, a.cpuMs, a.peakKb, b.ms, b.cpuMs, b.peakKb, a.ms / b.ms,
                a.cpuMs / b.cpuMs, a.status == 0 && b.status == 0 ? "" : "  (a command failed)");
}

void bench(const QString& folder, int count)
{
    QElapsedTimer timer;
    timer.start();
    if (!writeHistory(folder, count)) {
        std::printf("could not write the history\n");
        return;
    }
    std::printf("%d sessions (history written in %.1f s, %.0f MB):\n", count, timer.elapsed() / 1e3,
                QFileInfo(folder + "Verlauf.sqlite").size() / 1e6);
    const QString db = folder + "Verlauf.sqlite";
    // The queries the report runs, as the store writes them.
    const QString sums = "SELECT connection, substr(start, 1, 7) AS bucket, count(*),"
                         " sum(seconds), total(cost), count(cost), coalesce(sum(received), 0),"
                         " coalesce(sum(sent), 0), count(received) FROM sessions"
                         " GROUP BY connection, bucket ORDER BY connection, bucket";
    // %1 is filled with nothing or with a WHERE clause before ORDER BY.
    const QString rows = "SELECT connection, start, end, seconds, cost, costs_per_minute,"
                         " seconds_per_unit, costs_of_connection, received, sent, ended, imported"
                         " FROM sessions%1 ORDER BY start_utc, id";
    compare(folder, "--bericht", {"--bericht"}, {"-readonly", db, sums});
    compare(folder, "--bericht --format json", {"--bericht", "--format", "json"},
            {"-readonly", "-json", db, sums});
    compare(folder, "--bericht --sitzungen", {"--bericht", "--sitzungen"},
            {"-readonly", db, rows.arg("")});
    compare(folder, "--bericht --sitzungen --format csv",
            {"--bericht", "--sitzungen", "--format", "csv"},
            {"-readonly", "-csv", db, rows.arg("")});
    compare(folder, "--bericht --sitzungen --format json",
            {"--bericht", "--sitzungen", "--format", "json"},
            {"-readonly", "-json", db, rows.arg("")});
    // The command gets the name in lower case, the sqlite3 query the name as stored.
    compare(folder, "--bericht --sitzungen --verbindung mobil",
            {"--bericht", "--sitzungen", "--verbindung", "mobil"},
            {"-readonly", db, rows.arg(" WHERE connection IN ('Mobil')")});
    // The history and its -wal and -shm files are removed, so the next count writes a fresh
    // history at the same path.
    QFile::remove(db);
    QFile::remove(db + "-wal");
    QFile::remove(db + "-shm");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Write mode takes exactly a folder and a count, writes the files and measures nothing.
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        const QString folder = QString::fromLocal8Bit(argv[2]) + u'/';
        return writeHistory(folder, QByteArray(argv[3]).toInt()) ? 0 : 1;
    }
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {100000, 1000000};
    // One temporary folder serves every count and is removed when main returns.
    QTemporaryDir dir;
    for (const int count : counts)
        bench(dir.path() + u'/', count);
    return 0;
}
