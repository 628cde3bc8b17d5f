#include "monitor/MonitorTick.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Ledger.h"
#include "accounting/Money.h"
#include "accounting/NumberText.h"
#include "keepalive/KeepAlivePinger.h"
#include "monitor/Alarm.h"
#include "monitor/BillingCycles.h"
#include "monitor/ConnectionList.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/HistoryHook.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/Probe.h"
#include "monitor/Records.h"
#include "monitor/SessionPricing.h"
#include "monitor/SessionTraffic.h"
#include "monitor/Sessions.h"
#include "monitor/Sounds.h"
#include "monitor/StatePictures.h"
#include "monitor/VolumeFigures.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "support/ErrorReport.h"
#include "support/NotifyIcon.h"
#include "support/PlainNumber.h"
#include "support/TickFailure.h"

#include <new>

namespace {

const QString Title = QStringLiteral("Tarifwacht");

void startSession(Context& ctx)
{
    MonitorState& state = ctx.state;
    MainView& view = ctx.view;

    // A switch straight from one connection to another: book the first before the second
    // starts, or its time and money would be lost.
    if (!state.PreviousProbedConnection.isEmpty()) {
        HighlightFigures(ctx, false);
        NoteSessionEnding(ctx, SessionEnd::Switch);
        FinishSessionTraffic(ctx);
        CloseSession(ctx);
    }

    state.CurrentConnection = state.ProbedConnection;
    state.SessionContinued = false;
    PlaySound(ctx, state.ConnectSoundFile);
    const bool known = RecordKnown(ctx, state.CurrentConnection);
    // Counters start only where the file says there are none: a file that cannot be read
    // may hold them.
    if (DataFileReadable(ctx) && ReadConnectionValue(ctx, "FirstStart", "", "").isEmpty()) {
        StartPeriod(ctx, state.CurrentConnection);
    } else {
        state.PeriodSeconds = PlainNumber(ReadConnectionValue(ctx, "TotalLen", "", ""));
        if (known)
            view.setReport(ReportSlot::PeriodStart, ReadConnectionValue(ctx, "FirstStart", "", ""));
        state.AlarmSeconds = PlainNumber(ReadConnectionValue(ctx, "WakeUpTime", "", ""));
    }
    if (!known) {
        // Neither its tariff nor its costs are known: none of another connection's stand in.
        state.tariff = Tariff{0, 1, 0};
        state.plan = TariffPlan{};
        state.TariffConnection.clear();
        state.PeriodCosts = LocaleNumber(ReadConnectionValue(ctx, "TotalCosts", "0", ""));
    }
    FillConnectionList(ctx);
    // A connection the list cannot select (a name of blanks only, which the list does not
    // show) runs on its own record's tariff and costs, never on the selected one's.
    if (known && !SameConnection(state.TariffConnection, state.CurrentConnection))
        LoadTariffAndCosts(ctx, "");
    HighlightFigures(ctx, true);
    // One reading of the clock: the log, the window and the record show the same second as
    // the one the session is measured from.
    state.SessionStart = ctx.platform.clock.now();
    LoadSessionPeriod(ctx, state.CurrentConnection);
    state.volumeMarks.clear();
    StartSessionTraffic(ctx);
    NoteSessionStarted(ctx);
    ctx.ledger.openSession(state.CurrentConnection, state.SessionStart);
    view.setReport(ReportSlot::LastStart, NowText(state.SessionStart));
}

// True when the alarm's question is due.
bool onlineTick(Context& ctx)
{
    OperationCode& operation = ctx.errorReport.operation();
    MonitorState& state = ctx.state;
    MainView& view = ctx.view;

    operation.set(2110);
    if (state.ProbedConnection != state.PreviousProbedConnection)
        startSession(ctx);

    operation.set(2300);
    const QDateTime now = ctx.platform.clock.now();
    state.SessionSeconds = double(WholeSecondsBetween(state.SessionStart, now));
    CountSessionTraffic(ctx, now);

    operation.set(2310);
    const bool askAlarm = CheckAlarm(ctx);

    operation.set(2380);
    const QString sessionText = FormatDuration(state.SessionSeconds, DurationForm::Short);
    const QString totalText =
        FormatDuration(state.SessionSeconds + state.PeriodSeconds, DurationForm::Short);
    TrayModify(ctx.platform.tray, StatePicture(true), OnlineTrayTip(state, sessionText, totalText),
               TrayTipHasVolume(state) ? LongTrayTipLength : TrayTipLength);
    view.setWindowStateIcon(true);

    operation.set(2390);
    view.setReport(ReportSlot::Duration, sessionText);
    operation.set(2391);
    const double sessionCost = RunningSessionPrice(ctx);
    view.setReport(ReportSlot::Costs, state.SessionCostText(sessionCost));
    operation.set(2392);
    view.setReport(ReportSlot::PeriodDuration, totalText);
    operation.set(2393);
    view.setReport(ReportSlot::PeriodCosts, state.TotalCostText(state.PeriodCosts + sessionCost));
    ShowRunningVolume(ctx);
    operation.set(2394);
    view.setStatePicture(true);
    operation.set(2400);
    view.setReport(ReportSlot::Status, state.BlinkPhase ? QStringLiteral("Online") : QString());
    operation.set(2450);
    // Only starts the keep-alive; a trigger while the last one is under way starts none.
    if (now.time().second() == 0 && view.autoPingChecked())
        ctx.keepAlive.KeepAlivePing();
    return askAlarm;
}

void offlineTick(Context& ctx)
{
    OperationCode& operation = ctx.errorReport.operation();
    MonitorState& state = ctx.state;
    MainView& view = ctx.view;

    operation.set(2510);
    const bool changed = state.ProbedConnection != state.PreviousProbedConnection;
    if (changed && state.StateShown) {
        HighlightFigures(ctx, false);
        FinishSessionTraffic(ctx);
        CloseSession(ctx);
        // The figures show what was booked, to the second and the cent, not the last second
        // the online ticks saw.
        view.setReport(ReportSlot::Duration,
                       FormatDuration(state.SessionSeconds, DurationForm::Short));
        view.setReport(ReportSlot::Costs, FormatMoney(RunningSessionPrice(ctx)));
        view.setReport(ReportSlot::PeriodDuration,
                       FormatDuration(state.PeriodSeconds, DurationForm::Short));
        view.setReport(ReportSlot::PeriodCosts, FormatMoney(state.PeriodCosts));
        ShowRunningVolume(ctx);
    }
    if (changed || !state.StateShown) {
        TrayModify(ctx.platform.tray, StatePicture(false), Title + QStringLiteral(": Offline."));
        view.setWindowStateIcon(false);
        view.setReport(ReportSlot::Status, QStringLiteral("Offline"));
        view.setStatePicture(false);
        if (state.FirstTickDone)
            PlaySound(ctx, state.DisconnectSoundFile);
    }
}

// True when the alarm's question is due.
bool runTick(Context& ctx)
{
    OperationCode& operation = ctx.errorReport.operation();
    MonitorState& state = ctx.state;

    operation.set(2000);
    ctx.ledger.retryPending();
    state.ProbedConnection = ProbeConnection(ctx.platform.connection, state.probeMode);
    operation.set(2050);
    // Before a session starts or ends on this tick: a session begun after its period's end
    // belongs to the new period.
    CheckBillingCycles(ctx);
    bool askAlarm = false;
    if (!state.ProbedConnection.isEmpty())
        askAlarm = onlineTick(ctx);
    else
        offlineTick(ctx);

    operation.set(2800);
    state.PreviousProbedConnection = state.ProbedConnection;
    state.BlinkPhase = !state.BlinkPhase;
    state.StateShown = true;

    operation.set(2900);
    UpdateListEnabled(ctx);

    operation.set(2910);
    state.FirstTickDone = true;
    return askAlarm;
}

} // namespace

