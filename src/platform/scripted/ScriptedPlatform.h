#pragma once

#include "platform/Platform.h"
#include "platform/linux/HiveRegistry.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedConnection.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedShell.h"
#include "platform/scripted/ScriptedSystem.h"
#include "platform/scripted/ScriptedTray.h"

// Every outside service scripted, for tests and benchmarks. The registry is the plain-file
// hive in the given file; connectionSource, when given, stands in for the scripted
// connection and must outlive the bundle.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(const QString& hiveFile, ConnectionState* connectionSource = nullptr)
        : registry(hiveFile, connectionSource ? connectionSource : &connection),
          platform{clock,    connectionSource ? *connectionSource : connection,
                   dialogs,  shell,
                   instance, system,
                   random,   registry,
                   tray}
    {
    }

    ScriptedClock clock;
    ScriptedConnection connection;
    ScriptedDialogs dialogs;
    ScriptedShell shell;
    ScriptedInstance instance;
    ScriptedSystemInfo system;
    ScriptedRandom random;
    HiveRegistry registry;
    ScriptedTray tray;
    Platform platform;
};
