#pragma once

#include "monitor/CommandGuard.h"

#include <functional>

struct Context;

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

// The buttons of the main window, by their index 0 to 9.
void Command1_Click(Context& ctx, int index, const MainActions& actions);

// "&Ausblenden" and the close box: hides the window into the tray icon, or minimizes it
// where no tray shows the icon, so that the program never becomes unreachable.
void PutWindowAway(Context& ctx);

// The desktop's tray came or went: a minimized window goes into the icon that now shows,
// a hidden one comes back minimized when the icon is gone.
void TrayChanged(Context& ctx, bool inTray);

// The tray icon's click: brings the main window back, unless the tariff dialog is open.
void RestoreMainWindow(Context& ctx);

// A mouse message from the tray icon (513 left down, 515 left double click, 516 right down,
// 518 right double click).
void TrayWindowProc(Context& ctx, int mouseMessage);
