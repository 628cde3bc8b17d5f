/*
 * Carries out the main window's buttons. Command1_Click chooses the handler by the command. The
 * commands that change the record or the tariff (a new period, the tariff and deleting the log)
 * run only when BtnAllowed lets them. Anything outside the monitor goes through the optional
 * callbacks in MainActions, and run skips a callback that is empty.
 */
#include "ui/MainCommands.h"

#include "monitor/CommandGuard.h"
#include "monitor/Context.h"
#include "monitor/HistoryHook.h"
#include "monitor/Probe.h"
#include "monitor/RecordCommands.h"
#include "monitor/TrayWindow.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

namespace {

const QString Title = QStringLiteral("Tarifwacht");

void run(const std::function<void()>& action)
{
    // An empty std::function is skipped rather than called.
    if (action)
        action();
}

bool askQuit(Context& ctx)
{
    const QChar cr(13);
    const QString text = QStringLiteral("Wenn Sie ") + Title +
                         QStringLiteral(" jetzt beenden, können Ihre Internetverbindungen") + cr +
                         QStringLiteral("nicht mehr überwacht werden!") + cr + cr +
                         QStringLiteral("Soll ") + Title +
                         QStringLiteral(" wirklich beendet werden?");
    // The default answer is No, so only an explicit Yes ends the program.
    return ctx.platform.dialogs.messageBox(text, Title, MessageIcon::Question,
                                           MessageButtons::YesNo,
                                           MessageAnswer::No) == MessageAnswer::Yes;
}

} // namespace

void Command1_Click(Context& ctx, MainCommand command, const MainActions& actions)
{
    switch (command) {
    case MainCommand::Hide:
        PutWindowAway(ctx);
        break;
    case MainCommand::Quit:
        if (askQuit(ctx))
            run(actions.unload);
        break;
    case MainCommand::Info:
        run(actions.showInfo);
        break;
    case MainCommand::Help:
        run(actions.showHelp);
        break;
    case MainCommand::NewPeriod:
        if (BtnAllowed(ctx))
            AskNewPeriod(ctx);
        break;
    case MainCommand::Alarm:
        // Setting the alarm and showing the log are not held back by BtnAllowed.
        AskAlarmMinutes(ctx);
        break;
    case MainCommand::Tariff:
        if (BtnAllowed(ctx))
            run(actions.openTariffDialog);
        break;
    case MainCommand::DeleteLog:
        if (BtnAllowed(ctx))
            DeleteConnectionRecord(ctx);
        break;
    case MainCommand::ShowLog:
        ShowLog(ctx);
        break;
    case MainCommand::HangUp:
        // The session end is noted only when the hang-up reports success.
        if (HangUp(ctx.platform.connection))
            NoteSessionEnding(ctx, SessionEnd::HangUp);
        break;
    }
}
