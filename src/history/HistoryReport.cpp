#include "history/HistoryReport.h"

#include "accounting/NumberText.h"
#include "accounting/ProfileFile.h"
#include "accounting/TextFileCodec.h"

#include <QFile>

#include <algorithm>

namespace {

PeriodFigures readPeriod(const QString& file, const QString& section, const QString& prefix)
{
    PeriodFigures period;
    period.begin = ReadProfileString(section, prefix + QStringLiteral("FirstStart"), {}, file);
    period.present = !period.begin.isEmpty();
    period.seconds = LocaleNumber(
        ReadProfileString(section, prefix + QStringLiteral("TotalLen"), QStringLiteral("0"), file));
    period.costs = LocaleNumber(ReadProfileString(section, prefix + QStringLiteral("TotalCosts"),
                                                  QStringLiteral("0"), file));
    return period;
}

} // namespace

QStringList DataFileConnections(const QString& dataFilePath)
{
    static const QString prefix = QStringLiteral("[Connections\\");
    QStringList names;
    QFile file(dataFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QString text = DecodeTextFile(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.size() > prefix.size() && line.startsWith(prefix, Qt::CaseInsensitive) &&
            line.endsWith(u']')) {
            const QString name =
                line.mid(prefix.size(), line.size() - prefix.size() - 1).toString();
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

HistoryStore::Filter ReportFilter(const ReportOptions& options)
{
    HistoryStore::Filter filter;
    // Local midnight, whatever the clocks did that night.
    if (options.from)
        filter.from = QDateTime(*options.from, QTime(0, 0));
    if (options.to)
        filter.to = QDateTime(options.to->addDays(1), QTime(0, 0));
    filter.connection = options.connection;
    return filter;
}

HistoryReport ReadHistoryReport(const ReportOptions& options, const QString& dataFilePath,
                                HistoryStore& store)
{
    HistoryReport report;
    report.days = options.days;
    report.listSessions = options.sessions;
    // The connection is matched here, by the data file's rule, not by the store's equality.
    HistoryStore::Filter filter = ReportFilter(options);
    filter.connection.clear();

    QList<HistoryStore::Sum> sums;
    QStringList historyNames;
    if (store.isOpen()) {
        if (options.sessions) {
            for (const HistorySession& session : store.sessions(filter)) {
                if (options.connection.isEmpty() ||
                    SameProfileName(session.connection, options.connection))
                    report.sessions << session;
            }
        } else {
            sums = store.sums(filter, options.days ? HistoryStore::Grouping::Day
                                                   : HistoryStore::Grouping::Month);
        }
        historyNames = store.connections();
    } else {
        report.historyProblem = store.errorText();
    }

    // One connection is one record of the data file: names that the data file takes for the
    // same (letter case, trailing blanks) are reported together, under the record's name.
    QStringList names;
    const auto addName = [&names](const QString& name) {
        for (const QString& known : names)
            if (SameProfileName(known, name))
                return;
        names << name;
    };
    for (const QString& name : DataFileConnections(dataFilePath))
        addName(name);
    for (const QString& name : historyNames)
        addName(name);
    for (const QString& name : names) {
        if (!options.connection.isEmpty() && !SameProfileName(name, options.connection))
            continue;
        ConnectionReport connection;
        connection.name = name;
        const QString section = QStringLiteral("Connections\\") + name;
        connection.current = readPeriod(dataFilePath, section, {});
        connection.previous = readPeriod(dataFilePath, section, QStringLiteral("Prev"));
        for (const HistoryStore::Sum& sum : sums) {
            if (!SameProfileName(sum.connection, name))
                continue;
            auto same =
                std::find_if(connection.buckets.begin(), connection.buckets.end(),
                             [&sum](const HistoryStore::Sum& b) { return b.bucket == sum.bucket; });
            if (same == connection.buckets.end()) {
                connection.buckets << sum;
                connection.buckets.last().connection = name;
                continue;
            }
            same->sessions += sum.sessions;
            same->seconds += sum.seconds;
            same->cost += sum.cost;
            same->costedSessions += sum.costedSessions;
            same->received += sum.received;
            same->sent += sum.sent;
            same->measuredSessions += sum.measuredSessions;
        }
        std::sort(connection.buckets.begin(), connection.buckets.end(),
                  [](const HistoryStore::Sum& a, const HistoryStore::Sum& b) {
                      return a.bucket < b.bucket;
                  });
        report.connections << connection;
    }
    return report;
}
