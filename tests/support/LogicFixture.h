#pragma once

#include "FakeView.h"
#include "PinnedLocale.h"
#include "ProgramEnded.h"

#include "monitor/Program.h"
#include "platform/scripted/ScriptedPlatform.h"
#include "support/ErrorReport.h"

#include <QLocale>
#include <QTemporaryDir>

#include <memory>

// A whole program on scripted services and a plain-data window, in a temporary program
// folder (TARIFWACHT_DIR), under a pinned German locale (Qt and C library).
class LogicFixture {
    ConnectionState* m_connectionSource; // first: the services are built with it
    PinnedLocale m_locale;               // before everything that may format a number

public:
    // connectionSource, when given, replaces the scripted connection (which then stands
    // unused); it must outlive the fixture.
    explicit LogicFixture(QLocale locale = QLocale(QLocale::German, QLocale::Germany),
                          ConnectionState* connectionSource = nullptr);
    ~LogicFixture();

    QTemporaryDir dir;
    ScriptedPlatform services{dir.path() + QStringLiteral("/.registry.json"), m_connectionSource};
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
    FakeView view;
    std::unique_ptr<Program> program;

    Context& ctx() { return program->context(); }
    MonitorState& state() { return program->state(); }
    Ledger& ledger() { return program->ledger(); }

    // Runs start-up and checks that it got through.
    void start(const QStringList& arguments = {});
    // Moves the clock by `seconds`, then runs one timer tick.
    void tick(qint64 seconds = 1);
    void goOnline(const QString& name) { connection.name = name; }
    void goOffline() { connection.name.clear(); }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QByteArray readFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QStringList logLines() const;
    // A key of a connection's record as stored.
    QString stored(const QString& connection, const QString& key) const;
};
