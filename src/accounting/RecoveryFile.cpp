#include "accounting/RecoveryFile.h"

#include "accounting/ConnectionStore.h"
#include "accounting/PendingBookings.h"
#include "accounting/ProfileFile.h"
#include "support/DurableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString Prefix = QStringLiteral("Connections\\");

QString stateHome()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QByteArray contents(const PendingBookings& pending)
{
    QByteArray bytes;
    for (const QString& connection : pending.connections()) {
        bytes += '[' + ProfileSafeName(ConnectionSection(connection)).toUtf8() + "]\r\n";
        for (const auto& [key, value] : pending.values(connection))
            bytes += ProfileSafeKey(key).toUtf8() + '=' + ProfileSafeValue(value).toUtf8() + "\r\n";
    }
    return bytes;
}

void load(PendingBookings& pending, const QByteArray& bytes)
{
    QString connection;
    for (QByteArray line : bytes.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString section = QString::fromUtf8(line.mid(1, line.size() - 2));
            connection = section.startsWith(Prefix, Qt::CaseInsensitive)
                             ? section.mid(Prefix.size())
                             : QString();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (connection.isEmpty() || equals <= 0)
            continue;
        pending.set(connection, QString::fromUtf8(line.left(equals).trimmed()),
                    QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
}

} // namespace

QStringList RecoveryFilePaths(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    // The state folder serves every data file of the user: the name says which one it is for.
    const QByteArray key =
        QCryptographicHash::hash(data.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return {data.absolutePath() + QStringLiteral("/Tarifwacht.pending"),
            stateHome() + QStringLiteral("/Tarifwacht/Tarifwacht-") + QString::fromLatin1(key) +
                QStringLiteral(".pending")};
}

QString SaveRecoveryFile(const PendingBookings& pending, const QString& dataFile)
{
    const QByteArray bytes = contents(pending);
    QString saved;
    for (const QString& path : RecoveryFilePaths(dataFile)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (ReplaceFileDurably(path, bytes)) {
            saved = path;
            break;
        }
    }
    if (saved.isEmpty())
        return saved;
    for (const QString& earlier : pending.recoveredFrom)
        if (earlier != saved)
            QFile::remove(earlier);
    return saved;
}

void LoadRecoveryFiles(PendingBookings& pending, const QString& dataFile)
{
    // The state folder's file can only be older than one beside the data file would be: a
    // save tries beside the data file first.
    QStringList paths = RecoveryFilePaths(dataFile);
    std::reverse(paths.begin(), paths.end());
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        load(pending, file.readAll());
        pending.recoveredFrom << path;
    }
}
