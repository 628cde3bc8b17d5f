#include "monitor/BillingCycles.h"

#include "accounting/BillingCycle.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Ledger.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/MonitorState.h"
#include "monitor/Records.h"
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

// Begins the period at the boundary; returns false where it has to wait.
bool startAt(Context& ctx, const QString& connection, const QDateTime& boundary)
{
    if (sessionRunsOn(ctx.state, connection))
        return false;
    ctx.ledger.startPeriod(connection, boundary, true);
    // The window shows this record's figures while nothing runs: the new period's.
    if (ctx.state.PreviousProbedConnection.isEmpty() &&
        SameConnection(SelectedConnection(ctx), connection))
        ShowConnectionFigures(ctx);
    return true;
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
            if (!startAt(ctx, name, midnight(latest, now)))
                continue;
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
