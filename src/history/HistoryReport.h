#pragma once

#include "history/HistorySession.h"
#include "history/HistoryStore.h"
#include "history/ReportOptions.h"

#include <QList>
#include <QString>

// The figures of one accounting period as the data file holds them.
struct PeriodFigures {
    bool present = false; // the record has this period
    QString begin;        // "dd.mm.yyyy hh:mm:ss" as stored
    double seconds = 0;
    double costs = 0;
};

struct ConnectionReport {
    QString name;
    PeriodFigures current;
    PeriodFigures previous;
    QList<HistoryStore::Sum> buckets; // months, or days
};

// Everything a report shows, read from the data file and the history.
struct HistoryReport {
    QList<ConnectionReport> connections;
    QList<HistorySession> sessions; // only with --sitzungen
    bool days = false;
    bool listSessions = false;
    QString historyProblem; // why the history could not be read; empty when it could
};

// The filter of the options: --von from its first second, --bis to its last, local time.
HistoryStore::Filter ReportFilter(const ReportOptions& options);

// Reads the report. The history may be missing (no sessions booked yet): then only the
// periods of the data file appear.
HistoryReport ReadHistoryReport(const ReportOptions& options, const QString& dataFilePath,
                                HistoryStore& store);

// The names of the data file's connection records, in file order.
QStringList DataFileConnections(const QString& dataFilePath);
