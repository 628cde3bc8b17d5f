/*
 * Decides when the session alarm is due and asks the user, showing the current time, whether to
 * hang up. CheckAlarm only sets the flag; AskAlarm shows the modal question and, on Yes, hangs up
 * and records the ending for the history.
 */
#include "monitor/Alarm.h"

#include "accounting/Durations.h"
#include "monitor/Context.h"
#include "monitor/HistoryHook.h"
#include "monitor/MonitorState.h"
#include "monitor/Probe.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

bool CheckAlarm(Context& ctx)
{
    MonitorState& state = ctx.state;
    // An AlarmSeconds of 0 switches the alarm off. The test is strictly greater than, so a session
    // exactly at the threshold is not yet due.
    if (state.AlarmSeconds == 0 || !(state.SessionSeconds > state.AlarmSeconds) || state.AlarmShown)
        return false;
    // Set first: ticks that run while the question is open must not ask again.
    state.AlarmShown = true;
    return true;
}

void AskAlarm(Context& ctx)
{
    const MonitorState& state = ctx.state;
    const double minutes = WholeMinutes(state.AlarmSeconds);
    // Cutting "HH:mm:ss" to five characters keeps hours and minutes; "14:05" then reads "14 Uhr
    // 05".
    QString time = ctx.platform.clock.now().time().toString(QStringLiteral("HH:mm:ss")).left(5);
    time.replace(u':', QStringLiteral(" Uhr "));

    // Carriage returns serve as the line breaks of the message.
    const QChar cr(13);
    const QString text =
        QStringLiteral("Hinweis vom Wecker:") + cr + cr + QStringLiteral("Sie sind seit über ") +
        WholeMinutesText(state.AlarmSeconds) + QStringLiteral(" Minute") +
        (minutes == 1 ? QString() : QStringLiteral("n")) + QStringLiteral(" online ...") + cr + cr +
        QStringLiteral("Die aktuelle Zeit: ") + time + cr + cr +
        QStringLiteral("Soll die Verbindung jetzt beendet werden?");
    const MessageAnswer answer = ctx.platform.dialogs.messageBox(
        text, QStringLiteral("Tarifwacht"), MessageIcon::Information, MessageButtons::YesNo,
        MessageAnswer::No, true);
    // The && means No never hangs up, and the ending is recorded only when HangUp reports success.
    if (answer == MessageAnswer::Yes && HangUp(ctx.platform.connection))
        NoteSessionEnding(ctx, SessionEnd::AlarmHangUp);
}
