#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/stat.h>
#include <time.h>

// Replacing a whole file so that it holds either all its old bytes or all its new ones, also
// across a full disk, a kill or a power cut: the bytes go to a temporary file beside the
// target, every write is checked, the file is synced, renamed over the target, and the folder
// is synced so that the rename itself survives.

// The steps of a replacement, in order; the test hook below can fail any of them.
enum class DurableStep { Create, Write, Sync, Rename, SyncFolder };

struct FileWriteError {
    int code = 0; // errno
    DurableStep step = DurableStep::Create;
};

// Replaces path by bytes. On failure the target keeps its old bytes (a failure of the last
// step, SyncFolder, comes after the rename: the new bytes are in place but may not survive a
// power cut) and no temporary file is left. A target without any write permission counts as
// read-only and is not replaced. A symbolic link is followed: the file it names is replaced.
// For a cache of the file's contents: the modification time the new file is given in place
// of the time of its writing, and the new file's status afterwards, taken from the file
// itself before it replaces the old one (a file system that cannot keep the time shows so).
struct FileStamp {
    timespec modified{};
    struct stat written {};
};

bool ReplaceFileDurably(const QString& path, const QByteArray& bytes,
                        FileWriteError* error = nullptr, FileStamp* stamp = nullptr);

// Removes temporary files that a replacement of path left behind when it was killed (also
// those of older versions, written the same way): path followed by "." and six letters or
// digits. Call only when no other process can be replacing path.
void RemoveLeftoverTemporaries(const QString& path);

// What went wrong, in German, for a message to the user.
QString DescribeWriteError(const FileWriteError& error);

// For tests: while an object lives, every step of a replacement first asks `fail`; a non-zero
// errno makes that step fail with it.
class DurableWriteFault {
public:
    explicit DurableWriteFault(std::function<int(DurableStep)> fail);
    ~DurableWriteFault();
    DurableWriteFault(const DurableWriteFault&) = delete;
    DurableWriteFault& operator=(const DurableWriteFault&) = delete;
};
