#pragma once

#include "platform/Registry.h"

#include <QString>

// Starting the program at login: a command in the current user's Run key of the registry,
// which the Linux registry keeps as an XDG autostart entry.

Hive RunEntryHive(bool machineWide);
QString RunEntryKey(bool runOnce);
void RunEntrySet(Registry& registry, const QString& name, const QString& command, bool machineWide,
                 bool runOnce);
void RunEntryRemove(Registry& registry, const QString& name, bool machineWide, bool runOnce);
bool RunEntryExists(Registry& registry, const QString& name, bool machineWide, bool runOnce);

// The program's own entry in the current user's Run key, starting it put away.
bool ProgramRunEntryExists(Registry& registry);
void ProgramRunEntrySet(Registry& registry, const QString& programFilePath);
void ProgramRunEntryRemove(Registry& registry);

// Where an older version put its "Tarifwacht.lnk" in the startup folder; empty when the
// registry names no startup folder.
QString OldStartupShortcut(Registry& registry);
