#pragma once

#include "platform/FileWrite.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The program's own files on disk, each read whole and replaced whole. Behind an interface so
// that a test can make a disk fail at a chosen step, as a full or failing disk would.
class Files {
public:
    virtual ~Files() = default;

    // Reads a whole file that is a regular file of at most limit bytes, opened without
    // blocking (a FIFO in its place must not stop the program). False with error set to an
    // errno otherwise: ENOENT for a missing file, EISDIR for a folder in its place, ENODEV for
    // anything else that is no regular file, EFBIG for one larger than limit.
    virtual bool read(const QString& path, qint64 limit, QByteArray* bytes, int* error) = 0;

    // Whether the file that stat described as info can be read now: 0, or the errno a read
    // would fail with. A cache asks before it answers from a version it kept, so that a file
    // that lost its read permission (which leaves its identity as it was) is not hidden.
    virtual int readable(const QString& path, const struct stat& info) = 0;

    // Replaces path by bytes, so that it holds either all its old bytes or all the new ones,
    // also across a full disk, a kill or a power cut. On failure the target keeps its old
    // bytes (a failure of the last step, SyncFolder, comes after the rename: the new bytes are
    // in place but may not survive a power cut) and no temporary file is left. A target
    // without any write permission counts as read-only and is not replaced. A symbolic link is
    // followed. error, when given, says which step failed and why; stamp, when given, is the
    // modification time to give the new file and receives its status.
    virtual bool replace(const QString& path, const QByteArray& bytes,
                         FileWriteError* error = nullptr, FileStamp* stamp = nullptr) = 0;
};
