/*
 * Builds the running session's plan and facts from the monitor state and prices them; it also
 * loads a connection's period facts for a new session. The state's separately held tariff
 * overrides the plan's own time tariff. The session's end is its start plus the counted seconds,
 * cut to whole seconds.
 */
#include "monitor/SessionPricing.h"

#include "accounting/Ledger.h"
#include "accounting/TariffPrice.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "support/ErrorReport.h"

TariffPlan RunningTariffPlan(const MonitorState& state)
{
    TariffPlan plan = state.plan;
    plan.time = state.tariff;
    return plan;
}

SessionFacts RunningSessionFacts(const MonitorState& state)
{
    SessionFacts session;
    session.connection = state.CurrentConnection;
    session.start = state.SessionStart;
    session.seconds = state.SessionSeconds;
    session.end = state.SessionStart.addSecs(qint64(state.SessionSeconds));
    session.bytes = state.traffic.counted();
    session.marks = state.volumeMarks;
    session.period = state.period;
    session.continued = state.SessionContinued;
    return session;
}

SessionPrice RunningSessionPriceParts(Context& ctx)
{
    // The steps a failure report names, as when the price was worked out here.
    OperationCode& operation = ctx.errorReport.operation();
    // Set before and after pricing, so a failure inside PriceByTariff is reported under the first
    // code.
    operation.set(5000);
    SessionPrice price =
        PriceByTariff(RunningTariffPlan(ctx.state), RunningSessionFacts(ctx.state));
    operation.set(5020);
    return price;
}

double RunningSessionPrice(Context& ctx)
{
    return RunningSessionPriceParts(ctx).total();
}

void LoadSessionPeriod(Context& ctx, const QString& connection)
{
    ctx.state.period = ctx.ledger.periodFacts(connection);
    ctx.state.PeriodVolumeCounted = ctx.ledger.countsVolume(connection);
}
