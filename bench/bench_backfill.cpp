// Prints how long the filling of an empty history from a connection log takes, at 100,000 and
// 1,000,000 sessions (or the counts given), beside the sqlite3 tool loading the same rows into
// the same schema in one transaction; and how long the window's thread is held meanwhile.
//   build/bench/bench_backfill [SESSIONS...]
// Needs the sqlite3 tool (Debian package sqlite3).
#include "history/HistoryStore.h"
#include "history/LogBackfillWorker.h"
#include "platform/scripted/ScriptedDiskSpace.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

// CPU seconds (user and system) of this process, or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Fifty sessions a day of several connections, as a log of years holds them.
bool writeLog(const QString& path, int count)
{
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly))
        return false;
    static const char* const names[] = {"Mobil", "Tethering", "Büro DSL", "Urlaub"};
    QDate day(2012, 1, 1);
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 50 == 0)
            day = day.addDays(1);
        const QByteArray name = names[i % 4];
        const int start = 8 * 3600 + (i % 50) * 900;
        const int seconds = 60 + (i * 37) % 800;
        const auto clock = [](int s) {
            return QByteArray::number(100 + s / 3600).mid(1) + ':' +
                   QByteArray::number(100 + s / 60 % 60).mid(1) + ':' +
                   QByteArray::number(100 + s % 60).mid(1);
        };
        const QByteArray date = day.toString("dd.MM.yyyy").toLatin1();
        text += date + ' ' + clock(start) + " Start '" + name + "'\r\n";
        text += date + ' ' + clock(start + seconds) + " '" + name +
                "' Ende - Dauer: " + QByteArray::number(seconds / 3600) + ':' +
                clock(seconds).mid(3) + " - Gesamt: 1:00:00\r\n";
        if (text.size() > (1 << 20)) {
            log.write(text);
            text.clear();
        }
    }
    log.write(text);
    return log.error() == QFile::NoError;
}

bool runSqlite(const QStringList& arguments, const QString& input, const QString& output,
               double* ms)
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("sqlite3"), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::printf("  sqlite3 failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    if (ms)
        *ms = timer.nsecsElapsed() / 1e6;
    return true;
}

void bench(const QString& folder, int count)
{
    const QString logPath = folder + QStringLiteral("Application.log");
    const QString db = folder + QStringLiteral("Verlauf.sqlite");
    QFile::remove(db);
    if (!writeLog(logPath, count)) {
        std::printf("could not write the log\n");
        return;
    }
    const qint64 logSize = QFileInfo(logPath).size();

    // The window's thread only starts the worker and goes on ticking; it is measured by how
    // late a 1-ms timer of its own comes meanwhile.
    ScriptedDiskSpace space;
    std::atomic<bool> done{false};
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    qint64 started = 0;
    {
        QElapsedTimer start;
        start.start();
        LogBackfillWorker worker(db, logPath, logSize, space, [&done] { done = true; });
        started = start.nsecsElapsed();
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!worker.problem().isEmpty())
            std::printf("  problem: %s\n", qPrintable(worker.problem()));
    }
    const double ours = timer.nsecsElapsed() / 1e6;
    const double oursCpu = (cpuSeconds(RUSAGE_SELF) - cpuBefore) * 1e3;

    // The same rows, as INSERT statements, into a fresh file of the same schema.
    const QString script = folder + QStringLiteral("load.sql");
    const QString rows = folder + QStringLiteral("rows.sql");
    QFile::remove(rows);
    if (!runSqlite({db, ".mode insert sessions", "SELECT * FROM sessions ORDER BY id"}, {}, rows,
                   nullptr))
        return;
    {
        QFile out(script);
        out.open(QIODevice::WriteOnly);
        QProcess schema;
        schema.start("sqlite3", {db, ".schema sessions"});
        schema.waitForFinished(-1);
        out.write("PRAGMA journal_mode=WAL;\nPRAGMA synchronous=NORMAL;\n");
        out.write(schema.readAllStandardOutput());
        out.write("BEGIN;\n");
        QFile in(rows);
        in.open(QIODevice::ReadOnly);
        while (!in.atEnd())
            out.write(in.read(1 << 20));
        out.write("COMMIT;\n");
    }
    const QString target = folder + QStringLiteral("sqlite3.sqlite");
    QFile::remove(target);
    double tool = 0;
    const double childBefore = cpuSeconds(RUSAGE_CHILDREN);
    if (!runSqlite({target}, script, QStringLiteral("/dev/null"), &tool))
        return;
    const double toolCpu = (cpuSeconds(RUSAGE_CHILDREN) - childBefore) * 1e3;
    std::printf("%8d sessions (%5.1f MB of log): filling %7.0f ms (CPU %7.0f ms); sqlite3 "
                "loading the same rows %7.0f ms (CPU %7.0f ms): %.2fx wall, %.2fx CPU; the "
                "window's thread held %.3f ms to start it\n",
                count, logSize / 1e6, ours, oursCpu, tool, toolCpu, ours / tool, oursCpu / toolCpu,
                started / 1e6);
    QFile::remove(rows);
    QFile::remove(script);
    QFile::remove(target);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {100000, 1000000};
    QTemporaryDir dir;
    for (const int count : counts)
        bench(dir.path() + u'/', count);
    return 0;
}
