/*
 * Works out the program's folders and file paths and tests whether files exist; every folder it
 * returns ends with "/".
 */
#include "support/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString AppFolder()
{
    QString folder = qEnvironmentVariable("TARIFWACHT_DIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Tarifwacht");
    folder = AddBackslash(folder);
    // The folder is created on every call, so callers can write into it at once; a failure to
    // create it is not reported.
    QDir().mkpath(folder);
    return folder;
}

QString AddBackslash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString ProgramFilePath()
{
    // Resolves the /proc link of the running process; when the link cannot be resolved the result
    // is empty.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString InstalledDataFolder()
{
    const QString programFolder = QFileInfo(ProgramFilePath()).absolutePath();
    return AddBackslash(
        QDir::cleanPath(programFolder + u'/' + QStringLiteral(TW_RELATIVE_DATA_DIR)));
}

QString FullPath(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return name;
    return AppFolder() + name;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString pattern = info.fileName();
    if (pattern.isEmpty())
        return false;
    if (!pattern.contains(u'*') && !pattern.contains(u'?'))
        return info.isFile() && !info.isHidden();
    const QDir dir = info.dir();
    return !dir.entryList({pattern}, QDir::Files).isEmpty();
}
