/*
 * Reads small regular files under a size cap and turns read errors into German messages.
 * ReadRegularFile opens the file without blocking and without taking a terminal, uses fstat to
 * reject folders, non-regular files and oversized files, then reads in 64 KiB pieces and checks
 * the cap again, since the file can grow during the read. ReadPermissionError tells whether the
 * effective user may read a file whose stat is already known.
 */
#include "support/FileRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString DescribeReadError(int code)
{
    // EISDIR, ENODEV and EFBIG are the codes that ReadRegularFile sets through its own checks.
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Es fehlt die Berechtigung, sie zu lesen.");
    case EISDIR:
        return QStringLiteral("An ihrer Stelle liegt ein Ordner.");
    case ENODEV:
        return QStringLiteral("Sie ist keine gewöhnliche Datei.");
    case EFBIG:
        return QStringLiteral("Sie ist zu groß für eine Datei von Tarifwacht.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
    default:
        return QStringLiteral("Systemfehler ") + QString::number(code) + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(").");
    }
}

bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, int* error)
{
    const auto failed = [&](int code) {
        *error = code;
        return false;
    };
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return failed(errno);
    struct stat info {};
    int code = 0;
    if (::fstat(fd, &info) != 0)
        code = errno;
    else if (S_ISDIR(info.st_mode))
        code = EISDIR;
    else if (!S_ISREG(info.st_mode))
        code = ENODEV;
    else if (info.st_size > limit)
        code = EFBIG;
    // Cleared only after a successful open, so an open failure leaves bytes untouched, and after
    // any later failure bytes is empty.
    bytes->clear();
    char piece[65536];
    // With limit 100 and a file that grew to 150 bytes after fstat, the first read returns 150 and
    // 0 + 150 > 100 gives EFBIG; a file of exactly 100 bytes passes.
    while (!code) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            code = errno;
        else if (got == 0)
            break;
        else if (bytes->size() + got > limit)
            code = EFBIG;
        else
            bytes->append(piece, got);
    }
    ::close(fd);
    if (code)
        return failed(code);
    *error = 0;
    return true;
}

int ReadPermissionError(const QString& path, const struct stat& info)
{
    // When owner, group and others all have read permission, anyone may read, so no system call is
    // made; otherwise faccessat with AT_EACCESS checks with the effective IDs and returns its
    // errno.
    if ((info.st_mode & 0444) == 0444)
        return 0;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0
               ? 0
               : errno;
}
