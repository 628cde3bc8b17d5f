#pragma once

#include "accounting/Ledger.h"
#include "keepalive/KeepAlivePinger.h"
#include "monitor/Context.h"
#include "monitor/MonitorState.h"
#include "monitor/TickTimer.h"

#include <QObject>
#include <QStringList>

class MainView;

// The program's life: the start-up of the main window, the running monitor, the shutdown
// that books a running session.
class Program : public QObject {
    Q_OBJECT
public:
    Program(Platform& platform, MainView& view, ErrorReport& errorReport,
            QObject* parent = nullptr);

    enum class StartResult { Running, AlreadyRunning, NoConnectionSource };

    // Start-up; anything but Running means the program must end at once.
    StartResult Form_Load(const QStringList& arguments);

    // The shutdown; runs once, however many ways ask for it.
    void Form_Unload();

    Context& context() { return m_ctx; }
    MonitorState& state() { return m_state; }
    Ledger& ledger() { return m_ledger; }
    TickTimer& tickTimer() { return m_tickTimer; }

    static bool isAutostart(const QStringList& arguments);

private:
    MonitorState m_state;
    Ledger m_ledger;
    KeepAlivePinger m_keepAlive;
    Context m_ctx;
    TickTimer m_tickTimer;
    QMetaObject::Connection m_trayHook;
    QMetaObject::Connection m_trayChangeHook;
    bool m_unloaded = false;
};
