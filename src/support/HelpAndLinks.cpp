#include "support/HelpAndLinks.h"

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "support/MakerAddresses.h"
#include "support/Paths.h"

void ShellOpen(Shell& shell, const QString& target, int showMode)
{
    shell.open(target, showMode == 0 ? ShowNormal : showMode);
}

QStringList HelpFolders()
{
    // Only the source help folder needs AddBackslash here, because AppFolder and
    // InstalledDataFolder already end with "/".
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
            // AddBackslash keeps a folder given without a trailing "/" from running straight into
            // the page name. FileExists also turns down a folder or a hidden file of that name.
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

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A URI scheme followed by "://": a letter, then letters, digits, "+", "." or "-".
bool startsWithScheme(QStringView address)
{
    if (address.isEmpty() || !isAsciiLetter(address.front()))
        return false;
    qsizetype i = 1;
    while (i < address.size() &&
           (isAsciiLetter(address.at(i)) || (address.at(i) >= u'0' && address.at(i) <= u'9') ||
            address.at(i) == u'+' || address.at(i) == u'.' || address.at(i) == u'-'))
        ++i;
    return address.mid(i).startsWith(u"://");
}

} // namespace

QString MakerSiteAddress(const QString& webSite)
{
    const QString address = webSite.trimmed();
    if (address.isEmpty() || startsWithScheme(address))
        return address;
    return QStringLiteral("https://") + address;
}

void OpenMakerSite(Shell& shell, const MakerAddresses& maker)
{
    ShellOpen(shell, MakerSiteAddress(maker.webSite), ShowMaximized);
}
