/*
 * Starts accounting periods and books finished sessions through the ledger, keeping the state's
 * period seconds and costs in step with what is booked. A session is priced only with the tariff
 * loaded for its own connection, as TariffConnection records.
 */
#include "monitor/Sessions.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Ledger.h"
#include "accounting/TariffPlanRule.h"
#include "monitor/Context.h"
#include "monitor/HistoryHook.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/SessionPricing.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

void StartPeriod(Context& ctx, const QString& connection)
{
    ctx.view.setReport(ReportSlot::PeriodStart, ctx.ledger.startPeriod(connection));
    // SessionStart moves to now, so seconds booked later count only from the period's start.
    ctx.state.SessionStart = ctx.platform.clock.now();
    ctx.state.PeriodSeconds = 0;
    ctx.state.StateShown = false;
    if (SameConnection(connection, ctx.state.CurrentConnection))
        LoadSessionPeriod(ctx, connection);
}

void CloseSession(Context& ctx)
{
    CloseSessionAt(ctx, ctx.platform.clock.now());
}

void CloseSessionAt(Context& ctx, const QDateTime& end)
{
    MonitorState& state = ctx.state;
    // This must come before the facts are built, because their end is SessionStart plus these
    // seconds.
    state.SessionSeconds = double(WholeSecondsBetween(state.SessionStart, end));
    state.PeriodSeconds += state.SessionSeconds;
    // Priced with the connection's own tariff only: one that could not be read prices the
    // session when its record is written.
    std::optional<SessionPrice> price;
    std::vector<QDate> passDays;
    if (!state.TariffConnection.isEmpty() &&
        SameConnection(state.TariffConnection, state.CurrentConnection)) {
        price = RunningSessionPriceParts(ctx);
        passDays = TariffPlanRule(RunningTariffPlan(state)).passDays(RunningSessionFacts(state));
    }
    // A session left unpriced adds nothing to the period costs here.
    state.PeriodCosts += price ? price->total() : 0;
    ctx.ledger.closeSession(RunningSessionFacts(state), price, passDays, state.PeriodSeconds);
    state.AlarmShown = false;
    NoteBookedSession(ctx, price);
}
