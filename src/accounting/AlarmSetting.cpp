/*
 * Asks the user for the alarm threshold in minutes and stores it in seconds, both in the shared
 * monitor state and in the selected connection's record under WakeUpTime.
 */
#include "accounting/AlarmSetting.h"

#include "accounting/ConnectionStore.h"
#include "accounting/Durations.h"
#include "accounting/NumberText.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "support/PlainNumber.h"

void AskAlarmMinutes(Context& ctx)
{
    MonitorState& state = ctx.state;
    const QString prompt =
        QStringLiteral("Dies ist der Tarifwacht-Wecker:\r\rHier können Sie festlegen, nach "
                       "wieviel Minuten permanter Verbindung ein entsprechender Hinweis angezeigt "
                       "werden soll. Falls Sie den Wecker nicht verwenden möchten geben Sie "
                       "einfach den Wert 0 ein.");
    // The answer box starts with the current threshold in whole minutes, so a stored 90 seconds is
    // offered as 1.
    const QString answer = ctx.platform.dialogs.inputBox(prompt, QStringLiteral("Tarifwacht"),
                                                         WholeMinutesText(state.AlarmSeconds));
    // A German user types 1,5 minutes as readily as 1.5; both mean 90 seconds. A threshold
    // beyond single precision reads as no number: the alarm is off.
    const double seconds = ValZR(answer) * 60.0;
    state.AlarmSeconds = FitsSinglePrecision(seconds) ? seconds : 0.0;
    // The key is written even when the answer was refused and the threshold became 0.
    WriteConnectionValue(ctx, "WakeUpTime", NumberText(state.AlarmSeconds),
                         SelectedConnection(ctx));
    // Reset on every answer, 0 included, so the flag left by the old threshold does not carry over
    // to the new one.
    state.AlarmShown = false;
}
