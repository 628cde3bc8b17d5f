#include "history/ReportCommand.h"

#include "history/HistoryChart.h"
#include "history/HistoryReport.h"
#include "history/HistoryStore.h"
#include "history/ReportFormats.h"

#include <QLocale>

namespace {

void write(std::FILE* file, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fflush(file);
}

} // namespace

QString ChartTitle(const QString& connection, bool days)
{
    return (days ? QStringLiteral("Kosten und Online-Zeit je Tag")
                 : QStringLiteral("Kosten und Online-Zeit je Monat")) +
           QStringLiteral(" – ") +
           (connection.isEmpty() ? QStringLiteral("alle Verbindungen") : connection);
}

int RunReport(const ReportOptions& options, const QString& folder, std::FILE* out, std::FILE* err)
{
    const QString dataFile = folder + QStringLiteral("Tarifwacht.dll");
    HistoryStore store;
    store.open(folder + QStringLiteral("Verlauf.sqlite"), HistoryStore::Mode::ReadOnly);

    if (!options.connection.isEmpty() &&
        !DataFileConnections(dataFile).contains(options.connection) &&
        !(store.isOpen() && store.connections().contains(options.connection))) {
        write(err, QStringLiteral("Tarifwacht: Die Verbindung „%1“ kommt weder in "
                                  "Tarifwacht.dll noch im Verlauf vor.\n")
                       .arg(options.connection)
                       .toUtf8());
        return 2;
    }

    const QLocale locale;
    if (options.text) {
        const HistoryReport report = ReadHistoryReport(options, dataFile, store);
        switch (options.format) {
        case ReportOptions::Format::Table:
            write(out, ReportAsTable(report, locale).toUtf8());
            break;
        case ReportOptions::Format::Csv:
            write(out, ReportAsCsv(report, locale, options.separator).toUtf8());
            break;
        case ReportOptions::Format::Json:
            write(out, ReportAsJson(report));
            break;
        }
    }
    if (!options.imagePath.isEmpty()) {
        QList<HistoryStore::Sum> sums;
        if (store.isOpen())
            sums = store.sums(ReportFilter(options), options.days ? HistoryStore::Grouping::Day
                                                                  : HistoryStore::Grouping::Month);
        const QImage image = HistoryChartImage(ChartBars(sums, options.days),
                                               ChartTitle(options.connection, options.days),
                                               QSize(960, 540), locale);
        if (!image.save(options.imagePath, "PNG")) {
            write(err, QStringLiteral("Tarifwacht: Das Bild „%1“ konnte nicht geschrieben "
                                      "werden.\n")
                           .arg(options.imagePath)
                           .toUtf8());
            return 1;
        }
    }
    return 0;
}
