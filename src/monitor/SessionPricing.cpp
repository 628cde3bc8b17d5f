#include "monitor/SessionPricing.h"

#include "accounting/TariffPrice.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "support/ErrorReport.h"

SessionFacts RunningSessionFacts(const MonitorState& state)
{
    SessionFacts session;
    session.connection = state.CurrentConnection;
    session.start = state.SessionStart;
    session.seconds = state.SessionSeconds;
    session.end = state.SessionStart.addSecs(qint64(state.SessionSeconds));
    session.bytes = state.traffic.counted();
    return session;
}

double RunningSessionPrice(Context& ctx)
{
    // The steps a failure report names, as when the price was worked out here.
    OperationCode& operation = ctx.errorReport.operation();
    operation.set(5000);
    const double price = PriceByTariff(ctx.state.tariff, RunningSessionFacts(ctx.state)).total();
    operation.set(5020);
    return price;
}
