#include "support/Autostart.h"

#include "monitor/Context.h"
#include "monitor/MainView.h"
#include "monitor/MonitorState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"
#include "support/Paths.h"
#include "support/RegistryAccess.h"

#include <QFile>

namespace {

const QString kEntryName = QStringLiteral("Tarifwacht");
const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\");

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

Hive RunEntryHive(bool machineWide)
{
    return machineWide ? Hive::LocalMachine : Hive::CurrentUser;
}

QString RunEntryKey(bool runOnce)
{
    return kCurrentVersion + (runOnce ? QStringLiteral("RunOnce") : QStringLiteral("Run"));
}

void RunEntrySet(Registry& registry, const QString& name, const QString& command, bool machineWide,
                 bool runOnce)
{
    RegPutValue(registry, RunEntryHive(machineWide), RunEntryKey(runOnce), name, command, RegSz);
}

void RunEntryRemove(Registry& registry, const QString& name, bool machineWide, bool runOnce)
{
    RegDropValue(registry, RunEntryHive(machineWide), RunEntryKey(runOnce), name);
}

bool RunEntryExists(Registry& registry, const QString& name, bool machineWide, bool runOnce)
{
    return RegHasValue(registry, RunEntryHive(machineWide), RunEntryKey(runOnce), name);
}

void AutostartInit(Context& ctx)
{
    Registry& registry = ctx.platform.registry;
    const QString folder = RegGetString(registry, Hive::CurrentUser,
                                        kCurrentVersion + QStringLiteral("Explorer\\Shell Folders"),
                                        QStringLiteral("Startup"));
    const QString shortcut = AddBackslash(folder) + kEntryName + QStringLiteral(".lnk");

    if (!folder.isEmpty() && FileExists(shortcut)) {
        // Of the shortcut's attributes only read-only has a counterpart here.
        if (!QFile::setPermissions(shortcut, QFile::permissions(shortcut) | QFile::WriteOwner))
            tell(ctx, QStringLiteral("Attribute nicht löschbar: ") + shortcut);
        if (!QFile::remove(shortcut))
            tell(ctx, QStringLiteral("Datei nicht löschbar: ") + shortcut);
        // An entry that is already there stays as it is: it may be one we did not write.
        if (!RunEntryExists(registry, kEntryName, false, false))
            ctx.state.AutoStartReady = true;
        setBox(ctx, true);
        ctx.state.AutoStartReady = true;
        return;
    }

    setBox(ctx, RunEntryExists(registry, kEntryName, false, false));
    ctx.state.AutoStartReady = true;
}

void AutostartApply(Context& ctx)
{
    if (!ctx.state.AutoStartReady)
        return;
    if (ctx.view.autoStartChecked())
        RunEntrySet(ctx.platform.registry, kEntryName,
                    ctx.platform.system.programFilePath() + QStringLiteral(" /AUTOSTART"), false,
                    false);
    else
        RunEntryRemove(ctx.platform.registry, kEntryName, false, false);
}

void AutoStartChk_Click(Context& ctx)
{
    AutostartApply(ctx);
}
