/*
 * Mounts a tmpfs limited to the requested size on a fresh temporary folder or on a given one, so a
 * test can run a disk out of space for real. The constructor records either success or the
 * strerror text. The destructor detaches the mount only when the mount succeeded. Between the two,
 * fill() and freeSpace() create and delete one filler file inside the mount.
 */
#include "TmpfsMount.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const QString FillerName = QStringLiteral("filler");
}

TmpfsMount::TmpfsMount(qint64 bytes, const QString& folder)
    : m_path(folder.isEmpty() ? m_dir.path() : folder)
{
    // The size option caps the mount at the requested byte count, and mode sets the permissions of
    // the mount's root folder.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, options.constData()) ==
        0)
        m_mounted = true;
    else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH unmounts lazily, so the unmount goes through even if something in the mount is
    // still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void TmpfsMount::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(FillerName)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // Down to single bytes, so that not even the last partly used page has room left.
    const QByteArray block(4096, 'F');
    // Each chunk size is written until a write returns less than the chunk, whether a short count
    // or -1, and is then halved: 4096, 2048, …, 2, 1. After 1 the chunk becomes 0 and the loop
    // ends.
    for (qsizetype chunk = block.size(); chunk > 0; chunk /= 2) {
        while (::write(fd, block.constData(), size_t(chunk)) == chunk) {
        }
    }
    ::close(fd);
}

void TmpfsMount::freeSpace()
{
    QFile::remove(filePath(FillerName));
}
