#pragma once

#include "monitor/CommandGuard.h"
#include "ui/MainCommand.h"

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

// A button of the main window was clicked.
void Command1_Click(Context& ctx, MainCommand command, const MainActions& actions);
