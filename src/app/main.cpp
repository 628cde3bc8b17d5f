#include "accounting/ConnectionLog.h"
#include "app/SignalBridge.h"
#include "history/HistoryRecorder.h"
#include "history/ReportCommand.h"
#include "history/ReportOptions.h"
#include "monitor/Program.h"
#include "monitor/StatusCommand.h"
#include "monitor/TickTimer.h"
#include "platform/Platform.h"
#include "platform/linux/ConnectionSource.h"
#include "platform/linux/DesktopShell.h"
#include "platform/linux/DiskFiles.h"
#include "platform/linux/HiveRegistry.h"
#include "platform/linux/LinuxIcmp.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "platform/linux/LockFileInstance.h"
#include "platform/linux/QtDialogs.h"
#include "platform/linux/QtTray.h"
#include "platform/linux/SessionBusService.h"
#include "platform/linux/SoundModule.h"
#include "platform/linux/StatvfsDiskSpace.h"
#include "platform/linux/SysfsInterfaceCounters.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/TimeSeededRandom.h"
#include "platform/linux/XdgAutostart.h"
#include "support/ErrorReport.h"
#include "support/Paths.h"
#include "ui/GermanQtTexts.h"
#include "ui/HelpAndLinkActions.h"
#include "ui/HistoryWindow.h"
#include "ui/KostenForm.h"
#include "ui/MainController.h"
#include "ui/MainWindow.h"
#include "ui/WindowIcons.h"

#include <QApplication>
#include <QSessionManager>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Without a display the program still monitors and books, on the offscreen platform.
bool chooseHeadless()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"offscreen")
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::fputs("Tarifwacht: keine Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY); "
               "das Programm läuft ohne Fenster weiter.\n",
               stderr);
    return true;
}

