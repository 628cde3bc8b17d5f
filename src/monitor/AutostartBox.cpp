#include "monitor/AutostartBox.h"

#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "support/Autostart.h"
#include "support/Paths.h"

#include <QFile>

namespace {

void tell(Context& ctx, const QString& text)
{
    ctx.platform.dialogs.messageBox(text, QStringLiteral("Tarifwacht"), MessageIcon::Information,
                                    MessageButtons::Ok, MessageAnswer::Ok);
}

// Sets the box as the program, not the user, does: the click handling runs only on a change.
void setBox(Context& ctx, bool checked)
{
    if (ctx.view.autoStartChecked() == checked)
        return;
    ctx.view.setAutoStartChecked(checked);
    AutostartApply(ctx);
}

} // namespace

void AutostartInit(Context& ctx)
{
    Registry& registry = ctx.platform.registry;
    const QString shortcut = OldStartupShortcut(registry);

    if (!shortcut.isEmpty() && FileExists(shortcut)) {
        // Of the shortcut's attributes only read-only has a counterpart here.
        if (!QFile::setPermissions(shortcut, QFile::permissions(shortcut) | QFile::WriteOwner))
            tell(ctx, QStringLiteral("Attribute nicht löschbar: ") + shortcut);
        if (!QFile::remove(shortcut))
            tell(ctx, QStringLiteral("Datei nicht löschbar: ") + shortcut);
        // An entry that is already there stays as it is: it may be one we did not write.
        if (!ProgramRunEntryExists(registry))
            ctx.state.AutoStartReady = true;
        setBox(ctx, true);
        ctx.state.AutoStartReady = true;
        return;
    }

    setBox(ctx, ProgramRunEntryExists(registry));
    ctx.state.AutoStartReady = true;
}

void AutostartApply(Context& ctx)
{
    if (!ctx.state.AutoStartReady)
        return;
    if (ctx.view.autoStartChecked())
        ProgramRunEntrySet(ctx.platform.registry, ctx.platform.system.programFilePath());
    else
        ProgramRunEntryRemove(ctx.platform.registry);
}

void AutoStartChk_Click(Context& ctx)
{
    AutostartApply(ctx);
}
