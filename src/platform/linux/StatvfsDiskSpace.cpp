/*
 * Free bytes for an unprivileged user: blocks available to non-root times fragment size; empty
 * when statvfs fails.
 */
#include "platform/linux/StatvfsDiskSpace.h"

#include <QFile>

#include <sys/statvfs.h>

std::optional<qint64> StatvfsDiskSpace::available(const QString& folder)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}
