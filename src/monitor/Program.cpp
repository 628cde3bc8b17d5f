#include "monitor/Program.h"

#include "monitor/AutostartBox.h"
#include "monitor/BillingCycles.h"
#include "monitor/ConnectionList.h"
#include "monitor/Figures.h"
#include "monitor/HistoryHook.h"
#include "monitor/MainView.h"
#include "monitor/Probe.h"
#include "monitor/SessionTraffic.h"
#include "monitor/Sessions.h"
#include "monitor/Sounds.h"
#include "monitor/StatePictures.h"
#include "monitor/StatusSources.h"
#include "monitor/TrayWindow.h"
#include "platform/ConnectionState.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "platform/SessionService.h"
#include "platform/SingleInstance.h"
#include "platform/Tray.h"
#include "support/DurableFile.h"
#include "support/ErrorReport.h"
#include "support/NotifyIcon.h"
#include "support/Paths.h"

#include <cmath>

Program::Program(Platform& platform, MainView& view, ErrorReport& errorReport, QObject* parent)
    : QObject(parent), m_ledger(platform.clock, platform.dialogs, platform.files),
      m_keepAlive(platform.icmp, platform.random), m_ctx{platform, m_state,     m_ledger,
                                                         view,     errorReport, m_keepAlive},
      m_tickTimer(m_ctx)
{
}

bool Program::isAutostart(const QStringList& arguments)
{
    // The command line as one text, as the autostart entry passes it.
    return arguments.join(u' ').trimmed().toUpper() == QStringLiteral("/AUTOSTART");
}

Program::StartResult Program::Form_Load(const QStringList& arguments)
{
    Platform& platform = m_ctx.platform;
    MainView& view = m_ctx.view;
    const QString title = QStringLiteral("Tarifwacht");

    m_ctx.errorReport.operation().set(1000);
    m_ledger.setDataFilePath(AppFolder() + QStringLiteral("Tarifwacht.dll"));
    m_state.SoundIniPath = AppFolder() + QStringLiteral("Sound.ini");

    platform.random.seedFromTimeOfDay();
    m_state.BannerHalfWidth = qint32(std::nearbyint(view.bannerWidthTwips() / 2.0));
    platform.random.seedFromTimeOfDay();
    m_state.BannerOffset = qint32(std::nearbyint(platform.random.next() * m_state.BannerHalfWidth));

    if (!platform.instance.acquire()) {
        // The running copy shows its window, also when it waits hidden in the tray; the
        // message then tells why no second window comes.
        platform.session.activateRunning();
        platform.dialogs.messageBox(title + QStringLiteral(" wird bereits ausgeführt."), title,
                                    MessageIcon::Exclamation, MessageButtons::Ok,
                                    MessageAnswer::Ok);
        return StartResult::AlreadyRunning;
    }
    // Only now is no other copy writing here: what a killed write left behind can go.
    RemoveLeftoverTemporaries(m_ledger.dataFilePath());
    platform.registry.removeLeftoverFiles();
    m_ledger.bookRecovered();

    m_state.probeMode = DetectProbeMode(platform.connection);
    if (m_state.probeMode == ProbeMode::ProbeUnavailable) {
        const QChar cr(13);
        platform.dialogs.messageBox(
            QStringLiteral("Ihr System ist nicht aktuell genug:") + cr + cr +
                QStringLiteral("Die Quelle des Verbindungszustands ist nicht verfügbar: ") +
                platform.connection.description(),
            title, MessageIcon::Critical, MessageButtons::Ok, MessageAnswer::Ok);
        return StartResult::NoConnectionSource;
    }

    AutostartInit(m_ctx);

    m_trayHook =
        TrayHook(platform.tray, this, [this](TrayMouse mouse) { TrayWindowProc(m_ctx, mouse); });
    m_trayChangeHook = connect(&platform.tray, &Tray::trayChanged, this,
                               [this](bool inTray) { TrayChanged(m_ctx, inTray); });
    TrayAdd(platform.tray, ProgramIcon(), title);
    HighlightFigures(m_ctx, false);
    connect(&platform.session, &SessionService::activationRequested, this,
            [this] { RestoreMainWindow(m_ctx); });
    platform.session.publish([this] { return RunningStatus(m_ctx).toMap(); });

    if (isAutostart(arguments))
        PutWindowAway(m_ctx);
    else
        view.showWindow();

    RegisterDialUpProfiles(m_ctx);
    // Periods whose cycle came round while the program was not running, before the window
    // shows any of them.
    CheckBillingCycles(m_ctx);
    FillConnectionList(m_ctx);
    LoadSoundSettings(m_ctx);
    m_tickTimer.setEnabled(true);
    return StartResult::Running;
}

void Program::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_tickTimer.setEnabled(false);
    // The end waits for no keep-alive: a name server that never answers must not hold the
    // program folder's lock.
    m_keepAlive.abandon();
    disconnect(m_trayChangeHook);
    TrayRemove(m_ctx.platform.tray);
    TrayUnhook(m_trayHook);
    if (!m_state.ProbedConnection.isEmpty()) {
        // A period's end since the last tick splits the session first.
        CheckBillingCycles(m_ctx);
        NoteSessionEnding(m_ctx, SessionEnd::ProgramEnd);
        FinishSessionTraffic(m_ctx);
        CloseSession(m_ctx);
    }
    m_ledger.keepPending();
}
