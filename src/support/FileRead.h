#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Reading the program's own files: what a failed read means for the user, and a seam through
// which tests make a read fail as a disk would.

// Why a file that is there could not be read (an errno: EISDIR for a folder in its place,
// ENODEV for anything else that is no regular file, EFBIG for one too large to be the
// program's), in German, for a message to the user.
QString DescribeReadError(int code);

// Reads a whole file that is a regular file of at most limit bytes, opened without blocking
// (a FIFO in its place must not stop the program). False with error set (an errno as above)
// otherwise; a missing file gives ENOENT.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, int* error);

// errno of an injected failure of reading path, or 0.
int InjectedReadError(const QString& path);

// For tests: while an object lives, every read of a file first asks `fail`; a non-zero errno
// makes the read fail with it.
class FileReadFault {
public:
    explicit FileReadFault(std::function<int(const QString& path)> fail);
    ~FileReadFault();
    FileReadFault(const FileReadFault&) = delete;
    FileReadFault& operator=(const FileReadFault&) = delete;
};
