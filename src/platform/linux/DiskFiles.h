#pragma once

#include "platform/Files.h"

// The program's files on the local file system, read and replaced with the system's calls.
class DiskFiles : public Files {
public:
    bool read(const QString& path, qint64 limit, QByteArray* bytes, int* error) override;
    int readable(const QString& path, const struct stat& info) override;
    bool replace(const QString& path, const QByteArray& bytes, FileWriteError* error = nullptr,
                 FileStamp* stamp = nullptr) override;
};
