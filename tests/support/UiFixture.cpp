/*
 * Wires the fixture in its constructor. It points the program folder at the temporary directory,
 * makes an error report whose exit callback throws ProgramEnded, and builds the context from the
 * members. It then creates the controller and connects the tray's signals to the program's
 * handlers. The remaining helpers read back what the ledger's data file and the scripted dialogs
 * hold.
 */
#include "UiFixture.h"

#include "accounting/ProfileFile.h"
#include "monitor/TrayWindow.h"

#include <QFile>
#include <QTest>

UiFixture::UiFixture(QLocale locale) : m_locale(locale)
{
    // Stays set for as long as the fixture lives; the destructor unsets it.
    qputenv("TARIFWACHT_DIR", dir.path().toUtf8());
    // Ending the program throws ProgramEnded carrying the exit code, so a test catches the end
    // instead of the process stopping.
    errorReport =
        std::make_unique<ErrorReport>(dialogs, shell, system.osVersion(), MakerAddresses{},
                                      [](int code) { throw ProgramEnded{code}; });
    state.SoundIniPath = path("Sound.ini");
    state.probeMode = ProbeMode::ProbeNamed;
    // Context holds the members by reference, so it needs the error report made just above, and it
    // must exist before the controller that takes it.
    context.reset(new Context{platform, state, ledger, window, *errorReport, keepAlive});

    // Each non-monitor action only appends its tag to actionsRun, in the order the actions are
    // called.
    actions.unload = [this] { actionsRun << QStringLiteral("unload"); };
    actions.showInfo = [this] { actionsRun << QStringLiteral("info"); };
    actions.showHelp = [this] { actionsRun << QStringLiteral("help"); };
    actions.openTariffDialog = [this] { actionsRun << QStringLiteral("tariff"); };
    actions.openMakerSite = [this] { actionsRun << QStringLiteral("site"); };
    controller = std::make_unique<MainController>(window, *context, actions);
    // Tray signals go to the same handlers the program uses. Passing the window as context object
    // ties the connections' lifetime to it.
    QObject::connect(&tray, &Tray::mouseMessage, &window,
                     [this](TrayMouse mouse) { TrayWindowProc(*context, mouse); });
    QObject::connect(&tray, &Tray::trayChanged, &window,
                     [this](bool inTray) { TrayChanged(*context, inTray); });
    // As the running program has it: the icon is in the tray (tests take the tray away).
    tray.shown = true;
}

UiFixture::~UiFixture()
{
    qunsetenv("TARIFWACHT_DIR");
}

void UiFixture::writeDataFile(const QByteArray& bytes) const
{
    QFile file(ledger.dataFilePath());
    // QVERIFY returns from this void helper when it fails, leaving the data file unwritten.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString UiFixture::stored(const QString& connection, const QString& key) const
{
    return ReadProfileString(QStringLiteral("Connections\\") + connection, key,
                             QStringLiteral("<missing>"), ledger.dataFilePath());
}

QStringList UiFixture::boxTexts() const
{
    QStringList texts;
    for (const ScriptedDialogs::Box& box : dialogs.boxes)
        texts << box.text;
    return texts;
}
