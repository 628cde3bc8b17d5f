#pragma once

#include <QString>
#include <QStringList>

class ProfileParse;

// The connection records of one version of the data file as the accounting reads them, for
// those that show them without running the accounting (the reports, the history window):
// one connection per record by the accounting's sameness rule, its figures read with the
// accounting's number readers.

// The figures of one accounting period of a record.
struct PeriodFigures {
    bool present = false; // the record has this period
    QString begin;        // "dd.mm.yyyy hh:mm:ss" as stored
    double seconds = 0;
    double costs = 0;
};

enum class StoredPeriod { Current, Previous };

// The connections of the records, in file order, one per record (SameConnection), each in
// the spelling of its first section.
QStringList StoredConnections(const ProfileParse& data);

// A period of the connection's record; not present when the record or the period is missing.
PeriodFigures ReadStoredPeriod(const ProfileParse& data, const QString& connection,
                               StoredPeriod period);
