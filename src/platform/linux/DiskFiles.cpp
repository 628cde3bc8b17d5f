/*
 * Implements the Files interface on the local disk by handing each call unchanged to the shared
 * helpers that read a regular file within a size limit, check read permission and replace a file
 * durably.
 */
#include "platform/linux/DiskFiles.h"

#include "support/DurableFile.h"
#include "support/FileRead.h"

bool DiskFiles::read(const QString& path, qint64 limit, QByteArray* bytes, int* error)
{
    return ReadRegularFile(path, limit, bytes, error);
}

int DiskFiles::readable(const QString& path, const struct stat& info)
{
    return ReadPermissionError(path, info);
}

bool DiskFiles::replace(const QString& path, const QByteArray& bytes, FileWriteError* error,
                        FileStamp* stamp)
{
    return ReplaceFileDurably(path, bytes, error, stamp);
}
