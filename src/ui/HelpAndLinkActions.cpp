/*
 * Binds three main-window actions to the help, the about dialog and the maker's web site.
 */
#include "ui/HelpAndLinkActions.h"

#include "platform/Platform.h"
#include "support/HelpAndLinks.h"
#include "support/MakerAddresses.h"
#include "ui/InfoFormFreeware.h"

void AddHelpAndLinkActions(MainActions& actions, QWidget& window, Platform& platform,
                           const MakerAddresses& maker)
{
    actions.showHelp = [&platform] { ShowHelp(platform.shell, platform.dialogs); };
    // maker is captured by copy, so the actions keep the addresses they were given here; platform
    // and window are held by reference.
    actions.showInfo = [&window, &platform, maker] {
        InfoFormFreeware::open(&window, platform, maker);
    };
    actions.openMakerSite = [&platform, maker] { OpenMakerSite(platform.shell, maker); };
}
