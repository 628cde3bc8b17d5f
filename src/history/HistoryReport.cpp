/*
 * Gathers a report from one read of the data file and from the history store. ReadHistoryReport
 * merges the data file's connection names with the store's and builds the store filter. It reads
 * per-bucket sums unless only a session list without a picture is asked for. For each connection
 * it adds the current and previous periods and the sums of every store spelling of its name,
 * merged by bucket. Sessions are not read here: the report keeps the store and the filter, and
 * forEachSession streams the sessions later.
 */
#include "history/HistoryReport.h"

#include "accounting/ConnectionStore.h"
#include "accounting/ProfileFile.h"
#include "accounting/StoredRecords.h"
#include "support/FileRead.h"

#include <algorithm>
#include <memory>

namespace {

// As the accounting reads it, with the amounts as the data file writes them.
PeriodFigures readPeriod(const ProfileParse& data, const QString& connection, StoredPeriod period)
{
    PeriodFigures figures = ReadStoredPeriod(data, connection, period);
    figures.seconds = WrittenFigure(figures.seconds);
    figures.costs = WrittenFigure(figures.costs);
    return figures;
}

QString unreadableDataFile(const QString& path, int error)
{
    return QStringLiteral("Die Datendatei „%1“ kann nicht gelesen werden. %2")
        .arg(path, DescribeReadError(error));
}

} // namespace

bool HistoryReport::forEachSession(const std::function<void(const HistoryRow&)>& each) const
{
    // Without a store there is nothing to list, and that is not a failure.
    return !store || store->forEachSession(sessionFilter, each);
}

QStringList DataFileConnections(const QString& dataFilePath)
{
    const std::shared_ptr<const ProfileParse> data = ReadProfileFile(dataFilePath);
    // A data file that cannot be read gives no names.
    return data ? StoredConnections(*data) : QStringList();
}

HistoryStore::Filter ReportFilter(const ReportOptions& options)
{
    HistoryStore::Filter filter;
    // Local midnight, whatever the clocks did that night.
    if (options.from)
        filter.from = QDateTime(*options.from, QTime(0, 0));
    if (options.to)
        filter.to = QDateTime(options.to->addDays(1), QTime(0, 0));
    return filter;
}

bool ReadHistoryReport(const ReportOptions& options, const QString& dataFilePath,
                       HistoryStore& store, HistoryReport* report, QString* error)
{
    *report = HistoryReport{};
    report->days = options.days;
    report->listSessions = options.sessions;
    const auto failed = [&](const QString& text) {
        *error = text;
        return false;
    };
    const auto historyFailed = [&] {
        return failed(QStringLiteral("Der Verlauf „%1“ kann nicht gelesen werden: %2.")
                          .arg(store.path(), store.errorText()));
    };

    // One look at the data file: every record as it stood at one moment.
    int readError = 0;
    const std::shared_ptr<const ProfileParse> data = ReadProfileFile(dataFilePath, &readError);
    // A data file that cannot be read fails the whole report, whether or not there is a history.
    if (!data)
        return failed(unreadableDataFile(dataFilePath, readError));

    // One connection is one record of the data file: names that the accounting takes for the
    // same (letter case, blanks at the end) are reported together, under the record's name.
    QStringList names = StoredConnections(*data);
    QStringList stored;
    if (store.isOpen()) {
        const std::optional<QStringList> inStore = store.connections();
        if (!inStore)
            return historyFailed();
        stored = *inStore;
        if (const std::optional<HistoryStore::Backfill> filling = store.backfill()) {
            // The percent is done/end, capped at 99 while the filling runs: 300 of 400 gives 75,
            // and an end of 0 gives 0.
            const int percent = filling->end > 0
                                    ? int(std::min<qint64>(99, filling->done * 100 / filling->end))
                                    : 0;
            report->note = QStringLiteral("Der Verlauf wird gerade aus Application.log gefüllt "
                                          "(%1 %); ältere Sitzungen fehlen noch.")
                               .arg(percent);
        }
    } else {
        report->note = QStringLiteral("Noch kein Verlauf: er beginnt mit der ersten gebuchten "
                                      "Sitzung.");
    }
    // Connections that only the store knows are added after the data file's records.
    for (const QString& name : stored)
        if (IndexOfConnection(names, name) < 0)
            names << name;

    const QString& asked = options.connection;
    HistoryStore::Filter filter = ReportFilter(options);
    // The store's spellings of the connections asked for, matched by the accounting's rule.
    for (const QString& name : stored)
        if (asked.isEmpty() || SameConnection(name, asked))
            filter.connections << name;
    const bool anyStored = !filter.connections.isEmpty();
    // anyStored was taken before this, so it still tells whether the store holds any connection at
    // all.
    if (asked.isEmpty())
        filter.connections.clear(); // all of them, without a list

    QList<HistoryStore::Sum> sums;
    // When no stored connection matches, neither sessions nor sums are read.
    if (store.isOpen() && anyStored) {
        if (options.sessions) {
            report->store = &store;
            report->sessionFilter = filter;
            // This is the widest name among the listed connections, or among all stored ones when
            // no name was asked.
            for (const QString& name : filter.connections.isEmpty() ? stored : filter.connections)
                report->widestName = std::max(report->widestName, name.size());
        }
        // The chart draws the sums, also beside a list of sessions.
        if (!options.sessions || !options.imagePath.isEmpty()) {
            const std::optional<QList<HistoryStore::Sum>> read = store.sums(
                filter, options.days ? HistoryStore::Grouping::Day : HistoryStore::Grouping::Month);
            if (!read)
                return historyFailed();
            sums = *read;
        }
    }

    for (const QString& name : names) {
        // When a name is asked, only the records the accounting takes for that name are reported.
        if (!asked.isEmpty() && !SameConnection(name, asked))
            continue;
        ConnectionReport connection;
        connection.name = name;
        connection.current = readPeriod(*data, name, StoredPeriod::Current);
        connection.previous = readPeriod(*data, name, StoredPeriod::Previous);
        // The sums of several store spellings of one connection merge into one bucket. The first
        // sum is taken under the record's name, and later ones are added field by field, with the
        // money passed through WrittenFigure again after each addition.
        for (const HistoryStore::Sum& sum : sums) {
            if (!SameConnection(sum.connection, name))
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
            same->cost = WrittenFigure(same->cost + sum.cost);
            same->costedSessions += sum.costedSessions;
            same->received += sum.received;
            same->sent += sum.sent;
            same->measuredSessions += sum.measuredSessions;
            same->parts.time = WrittenFigure(same->parts.time + sum.parts.time);
            same->parts.volume = WrittenFigure(same->parts.volume + sum.parts.volume);
            same->parts.pass = WrittenFigure(same->parts.pass + sum.parts.pass);
            same->parts.dialIn = WrittenFigure(same->parts.dialIn + sum.parts.dialIn);
            same->partedSessions += sum.partedSessions;
            same->unpartedCost = WrittenFigure(same->unpartedCost + sum.unpartedCost);
        }
        // The buckets are sorted because ISO bucket strings sort by time, whatever order the sums
        // came in.
        std::sort(connection.buckets.begin(), connection.buckets.end(),
                  [](const HistoryStore::Sum& a, const HistoryStore::Sum& b) {
                      return a.bucket < b.bucket;
                  });
        report->connections << connection;
    }
    return true;
}
