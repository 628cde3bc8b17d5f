#include "platform/linux/LockFileInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

LockFileInstance::LockFileInstance(const QString& programFolder)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir(programFolder).canonicalPath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    m_lock = std::make_unique<QLockFile>(runtime + QStringLiteral("/tarifwacht-") +
                                         QString::fromLatin1(key) + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
}

bool LockFileInstance::acquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}
