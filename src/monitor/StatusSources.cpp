#include "monitor/StatusSources.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Money.h"
#include "accounting/NumberText.h"
#include "accounting/ProfileFile.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "support/ErrorReport.h"
#include "support/PlainNumber.h"

#include <cmath>

namespace {

const QString StoredTimeForm = QStringLiteral("dd.MM.yyyy HH:mm:ss");

} // namespace

StatusFigures RunningStatus(Context& ctx)
{
    const MonitorState& state = ctx.state;
    StatusFigures f;
    f.programRunning = true;
    f.dataFile = state.DataFilePath;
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
        f.sessionCost =
            SessionCost(state.tariff, state.SessionSeconds, ctx.errorReport.operation());
        if (const std::optional<ByteCounts> bytes = state.traffic.counted()) {
            f.received = bytes->received;
            f.sent = bytes->sent;
        }
        // As the window shows them: the running session counts into the period.
        f.periodSeconds = qint64(std::llround(state.PeriodSeconds)) + f.sessionSeconds;
        f.periodCost = state.PeriodCosts + f.sessionCost;
    } else {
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
    for (const QString& name : ProfileSectionNames(QStringLiteral("Connections\\"), dataFilePath)) {
        const QDateTime start =
            QDateTime::fromString(ReadProfileString(ConnectionSection(name),
                                                    QStringLiteral("LastStart"), {}, dataFilePath),
                                  StoredTimeForm);
        if (f.connection.isEmpty() || (start.isValid() && (!latest.isValid() || start > latest))) {
            f.connection = name;
            latest = start;
        }
    }
    if (f.connection.isEmpty())
        return f;
    const QString section = ConnectionSection(f.connection);
    f.periodBegin = ReadProfileString(section, QStringLiteral("FirstStart"), {}, dataFilePath);
    f.periodSeconds = qint64(std::llround(
        PlainNumber(ReadProfileString(section, QStringLiteral("TotalLen"), {}, dataFilePath))));
    f.periodCost =
        LocaleNumber(ReadProfileString(section, QStringLiteral("TotalCosts"), {}, dataFilePath));
    return f;
}
