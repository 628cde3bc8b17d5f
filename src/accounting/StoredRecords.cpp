/*
 * Reads connection names and period figures from a parsed profile without running the accounting,
 * using the accounting's section naming, connection matching and number readers.
 */
#include "accounting/StoredRecords.h"

#include "accounting/ConnectionStore.h"
#include "accounting/NumberText.h"
#include "accounting/ProfileFile.h"
#include "support/PlainNumber.h"

QStringList StoredConnections(const ProfileParse& data)
{
    QStringList names;
    // A name that IndexOfConnection already finds in the list is dropped, so each connection
    // appears once, in its first spelling.
    for (const QString& name : ProfileSectionNames(ConnectionSection(QString()), data))
        if (IndexOfConnection(names, name) < 0)
            names << name;
    return names;
}

PeriodFigures ReadStoredPeriod(const ProfileParse& data, const QString& connection,
                               StoredPeriod period)
{
    const QString section = ConnectionSection(connection);
    // A previous period's keys are the current ones with "Prev" in front, e.g. PrevTotalLen.
    const QString prefix = period == StoredPeriod::Previous ? QStringLiteral("Prev") : QString();
    const auto read = [&](const char* key, const QString& fallback) {
        return ReadProfileString(section, prefix + QLatin1String(key), fallback, &data);
    };
    PeriodFigures figures;
    figures.begin = read("FirstStart", {});
    // Whether the period is present depends only on FirstStart. A missing total reads as "0".
    figures.present = !figures.begin.isEmpty();
    // As the running accounting reads them: seconds plain, money in the user's locale.
    figures.seconds = PlainNumber(read("TotalLen", QStringLiteral("0")));
    figures.costs = LocaleNumber(read("TotalCosts", QStringLiteral("0")));
    return figures;
}
