/*
 * Copies the selected connection's stored figures from the ledger into the monitor state and the
 * window. ShowConnectionFigures sets the tariff, plan, period costs and alarm, reports any damaged
 * plan values, then fills the report slots, the stored volume and the auto-ping box.
 * HighlightFigures only passes the online flag on to the view.
 */
#include "monitor/Figures.h"

#include "accounting/Durations.h"
#include "accounting/Ledger.h"
#include "accounting/Money.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/PlanFaults.h"
#include "monitor/RecordCommands.h"
#include "monitor/Records.h"
#include "monitor/VolumeFigures.h"
#include "support/ErrorReport.h"

void ShowConnectionFigures(Context& ctx)
{
    const QString sel = SelectedConnection(ctx);
    // A record the data file cannot show keeps the figures last shown.
    if (!RecordKnown(ctx, sel))
        return;
    const QString name = ConnectionName(ctx, sel);
    const ConnectionFigures figures = ctx.ledger.figures(name);
    MonitorState& state = ctx.state;
    state.tariff = figures.plan.time;
    state.plan = figures.plan;
    // Called at every selection, but TellPlanFaults gives only one notice for each connection and
    // set of damaged values.
    TellPlanFaults(ctx, name, state.plan);
    // startSession compares this with CurrentConnection to decide whether the session must load
    // its own record's tariff and costs.
    state.TariffConnection = name;
    state.PeriodCosts = figures.periodCosts;
    state.AlarmSeconds = figures.alarmSeconds;

    MainView& view = ctx.view;
    view.setReport(ReportSlot::LastStart, figures.lastStart);
    view.setReport(ReportSlot::Duration, FormatDuration(figures.lastSeconds, DurationForm::Short));
    // As booked: a tariff changed since does not change what the session cost.
    const double lastCosts = figures.lastCosts ? *figures.lastCosts
                                               : SessionCost(state.tariff, figures.lastSeconds,
                                                             ctx.errorReport.operation());
    view.setReport(ReportSlot::Costs, FormatMoney(lastCosts));
    view.setReport(ReportSlot::PeriodStart, figures.periodStart);
    view.setReport(ReportSlot::PeriodDuration,
                   FormatDuration(figures.periodSeconds, DurationForm::Short));
    view.setReport(ReportSlot::PeriodCosts, FormatMoney(state.PeriodCosts));
    ShowStoredVolume(ctx, figures, ctx.ledger.countsVolume(name));

    // The view's setter raises no click handler, so the handler runs here, and only when the box
    // actually changes.
    if (view.autoPingChecked() != figures.autoPing) {
        view.setAutoPingChecked(figures.autoPing);
        AutoPingChk_Click(ctx);
    }
}

void HighlightFigures(Context& ctx, bool online)
{
    ctx.view.setFiguresHighlighted(online);
}
