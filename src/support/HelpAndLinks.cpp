#include "support/HelpAndLinks.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "support/MakerAddresses.h"
#include "support/Paths.h"

#include <QRegularExpression>

void ShellOpen(Shell& shell, const QString& target, int showMode)
{
    shell.open(target, showMode == 0 ? ShowNormal : showMode);
}

QStringList HelpFolders()
{
    return {AppFolder(), InstalledDataFolder(), AddBackslash(QStringLiteral(TW_SOURCE_HELP_DIR))};
}

QString FindHelpFile(const QStringList& folders)
{
    // Within a folder: the folder itself before its "hilfe" subfolder, "index" before
    // "hilfe", ".htm" before ".html".
    static const QStringList candidates = {
        QStringLiteral("index.htm"),       QStringLiteral("index.html"),
        QStringLiteral("hilfe.htm"),       QStringLiteral("hilfe.html"),
        QStringLiteral("hilfe/index.htm"), QStringLiteral("hilfe/index.html"),
        QStringLiteral("hilfe/hilfe.htm"), QStringLiteral("hilfe/hilfe.html"),
    };
    for (const QString& folder : folders) {
        for (const QString& candidate : candidates) {
            const QString path = AddBackslash(folder) + candidate;
            if (FileExists(path))
                return path;
        }
    }
    return {};
}

void ShowHelp(Shell& shell, Dialogs& dialogs, const QStringList& folders)
{
    const QString path = FindHelpFile(folders);
    if (path.isEmpty()) {
        dialogs.messageBox(
            QStringLiteral("Die Online-Hilfe konnte leider nicht gefunden werden ..."),
            QStringLiteral("Tarifwacht"), MessageIcon::Information, MessageButtons::Ok,
            MessageAnswer::Ok);
        return;
    }
    ShellOpen(shell, path, 0);
}

QString MakerSiteAddress(const QString& webSite)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString address = webSite.trimmed();
    if (address.isEmpty() || scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("https://") + address;
}

void OpenMakerSite(Shell& shell, const MakerAddresses& maker)
{
    ShellOpen(shell, MakerSiteAddress(maker.webSite), ShowMaximized);
}
