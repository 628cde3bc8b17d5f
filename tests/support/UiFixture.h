#pragma once

#include "PinnedLocale.h"
#include "ProgramEnded.h"

#include "accounting/Ledger.h"
#include "keepalive/KeepAlivePinger.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "support/ErrorReport.h"
#include "ui/MainCommands.h"
#include "ui/MainController.h"
#include "ui/MainWindow.h"

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The real main window on scripted services, wired to the commands the way the program wires
// it, in a temporary program folder (TARIFWACHT_DIR) under a pinned German locale (Qt and C
// library). The window's non-monitor actions (unload, about, help, tariff dialog) are only
// recorded.
class UiFixture {
    PinnedLocale m_locale; // before everything that may format a number

public:
    explicit UiFixture(QLocale locale = QLocale(QLocale::German, QLocale::Germany));
    ~UiFixture();

    QTemporaryDir dir;
    ScriptedPlatform services{dir.path() + QStringLiteral("/.registry.json")};
    ScriptedClock& clock = services.clock;
    ScriptedConnection& connection = services.connection;
    ScriptedDialogs& dialogs = services.dialogs;
    ScriptedShell& shell = services.shell;
    ScriptedInstance& instance = services.instance;
    ScriptedSystemInfo& system = services.system;
    ScriptedRandom& random = services.random;
    HiveRegistry& registry = services.registry;
    ScriptedTray& tray = services.tray;
    ScriptedSession& session = services.session;
    Platform& platform = services.platform;
    std::unique_ptr<ErrorReport> errorReport;
    MonitorState state;
    Ledger ledger{clock, dialogs, services.files, path(QStringLiteral("Tarifwacht.dll"))};
    KeepAlivePinger keepAlive{services.icmp, services.random};
    Main window;
    std::unique_ptr<Context> context;
    QStringList actionsRun; // "unload", "info", "help", "tariff", "site"
    MainActions actions;
    std::unique_ptr<MainController> controller;

    Context& ctx() { return *context; }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    void writeDataFile(const QByteArray& bytes) const;
    // A key of a connection's record as stored, "<missing>" when it is not there.
    QString stored(const QString& connection, const QString& key) const;
    // The texts of the message boxes shown so far.
    QStringList boxTexts() const;
};