[[noreturn]] void endAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// The modes without the program: reports and the history window. Nothing when the
// arguments are the program's own.
std::optional<int> runOtherMode(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ParsedArguments parsed = ParseReportArguments(arguments);
    if (!parsed.error.isEmpty()) {
        std::fputs(("Tarifwacht: " + parsed.error + u'\n' + ReportUsage()).toUtf8().constData(),
                   stderr);
        return 2;
    }
    const ReportOptions& options = parsed.options;
    if (options.help) {
        std::fputs(ReportUsage().toUtf8().constData(), stdout);
        return 0;
    }
    switch (options.mode) {
    case ReportOptions::Mode::Program:
        return std::nullopt;
    case ReportOptions::Mode::Report: {
        DiskFiles files;
        int status = 0;
        if (options.imagePath.isEmpty()) {
            QCoreApplication app(argc, argv);
            status = RunReport(files, options, AppFolder(), stdout, stderr);
        } else {
            // The chart is drawn the same with or without a display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            status = RunReport(files, options, AppFolder(), stdout, stderr);
        }
        // The report is out only once its output is closed (a pipe or file may still refuse).
        if (std::fclose(stdout) != 0 && status == 0) {
            std::fprintf(stderr, "Tarifwacht: Der Bericht konnte nicht ausgegeben werden: %s.\n",
                         std::strerror(errno));
            status = 1;
        }
        return status;
    }
    case ReportOptions::Mode::Window: {
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen") {
            std::fputs("Tarifwacht: Der Verlauf braucht eine Anzeige (DISPLAY oder "
                       "WAYLAND_DISPLAY); ohne Anzeige zeigt ihn „tarifwacht --bericht“.\n",
                       stderr);
            return 1;
        }
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tarifwacht"));
        QGuiApplication::setDesktopFileName(QStringLiteral(TW_APP_ID));
        UseProgramIconForEveryWindow();
        HistoryWindow window(AppFolder(), options.connection);
        window.show();
        return QApplication::exec();
    }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (arguments.contains(QStringLiteral("--status"))) {
            QCoreApplication app(argc, argv);
            SessionBusService bus(QStringLiteral(TW_APP_ID));
            // Ended at once: it wrote nothing but its answer, and Qt's bus connection, which
            // outlives the application object, must not be torn down after it.
            endAtOnce(*RunStatusCommand(
                arguments, bus, AppFolder() + QStringLiteral("Tarifwacht.dll"), stdout, stderr));
        }
    }
    if (const std::optional<int> status = runOtherMode(argc, argv))
        return *status;
    const bool headless = chooseHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarifwacht"));
    // The desktop entry's name, so that the window and the tray carry its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TW_APP_ID));
    UseProgramIconForEveryWindow();
    QApplication::setQuitOnLastWindowClosed(false);
    if (!InstallGermanQtTexts(app))
        std::fputs("Tarifwacht: Qts deutsche Texte (qtbase_de.qm aus qt6-translations-l10n) "
                   "fehlen; Knöpfe der Meldungen erscheinen englisch.\n",
                   stderr);

    const QString folder = AppFolder();
    SystemClock clock;
    const std::unique_ptr<ConnectionState> connection = MakeConnectionSource(
        qEnvironmentVariable("TARIFWACHT_CONNECTION"), qEnvironmentVariable("TARIFWACHT_PROFILES"));
    QtDialogs dialogs(headless);
    // Never destroyed: a keep-alive abandoned at the end may still be inside a lookup.
    LinuxIcmp& icmp = *new LinuxIcmp;
    DesktopShell shell;
    const auto toStandardError = [](const QString& problem) {
        std::fputs((problem + u'\n').toUtf8().constData(), stderr);
    };
    SoundModule sound(SoundModule::defaultCandidates(), toStandardError);
    LockFileInstance instance(folder);
    LinuxSystemInfo system;
    TimeSeededRandom random;
    XdgAutostart autostart(XdgAutostart::defaultFolder(), QStringLiteral(TW_APP_ID),
                           QStringLiteral("Startet Tarifwacht beim Anmelden im Infobereich"));
    DiskFiles files;
    HiveRegistry registry(HiveRegistry::defaultHiveFile(), connection.get(), &autostart, &files);
    QtTray tray;
    SessionBusService session(QStringLiteral(TW_APP_ID));
    SysfsInterfaceCounters counters;
    Platform platform{clock,  *connection, dialogs,  icmp, shell,   sound,    instance,
                      system, random,      registry, tray, session, counters, files};
    const MakerAddresses maker = MakerAddresses::load();
    ErrorReport errorReport(dialogs, shell, system.osVersion(), maker, endAtOnce);

    Main window;
    dialogs.setOwner(&window);
    Program program(platform, window, errorReport);
    StatvfsDiskSpace space;
    // While the history is filled from a long log, behind the window, the title says so.
    const auto historyFilling = [&window](bool filling) {
        window.setWindowTitle(filling ? QStringLiteral("Tarifwacht – Verlauf wird gefüllt …")
                                      : QStringLiteral("Tarifwacht"));
    };
    HistoryRecorder history(folder + QStringLiteral("Verlauf.sqlite"), space, toStandardError,
                            historyFilling);
    program.context().history = &history;
    const auto unload = [&program] {
        program.Form_Unload();
        // Not quit(): that first asks every window to close, and a window that is only put
        // away (minimized where no tray shows the icon) refuses, as its close box does.
        QCoreApplication::exit(0);
    };
    MainActions actions;
    actions.unload = unload;
    actions.openTariffDialog = [&] { KostenForm::open(program.context(), &window); };
    AddHelpAndLinkActions(actions, window, platform, maker);
    MainController controller(window, program.context(), actions);

    // The end of the desktop session and the termination signals end the program like the
    // end of a Windows session: the shutdown books a running session.
    SignalBridge signals_;
    QObject::connect(&signals_, &SignalBridge::terminationRequested, &app, unload);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { unload(); });

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (program.Form_Load(arguments) != Program::StartResult::Running)
        endAtOnce(1);
    // After the single-instance check: only the running copy writes the history.
    history.open(LogFilePath());
    QObject::connect(
        &program.tickTimer(), &TickTimer::ticked, &app, [&history] { history.startBackfill(); },
        Qt::SingleShotConnection);
    const int status = QApplication::exec();
    program.Form_Unload();
    return status;
}
