#pragma once

#include "platform/Registry.h"

#include <QString>

struct Context;

// Starting the program at login: a command in the current user's Run key of the registry,
// which the Linux registry keeps as an XDG autostart entry, and the "&AutoStart" box that
// shows and changes it.

Hive RunEntryHive(bool machineWide);
QString RunEntryKey(bool runOnce);
void RunEntrySet(Registry& registry, const QString& name, const QString& command, bool machineWide,
                 bool runOnce);
void RunEntryRemove(Registry& registry, const QString& name, bool machineWide, bool runOnce);
bool RunEntryExists(Registry& registry, const QString& name, bool machineWide, bool runOnce);

// Start-up: removes an old "Tarifwacht.lnk" from the startup folder, carrying the setting
// over to the Run entry, and sets the box from the Run entry. From then on the box is ready.
void AutostartInit(Context& ctx);

// Writes or removes the Run entry according to the box; nothing before AutostartInit.
void AutostartApply(Context& ctx);

// The click of the box.
void AutoStartChk_Click(Context& ctx);
