#include "accounting/Periods.h"

#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Figures.h"
#include "accounting/Money.h"
#include "accounting/PendingEvent.h"
#include "monitor/CommandGuard.h"
#include "monitor/Context.h"
#include "monitor/HistoryHook.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/ErrorReport.h"

namespace {

QString nowText(Context& ctx)
{
    return NowText(ctx.platform.clock.now());
}

} // namespace

void StartPeriod(Context& ctx, const QString& connection)
{
    AppendLogLine(nowText(ctx) + QStringLiteral(" Zähler initialisiert für '") + connection +
                  u'\'');
    // One event, one replacement of the file: a period is begun entirely or not at all, and
    // when it has to wait, the totals it moves are those the record holds when it is written.
    PendingEvent period;
    period.kind = PendingEvent::Kind::NewPeriod;
    period.connection = connection;
    period.value = nowText(ctx);
    RecordEvent(ctx, std::move(period));
    ctx.view.setReport(ReportSlot::PeriodStart, nowText(ctx));
    ctx.state.SessionStart = ctx.platform.clock.now();
    ctx.state.PeriodSeconds = 0;
    ctx.state.StateShown = false;
}

void AskNewPeriod(Context& ctx)
{
    const QString connection = SelectedConnection(ctx);
    const MessageAnswer answer = ctx.platform.dialogs.messageBox(
        QStringLiteral("Möchten Sie für '") + connection +
            QStringLiteral("' wirklich eine neue Überwachungsperiode beginnen?"),
        QStringLiteral("Tarifwacht"), MessageIcon::Question, MessageButtons::YesNo,
        MessageAnswer::No);
    // A connection may have come up while the question was open: its running session must
    // not lose its period.
    if (answer != MessageAnswer::Yes || !BtnAllowed(ctx))
        return;
    StartPeriod(ctx, connection);
    ShowConnectionFigures(ctx);
}

void CloseSession(Context& ctx)
{
    MonitorState& state = ctx.state;
    state.SessionSeconds =
        double(WholeSecondsBetween(state.SessionStart, ctx.platform.clock.now()));
    state.PeriodSeconds += state.SessionSeconds;
    // Priced with the connection's own tariff only: one that could not be read prices the
    // session when its record is written.
    std::optional<double> price;
    if (!state.TariffConnection.isEmpty() &&
        SameConnection(state.TariffConnection, state.CurrentConnection))
        price = SessionCost(state.tariff, state.SessionSeconds, ctx.errorReport.operation());
    state.PeriodCosts += price.value_or(0);

    // What happened, in one event: it reaches the file in one replacement, added to the
    // record as it stands then, so a kill or a full disk never books half or twice.
    PendingEvent booking;
    booking.kind = PendingEvent::Kind::Booking;
    booking.connection = state.CurrentConnection;
    booking.value = NowText(state.SessionStart);
    booking.seconds = state.SessionSeconds;
    booking.price = price;
    RecordEvent(ctx, std::move(booking));

    AppendLogLine(nowText(ctx) + QStringLiteral(" '") + state.CurrentConnection +
                  QStringLiteral("' Ende - Dauer: ") +
                  FormatDuration(state.SessionSeconds, DurationForm::Clock) +
                  QStringLiteral(" - Gesamt: ") +
                  FormatDuration(state.PeriodSeconds, DurationForm::Clock));
    state.AlarmShown = false;
    NoteBookedSession(ctx, price);
}
