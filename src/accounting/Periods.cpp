#include "accounting/Periods.h"

#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Figures.h"
#include "accounting/Money.h"
#include "accounting/NumberText.h"
#include "history/HistoryHook.h"
#include "monitor/CommandGuard.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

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
    // One replacement of the file: a period is begun entirely or not at all.
    std::vector<std::pair<QString, QString>> values;
    for (const char* key : {"FirstStart", "TotalLen", "TotalCosts"})
        values.emplace_back(QStringLiteral("Prev") + QLatin1String(key),
                            ReadConnectionValue(ctx, key, "", connection));
    values.insert(values.end(), {{"FirstStart", nowText(ctx)},
                                 {"TotalLen", "0"},
                                 {"LastStart", "(nie)"},
                                 {"LastLen", "0"},
                                 {"TotalCosts", "0"}});
    WriteConnectionValues(ctx, connection, values);
    ctx.view.setReport(3, nowText(ctx));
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
    state.SessionSeconds = float(WholeSecondsBetween(state.SessionStart, ctx.platform.clock.now()));
    state.PeriodSeconds += state.SessionSeconds;
    const float price = SessionCost(state.tariff, state.SessionSeconds);
    state.PeriodCosts += price;

    // All three in one replacement of the file: a kill or a full disk never books half.
    WriteConnectionValues(ctx, "",
                          {{"LastLen", NumberText(state.SessionSeconds)},
                           {"TotalLen", NumberText(state.PeriodSeconds)},
                           {"TotalCosts", NumberText(state.PeriodCosts)}});

    AppendLogLine(nowText(ctx) + QStringLiteral(" '") + state.CurrentConnection +
                  QStringLiteral("' Ende - Dauer: ") +
                  FormatDuration(state.SessionSeconds, DurationForm::Clock) +
                  QStringLiteral(" - Gesamt: ") +
                  FormatDuration(state.PeriodSeconds, DurationForm::Clock));
    state.AlarmShown = false;
    NoteBookedSession(ctx, price);
}
