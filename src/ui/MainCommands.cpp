#include "ui/MainCommands.h"

#include "accounting/AlarmSetting.h"
#include "accounting/ConnectionLog.h"
#include "accounting/ConnectionStore.h"
#include "accounting/Periods.h"
#include "history/HistoryHook.h"
#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "monitor/Probe.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Tray.h"

namespace {

const QString Title = QStringLiteral("Tarifwacht");

void run(const std::function<void()>& action)
{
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
        if (HangUp(ctx.platform.connection))
            NoteSessionEnding(ctx, SessionEnd::HangUp);
        break;
    }
}

void PutWindowAway(Context& ctx)
{
    if (ctx.platform.tray.inTray())
        ctx.view.hideWindow();
    else
        ctx.view.minimizeWindow();
}

void TrayChanged(Context& ctx, bool inTray)
{
    if (inTray && ctx.view.windowMinimized())
        ctx.view.hideWindow();
    else if (!inTray && !ctx.view.windowShown())
        ctx.view.minimizeWindow();
}

void RestoreMainWindow(Context& ctx)
{
    // The tariff dialog is modal to the window: showing the window over it would hide it.
    if (ctx.state.TariffDialogOpen)
        ctx.platform.dialogs.beep();
    else
        ctx.view.showWindow();
}

void TrayWindowProc(Context& ctx, TrayMouse mouse)
{
    switch (mouse) {
    case TrayMouse::LeftDown:
    case TrayMouse::LeftDoubleClick:
    case TrayMouse::RightDown:
    case TrayMouse::RightDoubleClick:
        RestoreMainWindow(ctx);
        break;
    case TrayMouse::Move:
    case TrayMouse::LeftUp:
    case TrayMouse::RightUp:
        break;
    }
}
