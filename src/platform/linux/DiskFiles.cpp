#include "platform/linux/DiskFiles.h"

#include "support/DurableFile.h"
#include "support/FileRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool DiskFiles::read(const QString& path, qint64 limit, QByteArray* bytes, int* error)
{
    return ReadRegularFile(path, limit, bytes, error);
}

int DiskFiles::readable(const QString& path, const struct stat& info)
{
    // Only a file that denies someone reading is asked: the common case costs no call.
    if ((info.st_mode & 0444) == 0444)
        return 0;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0
               ? 0
               : errno;
}

bool DiskFiles::replace(const QString& path, const QByteArray& bytes, FileWriteError* error,
                        FileStamp* stamp)
{
    return ReplaceFileDurably(path, bytes, error, stamp);
}
