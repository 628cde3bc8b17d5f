#pragma once

#include "platform/linux/DiskFiles.h"
#include "support/DurableFile.h"
#include "support/FileRead.h"

#include <functional>

// The program's files on the real file system (a test's temporary folder), with a disk that
// fails where the test says: a read of a chosen file, a chosen step of a replacement.
class ScriptedFiles : public DiskFiles {
public:
    // errno with which reading the file fails, or 0 to read it.
    std::function<int(const QString& path)> readFault;
    // errno with which a step of a replacement fails, or 0 to run it.
    DurableFault writeFault;

    bool read(const QString& path, qint64 limit, QByteArray* bytes, int* error) override
    {
        if (const int code = readFaultOf(path)) {
            *error = code;
            return false;
        }
        return DiskFiles::read(path, limit, bytes, error);
    }

    int readable(const QString& path, const struct stat& info) override
    {
        if (const int code = readFaultOf(path))
            return code;
        return DiskFiles::readable(path, info);
    }

    bool replace(const QString& path, const QByteArray& bytes, FileWriteError* error = nullptr,
                 FileStamp* stamp = nullptr) override
    {
        return ReplaceFileDurably(path, bytes, error, stamp, writeFault);
    }

private:
    int readFaultOf(const QString& path) const { return readFault ? readFault(path) : 0; }
};