void MonitorTick(Context& ctx)
{
    if (ctx.state.TickFailed)
        return;
    int number = 0;
    QString text;
    try {
        // The question waits for the user while later ticks go on measuring and booking, so
        // it comes after the tick's own steps, and another tick follows the answer: the
        // window then shows the state after it (a hang-up that took effect is booked at once)
        // instead of the seconds from before the question.
        bool askAlarm = runTick(ctx);
        while (askAlarm) {
            ctx.errorReport.operation().set(2310);
            AskAlarm(ctx);
            askAlarm = runTick(ctx);
        }
        return;
    } catch (const TickFailure& failure) {
        number = failure.number();
        text = failure.text();
    } catch (const std::bad_alloc&) {
        number = 7;
        text = QStringLiteral("Nicht genügend Speicher");
    } catch (const std::exception& e) {
        number = 5;
        text = QStringLiteral("Unerwarteter Fehler: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        number = 5;
        text = QStringLiteral("Unerwarteter Fehler");
    }
    ctx.state.TickFailed = true;
    ctx.errorReport.show(number, text);
}

void UpdateListEnabled(Context& ctx)
{
    ctx.view.setConnectionListEnabled(ctx.state.ProbedConnection.isEmpty() &&
                                      ctx.view.connectionCount() > 0);
}
