/*
 * Keeps login-start commands as string values in the Run or RunOnce key under CurrentVersion, in
 * the current user's or the machine's hive. The Program* functions fix the entry name and always
 * use the current user's Run key, storing the program path followed by the /AUTOSTART switch.
 * OldStartupShortcut reads the startup folder from the Shell Folders key to build the path of a
 * shortcut file there.
 */
#include "support/Autostart.h"

#include "support/Paths.h"
#include "support/RegistryAccess.h"

namespace {

const QString kEntryName = QStringLiteral("Tarifwacht");
const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\");

} // namespace

Hive RunEntryHive(bool machineWide)
{
    return machineWide ? Hive::LocalMachine : Hive::CurrentUser;
}

QString RunEntryKey(bool runOnce)
{
    // kCurrentVersion ends in a backslash, so the two parts join directly: runOnce false gives the
    // CurrentVersion path ending in "\Run".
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

bool ProgramRunEntryExists(Registry& registry)
{
    return RunEntryExists(registry, kEntryName, false, false);
}

void ProgramRunEntrySet(Registry& registry, const QString& programFilePath)
{
    // The stored command is the path, a space and the switch, e.g. "/usr/bin/tarifwacht
    // /AUTOSTART".
    RunEntrySet(registry, kEntryName, programFilePath + QStringLiteral(" /AUTOSTART"), false,
                false);
}

void ProgramRunEntryRemove(Registry& registry)
{
    RunEntryRemove(registry, kEntryName, false, false);
}

QString OldStartupShortcut(Registry& registry)
{
    const QString folder = RegGetString(registry, Hive::CurrentUser,
                                        kCurrentVersion + QStringLiteral("Explorer\\Shell Folders"),
                                        QStringLiteral("Startup"));
    // An empty folder string gives an empty result rather than a bare "Tarifwacht.lnk" that would
    // be taken relative to the working folder.
    if (folder.isEmpty())
        return {};
    return AddBackslash(folder) + kEntryName + QStringLiteral(".lnk");
}
