#include "monitor/BillingCycles.h"

#include "accounting/BillingCycle.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Ledger.h"
#include "accounting/NumberText.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/HistoryHook.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/Records.h"
#include "monitor/SessionPricing.h"
#include "monitor/SessionTraffic.h"
#include "monitor/Sessions.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

// 00:00 of the date, on the clock `like` is read on.
QDateTime midnight(const QDate& date, const QDateTime& like)
{
    QDateTime at = like;
    at.setDate(date);
    at.setTime(QTime(0, 0));
    return at;
}

bool sameVersion(const std::weak_ptr<const ProfileParse>& checked,
                 const std::shared_ptr<const ProfileParse>& file)
{
    return !checked.owner_before(file) && !file.owner_before(checked);
}

// Whether the session running since the last tick is this record's.
bool sessionRunsOn(const MonitorState& state, const QString& connection)
{
    return !state.PreviousProbedConnection.isEmpty() &&
           SameConnection(state.CurrentConnection, connection);
}

// The running session crosses its period's end: the part before is booked to the old period as
// a session ending there; the rest runs on in the new one and is booked at its end, without a
// second dial-in.
void splitAt(Context& ctx, const QString& connection, const QDateTime& boundary)
{
    MonitorState& state = ctx.state;
    // A session begun after the boundary (while the file could not be read) is all the new
    // period's.
    const bool split = state.SessionStart < boundary;
    if (split) {
        EndSessionTrafficAt(ctx, boundary);
        NoteSessionEnding(ctx, SessionEnd::PeriodEnd);
        // The connection goes on: an alarm already shown is not shown again.
        const bool alarmShown = state.AlarmShown;
        CloseSessionAt(ctx, boundary);
        state.AlarmShown = alarmShown;
    }
    ctx.view.setReport(ReportSlot::PeriodStart, ctx.ledger.startPeriod(connection, boundary, true));
    state.PeriodSeconds = 0;
    state.PeriodCosts = LocaleNumber(ctx.ledger.read(connection, "TotalCosts", "0"));
    if (split) {
        state.SessionStart = boundary;
        state.SessionContinued = true;
        ContinueSessionTraffic(ctx);
        NoteSessionStarted(ctx);
        ctx.ledger.openSession(state.CurrentConnection, boundary);
        ctx.view.setReport(ReportSlot::LastStart, NowText(boundary));
    }
    LoadSessionPeriod(ctx, connection);
}

// Begins the period at the boundary.
void startAt(Context& ctx, const QString& connection, const QDateTime& boundary)
{
    if (sessionRunsOn(ctx.state, connection)) {
        splitAt(ctx, connection, boundary);
        return;
    }
    ctx.ledger.startPeriod(connection, boundary, true);
    // The window shows this record's figures while nothing runs: the new period's.
    if (ctx.state.PreviousProbedConnection.isEmpty() &&
        SameConnection(SelectedConnection(ctx), connection))
        ShowConnectionFigures(ctx);
}

} // namespace

void CheckBillingCycles(Context& ctx)
{
    Ledger& ledger = ctx.ledger;
    MonitorState& state = ctx.state;
    const QDateTime now = ctx.platform.clock.now();
    const std::shared_ptr<const ProfileParse> file = ledger.look();
    // A file that cannot be read may hold a later period than the version read last.
    if (!ledger.readable())
        return;
    if (state.CycleChecked && sameVersion(state.CycleCheckedFile, file) &&
        ledger.pending().isEmpty() && (!state.CycleDue.isValid() || now < state.CycleDue))
        return;

    QDateTime due;
    for (const QString& name : ledger.connectionNames()) {
        const BillingCycle cycle = ledger.tariffPlan(name).cycle;
        if (cycle.kind == BillingCycle::Kind::None)
            continue;
        QDate periodStart = PeriodStartDate(ledger.read(name, "FirstStart", ""));
        const QDate latest = LatestCycleStart(cycle, periodStart, now.date());
        if (latest.isValid()) {
            startAt(ctx, name, midnight(latest, now));
            periodStart = latest;
        }
        const QDate next = NextCycleStart(cycle, periodStart);
        if (!next.isValid())
            continue;
        const QDateTime boundary = midnight(next, now);
        if (!due.isValid() || boundary < due)
            due = boundary;
    }
    state.CycleCheckedFile = ledger.look();
    state.CycleDue = due;
    state.CycleChecked = true;
}
