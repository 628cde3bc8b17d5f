/*
 * Runs the command line's report. It opens the history read-only, has ReadHistoryReport gather the
 * figures from the data file and the history, and writes them to `out` in the chosen text format.
 * If a picture path is given, it then draws the chart and hands the encoded picture to
 * Files::replace. Every failure is told on `err` through say() and ends the run with its exit
 * code. Text comes before the picture, so a failed text write returns before any picture is made.
 */
#include "history/ReportCommand.h"

#include "history/HistoryChart.h"
#include "history/HistoryReport.h"
#include "history/HistoryStore.h"
#include "history/ReportFormats.h"
#include "platform/Files.h"
#include "support/DurableFile.h"

#include <QBuffer>
#include <QLocale>

#include <cstring>

namespace {

// Prefixes each message with the program's name and ends it with a line break. The flush makes it
// appear at once, even when `err` is buffered.
void say(std::FILE* err, const QString& text)
{
    std::fputs((QStringLiteral("Tarifwacht: ") + text + u'\n').toUtf8().constData(), err);
    std::fflush(err);
}

// The picture is written whole or not at all: a full disk leaves no part of it behind.
bool writeChart(Files& files, const ReportOptions& options, const HistoryReport& report,
                std::FILE* err)
{
    // The buckets of every connection in the report go into one list, which ChartBars gets
    // together with the grouping by day or month.
    QList<HistoryStore::Sum> sums;
    for (const ConnectionReport& connection : report.connections)
        sums += connection.buckets;
    // If no connection was asked for, or the report found none, the option's own text is the
    // title's subject, and ChartTitle turns an empty one into all connections. Otherwise the
    // report's first connection name is used.
    const QString title = ChartTitle(options.connection.isEmpty() || report.connections.isEmpty()
                                         ? options.connection
                                         : report.connections.first().name,
                                     options.days);
    const QImage image =
        HistoryChartImage(ChartBars(sums, options.days), title, QSize(960, 540), QLocale());
    // The image is encoded into memory first, so Files::replace receives all its bytes at once; a
    // failed encoding writes nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    FileWriteError error;
    QString reason;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, options.imageFormat.constData()))
        reason = QStringLiteral("Es ließ sich nicht erzeugen.");
    else if (!files.replace(options.imagePath, bytes, &error))
        reason = DescribeWriteError(error);
    // An empty reason means both the encoding and the write succeeded.
    if (reason.isEmpty())
        return true;
    say(err, QStringLiteral("Das Bild „%1“ konnte nicht geschrieben werden. %2")
                 .arg(options.imagePath, reason));
    return false;
}

} // namespace

QString ChartTitle(const QString& connection, bool days)
{
    // For example, ChartTitle("", true) gives "Kosten und Online-Zeit je Tag – alle Verbindungen".
    return (days ? QStringLiteral("Kosten und Online-Zeit je Tag")
                 : QStringLiteral("Kosten und Online-Zeit je Monat")) +
           QStringLiteral(" – ") +
           (connection.isEmpty() ? QStringLiteral("alle Verbindungen") : connection);
}

int RunReport(Files& files, const ReportOptions& options, const QString& folder, std::FILE* out,
              std::FILE* err)
{
    // `folder` is joined without a separator, so it must already end with one.
    const QString dataFile = folder + QStringLiteral("Tarifwacht.dll");
    HistoryStore store;
    const QString historyPath = folder + QStringLiteral("Verlauf.sqlite");
    // Serves both a failed open and a format that stopped reading sessions midway; the message
    // carries the store's own error text, and the exit code is 1.
    const auto historyFailed = [&] {
        say(err, QStringLiteral("Der Verlauf „%1“ kann nicht gelesen werden: %2.")
                     .arg(historyPath, store.errorText()));
        return 1;
    };
    // A history that is there but cannot be read is no empty one.
    if (!store.open(historyPath, HistoryStore::Mode::ReadOnly) && !store.missing())
        return historyFailed();

    HistoryReport report;
    QString error;
    if (!ReadHistoryReport(options, dataFile, store, &report, &error)) {
        say(err, error);
        return 1;
    }
    // A connection was asked for but neither source has it; the exit code 2 keeps this apart from
    // read and write failures.
    if (!options.connection.isEmpty() && report.connections.isEmpty()) {
        say(err, QStringLiteral("Die Verbindung „%1“ kommt weder in Tarifwacht.dll noch im "
                                "Verlauf vor.")
                     .arg(options.connection));
        return 2;
    }

    if (options.text) {
        ReportOutput output(out);
        bool read = true;
        switch (options.format) {
        case ReportOptions::Format::Table:
            read = WriteReportTable(report, QLocale(), output);
            break;
        case ReportOptions::Format::Csv:
            // CSV has no place for a note: it goes beside the rows.
            if (!report.note.isEmpty())
                say(err, QStringLiteral("Hinweis: ") + report.note);
            read = WriteReportCsv(report, QLocale(), options.separator, output);
            break;
        case ReportOptions::Format::Json:
            read = WriteReportJson(report, output);
            break;
        }
        // finish() runs before either check. A read failure is reported first and outranks a
        // failed write.
        const bool written = output.finish();
        if (!read)
            return historyFailed();
        if (!written) {
            say(err, QStringLiteral("Der Bericht konnte nicht ausgegeben werden: %1.")
                         .arg(QString::fromLocal8Bit(std::strerror(output.error()))));
            return 1;
        }
    }
    if (!options.imagePath.isEmpty()) {
        // Without text output the note would not be told at all, so it goes to `err` before the
        // picture.
        if (!options.text && !report.note.isEmpty())
            say(err, QStringLiteral("Hinweis: ") + report.note);
        if (!writeChart(files, options, report, err))
            return 1;
    }
    return 0;
}
