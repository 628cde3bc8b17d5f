#pragma once

#include "accounting/StoredRecords.h"
#include "history/HistoryRow.h"
#include "history/HistoryStore.h"
#include "history/ReportOptions.h"

#include <QList>
#include <QString>

struct ConnectionReport {
    QString name;
    PeriodFigures current;
    PeriodFigures previous;
    QList<HistoryStore::Sum> buckets; // months, or days
};

// Everything a report shows, read from one look at the data file and from the history. The
// sessions (with --sitzungen) are not held: they are read from the store as they are written.
struct HistoryReport {
    QList<ConnectionReport> connections;
    bool days = false;
    bool listSessions = false;
    QString note; // about the history: not there yet, being filled; empty when all is well
    // The sessions to list; without a store there are none.
    HistoryStore* store = nullptr;
    HistoryStore::Filter sessionFilter;
    qsizetype widestName = 0; // of the connections whose sessions are listed

    // Every listed session in the order of their start; false when the history cannot be
    // read to its end (the store's errorText() says why).
    bool forEachSession(const std::function<void(const HistoryRow&)>& each) const;
};

// The filter of the options: --von from its first second, --bis to its last, local time.
HistoryStore::Filter ReportFilter(const ReportOptions& options);

// Reads the report. Connections are named as the data file's records are, and the name asked
// for is matched by the accounting's rule (SameConnection). A store that is not open stands for a
// history that is not there yet: then only the periods of the data file appear. False with a German
// sentence in `error` when the data file or the history cannot be read.
bool ReadHistoryReport(const ReportOptions& options, const QString& dataFilePath,
                       HistoryStore& store, HistoryReport* report, QString* error);

// The names of the data file's connection records, in file order, one per record.
QStringList DataFileConnections(const QString& dataFilePath);
