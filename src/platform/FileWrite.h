#pragma once

#include <sys/stat.h>
#include <time.h>

// What a replacement of a whole file goes through and how it can fail.

// The steps of a replacement, in order: a temporary file beside the target is created, written,
// synced, renamed over the target, and the folder is synced so that the rename survives.
enum class DurableStep { Create, Write, Sync, Rename, SyncFolder };

struct FileWriteError {
    int code = 0; // errno
    DurableStep step = DurableStep::Create;
};

// For a cache of the file's contents: the modification time the new file is given in place
// of the time of its writing, and the new file's status afterwards, taken from the file
// itself before it replaces the old one (a file system that cannot keep the time shows so).
struct FileStamp {
    timespec modified{};
    struct stat written {};
};
