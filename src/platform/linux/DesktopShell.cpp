#include "platform/linux/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopShell::open(const QString& target, int)
{
    if (target.isEmpty())
        return false;
    QUrl url;
    if (target.startsWith(u'/'))
        url = QUrl::fromLocalFile(target);
    else if (target.startsWith(u"mailto:", Qt::CaseInsensitive))
        url = QUrl(target, QUrl::TolerantMode);
    else
        url = QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::openInEditor(const QString& path)
{
    // The desktop's handler for text files is the user's text editor.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
