#include "monitor/HistoryHook.h"

#include "history/HistorySession.h"
#include "history/HistoryStore.h"
#include "history/SessionHistory.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"

#include <cmath>

void NoteSessionStarted(Context& ctx)
{
    if (ctx.history)
        ctx.history->sessionStarted(ctx.state.CurrentConnection, ctx.state.SessionStart);
}

void NoteSessionEnding(Context& ctx, SessionEnd reason)
{
    if (ctx.history)
        ctx.history->sessionEnding(reason);
}

void NoteBookedSession(Context& ctx, const std::optional<SessionPrice>& price)
{
    if (!ctx.history)
        return;
    const MonitorState& state = ctx.state;
    HistorySession session;
    session.connection = state.CurrentConnection;
    session.start = state.SessionStart;
    session.seconds = qint64(std::llround(state.SessionSeconds));
    // The end the booking measured, not a second read of the clock.
    session.end = state.SessionStart.addSecs(session.seconds);
    if (const std::optional<ByteCounts> bytes = state.traffic.counted()) {
        session.received = bytes->received;
        session.sent = bytes->sent;
    }
    // A session whose tariff could not be read is priced when its record is written: the
    // history says it does not know, rather than a price of 0.
    if (price) {
        session.cost = WrittenFigure(price->total());
        session.tariff = state.tariff;
        session.parts = PriceParts{price->part(PricePart::Time), price->part(PricePart::Volume),
                                   price->part(PricePart::DayPass), price->part(PricePart::DialIn)};
    }
    ctx.history->sessionBooked(session);
}
