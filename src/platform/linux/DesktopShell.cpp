#include "platform/linux/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

QUrl mailUrl(const QString& target)
{
    const QString rest = target.mid(int(qstrlen("mailto:")));
    const qsizetype query = rest.indexOf(u'?');
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(rest.left(query), QUrl::TolerantMode);
    if (query < 0)
        return url;
    const QString fields = rest.mid(query + 1);
    static const QString subjectKey = QStringLiteral("subject=");
    if (fields.startsWith(subjectKey, Qt::CaseInsensitive)) {
        const QByteArray subject = QUrl::toPercentEncoding(fields.mid(subjectKey.size()));
        url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(subject), QUrl::StrictMode);
    } else {
        url.setQuery(fields, QUrl::TolerantMode);
    }
    return url;
}

} // namespace

QUrl DesktopShell::urlFor(const QString& target)
{
    if (target.isEmpty())
        return {};
    if (target.startsWith(u"mailto:", Qt::CaseInsensitive))
        return mailUrl(target);
    // A path without a scheme, relative ones included: a bare name would otherwise be taken
    // for a web host.
    if (target.startsWith(u'/') || (!target.contains(u"://") && QFileInfo::exists(target)))
        return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QUrl::fromUserInput(target);
}

bool DesktopShell::open(const QString& target, int)
{
    const QUrl url = urlFor(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::openInEditor(const QString& path)
{
    // The desktop's handler for text files is the user's text editor.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
