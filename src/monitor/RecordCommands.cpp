#include "monitor/RecordCommands.h"

#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/Ledger.h"
#include "accounting/NumberText.h"
#include "monitor/CommandGuard.h"
#include "monitor/ConnectionList.h"
#include "monitor/Context.h"
#include "monitor/Figures.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/Records.h"
#include "monitor/Sessions.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "support/PlainNumber.h"
#include "support/TextTemplates.h"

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

void AskAlarmMinutes(Context& ctx)
{
    MonitorState& state = ctx.state;
    const QString prompt =
        QStringLiteral("Dies ist der Tarifwacht-Wecker:\r\rHier können Sie festlegen, nach "
                       "wieviel Minuten permanter Verbindung ein entsprechender Hinweis angezeigt "
                       "werden soll. Falls Sie den Wecker nicht verwenden möchten geben Sie "
                       "einfach den Wert 0 ein.");
    const QString answer = ctx.platform.dialogs.inputBox(prompt, QStringLiteral("Tarifwacht"),
                                                         WholeMinutesText(state.AlarmSeconds));
    // A German user types 1,5 minutes as readily as 1.5; both mean 90 seconds. A threshold
    // beyond single precision reads as no number: the alarm is off.
    const double seconds = ValZR(answer) * 60.0;
    state.AlarmSeconds = FitsSinglePrecision(seconds) ? seconds : 0.0;
    WriteConnectionValue(ctx, "WakeUpTime", NumberText(state.AlarmSeconds),
                         SelectedConnection(ctx));
    state.AlarmShown = false;
}

void DeleteConnectionRecord(Context& ctx)
{
    const QString c = SelectedConnection(ctx);
    const QString question = FormatText(
        QStringLiteral("Möchten Sie das Protokoll Ihrer Verbindungen über \\n'%1' wirklich "
                       "komplett löschen?\\n\\n(Bitte beachten Sie, dass dies nur dann möglich "
                       "ist,\\nwenn der betreffende Provider bereits aus dem \\nDfü-Netzwerk "
                       "gelöscht wurde.)"),
        {c});
    const MessageAnswer answer = ctx.platform.dialogs.messageBox(
        question, QStringLiteral("Tarifwacht"), MessageIcon::Question, MessageButtons::YesNo,
        MessageAnswer::No);
    // The record named in the question, and only while still offline: a connection that came
    // up meanwhile has been selected and must keep its entry and its tariff.
    if (answer != MessageAnswer::Yes || !BtnAllowed(ctx) || c.isEmpty())
        return;
    ctx.ledger.deleteRecord(c);
    // Every entry of that record goes: a second header of the same name is gone with it.
    for (int i = ctx.view.connectionCount() - 1; i >= 0; --i) {
        if (SameConnection(ctx.view.connectionText(i), c))
            ctx.view.removeConnection(i);
    }
    if (ctx.view.connectionCount() > 0)
        SelectConnection(ctx, 0);
}

void AutoPingChk_Click(Context& ctx)
{
    WriteConnectionValue(ctx, "AutoPing", ctx.view.autoPingChecked() ? "1" : "0",
                         SelectedConnection(ctx));
}

void ShowLog(Context& ctx)
{
    const QString path = LogFilePath();
    Dialogs& dialogs = ctx.platform.dialogs;
    ctx.platform.shell.openInEditor(path, [&dialogs, path] {
        dialogs.messageBox(QStringLiteral("Der Editor konnte die Datei »") + path +
                               QStringLiteral("« nicht öffnen."),
                           QStringLiteral("Tarifwacht"), MessageIcon::Critical, MessageButtons::Ok,
                           MessageAnswer::Ok);
    });
}
