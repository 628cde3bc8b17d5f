/*
 * Fills the main view's report slots from the selected connection's record, and keeps the view's
 * auto-ping box in step with the record's AutoPing value. ShowConnectionFigures loads the
 * connection's settings first, then reads the last session, the period and the alarm threshold
 * into the view and the shared state. A change of the box is written back through
 * AutoPingChk_Click.
 */
#include "accounting/Figures.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Money.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "support/ErrorReport.h"
#include "support/PlainNumber.h"

#include <cmath>

void ShowConnectionFigures(Context& ctx)
{
    const QString sel = SelectedConnection(ctx);
    // A record the data file cannot show keeps the figures last shown.
    if (!RecordKnown(ctx, sel))
        return;
    LoadConnectionSettings(ctx);
    MainView& view = ctx.view;

    view.setReport(ReportSlot::LastStart, ReadConnectionValue(ctx, "LastStart", "", sel));
    const double lastLen = PlainNumber(ReadConnectionValue(ctx, "LastLen", "0", sel));
    view.setReport(ReportSlot::Duration, FormatDuration(lastLen, DurationForm::Short));
    // The last session's cost is worked out from its stored length with the tariff held in the
    // shared state.
    view.setReport(ReportSlot::Costs, FormatMoney(SessionCost(ctx.state.tariff, lastLen,
                                                              ctx.errorReport.operation())));
    view.setReport(ReportSlot::PeriodStart, ReadConnectionValue(ctx, "FirstStart", "", sel));
    const double totalLen = PlainNumber(ReadConnectionValue(ctx, "TotalLen", "0", sel));
    view.setReport(ReportSlot::PeriodDuration, FormatDuration(totalLen, DurationForm::Short));
    // Period costs come from the shared state, not from a key read here.
    view.setReport(ReportSlot::PeriodCosts, FormatMoney(ctx.state.PeriodCosts));
    ctx.state.AlarmSeconds = PlainNumber(ReadConnectionValue(ctx, "WakeUpTime", "0", sel));

    const double autoPing = PlainNumber(ReadConnectionValue(ctx, "AutoPing", "0", sel));
    // Rounded and tested for oddness: 1 and 3 check the box, 0 and 2 do not; fmod keeps the sign,
    // so -1 also checks it.
    const bool checked = std::fmod(std::nearbyint(autoPing), 2.0) != 0;
    if (view.autoPingChecked() != checked) {
        view.setAutoPingChecked(checked);
        // Only when the box changed; writing back then stores 1 or 0 in place of the value read.
        AutoPingChk_Click(ctx);
    }
}

void HighlightFigures(Context& ctx, bool online)
{
    ctx.view.setFiguresHighlighted(online);
}

void AutoPingChk_Click(Context& ctx)
{
    WriteConnectionValue(ctx, "AutoPing", ctx.view.autoPingChecked() ? "1" : "0",
                         SelectedConnection(ctx));
}
