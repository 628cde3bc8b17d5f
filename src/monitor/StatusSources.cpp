/*
 * Gathers the figures a status query reports, from one of two sources: RunningStatus reads the
 * running copy's monitor state and its connection record, and StoredStatus reads only the data
 * file. RunningStatus uses the current connection, or the selected one when none is current. While
 * online, it adds the running session's seconds and cost to the period totals held in state.
 * StoredStatus picks the connection whose session started last. When no connection is found, both
 * return figures with only the data file set (and, when running, programRunning).
 */
#include "monitor/StatusSources.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Ledger.h"
#include "accounting/Money.h"
#include "accounting/NumberText.h"
#include "accounting/ProfileFile.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "monitor/Records.h"
#include "monitor/SessionPricing.h"
#include "support/ErrorReport.h"
#include "support/PlainNumber.h"

#include <cmath>

namespace {

// LastStart is parsed in this form; a text that does not fit gives an invalid QDateTime.
const QString StoredTimeForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");

} // namespace

StatusFigures RunningStatus(Context& ctx)
{
    const MonitorState& state = ctx.state;
    StatusFigures f;
    f.programRunning = true;
    f.dataFile = ctx.ledger.dataFilePath();
    // Online needs three things: a probed name, that name equal to the current connection, and a
    // known session start. A probed name with no current connection counts as offline.
    f.online = !state.ProbedConnection.isEmpty() &&
               state.ProbedConnection == state.CurrentConnection && state.SessionStart.isValid();
    f.connection =
        state.CurrentConnection.isEmpty() ? SelectedConnection(ctx) : state.CurrentConnection;
    if (f.connection.isEmpty())
        return f;
    f.periodBegin = ReadConnectionValue(ctx, QStringLiteral("FirstStart"), {}, f.connection);
    if (f.online) {
        f.onlineSince = state.SessionStart;
        f.sessionSeconds = qint64(state.SessionSeconds);
        f.sessionCost = RunningSessionPrice(ctx);
        if (const std::optional<ByteCounts> bytes = state.traffic.counted()) {
            f.received = bytes->received;
            f.sent = bytes->sent;
        }
        // As the window shows them: the running session counts into the period.
        f.periodSeconds = qint64(std::llround(state.PeriodSeconds)) + f.sessionSeconds;
        f.periodCost = state.PeriodCosts + f.sessionCost;
    } else {
        // Offline, the period comes from the stored record alone, its length rounded to whole
        // seconds: a length of 3600.6 gives 3601.
        f.periodSeconds = qint64(std::llround(
            PlainNumber(ReadConnectionValue(ctx, QStringLiteral("TotalLen"), {}, f.connection))));
        f.periodCost =
            LocaleNumber(ReadConnectionValue(ctx, QStringLiteral("TotalCosts"), {}, f.connection));
    }
    return f;
}

StatusFigures StoredStatus(const QString& dataFilePath)
{
    StatusFigures f;
    f.dataFile = dataFilePath;
    QDateTime latest;
    // One read of the file for all its records: one that cannot be read has none.
    const std::shared_ptr<const ProfileParse> data = ReadProfileFile(dataFilePath);
    const QStringList names =
        data ? ProfileSectionNames(QStringLiteral("Connections\\"), *data) : QStringList();
    for (const QString& name : names) {
        const QDateTime start = QDateTime::fromString(
            ReadProfileString(ConnectionSection(name), QStringLiteral("LastStart"), {}, data.get()),
            StoredTimeForm);
        // The first connection is taken whatever its stamp. A later one replaces it only with a
        // valid stamp later than the one held, or when no valid stamp is held yet. Equal stamps
        // keep the earlier name.
        if (f.connection.isEmpty() || (start.isValid() && (!latest.isValid() || start > latest))) {
            f.connection = name;
            latest = start;
        }
    }
    if (f.connection.isEmpty())
        return f;
    const QString section = ConnectionSection(f.connection);
    f.periodBegin = ReadProfileString(section, QStringLiteral("FirstStart"), {}, data.get());
    f.periodSeconds = qint64(std::llround(
        PlainNumber(ReadProfileString(section, QStringLiteral("TotalLen"), {}, data.get()))));
    f.periodCost =
        LocaleNumber(ReadProfileString(section, QStringLiteral("TotalCosts"), {}, data.get()));
    return f;
}
