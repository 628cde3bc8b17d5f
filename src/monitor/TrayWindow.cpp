/*
 * Moves the main window between the screen, the taskbar and the tray icon, hiding it only while
 * the tray shows the icon so that the window stays reachable.
 */
#include "monitor/TrayWindow.h"

#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/Tray.h"

void PutWindowAway(Context& ctx)
{
    if (ctx.platform.tray.inTray())
        ctx.view.hideWindow();
    else
        ctx.view.minimizeWindow();
}

void TrayChanged(Context& ctx, bool inTray)
{
    // A normally shown window is left alone either way: only a minimized one is hidden when the
    // tray appears, and only one not shown is minimized when it goes.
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
