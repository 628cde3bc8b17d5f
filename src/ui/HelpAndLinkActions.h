#pragma once

#include "ui/MainCommands.h"

class QWidget;
struct MakerAddresses;
struct Platform;

// Fills the main window's actions that reach outside the program: "&Hilfe" (the help in the
// browser), "&Info" (the about dialog, owned by `window`) and the banners (the maker's web
// site). `platform` and `window` must outlive the actions.
void AddHelpAndLinkActions(MainActions& actions, QWidget& window, Platform& platform,
                           const MakerAddresses& maker);
