#include "platform/linux/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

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

DesktopShell::DesktopShell(QString launcher) : m_launcher(std::move(launcher)) {}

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

void DesktopShell::openInEditor(const QString& path, std::function<void()> onFailure)
{
    // The desktop's handler for text files is the user's text editor. Only the launcher's exit
    // status tells whether there is one: it ends at once with a failure when there is none, and
    // may stay until the editor closes when there is. The process object is left to itself
    // while it runs, so that ending the program does not take the editor with it.
    auto* launcher = new QProcess;
    launcher->setProgram(m_launcher);
    launcher->setArguments({QFileInfo(path).absoluteFilePath()});
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setStandardOutputFile(QProcess::nullDevice());
    launcher->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::errorOccurred, launcher,
                     [launcher, onFailure](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         onFailure();
                         launcher->deleteLater();
                     });
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [launcher, onFailure](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             onFailure();
                         launcher->deleteLater();
                     });
    launcher->start();
}
