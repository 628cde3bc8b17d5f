#pragma once

#include "monitor/CommandGuard.h"
#include "ui/MainCommand.h"

#include <functional>

struct Context;
enum class TrayMouse : int;

// What the commands of the main window need that lies outside the monitor and the accounting:
// ending the program, the about dialog, the help, the tariff dialog and the maker's web site
// behind the banners.
struct MainActions {
    std::function<void()> unload;
    std::function<void()> showInfo;
    std::function<void()> showHelp;
    std::function<void()> openTariffDialog;
    std::function<void()> openMakerSite;
};

// A button of the main window was clicked.
void Command1_Click(Context& ctx, MainCommand command, const MainActions& actions);

// "&Ausblenden" and the close box: hides the window into the tray icon, or minimizes it
// where no tray shows the icon, so that the program never becomes unreachable.
void PutWindowAway(Context& ctx);

// The desktop's tray came or went: a minimized window goes into the icon that now shows,
// a hidden one comes back minimized when the icon is gone.
void TrayChanged(Context& ctx, bool inTray);

// The tray icon's click: brings the main window back, unless the tariff dialog is open.
void RestoreMainWindow(Context& ctx);

// The mouse on the tray icon: a press or a double click brings the window back.
void TrayWindowProc(Context& ctx, TrayMouse mouse);
