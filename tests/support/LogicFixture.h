#pragma once

#include "FakeView.h"
#include "ProgramEnded.h"

#include "monitor/Program.h"
#include "platform/Platform.h"
#include "platform/linux/HiveRegistry.h"
#include "platform/scripted/ScriptedClock.h"
#include "platform/scripted/ScriptedConnection.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedShell.h"
#include "platform/scripted/ScriptedSystem.h"
#include "platform/scripted/ScriptedTray.h"
#include "support/ErrorReport.h"

#include <QLocale>
#include <QTemporaryDir>

#include <memory>

// A whole program on scripted services and a plain-data window, in a temporary program
// folder (TARIFWACHT_DIR), under a pinned German locale.
class LogicFixture {
public:
    // connectionSource, when given, replaces the scripted connection (which then only serves
    // stands unused); it must outlive the fixture.
    explicit LogicFixture(QLocale locale = QLocale(QLocale::German, QLocale::Germany),
                          ConnectionState* connectionSource = nullptr);
    ~LogicFixture();

    QTemporaryDir dir;
    ScriptedClock clock;
    ScriptedConnection connection;
    ScriptedDialogs dialogs;
    ScriptedShell shell;
    ScriptedInstance instance;
    ScriptedSystemInfo system;
    ScriptedRandom random;
    std::unique_ptr<HiveRegistry> registry;
    ScriptedTray tray;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<ErrorReport> errorReport;
    FakeView view;
    std::unique_ptr<Program> program;

    Context& ctx() { return program->context(); }
    MonitorState& state() { return program->state(); }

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

private:
    QLocale m_previousLocale;
};
