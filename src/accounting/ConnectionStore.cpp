/*
 * Maps connection names to data-file sections, and compares them by the profile file's rule for
 * section names.
 */
#include "accounting/ConnectionStore.h"

#include "accounting/ProfileFile.h"

QString ConnectionSection(const QString& connection)
{
    return QStringLiteral("Connections\\") + connection;
}

bool SameConnection(const QString& a, const QString& b)
{
    return SameProfileName(ConnectionSection(a), ConnectionSection(b));
}

qsizetype IndexOfConnection(const QStringList& names, const QString& connection)
{
    return IndexOfSameProfileName(names, ConnectionSection(QString()), connection);
}
