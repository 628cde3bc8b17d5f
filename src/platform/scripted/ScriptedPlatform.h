#pragma once

#include "platform/Platform.h"
#include "platform/linux/HiveRegistry.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedConnection.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFiles.h"
#include "platform/scripted/ScriptedIcmp.h"
#include "platform/scripted/ScriptedInterfaceCounters.h"
#include "platform/scripted/ScriptedSession.h"
#include "platform/scripted/ScriptedShell.h"
#include "platform/scripted/ScriptedSound.h"
#include "platform/scripted/ScriptedSystem.h"
#include "platform/scripted/ScriptedTray.h"

#include <QFileInfo>

// Every outside service scripted, for tests and benchmarks. The registry is the plain-file
// hive in the given file, with the autostart folder "autostart" beside it; connectionSource,
// when given, stands in for the scripted connection and must outlive the bundle.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(const QString& hiveFile, ConnectionState* connectionSource = nullptr)
        : autostart(QFileInfo(hiveFile).absolutePath() + QStringLiteral("/autostart"),
                    QStringLiteral("tarifwacht"), QString()),
          registry(hiveFile, connectionSource ? connectionSource : &connection, &autostart, &files),
          platform{clock,    connectionSource ? *connectionSource : connection,
                   dialogs,  icmp,
                   shell,    sound,
                   instance, system,
                   random,   registry,
                   tray,     session,
                   counters, files}
    {
    }

    ScriptedClock clock;
    ScriptedConnection connection;
    ScriptedDialogs dialogs;
    ScriptedIcmp icmp;
    ScriptedShell shell;
    ScriptedSound sound;
    ScriptedInstance instance;
    ScriptedSystemInfo system;
    ScriptedRandom random;
    XdgAutostart autostart;
    HiveRegistry registry;
    ScriptedTray tray;
    ScriptedSession session;
    ScriptedInterfaceCounters counters;
    ScriptedFiles files;
    Platform platform;
};
