#include "monitor/CommandGuard.h"

#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

bool BtnAllowed(Context& ctx)
{
    // The monitor enables the list only while offline with at least one entry, so this one
    // test covers both.
    if (ctx.view.connectionListEnabled())
        return true;
    ctx.platform.dialogs.messageBox(
        QStringLiteral("Bitte beenden Sie erst die Internetverbindung, bevor Sie diese Funktion "
                       "verwenden."),
        QStringLiteral("Tarifwacht"), MessageIcon::Information, MessageButtons::Ok,
        MessageAnswer::Ok);
    return false;
}
