#pragma once

#include <QString>
#include <QStringList>

// The section of the data file that holds a connection's record.
QString ConnectionSection(const QString& connection);

// Whether two connection names share one record: the data file's rule (letter case and
// blanks or tabs at the end do not count) is the one rule of sameness everywhere.
bool SameConnection(const QString& a, const QString& b);

// The index of the first of names that shares connection's record, or -1.
qsizetype IndexOfConnection(const QStringList& names, const QString& connection);
