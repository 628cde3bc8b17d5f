#include "platform/linux/LockFileInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LockFileInstance::LockFileInstance(const QString& programFolder)
    : m_path(QDir(programFolder).filePath(QStringLiteral("Tarifwacht.lock")))
{
}

LockFileInstance::~LockFileInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LockFileInstance::acquire()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock can be taken on a file that is only readable, as in a read-only folder.
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Nowhere to lock: nothing can be written there either, so a second copy could not
        // book anything twice. Run, but say so.
        std::fprintf(stderr, "Tarifwacht: die Sperrdatei %s lässt sich nicht anlegen.\n",
                     path.constData());
        return true;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return false;
        std::fprintf(stderr, "Tarifwacht: die Sperrdatei %s lässt sich nicht sperren.\n",
                     path.constData());
        return true;
    }
    m_fd = fd;
    return true;
}
