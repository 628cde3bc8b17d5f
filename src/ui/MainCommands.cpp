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

void Command1_Click(Context& ctx, int index, const MainActions& actions)
{
    switch (index) {
    case 0:
        PutWindowAway(ctx);
        break;
    case 1:
        if (askQuit(ctx))
            run(actions.unload);
        break;
    case 2:
        run(actions.showInfo);
        break;
    case 3:
        run(actions.showHelp);
        break;
    case 4:
        if (BtnAllowed(ctx))
            AskNewPeriod(ctx);
        break;
    case 5:
        AskAlarmMinutes(ctx);
        break;
    case 6:
        if (BtnAllowed(ctx))
            run(actions.openTariffDialog);
        break;
    case 7:
        if (BtnAllowed(ctx))
            DeleteConnectionRecord(ctx);
        break;
    case 8:
        ShowLog(ctx);
        break;
    case 9:
        if (HangUp(ctx.platform.connection))
            NoteSessionEnding(ctx, SessionEnd::HangUp);
        break;
    default:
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

void TrayWindowProc(Context& ctx, int mouseMessage)
{
    switch (mouseMessage) {
    case 513:
    case 515:
    case 516:
    case 518:
        RestoreMainWindow(ctx);
        break;
    default:
        break;
    }
}
